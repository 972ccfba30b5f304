#pragma once
// The B-mode picture of a measurement: one pixel column per trace (two traces per column
// in the W display ranges), one pixel row per display row, each pixel coloured by the
// processed sample through the window's gradation, under a 20-row distance band with
// its ticks, labels, the device's mark flags and the reference-trace arrow. Also the
// gradation colour lookups and the colour bar with the cursor-bar colours.
//
// Colours of the system tables are 0x00BBGGRR; pictures are QImage::Format_RGB32.

#include <QImage>
#include <QString>
#include <QtGui/qrgb.h>

#include <cstdint>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

inline QRgb ColorRefToRgb(int32_t c) {
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline int32_t RgbToColorRef(QRgb c) { return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16); }

// Picture sizes.
constexpr int kBandRows = 20;          // rows 0..19; row 20 stays unpainted
constexpr int kDataTopRow = 21;        // display row r is picture row 20 + r
constexpr int kBModeHeightM30 = 560;
constexpr int kBModeHeightM50 = 816;
constexpr int kDataRowsM30 = 536;
constexpr int kDataRowsM50 = 792;
// Colour of the pixels no step paints (a fresh bitmap).
constexpr QRgb kUnpaintedColor = 0xFF000000;

// Picture columns: n, or n div 2 in the W ranges.
int32_t PictureColumns(const DataInfo& info);

// The M50 colour-table column of a gradation (0..11); column 0 for any other value.
int32_t M50ColorColumn(int32_t gradation);
// Colour (0x00BBGGRR) of a processed sample; black for a lookup outside the tables.
int32_t GetGradationColorM30(int32_t sample, int32_t gradation);
int32_t GetGradationColorM50(int32_t sample, int32_t column);

// Progress of a load while the picture is built (M50 only): the load progress window
// when it is shown; headless callers pass nothing.
class ImageProgress {
 public:
  virtual ~ImageProgress() = default;
  virtual void setProgress(int /*percent*/) {}
  virtual void advanceImageProgress(int /*trace*/) {}
};

// What the distance band shows, in band-picture columns (before the band is shifted
// one column into the picture: +1 in direction 0, -1 in direction 1).
struct BandLabel {
  int x = 0;
  QString text;
  bool operator==(const BandLabel&) const = default;
};
struct DistanceBandPlan {
  int width = 0;                  // W
  int shift = 1;                  // where column 0 of the band lands in the picture
  int fontHeight = 15;            // character cell height of the labels
  std::vector<int> ticks;         // a tick at x covers rows 12..19
  std::vector<BandLabel> labels;  // text cells with their top-left corner at (x, 0)
  std::vector<int> flags;         // 11 x 11 mark flags with their left edge at x
  bool hasArrow = false;          // the 7 x 11 reference arrow with its left edge at arrowX
  int arrowX = 0;
};
DistanceBandPlan PlanDistanceBandM30(const Measurement& m);
DistanceBandPlan PlanDistanceBandM50(const Measurement& m);
// Paints the plan into a white band picture of plan.width x 20.
QImage PaintDistanceBand(const DistanceBandPlan& plan);
// Where a label of textWidth pixels meant to start at x starts so that it lies whole
// within the columns left .. right - 1 of its band: the first and last labels of a band
// are moved in from its ends instead of being cut (a label wider than the band starts at
// left). The window's band and the band a composed picture draws anew both place their
// labels so.
int BandLabelX(int x, int textWidth, int left, int right);

// The two small icons of the band, black on white.
QImage MarkFlagIcon();       // 11 x 11, a downward triangle
QImage ReferenceArrowIcon();  // 7 x 11, a downward arrow

// Builds the B-mode picture (W x 560 for M30, W x 816 for M50) from the processed traces.
// False, with baseImage null, when the processed traces do not hold what the display
// range needs. A measurement with no picture column gives true and a null image.
bool MakeBModeImageM30(const Measurement& m, QImage& baseImage);
bool MakeBModeImageM50(const Measurement& m, QImage& baseImage, ImageProgress* progress = nullptr);
bool MakeBModeImage(const Measurement& m, QImage& baseImage, ImageProgress* progress = nullptr);

// The colour bar: 132 x 20 pixels, lines 1..128 in the colours of the gradation.
constexpr int kColourBarWidth = 132;
constexpr int kColourBarHeight = 20;
// Background of a cleared picture box.
constexpr QRgb kPictureBoxBackground = 0xFFF0F0F0;

struct CursorBarColors {
  QRgb xbar = 0;
  QRgb ybar = 0;
  QRgb yabar = 0;
  bool operator==(const CursorBarColors&) const = default;
};
// White vertical and horizontal bars with a red A-scope bar for the colour gradations
// 0..5; all three red for every other gradation.
CursorBarColors CursorBarColorsFor(int32_t gradation);

struct ColourBar {
  QImage image;  // kColourBarWidth x kColourBarHeight
  CursorBarColors bars;
};
ColourBar DrawClrBarM30(int32_t gradation, QRgb background = kPictureBoxBackground);
ColourBar DrawClrBarM50(int32_t gradation, QRgb background = kPictureBoxBackground);

}  // namespace tq

#pragma once
// The cross cursor of a data window: where its bars go, what the readout labels say,
// the A-scope points of the cursor trace, the GPS labels of a device ZTX file, and how
// the arrow keys and the mouse move the cursor and scroll the picture. Everything here
// is arithmetic over the measurement and the geometry of the window's controls; the
// window applies the results to its widgets.

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

// What the cursor update needs of the window's controls (twips unless noted).
struct CursorControls {
  int32_t twipsPerPixelX = 15;
  int32_t twipsPerPixelY = 15;
  int32_t picbLeft = 0;
  int32_t picbTop = 0;
  int32_t picbWidth = 0;
  int32_t picbHeight = 0;
  double picbInsideWidth = 0;  // pixels
  int32_t picaTop = 0;
  int32_t picaHeight = 0;
  double picaInsideWidth = 0;  // pixels
  int32_t scrollValue = 1;
};

enum class GpsLabels { Keep, Hidden, Shown };

// The result of one cursor update. An empty optional leaves that control as it is: the
// update changes only what it reached (it ends at the first failure).
struct CursorUpdate {
  bool ran = false;  // false before the window is ready: nothing changes
  bool xbarVisible = false;
  std::optional<int32_t> xbarLeft;
  std::optional<int32_t> ybarTop;
  std::optional<int32_t> yabarTop;
  std::optional<QString> distanceCaption;  // lblCursorX(0)
  std::optional<QString> distanceValue;    // lblCursorX(1)
  std::optional<QString> depthCaption;     // lblCursorY(0)
  std::optional<QString> depthValue;       // lblCursorY(1)
  std::optional<QString> permittivityCaption;  // lblYuudenritu(0)
  std::optional<QString> permittivityValue;    // lblYuudenritu(1)
  std::optional<std::vector<QPoint>> aScope;   // the polyline of the cursor trace
  int32_t aScopeAxisBottom = 0;                // the centre line runs from row 20 to this
  GpsLabels gps = GpsLabels::Keep;
  QString gpsDate;      // lbl_GPSDate, when Shown or Hidden with texts
  QString gpsLocation;  // lbl_Location (underlined, blue: it opens the map)
  bool gpsTextsSet = false;
  bool completed = false;  // every step ran
};

// Last cursor column C and row R of the measurement's picture.
int32_t LastCursorColumn(const DataInfo& info);
int32_t LastCursorRowM30(const DataInfo& info);
int32_t LastCursorRowM50(const DataInfo& info);
int32_t LastCursorRow(const Measurement& m);

CursorUpdate UpdateCursorM30(const Measurement& m, const CursorControls& c, int32_t cursorX,
                             int32_t cursorY, bool viewReady);
CursorUpdate UpdateCursorM50(const Measurement& m, const CursorControls& c, int32_t cursorX,
                             int32_t cursorY, bool viewReady, bool showGpsPosition);
CursorUpdate UpdateCursor(const Measurement& m, const CursorControls& c, int32_t cursorX,
                          int32_t cursorY, bool viewReady, bool showGpsPosition);

// Readout texts.
struct LabelPair {
  QString caption;
  std::optional<QString> value;  // empty: the value label keeps its text
};
// Distance (or seconds on a time axis) of x metres.
LabelPair DistanceReadout(const DataInfo& info, double x);
// Depth of d centimetres (Er not 0) or time of t ns (Er 0).
LabelPair DepthReadout(const DataInfo& info, double depthCm, double timeNs);
// Permittivity caption and value ("8.0εr [+0]"); both empty on a time axis.
LabelPair PermittivityReadout(const DataInfo& info);
// The step mark of a permittivity: "εr [+3]" .. "εr [-3]" for the seven menu values
// (compared at one decimal), "εr" for any other.
QString PermittivityStepMark(double er);

// GPS captions of a device ZTX file: latitude and longitude as numbers, or empty when
// either text is no number.
std::optional<double> ReadGpsNumber(const std::array<uint8_t, 21>& field);
QString GpsFieldText(const std::array<uint8_t, 21>& field);

// Draws the A-scope panel: cleared to background, the polyline, the row-20 line and the
// centre line.
void PaintAScope(QImage& panel, const std::vector<QPoint>& points, int32_t axisBottom,
                 QRgb background);

// ---- moving the cursor --------------------------------------------------------------

// The scroll bar: value and range as the window holds them (Min > Max in a mirrored
// window).
struct ScrollState {
  int32_t value = 1;
  int32_t min = 1;
  int32_t max = 1;
};

enum class ArrowKey { Left, Right, Up, Down, Other };
enum class KeyModifiers { None, ShiftOnly, Other };

struct CursorMove {
  bool handled = false;        // false: the event changes nothing
  int32_t cursorX = 1;
  int32_t cursorY = 1;
  std::optional<int32_t> scrollValue;  // set the scroll bar to this (runs its change)
  bool edgeScroll = false;     // an edge zone scrolled: hide/show xbar, keep cursorY
  bool updateCursor = false;   // run the cursor update afterwards
};

CursorMove ArrowKeyDown(const Measurement& m, ArrowKey key, KeyModifiers modifiers,
                        int32_t cursorX, int32_t cursorY, const ScrollState& scroll,
                        double picbInsideWidth);

// A press (button 1 or 2) is handled as a move with the same arguments.
CursorMove MouseMoveOnPicture(const Measurement& m, int button, double x, double y,
                              int32_t cursorX, int32_t cursorY, const ScrollState& scroll,
                              double picbInsideWidth, double picbInsideHeight);

}  // namespace tq

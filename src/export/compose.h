#pragma once
// The measurement image of an export: the depth scale, a cut of the window's marked
// B-mode picture from SL to EL, optionally the A-scope panel with the colour bar, the
// cross cursor, a distance band relabelled from the start of the cut, and up to three
// text lines (caption, measurement date, creation date), with black frame lines.
//
// The composer reads what the data window keeps (the marked picture and the depth scale
// as drawn, the cursor) and draws into a fresh picture. It takes its arguments by value
// and hands the adjusted range and date back in its result: a caller that reuses its
// variables for the next window (a batch) never sees one window's range in the next.

#include <QDate>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

#include "measurement/date_text.h"
#include "measurement/measurement.h"

namespace tq {

// The export option set as the composer takes it. For the element options 0 means
// that the element is included.
struct ExportOptions {
  int16_t AChk = 1;           // 0: A-scope panel and colour bar
  int32_t SL = 1;             // first trace of the range
  int32_t EL = 0;             // last trace; 0 = up to the last trace
  int16_t DChk = 1;           // 0: relabel the band from the start of the cut (when SL > 1)
  int16_t MjDChk = 1;         // 0: measurement-date line
  QDate MjD;                  // its date; null = the measurement's own date (its text)
  int16_t MkDChk = 1;         // 0: creation-date line
  QDate MkD;                  // its date
  int16_t CursorPrint = 1;    // 0: cross cursor
  int16_t SensPrint = 1;      // caption line: 0 adds the sensitivity
  int16_t UseModelPrint = 1;  // caption line: 0 adds the model tag
  int16_t UsedCom = 0;        // 0: caption line
  int16_t UseSpeedPrint = 1;  // caption line of an M50 window: 0 adds the speed
};

// What the composer reads of the data window besides its measurement.
struct ComposeSource {
  const Measurement* measurement = nullptr;
  QImage markImage;   // the B-mode picture with its markers (band rows 0..19 on top)
  QImage scaleImage;  // the depth or time scale, rows lined up with markImage
  int32_t cursorX = 1;  // cursor column (a trace in ranges 0..2, a column in 3..5)
  int32_t cursorY = 1;  // cursor row
  int32_t screenDpi = 96;
};

// The window's layout widths the image is built from.
constexpr int kComposeScaleWidth = 50;     // D: inner width of the depth-scale box
constexpr int kComposeAScopeWidth = 128;   // A: inner width of the A-scope box
constexpr int kComposeAScopeOuter = 132;   // P: outer width of the A-scope box
constexpr int kComposeMinCutWidth = 60;    // the B-scan area is at least this wide

struct ComposeResult {
  QImage image;     // the composed picture (RGB32)
  int32_t SL = 1;   // the range as the later steps use it: picture columns
  int32_t EL = 0;
  QDate MjD;        // the measurement date to print and to store; null = the
                    // measurement's own date text, which is no date
};

// The image of an M30 (MakeJPGM30) or M50 (MakeJPGM50) window; an empty optional when
// composing failed (a cursor or range outside the traces, a caption outside its texts,
// a picture that cannot be had).
std::optional<ComposeResult> MakeJPGM30(const ComposeSource& source, const ExportOptions& options);
std::optional<ComposeResult> MakeJPGM50(const ComposeSource& source, const ExportOptions& options);
// The twin of the measurement's model.
std::optional<ComposeResult> MakeJPG(const ComposeSource& source, const ExportOptions& options);

// Step 1 alone: the range and date the composer works with (EL = 0 becomes the last
// picture column; in the W ranges SL and EL become columns; a null MjD becomes the
// measurement's date, and stays null when the measurement's date text is no date).
struct AdjustedRange {
  int32_t SL = 1;
  int32_t EL = 0;
  QDate MjD;
};
AdjustedRange AdjustExportRange(const DataInfo& info, int32_t SL, int32_t EL, const QDate& MjD);

// The date lines of exported pictures. The measurement-date line: its label, MjD in the
// short form (for a null MjD the measurement's own date text as it is shown) and the
// data number. The creation-date line: its label and MkD in the short form.
QString MeasurementDateLine(const DataInfo& info, const QDate& MjD);
QString CreationDateLine(const QDate& MkD);

// The fonts the composed picture draws its texts with.
QFont ExportTextFont();  // the picture's own text font: a CJK-capable face, 12 pixels
// The caption line's font: the picture's text font at the largest pixel size, up to its
// own, whose line (ascent and descent) fits `rows` rows, so that no glyph foot is cut.
QFont CaptionLineFont(int rows);

}  // namespace tq

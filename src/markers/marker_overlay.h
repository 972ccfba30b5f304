#pragma once
// The marker picture of a data window: the top rows of the B-mode picture with every
// shown marker drawn on it as a small flag (a black triangle pointing down with a white
// outline, its tip on the marker's row) under its number. Every blit of the window and
// every export reads this picture.

#include <QImage>
#include <QString>

#include <cstdint>

#include "measurement/measurement.h"

class QFont;

namespace tq {

constexpr int kMarkPictureRowsM30 = 536;
constexpr int kMarkPictureRowsM50 = 792;
constexpr int kFlagSize = 11;

// Rebuilds mark from base (n = TraceCount columns, 536 or 792 rows) and draws the
// markers of the store: all M30 entries; the M50 group markerGroup, or all groups.
// fontSize is the labels' character cell height in pixels. False (mark left null) when
// the picture cannot be made.
bool DrawMarkersM30(const Measurement& m, const QImage& base, int fontSize, QImage& mark);
bool DrawMarkersM50(const Measurement& m, int32_t markerGroup, bool showAllGroups, const QImage& base,
                    int fontSize, QImage& mark);

// One flag with its top-left corner at (left, y + 10) and its label centred above it,
// ending on the row above the flag. Clipped at the picture's edges.
void DrawMarkerIcon(QImage& mark, int left, int y, const QString& label, const QFont& font);

// The marker font: "Arial" of that cell height, thin.
QFont MarkerFont(int fontSize);

// Where a marker's flag goes: its left column and its B-mode row counted from 1, or no
// row when the display range does not show it.
struct FlagPlace {
  int left = 0;
  int row = 0;
  bool shown = false;
};
FlagPlace FlagPlaceM30(const DataInfo& info, int32_t x, int32_t y);
FlagPlace FlagPlaceM50(const DataInfo& info, int32_t x, int32_t y);

}  // namespace tq

/*
 * Draws marker flags onto a copy of the B-mode picture. Prepare copies the picture into the output
 * image, one column per trace. FlagPlaceM30 and FlagPlaceM50 turn a marker's stored X and Y into
 * the flag's left column and picture row for the view range, scan direction and magnification, and
 * say whether it is shown. DrawMarkerIcon stamps the 11 x 11 flag and writes the marker's number
 * above it. The number matches the marker list's numbering.
 */
#include "markers/marker_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "view/bmode_image.h"
#include "view/coordinates.h"
#include "view/view_fonts.h"

namespace tq {

namespace {

// The flag's mask ('#' black) and paint ('w' white), rows from the top.
constexpr const char* kMask[kFlagSize] = {
    "###########", "###########", ".#########.", ".#########.", "..#######..", "..#######..",
    "...#####...", "...#####...", "....###....", "....###....", ".....#.....",
};
// After the mask, every 'w' cell is set to opaque white and the other cells keep the masked value.
constexpr const char* kPaint[kFlagSize] = {
    "wwwwwwwwwww", "ww.......ww", ".w.......w.", ".ww.....ww.", "..w.....w..", "..ww...ww..",
    "...w...w...", "...ww.ww...", "....w.w....", "....www....", ".....w.....",
};

// Integer division truncated toward zero, as the device's arithmetic does.
int64_t Div(int64_t a, int64_t b) { return a / b; }

// The standard range's row of sample v: groups of three samples, each group starting
// again on the last row of the one before.
int64_t StandardRow(int64_t v) { return v - int64_t(std::trunc(double(v - 1) / 3.0)); }

// Rounds toward minus infinity, unlike Div, which truncates toward zero.
int64_t IntOf(double v) { return int64_t(std::floor(v)); }

// Positions far outside the picture (markers of a damaged file) are kept far outside
// without overflowing the pixel arithmetic.
int Clamp(int64_t v) { return int(std::clamp<int64_t>(v, -1000000, 1000000)); }

bool Prepare(const Measurement& m, const QImage& base, int rows, QImage& mark) {
  mark = QImage();
  const int n = m.dataInfo.TraceCount;
  // The RGB32 check matters because drawing reads scan lines as 32-bit QRgb pixels.
  if (n <= 0 || base.isNull() || base.format() != QImage::Format_RGB32) return false;
  // One block copy; columns the B-mode picture does not reach (the W ranges) come out
  // black, as a fresh bitmap.
  QImage out = base.copy(QRect(0, 0, n, rows));
  if (out.isNull()) return false;
  mark = out;
  return true;
}

}  // namespace

QFont MarkerFont(int fontSize) {
  // Sizes below 1 are raised to 1.
  QFont font = ArialCellFont(qMax(1, fontSize));
  font.setWeight(QFont::Thin);
  return font;
}

FlagPlace FlagPlaceM30(const DataInfo& info, int32_t X, int32_t Y) {
  FlagPlace f;
  const int64_t n = info.TraceCount;
  const bool wide = IsWideRange(info.ViewRange);
  const bool reverse = info.Direction == 1;
  // For example, in a narrow range a forward X of 100 gives left 96, and reversed with n = 500
  // gives 395. Wide ranges halve the position with floor.
  if (!wide) f.left = Clamp(reverse ? n - X - 5 : int64_t(X) - 4);
  else f.left = Clamp(reverse ? IntOf(double(n - X + 1) / 2.0) - 5 : IntOf(double(int64_t(X) + 1) / 2.0) - 5);
  // A CoverMagnification of 1 halves the picture rows.
  const bool half = info.CoverMagnification == 1;
  switch (BaseRange(info.ViewRange)) {
    case 0:
      f.row = half ? Clamp(Div(Y, 2)) : Clamp(Y);
      // Range 0 shows Y from 1 to 512, or rows 1..256 when halved.
      f.shown = half ? (f.row >= 1 && f.row <= 256) : (Y >= 1 && Y <= 512);
      break;
    case 1:
      f.row = Clamp(half ? Div(StandardRow(Y), 2) : StandardRow(Y));
      f.shown = Y >= 1 && Y <= 768;
      break;
    default:
      // Other ranges divide Y by 2 or 4 and always count the flag as shown.
      f.row = Clamp(Div(Y, half ? 4 : 2));
      f.shown = true;
      break;
  }
  return f;
}

FlagPlace FlagPlaceM50(const DataInfo& info, int32_t X, int32_t Y) {
  FlagPlace f;
  const int64_t n = info.TraceCount;
  const bool wide = IsWideRange(info.ViewRange);
  const bool reverse = info.Direction == 1;
  if (!wide) f.left = Clamp(reverse ? n - X - 6 : int64_t(X) - 4);
  else f.left = Clamp(reverse ? IntOf(double(n - X + 1) / 2.0) - 6 : IntOf(double(X) / 2.0) - 4);
  const bool half = info.CoverMagnification == 1;
  // For example, Y = 10 gives s = 21, which in range 1 maps to standard row 21 - 6 = 15.
  const int64_t s = 2 * int64_t(Y) + 1;
  switch (BaseRange(info.ViewRange)) {
    case 0:
      f.row = Clamp(half ? Div(s, 2) : s);
      f.shown = half ? (s >= 1 && f.row <= 384) : (s >= 1 && s <= 768);
      break;
    case 1:
      f.row = Clamp(half ? Div(StandardRow(s), 2) : StandardRow(s));
      f.shown = s >= 1 && s <= 1152;
      break;
    default:
      // This case uses the stored Y rather than s.
      f.row = Clamp(half ? Div(Y, 2) : Y);
      f.shown = true;
      break;
  }
  return f;
}

void DrawMarkerIcon(QImage& mark, int left, int y, const QString& label, const QFont& font) {
  // The flag starts 10 rows below y, and the label is placed with its bottom near y + 9.
  const int top = y + 10;
  for (int r = 0; r < kFlagSize; ++r) {
    const int py = top + r;
    if (py < 0 || py >= mark.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(mark.scanLine(py));
    for (int c = 0; c < kFlagSize; ++c) {
      const int px = left + c;
      if (px < 0 || px >= mark.width()) continue;
      // AND with the mask, then OR with the paint.
      QRgb v = kMask[r][c] == '#' ? 0xFF000000 : line[px];
      if (kPaint[r][c] == 'w') v = 0xFFFFFFFF;
      line[px] = v;
    }
  }
  const QString text = label.trimmed();
  if (text.isEmpty()) return;
  const QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(text);
  const int h = CellHeightOf(font);
  // The text is centred on the flag's middle at left + 5.5, rounded half to even.
  const int x = int(RoundHalfEven(left + 5.5 - w / 2.0));
  QPainter p(&mark);
  p.setFont(font);
  DrawOpaqueText(p, x, y + 9 - h, text);
}

bool DrawMarkersM30(const Measurement& m, const QImage& base, int fontSize, QImage& mark) {
  if (!Prepare(m, base, kMarkPictureRowsM30, mark)) return false;
  const QFont font = MarkerFont(fontSize);
  for (size_t i = 0; i < m.markersM30.size(); ++i) {
    const MarkerM30& e = m.markersM30[i];
    if (e.isEmpty()) continue;
    const FlagPlace f = FlagPlaceM30(m.dataInfo, e.X, e.Y);
    // M30 flags are numbered by entry index plus one, as the list numbers them.
    if (f.shown) DrawMarkerIcon(mark, f.left, f.row, QString::number(i + 1), font);
  }
  return true;
}

bool DrawMarkersM50(const Measurement& m, int32_t markerGroup, bool showAllGroups, const QImage& base,
                    int fontSize, QImage& mark) {
  // An invalid group fails the same way as Prepare, with a null image.
  if (!showAllGroups && (markerGroup < 0 || markerGroup >= kMarkerGroupsM50)) {
    mark = QImage();
    return false;
  }
  if (!Prepare(m, base, kMarkPictureRowsM50, mark)) return false;
  const QFont font = MarkerFont(fontSize);
  const int first = showAllGroups ? 0 : markerGroup;
  const int last = showAllGroups ? kMarkerGroupsM50 - 1 : markerGroup;
  for (int g = first; g <= last; ++g) {
    for (int s = 1; s <= kMarkerSlotsM50; ++s) {
      const MarkerM50& e = m.markersM50[size_t(g)][size_t(s)];
      if (e.Used == 0) continue;
      const FlagPlace f = FlagPlaceM50(m.dataInfo, e.X, e.Y);
      if (f.shown) DrawMarkerIcon(mark, f.left, f.row, QString::number(g * 100 + s), font);
    }
  }
  return true;
}

}  // namespace tq

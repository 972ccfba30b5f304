/*
 * Works out everything the data window shows for a cursor position without touching any widget.
 * UpdateCursor fills a CursorUpdate from a Measurement and a CursorControls snapshot of control
 * geometry in twips, and the caller applies it. The steps run in a fixed order: bars, position,
 * distance/depth/permittivity readouts, A-scope points, and for M50 the GPS texts. The first
 * failing step returns early, so ran is true and completed stays false, with earlier results kept.
 * ArrowKeyDown and MouseMoveOnPicture turn input into a CursorMove holding the new cursor, an
 * optional scroll value and a request for a cursor update. PaintAScope draws the points the update
 * produced.
 */
#include "view/cursor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "measurement/date_text.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "measurement/text_routines.h"
#include "view/coordinates.h"
#include "view/line_rule.h"
#include "view/view_text.h"

namespace tq {

namespace {

bool IsHalf(const DataInfo& info) { return info.CoverMagnification != 0; }

const QString& MarkerListText(size_t i) { return gLanguageTexts.MarkerList[i]; }

// Bars (steps 1 to 4 of the update).
void PlaceBars(const Measurement& m, const CursorControls& c, int32_t cursorX, int32_t cursorY,
               bool m50, CursorUpdate& u) {
  const DataInfo& d = m.dataInfo;
  const int32_t n = d.TraceCount;
  const bool wide = IsWideRange(d.ViewRange);
  // The pixel offset of the bar from the scroll position. For a mirrored direction it depends on
  // whether all traces fit the picture; a wide range needs only n/2 columns.
  int32_t offset = 2;
  if (d.Direction == 1) {
    const bool fits = wide ? c.picbInsideWidth > n / 2.0 : c.picbInsideWidth >= n;
    offset = fits ? (m50 ? 2 : 1) : (m50 ? 3 : 2);
  }
  const int64_t v = c.scrollValue;
  // Visible width in pixels. The max(1, ...) avoids dividing by zero.
  const int64_t w = int64_t(RoundHalfEven(c.picbWidth)) / std::max(1, c.twipsPerPixelX);
  // With v = 100 and w = 400, the bar shows only for columns 100..499.
  if (cursorX > v + w - 1 || cursorX < v) {
    u.xbarVisible = false;
  } else {
    u.xbarVisible = true;
    // Past the last column the bar is shown but xbarLeft is not set.
    if (cursorX <= LastCursorColumn(d)) {
      const int64_t shift = (cursorX - v + offset) * c.twipsPerPixelX;
      // A mirrored picture measures from its right edge.
      int64_t left = d.Direction != 1 ? c.picbLeft + shift : c.picbLeft + c.picbWidth - shift;
      if (!m50) left -= 1;
      u.xbarLeft = int32_t(left);
    }
  }
  // Data rows start 22 pixels below the picture top, so row 100 at 15 twips per pixel lies 1830
  // twips down. A bar that would fall past the picture height is pinned to a fixed row for its
  // model and height instead.
  const int64_t below = (int64_t(cursorY) + 22) * c.twipsPerPixelY;
  if (c.picbHeight > below) {
    u.ybarTop = int32_t(c.picbTop + below);
    u.yabarTop = int32_t(c.picaTop + below);
  } else {
    const int32_t fixedRow = m50 ? (IsHalf(d) ? 405 : 789) : (IsHalf(d) ? 277 : 533);
    u.ybarTop = c.picbTop + fixedRow * c.twipsPerPixelY;
    u.yabarTop = c.picaTop + fixedRow * c.twipsPerPixelY;
  }
}

// The samples the A-scope walks: source array and sample of point i.
std::optional<std::vector<QPoint>> AScopePoints(const Measurement& m, const CursorControls& c,
                                                int32_t cursorX, bool m50) {
  const DataInfo& d = m.dataInfo;
  const bool half = IsHalf(d);
  // The double modulo keeps the base range in 0..2 even for a negative code.
  const int base = ((d.ViewRange % 3) + 3) % 3;
  const int full = m50 ? kSamplesM50 : kSamplesM30;
  const int count = half ? full / 2 : full;
  // The deep range reads the stored half-size arrays; the other ranges read the doubled arrays.
  const TraceMatrix& src = base == 2 ? (m50 ? m.processed768M50 : m.processed512M30)
                                     : (m50 ? m.processed1536M50 : m.processed1024M30);
  const int64_t trace = IsWideRange(d.ViewRange) ? 2 * int64_t(cursorX) : cursorX;
  auto sampleOf = [&](int i) {
    // The standard range plots each sample twice while stepping 3 samples (6 at half height):
    // points 0 and 1 read sample 1, and points 2 and 3 read sample 4.
    if (base == 1) return (half ? 6 : 3) * (i / 2) + 1;
    return half ? 2 * i + 1 : i + 1;
  };
  // An empty result when the trace is outside the matrix rows, the matrix is empty, or the last
  // sample needed lies beyond its columns.
  if (trace < src.firstRow() || trace > src.lastRow() || src.empty() ||
      src.lastCol() < sampleOf(count - 1)) {
    return std::nullopt;
  }
  const int32_t* row = src.row(int(trace));
  std::vector<QPoint> points(count);
  for (int i = 0; i < count; ++i) {
    const int32_t v = row[sampleOf(i)];
    // M50 centres the trace in the panel, using v/512 in integer division. M30 measures from the
    // left, so a value of 320 gives x = 10. Row 21 + i keeps the trace below the axis drawn at row
    // 20.
    const int x = m50 ? int(RoundHalfEven(c.picaInsideWidth / 2.0 + v / 512)) : v / 32;
    points[i] = QPoint(x, 21 + i);
  }
  return points;
}

// False when a text does not convert (the update fails there).
bool SetGpsM50(const Measurement& m, bool showGpsPosition, CursorUpdate& u) {
  // Only ZTX files have GPS fields, and a first character '0' also hides the labels.
  if (m.fileType != kFileTypeZtx) {
    u.gps = GpsLabels::Hidden;
    return true;
  }
  const uint8_t first = m.ztxHeader.GPS_Ido[0];
  if (first == '0') {
    u.gps = GpsLabels::Hidden;
    return true;
  }
  if (first < '1' || first > '9') return true;  // the labels keep their state
  const std::optional<double> lat = ReadGpsNumber(m.ztxHeader.GPS_Ido);
  const std::optional<double> lon = ReadGpsNumber(m.ztxHeader.GPS_Keido);
  // A field that does not parse makes the whole update incomplete.
  if (!lat || !lon) return false;
  u.gps = showGpsPosition ? GpsLabels::Shown : GpsLabels::Hidden;
  const QString l = FormatGeneralSigned(*lat);
  const QString g = FormatGeneralSigned(*lon);
  const QString date = MeasurementDateText(m.dataInfo.Date, DateForm::General);
  if (SettingsLanguageIsJapanese()) {
    u.gpsDate = QStringLiteral("GPS測位時刻 ") + date;
    u.gpsLocation = QStringLiteral("緯度:") + l + QStringLiteral(" 経度:") + g;
  } else {
    // Short enough to end, seconds included, before the depth scale that covers the rest
    // of the label.
    u.gpsDate = QStringLiteral("GPS fix time ") + date;
    u.gpsLocation = QStringLiteral("Lat:") + l + QStringLiteral(" Long:") + g;
  }
  // Marks the texts as valid for the caller.
  u.gpsTextsSet = true;
  return true;
}

CursorUpdate UpdateCursorTwin(const Measurement& m, const CursorControls& c, int32_t cursorX,
                              int32_t cursorY, bool viewReady, bool showGpsPosition, bool m50) {
  CursorUpdate u;
  // An unready view returns the default update, with ran false.
  if (!viewReady) return u;
  u.ran = true;
  const DataInfo& d = m.dataInfo;
  PlaceBars(m, c, cursorX, cursorY, m50, u);

  // Position.
  const std::optional<int32_t> sample =
      m50 ? RowToSampleM50(d, cursorY) : RowToSampleM30(d, cursorY);
  // An overflowing row leaves only the bars set.
  if (!sample) return u;
  // x goes in as a column and y as a sample; both come back as distance and depth, and t receives
  // the time.
  double x = cursorX, y = *sample, t = 0;
  const bool ok = m50 ? CalcPositionM50(d, m.traceCapacity, DepthTableLookupM50(), x, y, t)
                      : CalcPositionM30(d, DepthTableLookupM30(), x, y, t);
  // A missing depth entry leaves the readouts unset.
  if (!ok) return u;

  const LabelPair distance = DistanceReadout(d, x);
  u.distanceCaption = distance.caption;
  u.distanceValue = distance.value;
  const LabelPair depth = DepthReadout(d, y, t);
  u.depthCaption = depth.caption;
  u.depthValue = depth.value;
  const LabelPair er = PermittivityReadout(d);
  u.permittivityCaption = er.caption;
  u.permittivityValue = er.value;

  // M30 always hides the GPS labels; M50 decides in SetGpsM50.
  if (!m50) u.gps = GpsLabels::Hidden;

  u.aScope = AScopePoints(m, c, cursorX, m50);
  // Without points, the axis and GPS steps are skipped.
  if (!u.aScope) return u;
  const double rows = double(c.picaHeight) / std::max(1, c.twipsPerPixelY);
  // Axis length in pixels. A height of 1510 twips at 15 twips per pixel gives 100.67, which M50
  // truncates to 100 and M30 rounds to 101.
  u.aScopeAxisBottom = int32_t(m50 ? std::trunc(rows) : RoundHalfEven(rows));

  if (m50 && !SetGpsM50(m, showGpsPosition, u)) return u;
  u.completed = true;
  return u;
}

}  // namespace

int32_t LastCursorColumn(const DataInfo& info) {
  // A wide range shows two traces per column, so 1001 traces give 500 columns.
  return IsWideRange(info.ViewRange) ? info.TraceCount / 2 : info.TraceCount;
}
int32_t LastCursorRowM30(const DataInfo& info) { return IsHalf(info) ? 256 : 512; }
int32_t LastCursorRowM50(const DataInfo& info) { return IsHalf(info) ? 384 : 768; }
int32_t LastCursorRow(const Measurement& m) {
  return m.isM50() ? LastCursorRowM50(m.dataInfo) : LastCursorRowM30(m.dataInfo);
}

CursorUpdate UpdateCursorM30(const Measurement& m, const CursorControls& c, int32_t cursorX,
                             int32_t cursorY, bool viewReady) {
  return UpdateCursorTwin(m, c, cursorX, cursorY, viewReady, false, false);
}

CursorUpdate UpdateCursorM50(const Measurement& m, const CursorControls& c, int32_t cursorX,
                             int32_t cursorY, bool viewReady, bool showGpsPosition) {
  return UpdateCursorTwin(m, c, cursorX, cursorY, viewReady, showGpsPosition, true);
}

CursorUpdate UpdateCursor(const Measurement& m, const CursorControls& c, int32_t cursorX,
                          int32_t cursorY, bool viewReady, bool showGpsPosition) {
  return m.isM50() ? UpdateCursorM50(m, c, cursorX, cursorY, viewReady, showGpsPosition)
                   : UpdateCursorM30(m, c, cursorX, cursorY, viewReady);
}

LabelPair DistanceReadout(const DataInfo& info, double x) {
  // A nonzero XScale means a time axis, shown in seconds with three decimals.
  if (info.XScale != 0) return {MarkerListText(3), FormatFixed(x, 3) + QLatin1Char('s')};
  // An XUnit other than the four handled leaves the value empty.
  LabelPair pair{MarkerListText(1), std::nullopt};
  const QString& unit = info.XUnit;
  if (unit == QLatin1String("m")) {
    pair.value = FormatFixed(x, 4) + QStringLiteral("m");
  } else if (unit == QLatin1String("cm")) {
    pair.value = FormatFixed(x * 100, 2) + QStringLiteral("cm");
  } else if (unit == QLatin1String("mm")) {
    pair.value = FormatFixed(x * 1000, 1) + QStringLiteral("mm");
  } else if (unit == QLatin1String("inch")) {
    // 0.26 m shows as "26.00cm" in cm and "10.24inch" in inch.
    pair.value = FormatFixed(x / 0.0254, 2) + QStringLiteral("inch");
  }
  return pair;
}

LabelPair DepthReadout(const DataInfo& info, double depthCm, double timeNs) {
  // With no permittivity the readout is the time in ns. Otherwise depthCm is formatted by YUnit,
  // so 45 cm in m shows "0.450m", and an unknown unit leaves the value empty.
  if (info.Er == 0) return {MarkerListText(4), FormatFixed(timeNs, 1) + QStringLiteral("ns")};
  LabelPair pair{MarkerListText(2), std::nullopt};
  const QString& unit = info.YUnit;
  if (unit == QLatin1String("m")) {
    pair.value = FormatFixed(depthCm / 100, 3) + QStringLiteral("m");
  } else if (unit == QLatin1String("cm")) {
    pair.value = FormatFixed(depthCm, 1) + QStringLiteral("cm");
  } else if (unit == QLatin1String("mm")) {
    pair.value = FormatFixed(depthCm * 10, 0) + QStringLiteral("mm");
  } else if (unit == QLatin1String("inch")) {
    pair.value = FormatFixed(depthCm / 2.54, 2) + QStringLiteral("inch");
  }
  return pair;
}

QString PermittivityStepMark(double er) {
  // Compared at one decimal: a value read from a file as 8.0000001 is still the +0 step.
  const double tenths = RoundHalfEven(10.0 * er);
  static constexpr struct {
    int tenths;
    const char16_t* mark;
  } kSteps[] = {{107, u"εr [+3]"}, {98, u"εr [+2]"}, {89, u"εr [+1]"}, {80, u"εr [+0]"},
                {74, u"εr [-1]"},  {68, u"εr [-2]"}, {62, u"εr [-3]"}};
  for (const auto& step : kSteps) {
    // Er 8.9 gives 89, which is "εr [+1]". Er 8.5 matches no step and gets a plain "εr".
    if (tenths == step.tenths) return QString::fromUtf16(step.mark);
  }
  return QStringLiteral("εr");
}

LabelPair PermittivityReadout(const DataInfo& info) {
  // Both strings are empty, so the labels are cleared rather than kept.
  if (info.Er == 0) return {QString(), QString()};
  return {gLanguageTexts.Cursor[3], FormatFixed(info.Er, 1) + PermittivityStepMark(info.Er)};
}

QString GpsFieldText(const std::array<uint8_t, 21>& field) {
  int length = 0;
  while (length < int(field.size()) && field[length] != 0) ++length;
  return QString::fromLatin1(reinterpret_cast<const char*>(field.data()), length).trimmed();
}

std::optional<double> ReadGpsNumber(const std::array<uint8_t, 21>& field) {
  return ParseDotDecimal(GpsFieldText(field));
}

void PaintAScope(QImage& panel, const std::vector<QPoint>& points, int32_t axisBottom,
                 QRgb background) {
  panel.fill(background);
  QPainter painter(&panel);
  // A pen width of 0 draws one-pixel lines at any scale.
  painter.setPen(QPen(Qt::black, 0));
  // Point to point, each segment leaving out its end point.
  painter.drawPoints(PolylinePixels(QPolygon(QList<QPoint>(points.begin(), points.end()))));
  // The horizontal axis is at row 20, across the 128-pixel panel. The centre line is drawn only
  // when the bottom lies below that axis.
  painter.drawLine(0, 20, 127, 20);
  if (axisBottom > 20) painter.drawLine(64, 20, 64, axisBottom - 1);
}

// ---- moving the cursor --------------------------------------------------------------

CursorMove ArrowKeyDown(const Measurement& m, ArrowKey key, KeyModifiers modifiers,
                        int32_t cursorX, int32_t cursorY, const ScrollState& scroll,
                        double picbInsideWidth) {
  CursorMove move;
  // Other keys return an unhandled move with no cursor change.
  if (key == ArrowKey::Other) return move;
  const DataInfo& d = m.dataInfo;
  const bool mirrored = d.Direction == 1;
  // Shift alone steps 10, no modifier steps 1, and any other combination steps 0. The move is
  // still handled and re-clamped.
  const int32_t step = modifiers == KeyModifiers::ShiftOnly ? 10
                       : modifiers == KeyModifiers::None    ? 1
                                                            : 0;
  int64_t x = cursorX, y = cursorY;
  switch (key) {
    // A mirrored picture swaps left and right.
    case ArrowKey::Left: x += mirrored ? step : -step; break;
    case ArrowKey::Right: x += mirrored ? -step : step; break;
    case ArrowKey::Up: y -= step; break;
    case ArrowKey::Down: y += step; break;
    case ArrowKey::Other: break;
  }
  // The max(1, ...) keeps clamp's upper bound at least its lower bound when there are no traces.
  y = std::clamp<int64_t>(y, 1, std::max<int32_t>(1, LastCursorRow(m)));
  x = std::clamp<int64_t>(x, 1, std::max<int32_t>(1, LastCursorColumn(d)));
  int64_t v = scroll.value;
  // Scroll back to the cursor when it passes the left edge, unless the view already starts at 1.
  if (x < v && v > 1) {
    v = x;
    move.scrollValue = int32_t(v);
  }
  // A cursor past the right edge scrolls by one step, capped at scroll.max (scroll.min when
  // mirrored). This test sees v as updated by the test above.
  if (v + picbInsideWidth <= x) {
    const int64_t top = mirrored ? scroll.min : scroll.max;
    v = std::min<int64_t>(v + step, top);
    move.scrollValue = int32_t(v);
  }
  move.handled = true;
  move.cursorX = int32_t(x);
  move.cursorY = int32_t(y);
  move.updateCursor = true;
  return move;
}

CursorMove MouseMoveOnPicture(const Measurement& m, int button, double x, double y,
                              int32_t cursorX, int32_t cursorY, const ScrollState& scroll,
                              double picbInsideWidth, double picbInsideHeight) {
  CursorMove move;
  move.cursorX = cursorX;
  move.cursorY = cursorY;
  // Only buttons 1 and 2 move the cursor; otherwise the current cursor is returned unhandled.
  if (button != 1 && button != 2) return move;
  // y must lie below the 22-pixel header band and inside the picture.
  if (!(y > 22 && y < picbInsideHeight)) return move;
  const DataInfo& d = m.dataInfo;
  const bool mirrored = d.Direction == 1;
  const bool wide = IsWideRange(d.ViewRange);
  const int64_t n = d.TraceCount;
  const int64_t c = LastCursorColumn(d);
  const double sw = picbInsideWidth;
  int64_t v = scroll.value;
  int64_t cx = cursorX;

  // Inside the picture, the column is v + x, or sw - x - 1 + v when mirrored. Points past the end
  // of the data are ignored: with n = 100 and v = 1, unmirrored x from 200 up returns unchanged.
  if (x > 0 && x < sw - 1) {
    if (mirrored) {
      const double limit = wide ? sw - double(n - v + 1) : sw - double(n - v + 1) * 2;
      if (x < limit) return move;
      cx = int64_t(RoundHalfEven(sw - x - 1 + v));
    } else {
      if (x >= double(n - v + 1) * 2) return move;
      cx = int64_t(RoundHalfEven(v + x));
    }
  }
  // The column is capped at the last column; there is no lower cap.
  if (cx >= c) cx = c;

  bool zone = true;
  // Edge zones scroll while the mouse is held outside the picture. Within 20 pixels the view moves
  // one column, and from 20 to 40 pixels it moves three, jumping to the bound when three would
  // pass it. Mirrored pictures reverse the direction and bound on scroll.min.
  if (x > -20 && x <= 0) {
    if (mirrored) {
      if (v < scroll.min) ++v, ++cx;
    } else if (v > 1) {
      --v, --cx;
    }
  } else if (x > -40 && x <= -20) {
    if (mirrored) {
      if (v < scroll.min - 3) {
        v += 3, cx += 3;
      } else if (v < scroll.min) {
        v = scroll.min, cx = c;
      }
    } else if (v > 3) {
      v -= 3, cx -= 3;
    } else if (v > 1) {
      v = 1, cx = 1;
    }
  } else if (x >= sw && x < sw + 20) {
    if (!mirrored) {
      if (v < scroll.max) ++v, ++cx;
    } else if (v > 1) {
      --v, --cx;
    }
  } else if (x >= sw + 20 && x < sw + 40) {
    if (!mirrored) {
      if (v < scroll.max - 3) {
        v += 3, cx += 3;
      } else if (v < scroll.max) {
        v = scroll.max, cx = c;
      }
    } else if (v > 3) {
      v -= 3, cx -= 3;
    } else if (v > 1) {
      v = 1, cx = 1;
    }
  } else {
    // Points beyond the zones, for example x ≤ -40, still set the row with the capped column.
    zone = false;
  }

  move.handled = true;
  move.cursorX = int32_t(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX));
  // In a zone the scroll is reported and the row kept. Otherwise the row becomes round(y - 22) and
  // a cursor update is requested.
  if (zone) {
    move.edgeScroll = true;
    move.scrollValue = int32_t(v);
  } else {
    move.cursorY = int32_t(RoundHalfEven(y - 22));
    move.updateCursor = true;
  }
  return move;
}

}  // namespace tq

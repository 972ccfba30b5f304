/*
 * Builds the marker list and its statistics. Columns derives the axis kinds and units from
 * DataInfo and formats each row. AddRow writes one marker's row, works out its pitch from the
 * previous marker, and feeds Stats. WriteLabels turns the accumulated Stats into the caption
 * strings. M30 markers are walked as one run, while M50 markers are walked per group with the
 * pitch restarting in each group. DecodeMarkerCode reverses the codes the rows carry.
 */
#include "markers/marker_list.h"

#include <cmath>
#include <cstdlib>

#include "systemdata/language_texts.h"
#include "markers/marker_values.h"
#include "measurement/text_routines.h"
#include "view/view_text.h"

namespace tq {

namespace {

const QString& Text(int i) { return gLanguageTexts.MarkerList[size_t(i)]; }

QString ShownUnit(const QString& unit) {
  // The unit "inch" is shown as "in"; any other unit is shown as stored.
  return unit == QLatin1String("inch") ? QStringLiteral("in") : unit;
}

using Fixed = MarkerFixed;
// The starting minimum: any accumulated value replaces it, and WriteLabels writes an untouched
// minimum as 0.
constexpr Fixed kFixedStart = Fixed(9999) * 10000;

bool KnownUnit(const QString& u) {
  return u == QLatin1String("m") || u == QLatin1String("cm") || u == QLatin1String("mm") ||
         u == QLatin1String("inch");
}

// How the distance (and pitch) and the depth (or time) columns are written.
struct Columns {
  bool timeAxis = false;   // XScale not 0
  bool depthAxis = false;  // Er above 0
  QString xUnit, yUnit;    // stored units
  QString xShown, yShown;  // unit texts shown
  // A field is off when its axis uses an unknown unit; such rows then leave out that column. For
  // distance this drops both the distance and the pitch column.
  bool xField = true, yField = true;

  explicit Columns(const DataInfo& info) {
    timeAxis = info.XScale != 0;
    depthAxis = info.Er > 0;
    xUnit = info.XUnit;
    yUnit = info.YUnit;
    xShown = timeAxis ? QStringLiteral("s") : ShownUnit(xUnit);
    yShown = depthAxis ? ShownUnit(yUnit) : QStringLiteral("ns");
    xField = timeAxis || KnownUnit(xUnit);
    yField = !depthAxis || KnownUnit(yUnit);
  }
  // A distance (or pitch) in metres, or seconds on a time axis.
  QString distance(double x) const {
    if (timeAxis) return FormatFixed(x, 2);
    return DistanceInUnit(xUnit, x).value_or(QString());
  }
  // A depth in centimetres, or a time in ns when the axis is time.
  QString depth(double d, double t) const {
    if (!depthAxis) return FormatFixed(t, 2);
    return DepthInUnit(yUnit, d).value_or(QString());
  }
  QString row(int32_t number, double x, double d, double t, double pitch) const {
    // The number is zero-padded to three digits in a field of four. For example, 7 gives " 007"
    // and M50 number 105 gives " 105"; each following column is 10 wide.
    QString out = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')).rightJustified(4, QLatin1Char(' '));
    if (xField) out += (distance(x) + xShown).rightJustified(10, QLatin1Char(' '));
    if (yField) out += (depth(d, t) + yShown).rightJustified(10, QLatin1Char(' '));
    if (xField) out += (distance(pitch) + xShown).rightJustified(10, QLatin1Char(' '));
    return out;
  }
};

QString Field(const QString& text, int bytes) {
  // Pads with as many spaces as the width, then cuts to that many ANSI bytes, so a short caption
  // still fills its field.
  return TruncateToAnsiBytes(text + QString(bytes, QLatin1Char(' ')), int16_t(bytes));
}

// The accumulators of one run.
struct Stats {
  bool m50 = false;
  // M30 sums depths in double and M50 in MarkerFixed; minima, maxima and pitches are MarkerFixed
  // in both models.
  double depthSumDouble = 0;  // M30
  Fixed depthSum = 0;         // M50
  Fixed depthMin = kFixedStart, depthMax = 0;
  Fixed pitchSum = 0, pitchMin = kFixedStart, pitchMax = 0;
  int markers = 0, pitches = 0;

  void addDepth(double v) {
    if (m50) depthSum += ToMarkerFixed(v);
    else depthSumDouble += v;
    // Compares in double against the stored fixed values and stores the new extreme as fixed.
    if (v < FromMarkerFixed(depthMin)) depthMin = ToMarkerFixed(v);
    if (v > FromMarkerFixed(depthMax)) depthMax = ToMarkerFixed(v);
    ++markers;
  }
  void addPitch(double p) {
    pitchSum += ToMarkerFixed(p);
    if (p < FromMarkerFixed(pitchMin)) pitchMin = ToMarkerFixed(p);
    if (p > FromMarkerFixed(pitchMax)) pitchMax = ToMarkerFixed(p);
    ++pitches;
  }
};

void WriteLabels(const Columns& c, const Stats& s, int markerRows, MarkerList& out) {
  auto& L = out.labels;
  // Item 10 is the number of marker rows, the header excluded.
  L[10] = QString::number(markerRows);
  // The averages cover every listed marker and every pitch accumulated.
  const double n = s.markers > 0 ? s.markers : 1;
  const double q = s.pitches > 0 ? s.pitches : 1;
  const Fixed mMin = s.depthMin == kFixedStart ? 0 : s.depthMin;
  const double dMin = FromMarkerFixed(mMin), dMax = FromMarkerFixed(s.depthMax);
  const double S = s.m50 ? FromMarkerFixed(s.depthSum) : s.depthSumDouble;
  const double avg = S / n;
  if (c.depthAxis) {
    const QString u = c.yShown;
    const QString& y = c.yUnit;
    if (y == QLatin1String("m")) {
      // M30 truncates the average to one decimal in cm before converting it; M50 converts the
      // exact average.
      L[4] = FormatFixed(s.m50 ? avg / 100 : TruncateMarkerValue(avg, 1) / 100, 3) + u;
      L[5] = FormatFixed(dMin / 100, 3) + u;
      L[6] = FormatFixed(dMax / 100, 3) + u;
    } else if (y == QLatin1String("cm")) {
      L[4] = FormatFixed(s.m50 ? avg : TruncateMarkerValue(avg, 1), 1) + u;
      L[5] = FormatFixed(dMin, 1) + u;
      L[6] = FormatFixed(dMax, 1) + u;
    } else if (y == QLatin1String("mm")) {
      L[4] = FormatFixed(s.m50 ? avg * 10 : TruncateMarkerValue(avg, 1) * 10, 0) + u;
      // The mm extremes are computed straight from the fixed values rather than through dMin and
      // dMax.
      L[5] = FormatFixed(double(mMin) * 10 / 10000.0, 0) + u;
      L[6] = FormatFixed(double(s.depthMax) * 10 / 10000.0, 0) + u;
    } else if (y == QLatin1String("inch")) {
      L[4] = FormatFixed(s.m50 ? avg / 2.54 : TruncateMarkerValue(avg / 2.54, 2), 2) + u;
      L[5] = FormatFixed(dMin / 2.54, 2) + u;
      L[6] = FormatFixed(dMax / 2.54, 2) + u;
    }
  } else {
    // On a time axis the average keeps two decimals and the extremes one.
    L[4] = FormatFixed(s.m50 ? avg : TruncateMarkerValue(avg, 2), 2) + QStringLiteral("ns");
    L[5] = FormatFixed(dMin, 1) + QStringLiteral("ns");
    L[6] = FormatFixed(dMax, 1) + QStringLiteral("ns");
  }

  const Fixed pMinF = s.pitchMin == kFixedStart ? 0 : s.pitchMin;
  const double P = FromMarkerFixed(s.pitchSum) / q;
  const double pMin = FromMarkerFixed(pMinF), pMax = FromMarkerFixed(s.pitchMax);
  const QString u = c.xShown;
  const QString& x = c.xUnit;
  if (c.timeAxis) {
    L[7] = FormatFixed(s.m50 ? P : TruncateMarkerValue(P, 2), 2) + u;
    L[8] = FormatFixed(pMin, 2) + u;
    L[9] = FormatFixed(pMax, 2) + u;
  } else if (x == QLatin1String("m") || x == QLatin1String("cm") || x == QLatin1String("mm")) {
    // m gives scale 1 and 4 decimals, cm 100 and 2, mm 1000 and 1; the extremes are scaled while
    // still fixed.
    const int scale = x == QLatin1String("m") ? 1 : x == QLatin1String("cm") ? 100 : 1000;
    const int decimals = x == QLatin1String("m") ? 4 : x == QLatin1String("cm") ? 2 : 1;
    L[7] = FormatFixed((s.m50 ? P : TruncateMarkerValue(P, 4)) * scale, decimals) + u;
    L[8] = FormatFixed(double(pMinF * scale) / 10000.0, decimals) + u;
    L[9] = FormatFixed(double(s.pitchMax * scale) / 10000.0, decimals) + u;
  } else if (x == QLatin1String("inch")) {
    L[7] = FormatFixed((s.m50 ? P : TruncateMarkerValue(P, 4)) / 0.0254, 2) + u;
    L[8] = FormatFixed(pMin / 0.0254, 2) + u;
    L[9] = FormatFixed(pMax / 0.0254, 2) + u;
  }
  // Items 12 and 13 are the depth or time caption and the pitch caption (time in seconds on a time
  // axis). With an unknown distance unit, items 7..9 stay empty and keep what they showed.
  L[12] = c.depthAxis ? Text(2) + QLatin1Char('(') + c.yShown + QLatin1Char(')') : Text(4) + QStringLiteral("(ns)");
  L[13] = c.timeAxis ? Text(3) + QStringLiteral("(s)") : Text(9) + QLatin1Char('(') + c.xShown + QLatin1Char(')');
}

// Adds the row of one marker at distance x (metres or seconds), depth d (cm) and time
// t (ns); previous and count are the walk's state since the group started.
void AddRow(const Columns& c, Stats& s, int32_t number, int32_t code, double x, double d, double t,
            double& previous, int& count, MarkerList& out) {
  // The depth statistics take the depth in cm on a depth axis, otherwise the time in ns.
  s.addDepth(c.depthAxis ? d : t);
  double pitch = previous;  // 0 on the group's first row
  // The group's first row lists a pitch of 0 and adds none. For example, distances 1.0, 1.5, 1.2
  // list pitches 0, 0.5 and 0.3, and only the last two are accumulated.
  if (count > 0) {
    pitch = std::abs(x - previous);
    s.addPitch(pitch);
  }
  previous = x;
  ++count;
  out.rows.push_back({c.row(number, x, d, t, pitch), code});
}

}  // namespace

std::optional<QString> DistanceInUnit(const QString& unit, double metres) {
  if (unit == QLatin1String("m")) return FormatFixed(metres, 4);
  // For example, 0.25 m is written from 25 in cm and from 250 in mm.
  if (unit == QLatin1String("cm")) return FormatFixed(metres * 100, 2);
  if (unit == QLatin1String("mm")) return FormatFixed(metres * 1000, 1);
  if (unit == QLatin1String("inch")) return FormatFixed(metres / 0.0254, 2);
  return std::nullopt;
}

std::optional<QString> DepthInUnit(const QString& unit, double cm) {
  if (unit == QLatin1String("m")) return FormatFixed(cm / 100, 3);
  if (unit == QLatin1String("cm")) return FormatFixed(cm, 1);
  if (unit == QLatin1String("mm")) return FormatFixed(cm * 10, 0);
  if (unit == QLatin1String("inch")) return FormatFixed(cm / 2.54, 2);
  return std::nullopt;
}

QString MarkerListHeader(const DataInfo& info) {
  const Columns c(info);
  const QString h = c.timeAxis ? Text(3) + QStringLiteral("(s)") : Text(1) + QLatin1Char('(') + c.xShown + QLatin1Char(')');
  const QString v = c.depthAxis ? Text(2) + QLatin1Char('(') + c.yShown + QLatin1Char(')') : Text(4) + QStringLiteral("(ns)");
  const QString p = Text(9) + QLatin1Char('(') + c.xShown + QLatin1Char(')');
  // A leading space, then fields of widths 4, 10, 10 and 10.
  return QLatin1Char(' ') + Field(Text(0), 4) + Field(h, 10) + Field(v, 10) + Field(p, 10);
}

MarkerList BuildMarkerListM30(const Measurement& m, int32_t selectedMarker, const DepthLookup& depthMm) {
  MarkerList out;
  const DataInfo& info = m.dataInfo;
  const Columns c(info);
  out.rows.push_back({MarkerListHeader(info), 0});
  Stats s;
  double previous = 0;
  int count = 0;
  for (size_t i = 0; i < m.markersM30.size(); ++i) {
    const MarkerM30& e = m.markersM30[i];
    if (e.isEmpty()) continue;
    // The distance is clamped to the scan; a trace past the last one lists at its end.
    const std::optional<int32_t> column = TraceToColumnM30(info, qMin(e.X, INT32_MAX - 1) + 1);
    if (!column) {
      out.ok = false;
      return out;
    }
    // CalcPositionM30 turns the column and stored Y in place into the distance, depth in cm and
    // time in ns.
    double x = *column, y = e.Y, n = 0;
    // A depth the table does not hold (a permittivity or sample outside it) stops the
    // run: the rows before it stay, the labels keep their texts.
    if (!CalcPositionM30(info, depthMm, x, y, n)) {
      out.ok = false;
      return out;
    }
    // The number and the code are both the entry index plus one, so numbers follow store
    // positions, gaps included, until compaction.
    AddRow(c, s, int32_t(i + 1), int32_t(i + 1), x, y, n, previous, count, out);
  }
  // The row of the selected marker: the number of markers before it.
  if (selectedMarker < 0 || size_t(selectedMarker) > m.markersM30.size()) {
    out.ok = false;
    return out;
  }
  int k = 0;
  // Counts the non-empty entries at indices below selectedMarker. For example, 3 with entry 1
  // empty gives 2.
  for (int32_t i = 0; i < selectedMarker; ++i)
    if (!m.markersM30[size_t(i)].isEmpty()) ++k;
  out.selectedRow = k;
  WriteLabels(c, s, int(out.rows.size()) - 1, out);
  return out;
}

MarkerList BuildMarkerListM50(const Measurement& m, int32_t markerGroup, bool showAllGroups,
                              const DepthLookup& depthMm) {
  MarkerList out;
  const Columns c(m.dataInfo);
  out.rows.push_back({MarkerListHeader(m.dataInfo), 0});
  // The listed distance does not depend on the display range: positions are taken in
  // the standard range.
  DataInfo standard = m.dataInfo;
  standard.ViewRange = 2;
  Stats s;
  s.m50 = true;
  if (!showAllGroups && (markerGroup < 0 || markerGroup >= kMarkerGroupsM50)) {
    out.ok = false;
    return out;
  }
  const int first = showAllGroups ? 0 : markerGroup;
  const int last = showAllGroups ? kMarkerGroupsM50 - 1 : markerGroup;
  for (int g = first; g <= last; ++g) {
    double previous = 0;
    int count = 0;
    for (int slot = 1; slot <= kMarkerSlotsM50; ++slot) {
      const MarkerM50& e = m.markersM50[size_t(g)][size_t(slot)];
      if (e.Used == 0) continue;
      const std::optional<int32_t> column = TraceToColumnM50(standard, e.X);
      if (!column) {
        out.ok = false;
        return out;
      }
      // The stored Y is taken as sample 2Y + 1.
      double x = *column, y = 2.0 * e.Y + 1, n = 0;
      if (!CalcPositionM50(standard, m.traceCapacity, depthMm, x, y, n)) {
        out.ok = false;
        return out;
      }
      // For example, group 1 slot 5 lists as 105 with code 106.
      const int32_t number = g * 100 + slot;
      AddRow(c, s, number, number + 1, x, y, n, previous, count, out);
    }
  }
  // The last listed row is selected; with no markers that is the header row 0.
  out.selectedRow = int(out.rows.size()) - 1;
  WriteLabels(c, s, int(out.rows.size()) - 1, out);
  return out;
}

std::optional<MarkerRef> DecodeMarkerCode(const Measurement& m, int32_t itemData) {
  if (!m.isM50()) {
    // M30 codes run from 1 to the list size, so the header's code 0 decodes to nothing.
    if (itemData < 1 || size_t(itemData) > m.markersM30.size()) return std::nullopt;
    return MarkerRef{0, itemData - 1};
  }
  const int32_t number = itemData - 1;
  const int group = number / 100, slot = number % 100;
  // The header's code 0 gives number -1, which truncates to group 0 and slot -1 and is rejected;
  // code 106 decodes to group 1, slot 5.
  if (group < 0 || group >= kMarkerGroupsM50 || slot < 1 || slot > kMarkerSlotsM50) return std::nullopt;
  return MarkerRef{group, slot};
}

}  // namespace tq

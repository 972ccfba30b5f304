/*
 * Builds and writes the per-file image workbook of one measurement. Sheet places the composed
 * picture, picks the marker groups to tabulate, writes the row labels, fills one column per marker
 * through WriteMarkerColumns and ends with one statistics block per table. WriteWorkbook then
 * saves the sheet as path + ".xlsx", or shows the error box. Marker values are gathered in
 * MarkerTableStats as ten-thousandths and only turned into unit-dependent text by StatisticsTexts.
 */
#include "workbooks/image_workbook.h"

#include <QCoreApplication>

#include <cmath>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "markers/marker_list.h"
#include "markers/marker_values.h"
#include "view/coordinates.h"
#include "view/view_text.h"

namespace tq {

namespace {

constexpr int64_t kFixed = 10000;               // ten-thousandths
// A minimum that still equals kStartMinimum after the markers are entered means no value was
// entered; StatisticsTexts then shows 0 instead of the sentinel.
constexpr int64_t kStartMinimum = 9999 * kFixed;  // minima start here

// Columns of the sheet.
constexpr int32_t kColumnB = 2;
constexpr int32_t kColumnC = 3;


// Whole part toward zero; a value a few binary units short of a whole number counts as
// that number (2.3 x 10 computed as 22.999... truncates to 23).
double Trunc(double v) {
  const double r = std::round(v);
  if (std::abs(v - r) <= 1e-9 * std::max(1.0, std::abs(v))) return r;
  return std::trunc(v);
}

// Adds one fixed-point value to a running sum and widens the minimum and maximum; callers pass the
// three fields of one MarkerTableStats.
void Enter(int64_t v, int64_t& sum, int64_t& minimum, int64_t& maximum) {
  sum += v;
  if (v < minimum) minimum = v;
  if (v > maximum) maximum = v;
}

// Records the error number and text when the caller asked for them, and yields an empty sheet so
// that each failure path ends in a single return.
std::optional<SheetContent> Failure(WorkbookError* error, int32_t number, const QString& description) {
  if (error) *error = WorkbookError{number, description};
  return std::nullopt;
}

// Run-time error numbers of the failures of our own.
constexpr int32_t kErrorSubscript = 9;
constexpr int32_t kErrorPicture = 481;

// Assembles the whole sheet in memory; nothing is written to disk here. The first failure
// (picture, group index or an unconvertible marker) stops it and returns empty with *error set.
std::optional<SheetContent> Sheet(const Measurement& m, const QImage& pics, const MarkerListSummary& list,
                                  int32_t SL, int32_t EL, int16_t DChk, bool m50, WorkbookError* error) {
  const DataInfo& d = m.dataInfo;
  SheetContent sheet;
  // Only M50 sheets take their font from the settings; M30 sheets keep the default font name.
  if (m50) sheet.fontName = ImageWorkbookFontM50();
  // The picture.
  const std::optional<SheetPicture> picture =
      PlacePicture(pics, 3, ImageWorkbookPictureLastRow(m50, d.CoverMagnification));
  if (!picture) return Failure(error, kErrorPicture, QStringLiteral("The picture could not be made."));
  sheet.pictures.push_back(*picture);

  // The tables: M30 one; M50 the current group, or every group when all are shown.
  std::vector<int32_t> groups;
  if (!m50) {
    groups = {0};
  } else if (list.showAllGroups) {
    groups = {0, 1, 2};
  } else {
    // markerGroup is checked only in this branch, because only here is it used as an index.
    if (list.markerGroup < 0 || list.markerGroup >= kMarkerGroupsM50) {
      return Failure(error, kErrorSubscript, QStringLiteral("Subscript out of range"));
    }
    groups = {list.markerGroup};
  }
  // With one list entry or fewer, no marker columns are written and every stats entry keeps count
  // 0. The labels and the statistics blocks are still written and show zeros.
  const bool listed = list.listCount > 1;
  int32_t R = ImageWorkbookTableRow(m50, d.CoverMagnification);
  WriteTableLabels(sheet, d, R);
  std::vector<MarkerTableStats> stats(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    if (!listed) continue;
    // Each further group gets its own table 5 rows below the previous one: with R = 51 and all
    // three groups shown, the tables start at rows 51, 56 and 61.
    if (g > 0) {
      R += 5;
      WriteTableLabels(sheet, d, R);
    }
    const std::vector<WorkbookMarker> markers = m50 ? CandidatesM50(m, groups[g]) : CandidatesM30(m);
    if (!WriteMarkerColumns(sheet, m, markers, R, SL, EL, DChk, QString(), stats[g])) {
      return Failure(error, kErrorSubscript, QStringLiteral("Subscript out of range"));
    }
  }
  // The statistics are written only after every table, at the last table's R and side by side,
  // with group g's labels in column B + 4g (B, F, J). In the example above, all three blocks use
  // rows 66 to 70.
  for (size_t g = 0; g < groups.size(); ++g) {
    WriteStatisticsBlock(sheet, d, stats[g], m50, R, kColumnB + 4 * int32_t(g));
  }
  return sheet;
}

int32_t WriteWorkbook(const QString& path, const Measurement& m, const QImage& pics, const MarkerListSummary& list,
                      int32_t SL, int32_t EL, int16_t DChk, bool m50) {
  WorkbookError error;
  const std::optional<SheetContent> sheet = Sheet(m, pics, list, SL, EL, DChk, m50, &error);
  if (sheet) {
    const std::optional<WorkbookError> failed = WriteXlsxFile(path + QStringLiteral(".xlsx"), *sheet);
    if (!failed) {
      QCoreApplication::processEvents();
      return 0;
    }
    // A write failure takes the place of the sheet-stage error, so a single error box covers both
    // stages.
    error = *failed;
  }
  ShowExcelSaveError(error);
  return 1;
}

}  // namespace

// Minima start at the sentinel so that the first entered value replaces them; maxima start at 0
// from the member initialisers.
MarkerTableStats::MarkerTableStats() : vMin(kStartMinimum), pMin(kStartMinimum) {}

int32_t ImageWorkbookTableRow(bool m50, int16_t coverMagnification) {
  // Any nonzero cover magnification selects the shorter layout: M30 uses row 38 or 25, M50 row 51
  // or 30.
  if (m50) return coverMagnification != 0 ? 30 : 51;
  return coverMagnification != 0 ? 25 : 38;
}

int32_t ImageWorkbookPictureLastRow(bool m50, int16_t coverMagnification) {
  // The picture ends three rows above the table for M30 and two rows above it for M50; for
  // example, M30 at full magnification ends at 38 - 3 = 35.
  return ImageWorkbookTableRow(m50, coverMagnification) - (m50 ? 2 : 3);
}

// Numbers follow the slot index rather than the output position, so empty slots leave gaps: with
// slots 0 and 2 used and numberBase 0, the markers are numbered 1 and 3.
std::vector<WorkbookMarker> CandidatesM30(const Measurement& m, int32_t numberBase) {
  std::vector<WorkbookMarker> out;
  for (size_t i = 0; i < m.markersM30.size(); ++i) {
    const MarkerM30& mk = m.markersM30[i];
    if (!mk.isEmpty()) out.push_back({numberBase + int32_t(i) + 1, mk.X, mk.Y});
  }
  return out;
}

// Slots are read from 1 to kMarkerSlotsM50, and index 0 is never read; a used slot 5 of group 2
// gets number 205. A group outside the valid range yields no markers.
std::vector<WorkbookMarker> CandidatesM50(const Measurement& m, int32_t group) {
  std::vector<WorkbookMarker> out;
  if (group < 0 || group >= kMarkerGroupsM50) return out;
  const auto& groupSlots = m.markersM50[size_t(group)];
  for (int s = 1; s <= kMarkerSlotsM50; ++s) {
    if (groupSlots[size_t(s)].Used != 0) out.push_back({group * 100 + s, groupSlots[size_t(s)].X, groupSlots[size_t(s)].Y});
  }
  return out;
}

// Writes one column per marker in range, from column C rightward, and feeds its depth-or-time and
// its pitch into stats. Markers outside SL..EL take no column and never become the previous marker
// for the pitch. The first position that cannot be converted returns false, and the cells already
// added stay in the sheet.
bool WriteMarkerColumns(SheetContent& sheet, const Measurement& m, const std::vector<WorkbookMarker>& markers,
                        int32_t R, int32_t SL, int32_t EL, int16_t DChk, const QString& numberFormat,
                        MarkerTableStats& stats) {
  const DataInfo& d = m.dataInfo;
  const bool m50 = m.isM50();
  const bool wide = IsWideRange(d.ViewRange);
  // M50 positions are converted per trace, as in display range 2; the range start is
  // taken under the window's own range.
  DataInfo perTrace = d;
  perTrace.ViewRange = 2;
  int32_t column = kColumnC;
  bool first = true;
  double previous = 0;
  for (const WorkbookMarker& mk : markers) {
    // In a wide display range X is halved before the range test. SL and EL are 1-based, hence the
    // -1: with SL 1 and EL 100, a wide-range X of 150 gives 75 and is kept.
    const int64_t c = wide ? mk.X / 2 : mk.X;
    if (c < int64_t(SL) - 1 || c > int64_t(EL) - 1) continue;
    std::optional<int32_t> k;
    double y, t = 0;
    if (m50) {
      // DChk 1 converts the marker's own trace. Otherwise the trace is taken relative to the
      // position of the range start SL, and a start that cannot be located fails the whole table.
      if (DChk == 1) {
        k = TraceToColumnM50(perTrace, mk.X);
      } else {
        const std::optional<int32_t> s0 = GetXPosM50r(d, SL);
        if (!s0) return false;
        k = TraceToColumnM50(perTrace, mk.X - *s0);
      }
      // M50 rows enter the conversion as 2Y + 1, so row 10 becomes 21; M30 rows are used
      // unchanged.
      y = 2.0 * mk.Y + 1;
    } else {
      if (DChk == 1) {
        k = TraceToColumnM30(d, mk.X + 1);
      } else {
        const std::optional<int32_t> s0 = GetXPosM30r(d, SL);
        if (!s0) return false;
        k = TraceToColumnM30(d, mk.X - *s0 + 1);
      }
      y = mk.Y;
    }
    if (!k) return false;
    double x = *k;
    const bool ok = m50 ? CalcPositionM50(perTrace, m.traceCapacity, DepthTableLookupM50(), x, y, t)
                        : CalcPositionM30(d, DepthTableLookupM30(), x, y, t);
    if (!ok) return false;
    // With Er > 0 the statistic is the depth, otherwise the time; the same test picks the content
    // and the label of row R+2.
    const double v = d.Er > 0 ? y : t;
    // Pitch is the distance to the previous kept marker. The first marker has pitch 0 and is left
    // out of the pitch statistics, so they hold count - 1 entries: x = 1.0, 1.5 and 2.5 give
    // pitches 0.5 and 1.0.
    const double pitch = first ? 0.0 : std::abs(x - previous);

    AddNumber(sheet, R, column, mk.number, numberFormat);
    // When a conversion returns no text, the cell stays empty, but the marker still counts in
    // stats.
    if (const auto text = DistanceInUnit(d.XUnit, x)) AddText(sheet, R + 1, column, *text);
    if (d.Er > 0) {
      if (const auto text = DepthInUnit(d.YUnit, y)) AddText(sheet, R + 2, column, *text);
    } else {
      AddText(sheet, R + 2, column, FormatFixed(t, 2));
    }
    if (const auto text = DistanceInUnit(d.XUnit, pitch)) AddText(sheet, R + 3, column, *text);

    Enter(ToMarkerFixed(v), stats.vSum, stats.vMin, stats.vMax);
    if (!first) Enter(ToMarkerFixed(pitch), stats.pSum, stats.pMin, stats.pMax);
    previous = x;
    first = false;
    ++stats.count;
    ++column;
  }
  return true;
}

// A nonzero XScale makes the horizontal axis time, so distance and pitch are labelled in seconds.
// Er decides between depth in YUnit and time in ns.
void WriteTableLabels(SheetContent& sheet, const DataInfo& d, int32_t R) {
  const auto& E = gLanguageTexts.MarkerList;
  const bool timeAxis = d.XScale != 0;
  const QString unitX = QStringLiteral(" (") + d.XUnit + QLatin1Char(')');
  AddText(sheet, R, kColumnB, E[0]);
  AddText(sheet, R + 1, kColumnB, timeAxis ? E[3] + QStringLiteral(" (s)") : E[1] + unitX);
  AddText(sheet, R + 2, kColumnB,
          d.Er > 0 ? E[2] + QStringLiteral(" (") + d.YUnit + QLatin1Char(')') : E[4] + QStringLiteral(" (ns)"));
  AddText(sheet, R + 3, kColumnB, E[9] + (timeAxis ? QStringLiteral(" (s)") : unitX));
}

// Count and count - 1 are raised to at least 1, so an empty table divides by 1 and shows an
// average of 0. Depth values are scaled as centimetres (m /100, mm x10, inch /2.54) and pitch as
// metres (cm x100, mm x1000, inch /0.0254). For M30 the average is first truncated to the shown
// resolution: 12.345 cm gives Trunc(123.45) / 10 = 12.3. M50 averages are only formatted.
std::array<std::optional<QString>, 6> StatisticsTexts(const DataInfo& d, const MarkerTableStats& s, bool m50) {
  std::array<std::optional<QString>, 6> out;
  const double n = s.count > 0 ? s.count : 1;
  const double np = s.count - 1 > 0 ? s.count - 1 : 1;
  const double vAvg = FromMarkerFixed(s.vSum) / n;
  // A minimum still at the sentinel means no value was entered, and it is shown as 0.
  const double vMin = s.vMin == kStartMinimum ? 0.0 : FromMarkerFixed(s.vMin);
  const double vMax = FromMarkerFixed(s.vMax);
  const double pAvg = FromMarkerFixed(s.pSum) / np;
  const double pMin = s.pMin == kStartMinimum ? 0.0 : FromMarkerFixed(s.pMin);
  const double pMax = FromMarkerFixed(s.pMax);
  auto set = [&](size_t at, double avg, double mn, double mx, int decimals, const QString& unit) {
    out[at] = FormatFixed(avg, decimals) + unit;
    out[at + 1] = FormatFixed(mn, decimals) + unit;
    out[at + 2] = FormatFixed(mx, decimals) + unit;
  };
  // Column C: depth or time.
  if (d.Er > 0) {
    const QString& u = d.YUnit;
    if (u == QLatin1String("m")) {
      set(0, Trunc(vAvg * 10) / 10 / 100, vMin / 100, vMax / 100, 3, u);
    } else if (u == QLatin1String("cm")) {
      set(0, Trunc(vAvg * 10) / 10, vMin, vMax, 1, u);
    } else if (u == QLatin1String("mm")) {
      set(0, m50 ? vAvg * 10 : Trunc(vAvg * 10) / 10 * 10, vMin * 10, vMax * 10, 0, u);
    } else if (u == QLatin1String("inch")) {
      set(0, m50 ? vAvg / 2.54 : Trunc(vAvg / 2.54 * 100) / 100, vMin / 2.54, vMax / 2.54, 2, u);
    }
  } else {
    set(0, m50 ? vAvg : Trunc(vAvg * 10) / 10, vMin, vMax, 1, QStringLiteral("ns"));
  }
  // Column D: pitch.
  if (d.XScale == 0) {
    const QString& u = d.XUnit;
    // One truncated pitch average serves every unit branch; in metres, 0.12349 becomes 0.1234
    // before scaling.
    const double a = m50 ? pAvg : Trunc(pAvg * 10000) / 10000;
    if (u == QLatin1String("m")) {
      set(3, a, pMin, pMax, 4, u);
    } else if (u == QLatin1String("cm")) {
      set(3, a * 100, pMin * 100, pMax * 100, 2, u);
    } else if (u == QLatin1String("mm")) {
      set(3, a * 1000, pMin * 1000, pMax * 1000, 1, u);
    } else if (u == QLatin1String("inch")) {
      set(3, a / 0.0254, pMin / 0.0254, pMax / 0.0254, 2, u);
    }
  } else {
    set(3, m50 ? pAvg : Trunc(pAvg * 100) / 100, pMin, pMax, 2, QStringLiteral("s"));
  }
  return out;
}

// Row R+5 holds the count, R+6 the depth-or-time and pitch headers, and R+7..R+9 the average,
// minimum and maximum. Their values go one and two columns right of the labels, and an empty text
// leaves its cell blank.
void WriteStatisticsBlock(SheetContent& sheet, const DataInfo& d, const MarkerTableStats& stats, bool m50,
                          int32_t R, int32_t labelColumn) {
  const auto& E = gLanguageTexts.MarkerList;
  AddText(sheet, R + 5, labelColumn, E[13]);
  AddNumber(sheet, R + 5, labelColumn + 1, stats.count);
  AddText(sheet, R + 6, labelColumn + 1, d.Er > 0 ? E[2] : E[4]);
  AddText(sheet, R + 6, labelColumn + 2, E[9]);
  const auto texts = StatisticsTexts(d, stats, m50);
  for (int row = 0; row < 3; ++row) {
    AddText(sheet, R + 7 + row, labelColumn, E[size_t(10 + row)]);
    if (texts[size_t(row)]) AddText(sheet, R + 7 + row, labelColumn + 1, *texts[size_t(row)]);
    if (texts[size_t(3 + row)]) AddText(sheet, R + 7 + row, labelColumn + 2, *texts[size_t(3 + row)]);
  }
}

std::optional<SheetContent> ImageWorkbookSheetM30(const Measurement& m, const QImage& pics,
                                                  const MarkerListSummary& list, int32_t SL, int32_t EL,
                                                  int16_t DChk, WorkbookError* error) {
  return Sheet(m, pics, list, SL, EL, DChk, false, error);
}

std::optional<SheetContent> ImageWorkbookSheetM50(const Measurement& m, const QImage& pics,
                                                  const MarkerListSummary& list, int32_t SL, int32_t EL,
                                                  int16_t DChk, WorkbookError* error) {
  return Sheet(m, pics, list, SL, EL, DChk, true, error);
}

int32_t WriteImageWorkbookM30(const QString& path, const Measurement& m, const QImage& pics,
                              const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk) {
  return WriteWorkbook(path, m, pics, list, SL, EL, DChk, false);
}

int32_t WriteImageWorkbookM50(const QString& path, const Measurement& m, const QImage& pics,
                              const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk) {
  return WriteWorkbook(path, m, pics, list, SL, EL, DChk, true);
}

// Only OutputExcel 1 selects the settings' font name; any other value gives the empty name.
QString ImageWorkbookFontM50() {
  return gDefaultSettings.OutputExcel == 1 ? gDefaultSettings.OutputExcelFontName : QString();
}

}  // namespace tq

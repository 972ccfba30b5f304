/*
 * Builds the report's marker tables into headless grids and maps a finished grid onto sheet
 * blocks. A fill resets its grid and writes row labels into the label column. For each used marker
 * it writes a column of number, distance, depth or time, and pitch. It opens a new four-row block
 * once a line holds markersPerLine markers, and TableSums collects depth and pitch so the averages
 * can be written at the end. The slot wrappers route to the shared gMarkerGrids and gDataItems.
 * MarkerTableBlocks reads that same cell layout back, so it and the fills must agree on where
 * labels, markers and averages sit.
 */
#include "report/marker_grid.h"

#include <algorithm>
#include <cmath>

#include "markers/marker_list.h"
#include "markers/marker_values.h"
#include "view/view_text.h"

namespace tq {

// One entry per data slot: an M30 fill uses grid 0 only, while an M50 fill uses grids 0 to 2, one
// per marker group.
std::array<std::array<MarkerGrid, 3>, kDataSlots> gMarkerGrids;

// ---------------------------------------------------------------------------------
// The grid.

void MarkerGrid::setCols(int32_t cols) {
  cols = std::max<int32_t>(cols, 0);
  if (cols == cols_) return;
  // Cells are copied row by row because the row stride changes. Shrinking 2 x 3 to 2 x 2 moves
  // cell (1,1) from index 4 to index 3, and the texts of dropped columns are lost.
  std::vector<QString> cells(size_t(rows_) * size_t(cols));
  for (int32_t r = 0; r < rows_; ++r)
    for (int32_t c = 0; c < std::min(cols, cols_); ++c)
      cells[size_t(r) * size_t(cols) + size_t(c)] = cells_[size_t(r) * size_t(cols_) + size_t(c)];
  cells_ = std::move(cells);
  cols_ = cols;
  // Existing widths and merge flags keep their columns; added columns start at width 0 and
  // unmerged.
  colWidth_.resize(size_t(cols), 0);
  mergeCol_.resize(size_t(cols), false);
}

void MarkerGrid::setRows(int32_t rows) {
  rows_ = std::max<int32_t>(rows, 0);
  // Row-major storage lets a plain resize add or drop rows at the end and keep every cell of the
  // rows that remain.
  cells_.resize(size_t(rows_) * size_t(cols_));
}

QString MarkerGrid::Text(int32_t row, int32_t col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return QString();
  return cells_[size_t(row) * size_t(cols_) + size_t(col)];
}

void MarkerGrid::setText(int32_t row, int32_t col, const QString& text) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  cells_[size_t(row) * size_t(cols_) + size_t(col)] = text;
}

int32_t MarkerGrid::ColWidth(int32_t col) const {
  return col >= 0 && col < cols_ ? colWidth_[size_t(col)] : 0;
}

void MarkerGrid::setColWidth(int32_t col, int32_t twips) {
  if (col >= 0 && col < cols_) colWidth_[size_t(col)] = twips;
}

bool MarkerGrid::MergeCol(int32_t col) const { return col >= 0 && col < cols_ && mergeCol_[size_t(col)]; }

void MarkerGrid::setMergeCol(int32_t col, bool merge) {
  if (col >= 0 && col < cols_) mergeCol_[size_t(col)] = merge;
}

std::vector<MarkerGrid::Span> MarkerGrid::mergedRuns(int32_t col) const { return mergedRuns(col, 0, rows_ - 1); }

std::vector<MarkerGrid::Span> MarkerGrid::mergedRuns(int32_t col, int32_t first, int32_t last) const {
  std::vector<Span> runs;
  // An empty list when the grid's merge mode is 0 or the column is not flagged as merged.
  if (MergeCells == 0 || !MergeCol(col)) return runs;
  first = std::max<int32_t>(first, 0);
  last = std::min(last, rows_ - 1);
  // Each pass extends a run while the next row's text equals the run's first text. The texts " ",
  // "Gr0 ", "Gr0 ", "Gr0 " give {0,0} and {1,3}. A grid without rows makes last -1, so no run
  // comes back.
  for (int32_t r = first; r <= last;) {
    int32_t end = r;
    while (end + 1 <= last && Text(end + 1, col) == Text(r, col)) ++end;
    runs.push_back({r, end});
    r = end + 1;
  }
  return runs;
}

// ---------------------------------------------------------------------------------
// The fills.

namespace {

const QString kAverage = QStringLiteral("平均");

// The row labels of a table: number, distance, depth (or time) and pitch.
struct TableLabels {
  QString id = QStringLiteral("ID");
  QString distance, depth, pitch;

  TableLabels(const DataInfo& info, bool shortInch) {
    auto shown = [shortInch](const QString& unit) {
      // Only the exact unit text inch is shortened; the M50 labels ask for this, and the M30
      // labels keep the long form.
      return shortInch && unit == QLatin1String("inch") ? QStringLiteral("in") : unit;
    };
    // With an X scale set, distance and pitch are labelled in seconds; without a positive Er, the
    // depth row holds a time in ns.
    const QString x = info.XScale != 0 ? QStringLiteral("s") : shown(info.XUnit);
    const QString y = info.Er > 0 ? shown(info.YUnit) : QStringLiteral("ns");
    distance = QStringLiteral("距離(") + x + QLatin1Char(')');
    depth = QStringLiteral("深さ(") + y + QLatin1Char(')');
    pitch = QStringLiteral("ピッチ(") + x + QLatin1Char(')');
  }
  void write(MarkerGrid& g, int32_t top, int32_t col) const {
    g.setText(top, col, id);
    g.setText(top + 1, col, distance);
    g.setText(top + 2, col, depth);
    g.setText(top + 3, col, pitch);
  }
};

// Cell texts of one marker and of the averages.
struct TableValues {
  const DataInfo& info;

  QString distance(double metres) const {
    // A unit conversion without a value gives an empty cell.
    if (info.XScale != 0) return FormatFixed(metres, 2);
    return DistanceInUnit(info.XUnit, metres).value_or(QString());
  }
  QString depth(double centimetres, double ns) const {
    if (info.Er > 0) return DepthInUnit(info.YUnit, centimetres).value_or(QString());
    return FormatFixed(ns, 1);
  }
  // The M30 table cuts the averages to the shown decimals first; the M50 tables round.
  QString depthAverage(double a, bool cut) const {
    if (info.XScale != 0) return FormatFixed(cut ? TruncateMarkerValue(a, 2) : a, 2);
    // Depth sums hold centimetres when Er is positive, so inch averages divide by 2.54 before the
    // optional cut; for example, 25.4 cm gives 10.00.
    if (info.YUnit == QLatin1String("inch"))
      return FormatFixed(cut ? TruncateMarkerValue(a / 2.54, 2) : a / 2.54, 2);
    return DepthInUnit(info.YUnit, cut ? TruncateMarkerValue(a, 1) : a).value_or(QString());
  }
  QString pitchAverage(double b, bool cut) const {
    if (info.XScale != 0) return FormatFixed(cut ? TruncateMarkerValue(b, 2) : b, 2);
    return DistanceInUnit(info.XUnit, cut ? TruncateMarkerValue(b, 4) : b).value_or(QString());
  }
};

// Zero-padded to at least three digits: 7 gives 007, 105 stays 105, and longer numbers are not
// cut.
QString MarkerNumberText(int32_t number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); }

// The running sums of one table.
struct TableSums {
  MarkerFixed depth = 0, pitch = 0;
  int32_t markers = 0;
  double previous = 0;

  // The averages fill the grid's last three rows, so the caller sizes the grid first. n markers
  // have n - 1 pitches between neighbours, which sets the divisor, and a blank stands where
  // markers are too few: a single marker leaves the pitch average blank.
  void writeAverages(MarkerGrid& g, int32_t col, const TableValues& v, bool cut) const {
    const int32_t rows = g.Rows();
    g.setText(rows - 3, col, kAverage);
    g.setText(rows - 2, col,
              markers < 1 ? QStringLiteral(" ") : v.depthAverage(FromMarkerFixed(depth) / markers, cut));
    g.setText(rows - 1, col,
              markers < 2 ? QStringLiteral(" ") : v.pitchAverage(FromMarkerFixed(pitch) / (markers - 1), cut));
  }
};

// Writes the number, distance and depth (or time) of one marker into column col of the
// block at row top.
void WriteMarker(MarkerGrid& g, int32_t top, int32_t col, int32_t number, double x, double d, double t,
                 const TableValues& v, TableSums& sums) {
  g.setColWidth(col, kGridMarkerWidth);
  g.setText(top, col, MarkerNumberText(number));
  g.setText(top + 1, col, v.distance(x));
  g.setText(top + 2, col, v.depth(d, t));
  // The pitch row is left to the caller, which holds the previous marker's position.
  sums.depth += ToMarkerFixed(v.info.Er > 0 ? d : t);
}

}  // namespace

int16_t FillMarkerGridM30(MarkerGrid& grid, DataItem& item, const Measurement& m, int16_t markersPerLine,
                          const DepthLookup& depthMm) {
  const DataInfo& info = m.dataInfo;
  const int32_t N = std::max<int32_t>(markersPerLine, 1);
  const TableLabels labels(info, false);
  const TableValues values{info};
  // Nothing of an earlier delivery stays behind in the cells the new table leaves empty.
  grid = MarkerGrid();
  grid.RowHeight = kGridRowHeight;
  // Column 0 is flagged as merged, but MergeCells 0 turns merging off for the whole grid, so
  // mergedRuns returns nothing for an M30 table.
  grid.setMergeCol(0, true);
  grid.MergeCells = 0;
  grid.setCols(1);
  grid.setRows(4);
  grid.setColWidth(0, kGridLabelWidth);
  labels.write(grid, 0, 0);

  int32_t k = 0, top = 0;
  TableSums sums;
  for (size_t i = 0; i < m.markersM30.size(); ++i) {
    const MarkerM30& e = m.markersM30[i];
    if (e.isEmpty()) continue;
    // A full line opens a new four-row block with its own labels. Columns are only added while the
    // first line fills, so the grid is 1 + min(markers, N) wide.
    if (k > N - 1) {
      k = 0;
      grid.setRows(grid.Rows() + 4);
      top += 4;
      labels.write(grid, top, 0);
    }
    if (top == 0) grid.setCols(grid.Cols() + 1);
    // X is clamped so the +1 cannot overflow. A failed conversion ends the fill with 0 and leaves
    // the cells written so far and item unchanged.
    const std::optional<int32_t> column = TraceToColumnM30(info, std::min(e.X, INT32_MAX - 1) + 1);
    if (!column) return 0;
    double x = *column, y = e.Y, t = 0;
    CalcPositionM30(info, depthMm, x, y, t);
    // The number is the index in markersM30 plus 1, so skipped empty entries leave gaps in the
    // numbering.
    WriteMarker(grid, top, k + 1, int32_t(i + 1), x, y, t, values, sums);
    // The first marker has no predecessor, so it gets no pitch and adds nothing to the pitch sum.
    if (sums.markers > 0) {
      const double pitch = std::abs(x - sums.previous);
      grid.setText(top + 3, k + 1, values.distance(pitch));
      sums.pitch += ToMarkerFixed(pitch);
    }
    sums.previous = x;
    ++k;
    ++sums.markers;
  }
  if (sums.markers > 0) {
    int32_t averageColumn;
    // A last line filled to N markers gets three closing rows with their own labels, and the
    // averages go in column 1; with N = 8 and 8 markers the grid ends with 7 rows. Otherwise the
    // averages follow the last marker. Three markers in one line add column 4 for them, while a
    // grid of several lines is already N + 1 wide and k < N leaves room.
    if (k > N - 1) {
      grid.setRows(grid.Rows() + 3);
      const int32_t r = grid.Rows();
      grid.setText(r - 3, 0, QString());
      grid.setText(r - 2, 0, labels.depth);
      grid.setText(r - 1, 0, labels.pitch);
      averageColumn = 1;
    } else {
      if (grid.Rows() <= 4) grid.setCols(grid.Cols() + 1);
      averageColumn = k + 1;
    }
    sums.writeAverages(grid, averageColumn, values, true);
  }
  item.Model = kReportModelM30;
  // Clamped so that a long marker list cannot overflow the 16-bit count.
  item.Table0Markers = int16_t(std::min<int32_t>(sums.markers, INT16_MAX));
  item.Table1Markers = 0;
  item.Table2Markers = 0;
  return -1;
}

int16_t FillMarkerGridM50(std::array<MarkerGrid, 3>& grids, DataItem& item, const Measurement& m,
                          int16_t markersPerLine, const DepthLookup& depthMm) {
  const int32_t N = std::max<int32_t>(markersPerLine, 1);
  int16_t counts[kMarkerGroupsM50] = {0, 0, 0};
  // Slots are counted from 1; index 0 of each group is not read.
  for (int g = 0; g < kMarkerGroupsM50; ++g)
    for (int s = 1; s <= kMarkerSlotsM50; ++s)
      if (m.markersM50[size_t(g)][size_t(s)].Used != 0) ++counts[g];
  // With no used marker the grids keep their earlier contents, and -1 still reports success.
  if (counts[0] == 0 && counts[1] == 0 && counts[2] == 0) {
    item.ShowMarkers = item.Table0 = item.Table1 = item.Table2 = 0;
    return -1;
  }
  // Positions are taken in the standard range without cover magnification, whatever the
  // window shows.
  DataInfo info = m.dataInfo;
  info.ViewRange = 2;
  info.CoverMagnification = 0;
  // Labels and cell texts follow the measurement's own settings; only the position conversion uses
  // the changed copy.
  const TableLabels labels(m.dataInfo, true);
  const TableValues values{m.dataInfo};

  for (int g = 0; g < kMarkerGroupsM50; ++g) {
    MarkerGrid& grid = grids[size_t(g)];
    const QString group = QStringLiteral("Gr%1").arg(g);
    grid = MarkerGrid();
    // The columns are group, labels, one line of markers and, for a group with fewer than N
    // markers, the averages. With N or more markers, the N + 2 columns still hold a partial last
    // line's averages at k + 2, which is at most N + 1. A group without markers keeps an empty
    // 4-row grid.
    grid.setCols(counts[g] >= N ? N + 2 : counts[g] + 3);
    grid.RowHeight = kGridRowHeight;
    grid.setRows(4);
    if (counts[g] == 0) continue;
    // Writes the group text down column 0 and turns merging on, so equal neighbouring group cells
    // merge.
    auto groupColumn = [&](int32_t top, int rows, const QString& first, const QString& rest) {
      grid.setColWidth(0, kGridGroupWidth);
      for (int r = 0; r < rows; ++r) grid.setText(top + r, 0, r == 0 ? first : rest);
      grid.setMergeCol(0, true);
      grid.MergeCells = 3;
    };

    int32_t k = 0, top = 0;
    QString suffix;
    TableSums sums;
    for (int s = 1; s <= kMarkerSlotsM50; ++s) {
      const MarkerM50& e = m.markersM50[size_t(g)][size_t(s)];
      if (e.Used == 0) continue;
      if (k > N - 1) k = 0;
      if (k == 0) {
        if (sums.markers > 0) grid.setRows(grid.Rows() + 4);
        top = grid.Rows() - 4;
        // Each line adds a space to the label, so the labels of neighbouring lines differ and
        // never merge. The first line's top cell is a blank, which leaves rows 1 to 3 to merge:
        // group 0 gives " ", "Gr0 " three times, then "Gr0  " four times.
        suffix += QLatin1Char(' ');
        const QString label = group + suffix;
        groupColumn(top, 4, sums.markers == 0 ? QStringLiteral(" ") : label, label);
        grid.setColWidth(1, kGridLabelWidth);
        labels.write(grid, top, 1);
      }
      // A failed conversion returns 0 with earlier groups already filled and item unchanged.
      const std::optional<int32_t> column = TraceToColumnM50(info, e.X);
      if (!column) return 0;
      double x = *column, y = 2.0 * e.Y + 1, t = 0;
      CalcPositionM50(info, m.traceCapacity, depthMm, x, y, t);
      // k is counted up before the write, so markers fill columns 2 to N + 1. The number is 100 x
      // group + slot, so group 1, slot 5 gives 105.
      ++k;
      WriteMarker(grid, top, k + 1, 100 * g + s, x, y, t, values, sums);
      const double pitch = std::abs(x - sums.previous);
      // The group's first marker gets no pitch cell while the previous position is still at or
      // below 0. Pitches across a line break are written and summed.
      if (!(sums.previous <= 0 && k == 1)) grid.setText(top + 3, k + 1, values.distance(pitch));
      if (sums.markers > 0) sums.pitch += ToMarkerFixed(pitch);
      sums.previous = x;
      ++sums.markers;
    }
    int32_t averageColumn = k + 2;
    // The closing rows hold the bare group name, which differs from every line's spaced label, so
    // they merge on their own; the averages then go in column 2.
    if (k > N - 1) {
      grid.setRows(grid.Rows() + 3);
      const int32_t r = grid.Rows();
      groupColumn(r - 3, 3, group, group);
      grid.setColWidth(1, kGridLabelWidth);
      grid.setText(r - 3, 1, QString());
      grid.setText(r - 2, 1, labels.depth);
      grid.setText(r - 1, 1, labels.pitch);
      averageColumn = 2;
    }
    sums.writeAverages(grid, averageColumn, values, false);
  }
  item.Model = kReportModelM50;
  item.Table0Markers = counts[0];
  item.Table1Markers = counts[1];
  item.Table2Markers = counts[2];
  return -1;
}

int16_t FillMarkerGridM30(int16_t slot, const Measurement& m) {
  // An out-of-range slot returns 0 without touching any grid or item.
  if (slot < 0 || slot >= kDataSlots) return 0;
  return FillMarkerGridM30(gMarkerGrids[size_t(slot)][0], gDataItems[size_t(slot)], m, gMarkersPerLine,
                           DepthTableLookupM30());
}

int16_t FillMarkerGridM50(int16_t slot, const Measurement& m) {
  if (slot < 0 || slot >= kDataSlots) return 0;
  return FillMarkerGridM50(gMarkerGrids[size_t(slot)], gDataItems[size_t(slot)], m, gMarkersPerLine,
                           DepthTableLookupM50());
}

int16_t FillMarkerGrids(int16_t slot, const Measurement& m) {
  return m.isM50() ? FillMarkerGridM50(slot, m) : FillMarkerGridM30(slot, m);
}

std::vector<MarkerTableBlock> MarkerTableBlocks(const MarkerGrid& grid, int32_t markers, bool m50, int32_t perLine,
                                          int32_t column, int32_t row) {
  std::vector<MarkerTableBlock> out;
  if (markers <= 0 || perLine <= 0) return out;
  const int32_t labelColumn = m50 ? 1 : 0;
  // c and r are the sheet cursor, g is the grid row at the top of the current line, and k is the
  // marker within that line.
  int32_t c = column, r = row, g = 0, k = 0;
  auto block = [&](int32_t columns, int32_t rows, int32_t t, int32_t gridRow, int32_t gridColumn) {
    out.push_back({c, r + t, columns, rows, grid.Text(gridRow, gridColumn)});
  };
  // The group cell (M50) and the row labels that open a line of `rows` rows.
  auto lineStart = [&](int32_t rows, int32_t groupRow) {
    // An M30 table writes no group block but still skips its two columns, so both models share the
    // same sheet widths.
    if (m50) block(kMarkerGroupColumns, rows, 0, groupRow, 0);
    c += kMarkerGroupColumns;
    for (int32_t t = 0; t < rows; ++t) block(4, 1, t, g + t, labelColumn);
    c += 4;
  };
  for (int32_t i = 0; i < markers; ++i) {
    // The group text comes from row g + 1 because the first line's top group cell is blank, while
    // later lines hold their label in all four rows.
    if (k == 0) lineStart(4, g + 1);
    for (int32_t t = 0; t < 4; ++t) block(3, 1, t, g + t, labelColumn + 1 + k);
    c += 3;
    ++k;
    if (k == perLine) {
      c = column;
      r += 4;
      g += 4;
      k = 0;
    }
  }
  // When the count is a multiple of perLine, the averages move to a 3-row closing line read from
  // grid rows g to g + 2 of the first marker column. Otherwise a 4-block column follows the last
  // marker, and its top cell is the empty number row. With perLine 8 and 10 markers, the averages
  // come from grid column labelColumn + 3, rows 4 to 7.
  const bool closing = k == 0;
  if (closing) lineStart(3, g);
  const int32_t averageColumn = closing ? labelColumn + 1 : labelColumn + 1 + k;
  for (int32_t t = 0; t < (closing ? 3 : 4); ++t) block(3, 1, t, g + t, averageColumn);
  return out;
}

}  // namespace tq

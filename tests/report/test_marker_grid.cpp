// The marker tables of report data items for both models.

#include <gtest/gtest.h>

#include "report/marker_grid.h"

namespace tq::test {
namespace {

// Depth table stand-in: sample s lies s millimetres deep, so a marker on sample s reads
// s / 10 cm.
const DepthLookup kDepth = [](int32_t, int32_t s) -> std::optional<double> { return double(s); };

// Builds a scan with no markers that the marker tests share: 4000 traces, Er 8, metres across and
// centimetres down. The file type chooses the model. Er 0 turns the depth row into a time axis, as
// the time-axis case shows.
Measurement Scan(int32_t fileType) {
  Measurement m;
  m.fileType = fileType;
  m.dataInfo.TraceCount = 4000;
  m.dataInfo.XDataSize = 4000;
  m.traceCapacity = 4000;
  m.dataInfo.Er = 8;
  m.dataInfo.ViewRange = 0;
  m.dataInfo.XUnit = QStringLiteral("m");
  m.dataInfo.YUnit = QStringLiteral("cm");
  return m;
}

// M30 markers every 40 traces (0.1 m apart); depths on samples `samples` in turn.
Measurement ScanM30(int n, std::vector<int32_t> samples = {120}) {
  Measurement m = Scan(kFileTypeWqd);
  // Markers sit on traces 39, 79, 119 and so on, so marker i reads (i + 1) × 0.1 m. With the
  // default sample 120, kDepth makes every depth 12.0 cm.
  for (int i = 0; i < n; ++i) m.markersM30.push_back({39 + 40 * i, samples[size_t(i) % samples.size()]});
  return m;
}

// M50 markers of one group every 40 traces, slots 1..n; stored samples `halves` in turn
// (drawn at 2Y + 1).
void AddGroupM50(Measurement& m, int group, int n, std::vector<int32_t> halves = {60}) {
  // Slots start at 1, and a marker's ID becomes group × 100 + slot (group 1 gives "101"). The
  // stored half sample Y is read as 2Y + 1, so the default 60 is sample 121.
  for (int i = 0; i < n; ++i)
    m.markersM50[size_t(group)][size_t(i + 1)] = {-1, 40 * (i + 1), halves[size_t(i) % halves.size()]};
}

TEST(ReportMarkerGrid, M30TableShapes) {
  struct Case {
    // cols and rows give the grid's size. averageRow and averageColumn locate the "平均" cell: when
    // the last line has room, it is the column after the last marker, else the first column of a
    // three-row closing block.
    int markers, perLine, cols, rows, averageRow, averageColumn;
  };
  // 10 markers on 8 a line: a second block with markers 9 and 10 and the average after
  // them; 8 markers: a closing block of three rows; 3 on 14 a line: one row block.
  for (const Case c : {Case{10, 8, 9, 8, 5, 3}, Case{8, 8, 9, 7, 4, 1}, Case{3, 14, 5, 4, 1, 4},
                       Case{16, 8, 9, 11, 8, 1}}) {
    SCOPED_TRACE(c.markers);
    MarkerGrid g;
    DataItem item;
    // The fill returns -1 when it has built a table. It writes the model and the marker count into
    // item as well as the grid.
    EXPECT_EQ(FillMarkerGridM30(g, item, ScanM30(c.markers), int16_t(c.perLine), kDepth), -1);
    EXPECT_EQ(g.Cols(), c.cols);
    EXPECT_EQ(g.Rows(), c.rows);
    EXPECT_EQ(g.Text(c.averageRow, c.averageColumn), QStringLiteral("平均"));
    EXPECT_EQ(item.Model, kReportModelM30);
    EXPECT_EQ(item.Table0Markers, c.markers);
    EXPECT_EQ(item.Table1Markers, 0);
    // Column 0 holds the row labels and is wider than the marker columns; every marker column has
    // the same width.
    EXPECT_EQ(g.ColWidth(0), 900);
    EXPECT_EQ(g.ColWidth(1), 610);
    EXPECT_EQ(g.RowHeight, 190);
  }
}

TEST(ReportMarkerGrid, M30Cells) {
  MarkerGrid g;
  DataItem item;
  // Ten markers on 8 a line: block one holds rows 0..3 with markers 1..8, block two holds rows
  // 4..7 with markers 9 and 10 and the average in column 3.
  FillMarkerGridM30(g, item, ScanM30(10), 8, kDepth);
  // Labels repeat in every block.
  for (int top : {0, 4}) {
    EXPECT_EQ(g.Text(top, 0), QStringLiteral("ID"));
    EXPECT_EQ(g.Text(top + 1, 0), QStringLiteral("距離(m)"));
    EXPECT_EQ(g.Text(top + 2, 0), QStringLiteral("深さ(cm)"));
    EXPECT_EQ(g.Text(top + 3, 0), QStringLiteral("ピッチ(m)"));
  }
  // IDs are 1-based and padded to three digits. Distances have four decimals and depths one.
  EXPECT_EQ(g.Text(0, 1), QStringLiteral("001"));
  EXPECT_EQ(g.Text(1, 1), QStringLiteral("0.1000"));
  EXPECT_EQ(g.Text(2, 1), QStringLiteral("12.0"));
  // A pitch is the distance from the marker before, so only the first marker's pitch cell stays
  // empty. The pitch of marker 10 on row 7 is still 0.1000, because pitch does not reset at a new
  // line.
  EXPECT_EQ(g.Text(3, 1), QString());  // the first marker has no pitch
  EXPECT_EQ(g.Text(3, 2), QStringLiteral("0.1000"));
  EXPECT_EQ(g.Text(4, 1), QStringLiteral("009"));
  EXPECT_EQ(g.Text(4, 2), QStringLiteral("010"));
  EXPECT_EQ(g.Text(5, 2), QStringLiteral("1.0000"));
  EXPECT_EQ(g.Text(6, 3), QStringLiteral("12.0"));
  EXPECT_EQ(g.Text(7, 3), QStringLiteral("0.1000"));
  EXPECT_FALSE(g.MergeCells);
}

// The M30 table cuts its averages to the shown decimals, the M50 tables round them.
TEST(ReportMarkerGrid, AveragesCutForM30AndRoundedForM50) {
  MarkerGrid g;
  DataItem item;
  // The depths are 12.5, 12.5 and 12.7 cm, so the mean is 12.5667. M30 cuts it to 12.5 in depth
  // row 2, average column 4.
  FillMarkerGridM30(g, item, ScanM30(3, {125, 125, 127}), 8, kDepth);  // 12.5667 cm
  EXPECT_EQ(g.Text(2, 4), QStringLiteral("12.5"));

  Measurement m = Scan(kFileTypeZtx);
  // Halves 62 and 63 read as samples 125 and 127, so these are the same depths as above. The M50
  // grid puts a group column before the label column, which moves the average to column 5, where
  // it rounds to 12.6.
  AddGroupM50(m, 0, 3, {62, 62, 63});  // samples 125, 125, 127 of the doubled trace
  std::array<MarkerGrid, 3> grids;
  FillMarkerGridM50(grids, item, m, 8, kDepth);
  EXPECT_EQ(grids[0].Text(2, 5), QStringLiteral("12.6"));
  EXPECT_EQ(grids[0].Text(1, 2), QStringLiteral("0.1000"));
  EXPECT_EQ(grids[0].Text(3, 4), QStringLiteral("0.1000"));
  EXPECT_EQ(grids[0].Text(3, 5), QStringLiteral("0.1000"));
}

TEST(ReportMarkerGrid, M30EdgeTables) {
  {
    SCOPED_TRACE("one marker");
    MarkerGrid g;
    DataItem item;
    FillMarkerGridM30(g, item, ScanM30(1, {127}), 8, kDepth);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.Text(0, 1), QStringLiteral("001"));
    EXPECT_EQ(g.Text(3, 1), QString());
    EXPECT_EQ(g.Text(2, 2), QStringLiteral("12.7"));
    // With one marker there is no pitch to average, so the pitch-average cell holds a single blank
    // rather than an empty text.
    EXPECT_EQ(g.Text(3, 2), QStringLiteral(" "));
    EXPECT_EQ(item.Table0Markers, 1);
  }
  {
    SCOPED_TRACE("no used entry");
    Measurement m = ScanM30(0);
    // Entries {0, 0} count as unused. Forty-three of them give a table of labels only: one column
    // and four rows. The old text is dropped, the count is reset to 0, and the model is still set
    // to M30.
    m.markersM30.resize(43);
    MarkerGrid g;
    g.setCols(5);
    g.setRows(8);
    g.setText(0, 3, QStringLiteral("old"));
    DataItem item;
    item.Table0Markers = 9;
    EXPECT_EQ(FillMarkerGridM30(g, item, m, 8, kDepth), -1);
    EXPECT_EQ(g.Cols(), 1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(item.Table0Markers, 0);
    EXPECT_EQ(item.Model, kReportModelM30);
  }
  {
    SCOPED_TRACE("entries with markers after empty ones keep their numbers");
    Measurement m = ScanM30(0);
    // A marker is numbered by its index in the list, not by how many used markers come before it,
    // so the third entry is "003" even though it is the only one.
    m.markersM30 = {{0, 0}, {0, 0}, {79, 100}};
    MarkerGrid g;
    DataItem item;
    FillMarkerGridM30(g, item, m, 8, kDepth);
    EXPECT_EQ(g.Text(0, 1), QStringLiteral("003"));
    EXPECT_EQ(item.Table0Markers, 1);
  }
}

TEST(ReportMarkerGrid, M50WithoutMarkersLeavesTheGrids) {
  Measurement m = Scan(kFileTypeZtx);
  std::array<MarkerGrid, 3> grids;
  grids[1].setCols(4);
  grids[1].setRows(4);
  grids[1].setText(0, 2, QStringLiteral("101"));
  DataItem item;
  item.ShowMarkers = item.Table0 = item.Table1 = 1;
  // An M50 scan with no markers in any group turns the item's marker flags and model off. It
  // leaves the grids as they were.
  EXPECT_EQ(FillMarkerGridM50(grids, item, m, 14, kDepth), -1);
  EXPECT_EQ(item.ShowMarkers, 0);
  EXPECT_EQ(item.Table0, 0);
  EXPECT_EQ(item.Table1, 0);
  EXPECT_EQ(item.Model, 0);
  EXPECT_EQ(grids[1].Text(0, 2), QStringLiteral("101"));
}

TEST(ReportMarkerGrid, M50GroupTables) {
  Measurement m = Scan(kFileTypeZtx);
  // Only group 1 has markers. Grids 0 and 2 shrink to 3 columns and 4 rows, losing their old text,
  // while grid 1 gets group, label, two markers and the average.
  AddGroupM50(m, 1, 2);
  std::array<MarkerGrid, 3> grids;
  grids[0].setCols(9);
  grids[0].setRows(8);
  grids[0].setText(0, 2, QStringLiteral("old"));
  DataItem item;
  EXPECT_EQ(FillMarkerGridM50(grids, item, m, 14, kDepth), -1);
  EXPECT_EQ(item.Model, kReportModelM50);
  EXPECT_EQ(item.Table0Markers, 0);
  EXPECT_EQ(item.Table1Markers, 2);
  EXPECT_EQ(item.Table2Markers, 0);
  for (int g : {0, 2}) {
    EXPECT_EQ(grids[size_t(g)].Cols(), 3);
    EXPECT_EQ(grids[size_t(g)].Rows(), 4);
    EXPECT_EQ(grids[size_t(g)].Text(0, 2), QString());
  }
  const MarkerGrid& g1 = grids[1];
  EXPECT_EQ(g1.Cols(), 5);
  EXPECT_EQ(g1.Text(0, 2), QStringLiteral("101"));
  EXPECT_EQ(g1.Text(0, 3), QStringLiteral("102"));
  EXPECT_EQ(g1.Text(0, 0), QStringLiteral(" "));
  // The group label is merged down rows 1..3 of its block. Row 0 of the group column holds a
  // blank.
  EXPECT_EQ(g1.Text(1, 0), QStringLiteral("Gr1 "));
  EXPECT_EQ(g1.Text(0, 1), QStringLiteral("ID"));
  EXPECT_EQ(g1.Text(1, 4), QStringLiteral("平均"));
  EXPECT_EQ(g1.ColWidth(0), 400);
  EXPECT_EQ(g1.ColWidth(1), 900);
}

TEST(ReportMarkerGrid, M50LinesAndClosingBlock) {
  struct Case {
    int markers, cols, rows, averageColumn;
  };
  // With 14 on a line, 15 markers spill one marker and the average into a second block. Exactly 14
  // or 28 markers need a closing three-row block, which has one fewer row.
  for (const Case c : {Case{15, 16, 8, 3}, Case{14, 16, 7, 2}, Case{28, 16, 11, 2}}) {
    SCOPED_TRACE(c.markers);
    Measurement m = Scan(kFileTypeZtx);
    AddGroupM50(m, 0, c.markers);
    std::array<MarkerGrid, 3> grids;
    DataItem item;
    FillMarkerGridM50(grids, item, m, 14, kDepth);
    const MarkerGrid& g = grids[0];
    EXPECT_EQ(g.Cols(), c.cols);
    EXPECT_EQ(g.Rows(), c.rows);
    EXPECT_EQ(g.Text(c.rows - 3, c.averageColumn), QStringLiteral("平均"));
    // One label cell per block: the blocks' labels differ by their trailing blanks.
    std::vector<std::pair<int, int>> runs;
    // mergedRuns groups neighbouring rows of a column whose texts are equal. Each block's group
    // label has one more trailing blank than the one before, so blocks never merge into each
    // other.
    for (const MarkerGrid::Span s : g.mergedRuns(0)) runs.emplace_back(s.firstRow, s.lastRow);
    if (c.markers == 15) {
      EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {4, 7}}));
      // Asked for some rows only (as a page shows them), the runs are cut at their ends.
      runs.clear();
      // Rows 2..5 cut run {1, 3} to {2, 3} and run {4, 7} to {4, 5}; run {0, 0} lies outside the
      // range and is left out.
      for (const MarkerGrid::Span s : g.mergedRuns(0, 2, 5)) runs.emplace_back(s.firstRow, s.lastRow);
      EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{2, 3}, {4, 5}}));
      EXPECT_EQ(g.Text(4, 0), QStringLiteral("Gr0  "));
      EXPECT_EQ(g.Text(4, 2), QStringLiteral("015"));
      // The first marker of a later line has its pitch.
      EXPECT_EQ(g.Text(7, 2), QStringLiteral("0.1000"));
    } else if (c.markers == 14) {
      EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {4, 6}}));
      // The closing block's group label has no trailing blank, and its label column starts at the
      // distance row.
      EXPECT_EQ(g.Text(4, 0), QStringLiteral("Gr0"));
      EXPECT_EQ(g.Text(5, 1), QStringLiteral("深さ(cm)"));
    }
  }
}

TEST(ReportMarkerGrid, UnitsAndTimeAxis) {
  {
    SCOPED_TRACE("inch: M30 writes the unit as it is, M50 shortens it");
    Measurement m30 = ScanM30(2);
    m30.dataInfo.XUnit = m30.dataInfo.YUnit = QStringLiteral("inch");
    MarkerGrid g;
    DataItem item;
    FillMarkerGridM30(g, item, m30, 8, kDepth);
    EXPECT_EQ(g.Text(1, 0), QStringLiteral("距離(inch)"));
    // 0.1 m / 0.0254 is 3.937, shown as 3.94; 12 cm / 2.54 is 4.724, shown as 4.72. Inch values
    // have two decimals.
    EXPECT_EQ(g.Text(1, 1), QStringLiteral("3.94"));  // 0.1 m
    EXPECT_EQ(g.Text(2, 1), QStringLiteral("4.72"));  // 12 cm
    Measurement m50 = Scan(kFileTypeZtx);
    m50.dataInfo.XUnit = m50.dataInfo.YUnit = QStringLiteral("inch");
    AddGroupM50(m50, 2, 1);
    std::array<MarkerGrid, 3> grids;
    FillMarkerGridM50(grids, item, m50, 8, kDepth);
    EXPECT_EQ(grids[2].Text(1, 1), QStringLiteral("距離(in)"));
    EXPECT_EQ(grids[2].Text(2, 1), QStringLiteral("深さ(in)"));
    EXPECT_EQ(grids[2].Text(0, 2), QStringLiteral("201"));
  }
  {
    SCOPED_TRACE("time axis: the time in ns, the average still by the depth unit");
    Measurement m = ScanM30(2, {128, 256});
    // With Er 0 the depth row reads time in ns. Samples 128 and 256 read 1.0 and 2.0, averaging
    // 1.5.
    m.dataInfo.Er = 0;
    MarkerGrid g;
    DataItem item;
    FillMarkerGridM30(g, item, m, 8, kDepth);
    EXPECT_EQ(g.Text(2, 0), QStringLiteral("深さ(ns)"));
    EXPECT_EQ(g.Text(2, 1), QStringLiteral("1.0"));
    EXPECT_EQ(g.Text(2, 2), QStringLiteral("2.0"));
    EXPECT_EQ(g.Text(2, 3), QStringLiteral("1.5"));
  }
  {
    SCOPED_TRACE("an unknown depth unit leaves depth cells and average empty");
    Measurement m = Scan(kFileTypeZtx);
    m.dataInfo.YUnit = QStringLiteral("ns");
    AddGroupM50(m, 0, 2);
    std::array<MarkerGrid, 3> grids;
    DataItem item;
    FillMarkerGridM50(grids, item, m, 8, kDepth);
    // A depth unit that is neither cm nor inch blanks the depth cells and the depth average. The
    // "平均" label is still written.
    EXPECT_EQ(grids[0].Text(2, 2), QString());
    EXPECT_EQ(grids[0].Text(2, 4), QString());
    EXPECT_EQ(grids[0].Text(1, 4), QStringLiteral("平均"));
  }
}

TEST(ReportMarkerGrid, SheetBlocksOfATable) {
  {
    SCOPED_TRACE("M30, 14 markers on 14 a line: one full line and a closing line");
    MarkerGrid g;
    DataItem item;
    FillMarkerGridM30(g, item, ScanM30(14), 14, kDepth);
    // The blocks are the table's cells as sheet cells, given as column, row, width, height and
    // text. The table starts on sheet row 30 here. 14 markers give 4 labels, 56 marker cells, 3
    // closing labels and 3 average cells.
    const std::vector<MarkerTableBlock> b = MarkerTableBlocks(g, 14, false, 14, 2, 30);
    ASSERT_EQ(b.size(), 4u + 14 * 4 + 3 + 3);
    // The first two columns of a line stay empty; labels are 4 wide, markers 3.
    EXPECT_EQ(b[0], (MarkerTableBlock{4, 30, 4, 1, QStringLiteral("ID")}));
    EXPECT_EQ(b[3], (MarkerTableBlock{4, 33, 4, 1, QStringLiteral("ピッチ(m)")}));
    // Markers start at column 8, right after the 4-wide labels starting at column 4, and step 3
    // columns each.
    EXPECT_EQ(b[4], (MarkerTableBlock{8, 30, 3, 1, QStringLiteral("001")}));
    EXPECT_EQ(b[4 + 13 * 4], (MarkerTableBlock{8 + 13 * 3, 30, 3, 1, QStringLiteral("014")}));
    // Closing line: labels (empty, depth, pitch) and the three average cells.
    EXPECT_EQ(b[60], (MarkerTableBlock{4, 34, 4, 1, QString()}));
    EXPECT_EQ(b[61], (MarkerTableBlock{4, 35, 4, 1, QStringLiteral("深さ(cm)")}));
    EXPECT_EQ(b[63], (MarkerTableBlock{8, 34, 3, 1, QStringLiteral("平均")}));
    EXPECT_EQ(b[65].row, 36);
  }
  {
    SCOPED_TRACE("M50, 15 markers on 14 a line: a second line with one marker and the average");
    Measurement m = Scan(kFileTypeZtx);
    AddGroupM50(m, 0, 15);
    std::array<MarkerGrid, 3> grids;
    DataItem item;
    FillMarkerGridM50(grids, item, m, 14, kDepth);
    // The M50 group label takes its own 2-wide, 4-high block at column 2 before each line's
    // labels. The closing average column adds four more cells.
    const std::vector<MarkerTableBlock> b = MarkerTableBlocks(grids[0], 15, true, 14, 2, 10);
    ASSERT_EQ(b.size(), (1u + 4 + 14 * 4) + (1 + 4 + 4) + 4);
    EXPECT_EQ(b[0], (MarkerTableBlock{2, 10, 2, 4, QStringLiteral("Gr0 ")}));
    EXPECT_EQ(b[1], (MarkerTableBlock{4, 10, 4, 1, QStringLiteral("ID")}));
    const size_t second = 1 + 4 + 14 * 4;
    EXPECT_EQ(b[second], (MarkerTableBlock{2, 14, 2, 4, QStringLiteral("Gr0  ")}));
    EXPECT_EQ(b[second + 5], (MarkerTableBlock{8, 14, 3, 1, QStringLiteral("015")}));
    // The average column's ID cell is empty, and "平均" stands one row lower, on the distance row.
    EXPECT_EQ(b[second + 9], (MarkerTableBlock{11, 14, 3, 1, QString()}));
    EXPECT_EQ(b[second + 10], (MarkerTableBlock{11, 15, 3, 1, QStringLiteral("平均")}));
    EXPECT_EQ(b.back().row, 17);
  }
  MarkerGrid empty;
  // A table with no markers produces no blocks.
  EXPECT_TRUE(MarkerTableBlocks(empty, 0, false, 8, 2, 1).empty());
}

TEST(ReportMarkerGrid, SlotFillsUseTheReportGrids) {
  gMarkersPerLine = 14;
  gDataItems[5] = DataItem{};
  Measurement m = Scan(kFileTypeZtx);
  AddGroupM50(m, 2, 3);
  // FillMarkerGrids fills slot 5's item and its three report grids using gMarkersPerLine, and
  // returns -1.
  EXPECT_EQ(FillMarkerGrids(5, m), -1);
  EXPECT_EQ(gDataItems[5].Model, kReportModelM50);
  EXPECT_EQ(gDataItems[5].Table2Markers, 3);
  EXPECT_EQ(gMarkerGrids[5][2].Text(0, 4), QStringLiteral("203"));
  // An out-of-range slot returns 0.
  EXPECT_EQ(FillMarkerGrids(30, m), 0);
  // The globals are reset so that later tests start from an empty slot 5.
  gDataItems[5] = DataItem{};
  gMarkerGrids[5] = {};
}

}  // namespace
}  // namespace tq::test

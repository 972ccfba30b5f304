// The three pagination modes.

#include "report/report_fixture.h"

namespace tq::test {
namespace {

struct DataRowsAndTables {
  std::vector<int32_t> rows, table0Rows;
  int pages;
};

DataRowsAndTables Snapshot(const ReportWorkState& w, int n) {
  DataRowsAndTables s;
  for (int i = 0; i < n; ++i) {
    s.rows.push_back(gDataItems[size_t(i)].Row);
    s.table0Rows.push_back(gDataItems[size_t(i)].Table0Row);
  }
  s.pages = w.pageCount;
  return s;
}

TEST_F(ReportModelTest, NormalPaginationOfTheDefaults) {
  LoadReportModel(w);
  PaginateReport(w);
  // The photo row stays on row 8; every data item follows the previous one after one empty
  // row; an item whose table 0 does not fit continues with it on row 2 of the next page.
  EXPECT_EQ(gPhotoItems[0].Row, 8);
  const DataRowsAndTables s = Snapshot(w, 10);
  EXPECT_EQ(s.rows, (std::vector<int32_t>{26, 48, 66, 87, 105, 126, 144, 165, 183, 204}));
  EXPECT_EQ(s.table0Rows, (std::vector<int32_t>{15, 11, 14, 11, 14, 11, 14, 11, 14, 11}));
  EXPECT_EQ(gDataItems[0].Row + gDataItems[0].Table0Row, 41);
  EXPECT_EQ(gDataItems[0].RemarkRow, 20);
  EXPECT_EQ(gDataItems[0].ItemHeight, 21);
  EXPECT_EQ(gDataItems[2].Row + gDataItems[2].Table0Row, 80);
  EXPECT_EQ(s.pages, 6);
}

// The shifts of a split live in the record until the next pagination lays the item out
// again; absent tables and remarks must not keep them, or the report grows a page every
// few edits.
TEST_F(ReportModelTest, RepeatedPaginationDoesNotDrift) {
  LoadReportModel(w);
  PaginateReport(w);
  const DataRowsAndTables first = Snapshot(w, 10);
  for (int i = 0; i < 30; ++i) PaginateReport(w);
  const DataRowsAndTables later = Snapshot(w, 10);
  EXPECT_EQ(later.rows, first.rows);
  EXPECT_EQ(later.table0Rows, first.table0Rows);
  EXPECT_EQ(later.pages, first.pages);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(gDataItems[size_t(i)].Table1Row, 0) << i;
    EXPECT_EQ(gDataItems[size_t(i)].Table2Row, 0) << i;
  }
}

TEST_F(ReportModelTest, DataItemSplitsAtMarkerTableOne) {
  gPhotoNum = 0;
  gDataNum = 2;
  LoadReportModel(w);
  DataItem& d = gDataItems[0];
  d.HasImage = 1;
  d.Table0Markers = 28;  // 11 rows each with 14 a line
  d.Table1Markers = 28;
  SizeMarkerTables(0);
  PaginateReport(w);
  // Image and table 0 stay on page 1; table 1 starts on row 2 of page 2.
  EXPECT_EQ(d.Row, 8);
  EXPECT_EQ(d.Row + d.Table0Row, 19);
  EXPECT_EQ(d.Row + d.Table1Row, 41);
  EXPECT_EQ(d.Row + d.RemarkRow, 53);
  EXPECT_EQ(gDataItems[1].Row, 55);
  EXPECT_EQ(w.pageCount, 2);
}

TEST_F(ReportModelTest, DataItemWhoseImageDoesNotFitMovesWhole) {
  gPhotoNum = 0;
  gDataNum = 3;
  gDSize = 2;
  LoadReportModel(w);
  PaginateReport(w);
  // Item 0 (31 rows from row 8) just fits page 1. Item 1 would start on row 40, the first
  // row of page 2, and item 2 on row 73 with its image reaching past row 78: each moves
  // whole to row 2 of the next page.
  EXPECT_EQ(gDataItems[0].Row, 8);
  EXPECT_EQ(gDataItems[0].RemarkRow, 30);
  EXPECT_EQ(gDataItems[1].Row, 41);
  EXPECT_EQ(gDataItems[2].Row, 80);
  EXPECT_EQ(gDataItems[2].RemarkRow, 30);
  EXPECT_EQ(w.pageCount, 3);
}

TEST_F(ReportModelTest, PhotoRowThatDoesNotFitMovesToTheNextPage) {
  gPhotoNum = 8;
  LoadReportModel(w);
  EXPECT_EQ(gPhotoItems[4].Row, 41);
  PaginateReport(w);
  EXPECT_EQ(gPhotoItems[0].Row, 8);
  EXPECT_EQ(gPhotoItems[4].Row, 41);  // 26 + 17 would pass row 39
  EXPECT_EQ(gPhotoItems[7].Row, 41);
  EXPECT_EQ(gDataItems[0].Row, 59);
}

// "A4W", six photos without title or remark: two photo rows of 15 rows, on rows 8 and 24.
// The second ends exactly on row 39, the page's last, and must stay there; one row longer
// or one row lower it no longer fits and moves to row 2 of page 2. The same in both modes.
TEST_F(ReportModelTest, PhotoRowEndingOnThePageEndStaysAndOneRowOverMoves) {
  struct Case {
    int16_t mode;
    const char* what;
    int tallerPhoto;  // -1: none; else this photo grows by one row
    int32_t secondRow;
    int32_t pages;
  };
  const Case cases[] = {
      {0, "ends on the page end", -1, 24, 1},
      {0, "one row longer", 4, 41, 2},
      {0, "one row lower", 0, 41, 2},
      {1, "ends on the page end", -1, 24, 1},
      {1, "one row longer", 4, 41, 2},
      {1, "one row lower", 0, 41, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.what);
    ClearReportModel();
    SetReportLayoutDefaults();
    gPhotoNum = 6;
    gDataNum = 0;
    gPTitle = 0;
    gPText1 = 0;
    gPageBreak = c.mode;
    LoadReportModel(w);
    ASSERT_EQ(w.rowsPerPage, 39);
    ASSERT_EQ(BandValues(2), (std::vector<int>{5, 6}));
    ASSERT_EQ(gPhotoItems[4].Row, 24);
    ASSERT_EQ(gPhotoItems[4].ItemHeight, 15);
    if (c.tallerPhoto >= 0) ++gPhotoItems[size_t(c.tallerPhoto)].ItemHeight;
    PaginateReport(w);
    EXPECT_EQ(gPhotoItems[0].Row, 8);
    EXPECT_EQ(gPhotoItems[4].Row, c.secondRow);
    EXPECT_EQ(gPhotoItems[5].Row, c.secondRow);
    EXPECT_EQ(w.pageCount, c.pages);
  }
}

TEST_F(ReportModelTest, OneDataItemPerPage) {
  for (int16_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    gPageBreak = mode;
    LoadReportModel(w);
    PaginateReport(w);
    EXPECT_EQ(gPhotoItems[0].Row, 8);
    std::vector<int32_t> expected;
    for (int i = 0; i < 10; ++i) expected.push_back((i + 1) * 39 + 2);
    EXPECT_EQ(DataRows(10), expected);
    EXPECT_EQ(w.pageCount, 11);
  }
  // The first data item takes page 2 even when page 1 is empty.
  gPhotoNum = 0;
  LoadReportModel(w);
  PaginateReport(w);
  EXPECT_EQ(gDataItems[0].Row, 41);
  // An unknown mode paginates normally.
  gPageBreak = 7;
  LoadReportModel(w);
  PaginateReport(w);
  EXPECT_EQ(gDataItems[0].Row, 8);
}

// M30 scans of 32767 markers on "A4L": each marker table is 16384 rows, so the items run
// far past row 32767 and every later row, bottom and page must go on counting.
TEST_F(ReportModelTest, MarkerTablesOfTheLongestScansRunOnPastRow32767) {
  struct Case {
    int16_t mode;
    int items;
    std::vector<int32_t> rows, table0Rows;
    int32_t pages;
  };
  const Case cases[] = {
      {0, 2, {8, 16448}, {61, 16463}, 557},
      {0, 3, {8, 16448, 32850}, {61, 16463, 32865}, 835},
      {1, 3, {61, 16463, 32865}, {72, 16474, 32876}, 835},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.items << " items");
    ClearReportModel();
    SetReportLayoutDefaults();
    gSheet = QStringLiteral("A4L");
    gPhotoNum = 0;
    gDataNum = int16_t(c.items);
    gPageBreak = c.mode;
    LoadReportModel(w);
    for (int s = 0; s < c.items; ++s) {
      DataItem& d = gDataItems[size_t(s)];
      d.Model = kReportModelM30;
      d.Table0Markers = 32767;
      gSlotState[size_t(s)] = 2;
    }
    TakeInDeliveredSlots(w);
    for (int s = 0; s < c.items; ++s) EXPECT_EQ(gDataItems[size_t(s)].Table0Rows, 16384) << s;
    std::vector<int32_t> tables;
    for (int s = 0; s < c.items; ++s) tables.push_back(gDataItems[size_t(s)].Row + gDataItems[size_t(s)].Table0Row);
    EXPECT_EQ(DataRows(c.items), c.rows);
    EXPECT_EQ(tables, c.table0Rows);
    EXPECT_EQ(w.pageCount, c.pages);
    // The last item's remark is the report's last row, on the last page.
    const DataItem& last = gDataItems[size_t(c.items - 1)];
    EXPECT_EQ(ReportLastRow(), last.Row + last.RemarkRow);
    EXPECT_EQ((ReportLastRow() - 1) / 59 + 1, c.pages);
  }
}

// An M30 scan delivered to a slot that held an M50 scan keeps the places of tables 1 and
// 2. Below a table 0 taller than a page, table 1 then starts pages after the page the
// pagination counted: it is measured against its own page and moves to row 2 of the next
// one instead of running over the page end.
TEST_F(ReportModelTest, TableBelowOneTallerThanAPageMovesToTheNextPage) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 0;
  gDataNum = 1;
  LoadReportModel(w);
  DataItem& d = gDataItems[0];
  const auto deliver = [&](int16_t model, int16_t m0, int16_t m1, int16_t m2) {
    d.Model = model;
    d.Table0Markers = m0;
    d.Table1Markers = m1;
    d.Table2Markers = m2;
    gSlotState[0] = 2;
    TakeInDeliveredSlots(w);
  };
  deliver(kReportModelM50, 20, 20, 20);
  deliver(kReportModelM30, 209, 0, 0);
  ASSERT_EQ(d.Table0Rows, 108);
  ASSERT_EQ(d.Table1Rows, 12);
  // Table 0 on rows 61..168; table 1 would stand on rows 169..180 across the end of page 3.
  EXPECT_EQ(d.Row + d.Table0Row, 61);
  EXPECT_EQ(d.Row + d.Table1Row, 179);
  EXPECT_EQ(d.Row + d.Table2Row, 191);
  EXPECT_EQ(w.pageCount, 4);
  // A table that fits the page it starts on stays where it is; the one after it does not
  // fit and moves on as usual.
  deliver(kReportModelM30, 200, 0, 0);
  ASSERT_EQ(d.Table0Rows, 103);
  EXPECT_EQ(d.Row + d.Table1Row, 164);
  EXPECT_EQ(d.Row + d.Table2Row, 179);
  EXPECT_EQ(w.pageCount, 4);
}

TEST_F(ReportModelTest, LargestReportFitsTheBands) {
  gPhotoNum = 10;
  gDataNum = 30;
  gPDir = 1;
  for (const char* sheet : {"A4L", "A4W", "A3W"}) {
    SCOPED_TRACE(sheet);
    gSheet = QLatin1String(sheet);
    LoadReportModel(w);
    PaginateReport(w);
    int photos = 0, data = 0;
    for (int b = 1; b <= kBandCount; ++b) {
      int inBand = 0;
      for (int p = 1; p <= kBandPositions; ++p) {
        const int v = gBandTable[size_t(b)][size_t(p)];
        if (v >= 1 && v <= 10) ++photos, ++inBand;
        if (v >= 101) ++data;
      }
      EXPECT_LE(inBand, 7);
      EXPECT_EQ(gBandTable[size_t(b)][8], 0);
    }
    EXPECT_EQ(photos, 10);
    EXPECT_EQ(data, 30);
    EXPECT_GE(w.pageCount, 2);
  }
}

}  // namespace
}  // namespace tq::test

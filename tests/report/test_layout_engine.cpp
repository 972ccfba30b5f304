// The page model's geometry, the header placement, the layout at load and the relative
// layout of data items.

#include "report/report_fixture.h"

namespace tq::test {
namespace {

// Each sheet's geometry is checked against a fixed table, then against the rules that tie its
// fields together.
TEST(ReportSheet, GeometryOfTheThreeSheets) {
  struct Case {
    const char* sheet;
    int across, rows, width, height, divider, label, perLine, portrait, landscape, cells, paper, orient;
  };
  const Case cases[] = {
      {"A4L", 33, 59, 13950, 12795, 6975, 11250, 8, 3, 2, 30, 9, 1},
      {"A4W", 50, 39, 21090, 8595, 10545, 14820, 14, 4, 3, 48, 9, 2},
      {"A3W", 74, 59, 31170, 12795, 15585, 19860, 22, 7, 5, 72, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    const std::optional<SheetGeometry> g = SheetGeometryOf(QString::fromLatin1(c.sheet));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->cellsAcross, c.across);
    EXPECT_EQ(g->rowsPerPage, c.rows);
    EXPECT_EQ(g->windowWidth, c.width);
    EXPECT_EQ(g->windowHeight, c.height);
    EXPECT_EQ(g->dividerX, c.divider);
    EXPECT_EQ(g->rightLabelLeft, c.label);
    EXPECT_EQ(g->markersPerLine, c.perLine);
    EXPECT_EQ(g->photosPerRowPortrait, c.portrait);
    EXPECT_EQ(g->photosPerRowLandscape, c.landscape);
    EXPECT_EQ(g->dataCellWidth, c.cells);
    EXPECT_EQ(g->paperSize, c.paper);
    EXPECT_EQ(g->orientation, c.orient);
    // The rules the table follows.
    EXPECT_EQ(g->dataCellWidth, 6 + 3 * g->markersPerLine);
    // For A4L, 33 cells of 210 plus 45 put the divider at 6975 and make the window 13950 wide.
    // Likewise 6 + 3 × 8 markers give data cells 30 wide.
    EXPECT_EQ(g->dividerX, g->cellsAcross * 210 + 45);
    EXPECT_EQ(g->windowWidth, 2 * g->dividerX);
  }
  // Sheet names compare exactly.
  EXPECT_FALSE(SheetGeometryOf(QStringLiteral("a4w")));
  EXPECT_FALSE(SheetGeometryOf(QString()));
}

// The picture is scaled by the smaller of the two box ratios and rounded, and a picture already
// inside its box keeps its size. For 12000×6000 in 750.24×186.62 the height ratio rules: 12000 ×
// 186.62 / 6000 = 373.24 gives 373, and 186.62 gives 187.
TEST(ReportPictures, FitPictureSize) {
  struct Case {
    int w, h;
    double boxW, boxH;
    int fitW, fitH;
  };
  const Case cases[] = {
      {9600, 7200, 171.45, 120.15, 160, 120},   // landscape photo box, points
      {9600, 7200, 120.15, 171.45, 120, 90},    // portrait photo box
      {100, 80, 171.45, 120.15, 100, 80},       // small enough: never enlarged
      {12000, 6000, 750.24, 186.62, 373, 187},  // A4W data image, 14 rows
      {12000, 3000, 468.9, 106.64, 427, 107},   // A4L data image, 8 rows
      {2000, 500, 1000, 500, 1000, 250},        // twice as wide, as high: half
  };
  for (const Case& c : cases) {
    const QSize s = FitPictureSize(c.w, c.h, c.boxW, c.boxH);
    EXPECT_EQ(s, QSize(c.fitW, c.fitH)) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
  }
}

// An unknown name returns false and falls back to A4L, with 33 cells and 8 markers a line. With
// gPDir 1 it uses that sheet's landscape photos: two a row, in 13×9 cells.
TEST_F(ReportModelTest, UnknownSheetTakesPortraitA4AndDirectionPicksPhotoCells) {
  gPDir = 1;
  EXPECT_FALSE(ApplySheetGeometry(w, QStringLiteral("Letter")));
  EXPECT_EQ(w.sheet, QStringLiteral("A4L"));
  EXPECT_EQ(w.cellsAcross, 33);
  EXPECT_EQ(gMarkersPerLine, 8);
  EXPECT_EQ(w.photosPerRow, 2);
  EXPECT_EQ(w.photoCellWidth, 13);
  EXPECT_EQ(w.photoCellHeight, 9);
}

// Shown half-width items pair up on a row, at columns 2 and 17 with width 15. A wide item takes
// width 30 from column 2. Rows start at 2, so nine half-width items fill rows 2 to 6, with item 8
// alone on row 6.
TEST_F(ReportModelTest, HeaderPlacement) {
  struct Case {
    const char* name;
    std::array<int, 9> show, wide;
    std::vector<std::array<int, 4>> placed;  // item, row, column, width
    int lastRow;
  };
  const Case cases[] = {
      {"all half width",
       {1, 1, 1, 1, 1, 1, 1, 1, 1},
       {0, 0, 0, 0, 0, 0, 0, 0, 0},
       {{0, 2, 2, 15}, {1, 2, 17, 15}, {2, 3, 2, 15}, {3, 3, 17, 15}, {8, 6, 2, 15}},
       6},
      {"a full width item after a lone half takes a new row",
       {1, 1, 1, 0, 0, 0, 0, 0, 0},
       {0, 1, 0, 0, 0, 0, 0, 0, 0},
       {{0, 2, 2, 15}, {1, 3, 2, 30}, {2, 4, 2, 15}},
       4},
      {"hidden items make no row", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 9; ++i) {
      gHeaderItems[size_t(i)].Show = int16_t(c.show[size_t(i)]);
      gHeaderItems[size_t(i)].Wide = int16_t(c.wide[size_t(i)]);
    }
    LayoutReportHeader(w);
    for (const auto& p : c.placed) {
      const HeaderItem& h = gHeaderItems[size_t(p[0])];
      EXPECT_EQ(h.Row, p[1]) << "item " << p[0];
      EXPECT_EQ(h.Column, p[2]) << "item " << p[0];
      EXPECT_EQ(h.Width, p[3]) << "item " << p[0];
    }
    // The last header row is also stored as the window's layout row and header end. With nothing
    // shown, it stays at 1.
    EXPECT_EQ(gHeaderLastRow, c.lastRow);
    EXPECT_EQ(w.layoutRow, c.lastRow);
    EXPECT_EQ(w.headerEndRow, c.lastRow);
  }
}

// Loading the defaults opens on page 1. The photo box is 9 cells of 210 less 65 wide and 13 cells
// less 60 high, and the data box is 48 by 8 cells.
TEST_F(ReportModelTest, LoadWithDefaultsOnA4Landscape) {
  EXPECT_TRUE(LoadReportModel(w));
  EXPECT_EQ(w.currentPage, 1);
  EXPECT_EQ(gPhotoBoxWidth, 9 * 210 - 65);
  EXPECT_EQ(gPhotoBoxHeight, 13 * 210 - 60);
  EXPECT_EQ(gDataBoxWidth, 48 * 210);
  EXPECT_EQ(gDataBoxHeight, 8 * 210);

  // Two portrait photos side by side on row 8, below the header (rows 2 to 6).
  for (int i = 0; i < 2; ++i) {
    const PhotoItem& p = gPhotoItems[size_t(i)];
    EXPECT_EQ(p.Used, 1);
    EXPECT_EQ(p.Row, 8);
    // Photo columns step by 10 from column 2, so the two photos sit at 2 and 12.
    EXPECT_EQ(p.Column, 2 + 10 * i);
    EXPECT_EQ(p.ItemHeight, 17);
    EXPECT_EQ(p.PictureRow, 2);
    EXPECT_EQ(p.RemarkRow, 16);
  }
  EXPECT_EQ(gPhotoItems[2].Used, 0);
  // Band 1 holds photos 1 and 2.
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 2}));

  // Ten data items, two to a page from page 2 on (a band step of 15 rows).
  EXPECT_EQ(DataRows(10), (std::vector<int32_t>{41, 56, 80, 95, 119, 134, 158, 173, 197, 212}));
  // Band 1 is the photo band, bands 101 to 110 hold the ten data items, and 0 follows the last
  // one.
  EXPECT_EQ(BandHeads(12), (std::vector<int>{1, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 0}));
  const DataItem& d = gDataItems[0];
  // Eight image rows from row 2 end at row 9. Table 0 starts at row 11 and its default 4 rows end
  // at row 14, with the remark on row 16.
  EXPECT_EQ(d.ImageRows, 8);
  EXPECT_EQ(d.Width, 48);
  EXPECT_EQ(d.ItemHeight, 14);
  EXPECT_EQ(d.ImageRow, 2);
  EXPECT_EQ(d.TitleColumn, 6);
  EXPECT_EQ(d.Table0Row, 11);
  EXPECT_EQ(d.RemarkRow, 16);
  EXPECT_EQ(d.DefaultTableRows, 4);
  EXPECT_EQ(d.Table0, 1);
  // The free slots after the last item add no page.
  EXPECT_EQ(w.pageCount, 6);
}

TEST_F(ReportModelTest, LoadWithoutPhotosStartsDataInBandOne) {
  gPhotoNum = 0;
  gDataNum = 30;
  gSheet = QStringLiteral("A3W");
  LoadReportModel(w);
  // Without photos the data starts in band 1: band n holds item 100 + n, and band 31 ends the list
  // with 0.
  EXPECT_EQ(gBandTable[1][1], 101);
  EXPECT_EQ(gBandTable[30][1], 130);
  EXPECT_EQ(gBandTable[31][1], 0);
  EXPECT_EQ(gDataItems[0].Row, 9);  // header to row 6, two rows gap
}

// A photo row goes to the next page when its last row would reach the page's last row.
TEST_F(ReportModelTest, PhotoRowThatReachesThePageEndMovesOn) {
  gSheet = QStringLiteral("A4L");  // 59 rows, three portrait photos a row
  gPhotoNum = 9;
  struct Case {
    int headerItems;  // items 0.. shown at half width
    int thirdRowTop;
  };
  // Third row: layoutRow = header end + 37; it moves when that + 17 reaches 59.
  for (const Case c : {Case{5, 42}, Case{7, 61}}) {
    SCOPED_TRACE(c.headerItems);
    for (int i = 0; i < 9; ++i) gHeaderItems[size_t(i)].Show = i < c.headerItems ? 1 : 0;
    // With five items the header ends on row 4. The third photo row's layout row is then 41, and
    // 41 + 17 = 58 stays short of 59, so the row starts at 42. With seven items the header ends on
    // row 5, 42 + 17 = 59 reaches the page end, and the row moves to 61 on the next page.
    LoadReportModel(w);
    EXPECT_EQ(gPhotoItems[6].Row, c.thirdRowTop);
    EXPECT_EQ(gPhotoItems[8].Row, c.thirdRowTop);
    // Either way, band 3 holds photos 7 to 9.
    EXPECT_EQ(BandValues(3), (std::vector<int>{7, 8, 9}));
  }
}

TEST_F(ReportModelTest, LayoutDataItemStacksTheParts) {
  struct Case {
    const char* name;
    int no, title, markers, t0, t1, t2, remark;
    int rows0, rows1, rows2, defaultRows;
    int imageRow, table0Row, table1Row, table2Row, remarkRow, itemHeight;
  };
  // Trace of the first case: image rows 2 to 9, then an empty row. Table 0 sits at 11 for 7 rows,
  // table 1 at 18 for 8, and table 2 at 26 for 4. After another empty row comes the remark at 31,
  // and the item height is one more, 32. A table given 0 rows takes the default 4.
  const Case cases[] = {
      {"everything", 1, 1, 1, 1, 1, 1, 1, 7, 8, 4, 4, 2, 11, 18, 26, 31, 32},
      {"default table height", 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 4, 2, 11, 0, 0, 16, 17},
      {"table 1 alone has no empty row before it", 0, 0, 1, 0, 1, 0, 0, 0, 7, 0, 4, 0, 0, 8, 0, 0, 15},
      {"markers shown, no table flag: table 0 right below", 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 4, 2, 10, 0, 0, 15, 16},
      {"no markers: flags and stale rows ignored", 1, 1, 0, 1, 1, 1, 0, 7, 8, 4, 4, 2, 0, 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataItem& d = gDataItems[0];
    d = DataItem{};
    d.Used = 1;
    d.ImageRows = 8;
    d.ShowNo = int16_t(c.no);
    d.ShowTitle = int16_t(c.title);
    d.ShowMarkers = int16_t(c.markers);
    d.Table0 = int16_t(c.t0);
    d.Table1 = int16_t(c.t1);
    d.Table2 = int16_t(c.t2);
    d.ShowRemark = int16_t(c.remark);
    d.Table0Rows = int16_t(c.rows0);
    d.Table1Rows = int16_t(c.rows1);
    d.Table2Rows = int16_t(c.rows2);
    d.DefaultTableRows = int16_t(c.defaultRows);
    d.Table1Row = d.Table2Row = 99;  // left over from an earlier split
    // With either the No. or the title shown, the image starts at row 2, otherwise at row 0.
    // Without markers, the table flags and the old rows are ignored, and with no remark the height
    // ends at the image: 2 + 8 = 10.
    LayoutDataItem(0);
    EXPECT_EQ(d.ImageRow, c.imageRow);
    EXPECT_EQ(d.Table0Row, c.table0Row);
    EXPECT_EQ(d.Table1Row, c.table1Row);
    EXPECT_EQ(d.Table2Row, c.table2Row);
    EXPECT_EQ(d.RemarkRow, c.remarkRow);
    EXPECT_EQ(d.ItemHeight, c.itemHeight);
  }
}

// A slot not in use is reset: its flags, counts, model, row and title are cleared. Its image rows
// follow the size setting: 14 for gDSize 1, against 8 for 0 and 22 for 2 in the other tests.
TEST_F(ReportModelTest, LayoutDataItemResetsAFreeSlot) {
  gDSize = 1;
  DataItem& d = gDataItems[4];
  d.Used = 0;
  d.HasImage = d.ShowMarkers = d.Table1 = 1;
  d.Table1Rows = 7;
  d.Table1Markers = 9;
  d.Model = kReportModelM50;
  d.Row = 120;
  d.TitleText = QStringLiteral("old");
  LayoutDataItem(4);
  EXPECT_EQ(d.HasImage, 0);
  EXPECT_EQ(d.ShowMarkers, 0);
  EXPECT_EQ(d.Table1, 0);
  EXPECT_EQ(d.Table1Rows, 0);
  EXPECT_EQ(d.Table1Markers, 0);
  EXPECT_EQ(d.Model, 0);
  EXPECT_EQ(d.Row, 0);
  EXPECT_EQ(d.ImageRows, 14);
  EXPECT_TRUE(d.TitleText.isEmpty());
}

// Below one full line a table keeps 4 rows. From there it grows: at 8 a line, 8 markers give 7
// rows, 9 give 8, 16 give 11 and 17 give 12. A per-line count of 0 gives 4.
TEST(ReportTables, MarkerTableRows) {
  struct Case {
    int markers, perLine, rows;
  };
  for (const Case c : {Case{0, 8, 4}, Case{7, 8, 4}, Case{8, 8, 7}, Case{9, 8, 8}, Case{16, 8, 11},
                       Case{17, 8, 12}, Case{14, 14, 7}, Case{15, 14, 8}, Case{30, 22, 8}, Case{5, 0, 4}}) {
    EXPECT_EQ(MarkerTableRows(c.markers, c.perLine), c.rows) << c.markers << " / " << c.perLine;
  }
}

// At 14 markers a line, 15 markers give table 0 8 rows and 3 give table 2 4 rows. Table 1 has no
// markers and stays off. The tables stack from row 10: table 2 at 18, the remark at 22 and a
// height of 23.
TEST_F(ReportModelTest, SizeMarkerTablesFromTheCounts) {
  LoadReportModel(w);  // A4W: 14 markers a line
  DataItem& d = gDataItems[1];
  d.HasImage = 1;
  d.Table0Markers = 15;
  d.Table2Markers = 3;
  EXPECT_EQ(SizeMarkerTables(1), -1);
  EXPECT_EQ(d.Table0, 1);
  EXPECT_EQ(d.Table1, 0);
  EXPECT_EQ(d.Table2, 1);
  EXPECT_EQ(d.Table0Rows, 8);
  EXPECT_EQ(d.Table2Rows, 4);
  EXPECT_EQ(d.Table0Row, 10);
  EXPECT_EQ(d.Table2Row, 18);
  EXPECT_EQ(d.RemarkRow, 22);
  EXPECT_EQ(d.ItemHeight, 23);
  // Pagination then places table 0 after an empty row.
  PaginateReport(w);
  EXPECT_EQ(d.Table0Row, 11);
  EXPECT_EQ(d.Table2Row, 19);
  EXPECT_EQ(d.RemarkRow, 24);
  EXPECT_EQ(d.ItemHeight, 25);

  // Without the image the tables keep the height 4; without markers only the remark.
  DataItem& e = gDataItems[3];
  // Slot 3 is given no image flag here, so 20 markers still give 4 rows. With markers hidden,
  // table 0 is dropped and the remark follows the image at row 10.
  e.Table0Markers = 20;
  SizeMarkerTables(3);
  EXPECT_EQ(e.Table0Rows, 4);
  e.ShowMarkers = 0;
  SizeMarkerTables(3);
  EXPECT_EQ(e.Table0Row, 0);
  EXPECT_EQ(e.RemarkRow, 10);
  EXPECT_EQ(e.ItemHeight, 11);
}

// A slot in state 2 is taken in once: its state returns to 0, it gets the image flag, and 30
// markers size table 0 to 12 rows. A second call finds nothing and returns false.
TEST_F(ReportModelTest, ActivationTakesInDeliveredSlotsAndDialogChanges) {
  LoadReportModel(w);
  gDataItems[1].Table0Markers = 30;
  gSlotState[1] = 2;
  EXPECT_TRUE(TakeInDeliveredSlots(w));
  EXPECT_EQ(gSlotState[1], 0);
  EXPECT_EQ(gDataItems[1].HasImage, 1);
  EXPECT_EQ(gDataItems[1].Table0Rows, 12);
  EXPECT_FALSE(TakeInDeliveredSlots(w));

  // Photo dialog: landscape without title; the turned photos are packed again, side by
  // side at their new width.
  gPDir = 1;
  gPTitle = 0;
  // Until the changed flag is set to -1, the dialog applies nothing and returns false. Once it is
  // set, the change is applied and the flag goes back to 0.
  EXPECT_FALSE(ApplyPhotoSetup(w));
  gPhotoSetupChanged = -1;
  bool turned = false;
  EXPECT_TRUE(ApplyPhotoSetup(w, &turned));
  EXPECT_TRUE(turned);
  EXPECT_EQ(gPhotoSetupChanged, 0);
  const PhotoItem& p = gPhotoItems[1];
  // Landscape photos are 13 by 9 cells. Without the title row the picture starts at row 1, and the
  // next photo sits 13 cells plus one gap to the right.
  EXPECT_EQ(p.PictureWidth, 13);
  EXPECT_EQ(p.PictureHeight, 9);
  EXPECT_EQ(p.ItemHeight, 12);
  EXPECT_EQ(p.PictureRow, 1);
  EXPECT_EQ(p.RemarkRow, 11);
  EXPECT_EQ(p.Column, 2 + 13 + 1);

  // Data dialog: large images, no No. cell.
  gDSize = 2;
  gDNo = 0;
  gDataSetupChanged = -1;
  std::array<bool, kDataSlots> resized{};
  EXPECT_TRUE(ApplyDataSetup(w, &resized));
  EXPECT_TRUE(resized[0]);
  EXPECT_FALSE(resized[10]);
  EXPECT_EQ(gDataItems[0].ImageRows, 22);
  EXPECT_EQ(gDataItems[0].TitleColumn, 0);
  EXPECT_EQ(gDataSetupChanged, 0);

  // Header dialog: one item less moves everything up.
  gHeaderItems[8].Show = 0;
  gHeaderSetupChanged = -1;
  // Hiding item 8 leaves the header on rows 2 to 5, and the photos follow two rows below it, at
  // row 7.
  EXPECT_TRUE(ApplyHeaderSetup(w));
  EXPECT_EQ(gHeaderLastRow, 5);
  EXPECT_EQ(gPhotoItems[0].Row, 7);
}

// Unloading clears the per-slot marker counts but leaves the image flag as it was.
TEST_F(ReportModelTest, UnloadClearsTheMarkerCounts) {
  gDataItems[7].Table0Markers = 4;
  gDataItems[7].Table2Markers = 5;
  gDataItems[7].HasImage = 1;
  UnloadReportModel();
  EXPECT_EQ(gDataItems[7].Table0Markers, 0);
  EXPECT_EQ(gDataItems[7].Table2Markers, 0);
  EXPECT_EQ(gDataItems[7].HasImage, 1);
}

}  // namespace
}  // namespace tq::test

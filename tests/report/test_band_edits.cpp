// Adding, deleting, re-packing, turning, resizing and dropping items in the band table.

#include "report/report_fixture.h"

namespace tq::test {
namespace {

class BandEditTest : public ReportModelTest {
 protected:
  void SetUp() override {
    ReportModelTest::SetUp();
    LoadReportModel(w);
    PaginateReport(w);
  }
  // Window twips of a cell on the left (page currentPage) or right page.
  void PointAt(int32_t& x, int32_t& y, bool rightPage, int column, int row) {
    x = (rightPage ? w.dividerX : 0) + column * 210 + 100;
    y = row * 210 + 100;
  }
};

TEST_F(BandEditTest, AddAndDeletePhotos) {
  EXPECT_EQ(AddReportItem(w, kReportPhoto, 1), 2);
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gPhotoItems[2].Column, 22);
  EXPECT_EQ(gPhotoItems[2].Row, 8);
  EXPECT_EQ(gPhotoItems[2].PictureLoaded, 0);
  EXPECT_EQ(gPhotoNum, 3);

  // Four portrait photos fill an A4W row; the fifth opens a new band, and the data bands
  // move down.
  AddReportItem(w, kReportPhoto, 2);
  EXPECT_EQ(AddReportItem(w, kReportPhoto, 0), 4);
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 5, 2, 3}));
  EXPECT_EQ(BandValues(2), (std::vector<int>{4}));
  EXPECT_EQ(gBandTable[3][1], 101);
  EXPECT_EQ(gBandTable[12][1], 110);
  EXPECT_EQ(gPhotoItems[3].Row, 8 + 17 + 1);
  EXPECT_EQ(gPhotoItems[3].Column, 2);
  EXPECT_EQ(gPhotoNum, 5);

  DeleteReportItem(w, kReportPhoto, 0);
  EXPECT_EQ(gPhotoItems[0].Used, 0);
  EXPECT_EQ(gPhotoNum, 4);
  EXPECT_EQ(BandValues(1), (std::vector<int>{5, 2, 3, 4}));
  EXPECT_EQ(gBandTable[2][1], 101);
  EXPECT_EQ(gBandTable[11][1], 110);
  EXPECT_EQ(gBandTable[12][1], 0);

  // A photo added without a reference while others are in use takes a free slot and
  // goes in front; no slot stands in the table twice.
  EXPECT_EQ(AddReportItem(w, kReportPhoto, -1), 0);
  EXPECT_EQ(gPhotoNum, 5);
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 5, 2, 3}));
  EXPECT_EQ(BandValues(2), (std::vector<int>{4}));
}

TEST_F(BandEditTest, FirstPhotoOfAReportWithoutPhotos) {
  gPhotoNum = 0;
  LoadReportModel(w);
  EXPECT_EQ(AddReportItem(w, kReportPhoto, -1), 0);
  const PhotoItem& p = gPhotoItems[0];
  EXPECT_EQ(p.Used, 1);
  EXPECT_EQ(p.Row, w.headerEndRow);
  EXPECT_EQ(p.PictureRow, 1);
  EXPECT_EQ(p.RemarkRow, 14);
  EXPECT_EQ(p.ItemHeight, 15);
  EXPECT_EQ(gPhotoNum, 1);
  EXPECT_EQ(BandValues(11), (std::vector<int>{1}));  // the first empty band
}

TEST_F(BandEditTest, AddAndDeleteDataItems) {
  EXPECT_EQ(AddReportItem(w, kReportData, 3), 10);
  EXPECT_EQ(BandHeads(8), (std::vector<int>{1, 101, 102, 103, 104, 111, 105, 106}));
  const DataItem& d = gDataItems[10];
  EXPECT_EQ(d.Used, 1);
  EXPECT_EQ(d.RemarkRow, d.Table0Row + 4);
  EXPECT_EQ(d.ItemHeight, d.RemarkRow + 1);
  EXPECT_EQ(d.DefaultTableRows, 0);
  EXPECT_EQ(gDataNum, 11);
  // Without a reference the item follows the last used slot (10, in band 6).
  EXPECT_EQ(AddReportItem(w, kReportData, -1), 11);
  EXPECT_EQ(gBandTable[7][1], 112);

  gDataItems[0].HasImage = 1;
  gDataItems[0].Table0Markers = 3;
  DeleteReportItem(w, kReportData, 0);
  EXPECT_EQ(gDataItems[0].Used, 0);
  EXPECT_EQ(gDataItems[0].HasImage, 0);
  EXPECT_EQ(gDataItems[0].Table0Markers, 0);
  EXPECT_EQ(gDataNum, 11);
  EXPECT_EQ(BandHeads(4), (std::vector<int>{1, 102, 103, 104}));
  EXPECT_EQ(gBandTable[13][1], 0);

  // A freed slot is the next one added.
  EXPECT_EQ(AddReportItem(w, kReportData, 5), 0);
}

TEST_F(BandEditTest, AddWhenEverySlotIsInUse) {
  gPhotoNum = 10;
  gDataNum = 30;
  LoadReportModel(w);
  const BandTable before = gBandTable;
  EXPECT_EQ(AddReportItem(w, kReportPhoto, 0), -1);
  EXPECT_EQ(AddReportItem(w, kReportData, 0), -1);
  EXPECT_EQ(gBandTable, before);
}

// The direction command keeps the remark as the photo's last row: the picture and the
// item grow or shrink by the same four rows.
TEST_F(BandEditTest, TurningAPhotoKeepsItsRemarkInsideTheItem) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 3;
  LoadReportModel(w);
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(TurnPhoto(w, 0, 1));
  const PhotoItem& p = gPhotoItems[0];
  EXPECT_EQ(p.PictureWidth, 13);
  EXPECT_EQ(p.PictureHeight, 9);
  EXPECT_EQ(p.ItemWidth, 13);
  EXPECT_EQ(p.ItemHeight, 13);
  EXPECT_EQ(p.RemarkRow, p.ItemHeight - 1);
  // 13 + 9 + 9 no longer fit 33 columns: the row is re-packed into two.
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(BandValues(2), (std::vector<int>{3}));
  EXPECT_EQ(gBandTable[3][1], 101);
  EXPECT_EQ(gPhotoItems[1].Column, 16);

  EXPECT_FALSE(TurnPhoto(w, 0, 1));
  EXPECT_TRUE(TurnPhoto(w, 0, 0));
  EXPECT_EQ(p.ItemHeight, 17);
  EXPECT_EQ(p.RemarkRow, 16);
  EXPECT_EQ(BandValues(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gBandTable[2][1], 101);
}

TEST_F(BandEditTest, TenLandscapePhotosOnPortraitA4MakeFiveRows) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 10;
  LoadReportModel(w);
  for (int16_t i = 0; i < 10; ++i) TurnPhoto(w, i, 1);
  for (int b = 1; b <= 5; ++b) EXPECT_EQ(BandValues(b).size(), 2u) << b;
  EXPECT_EQ(gBandTable[6][1], 101);
}

TEST_F(BandEditTest, ResizingADataImageMovesTablesAndRemark) {
  gPageBreak = 1;
  LoadReportModel(w);
  PaginateReport(w);
  DataItem& d = gDataItems[4];
  EXPECT_EQ(d.Table0Row, 11);
  EXPECT_EQ(d.RemarkRow, 16);
  EXPECT_FALSE(ResizeDataImage(w, 4, 0));
  EXPECT_TRUE(ResizeDataImage(w, 4, 2));
  EXPECT_EQ(d.ImageRows, 22);
  EXPECT_EQ(d.Table0Row, 25);
  EXPECT_EQ(d.RemarkRow, 30);
  EXPECT_EQ(d.Table1Row, 0);
}

TEST_F(BandEditTest, DroppingAPhoto) {
  // Onto its own row right of the other photo: the two change places.
  w.photoMoveIndex = 0;
  PointAt(w.photoMouseX, w.photoMouseY, false, 25, 10);
  DropPhoto(w);
  EXPECT_EQ(BandValues(1), (std::vector<int>{2, 1}));
  EXPECT_EQ(gPhotoItems[1].Column, 2);
  EXPECT_EQ(gPhotoItems[0].Column, 12);

  // Below the photos, between data items 1 (top 48) and 2 (top 66) on the right page:
  // a photo band of its own after data item 1.
  w.photoMoveIndex = 0;
  PointAt(w.photoMouseX, w.photoMouseY, true, 5, 60 - 39);
  DropPhoto(w);
  EXPECT_EQ(BandValues(1), (std::vector<int>{2}));
  EXPECT_EQ(BandHeads(5), (std::vector<int>{2, 101, 102, 1, 103}));
  EXPECT_EQ(gBandTable[12][1], 110);
}

TEST_F(BandEditTest, DroppingADataItem) {
  // Data bands 2..11 start on rows 26, 48, 66, 87, ...
  struct Case {
    const char* name;
    int moved, row;
    std::vector<int> heads;
  };
  const Case cases[] = {
      {"onto itself", 0, 30, {1, 101, 102, 103, 104}},
      {"onto the item directly above it", 1, 30, {1, 101, 102, 103, 104}},
      {"down, below item 2", 0, 70, {1, 102, 103, 101, 104}},
      {"up, above the photos", 2, 5, {103, 1, 101, 102, 104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadReportModel(w);
    PaginateReport(w);
    w.dataMoveIndex = int16_t(c.moved);
    PointAt(w.dataMouseX, w.dataMouseY, c.row > 39, 3, c.row > 39 ? c.row - 39 : c.row);
    DropData(w);
    EXPECT_EQ(BandHeads(5), c.heads);
  }
}

// Every edit leaves each used item in the band table exactly once, with no empty band
// before a used one; checked after each step of scripts of moves, adds, deletes, turns
// and resizes. A drop is given in window twips on the pages from `page` on.
TEST_F(ReportModelTest, BandTableStaysSoundThroughEditScripts) {
  enum Op { DropPhotoAt, DropDataAt, Add, Delete, Turn, Resize };
  struct Step {
    Op op;
    int16_t kind;  // kReportPhoto or kReportData for Add and Delete
    int16_t slot;  // the item (the reference for Add; -1 none)
    int32_t x = 0, y = 0;
    int16_t page = 1;  // for drops; the direction for Turn, the size for Resize
    int repeat = 1;
  };
  struct Script {
    const char* name;
    const char* sheet;
    int16_t photos, data;
    std::vector<Step> steps;
  };
  const Script scripts[] = {
      {"photo 2 to the right page and back, forty times", "A4W", 2, 10,
       {{DropPhotoAt, 0, 1, 21007, 8264}, {DropPhotoAt, 0, 1, 9062, 8264}, {DropPhotoAt, 0, 1, 21007, 8264, 1, 39},
        {DropPhotoAt, 0, 1, 9062, 8264, 1, 39}}},
      {"round trips interleaved", "A4W", 2, 10,
       {{DropPhotoAt, 0, 1, 21007, 8264, 1, 1}, {DropPhotoAt, 0, 1, 9062, 8264, 1, 1}, {DropPhotoAt, 0, 0, 21007, 8264},
        {DropPhotoAt, 0, 1, 21007, 4000, 2}, {DropPhotoAt, 0, 0, 9062, 300}, {DropPhotoAt, 0, 1, 2000, 8000, 3}}},
      {"photos below the last item, deleted, added back", "A4W", 3, 4,
       {{DropPhotoAt, 0, 0, 3000, 8000, 6},
        {DropPhotoAt, 0, 2, 3000, 8000, 6},
        {Delete, kReportPhoto, 1},
        {Delete, kReportPhoto, 0},
        {Delete, kReportPhoto, 2},
        {Add, kReportPhoto, -1},
        {Add, kReportPhoto, 0},
        {DropPhotoAt, 0, 0, 15000, 3000, 1},
        {Add, kReportPhoto, 0}}},
      {"data items moved across photo rows", "A4W", 6, 6,
       {{DropDataAt, 0, 5, 500, 300, 1},
        {DropPhotoAt, 0, 4, 500, 8000, 2},
        {DropDataAt, 0, 0, 12000, 8000, 3},
        {Turn, 0, 4, 0, 0, 1},
        {DropDataAt, 0, 3, 500, 2000, 1},
        {Delete, kReportData, 5},
        {Add, kReportData, 0},
        {Resize, 0, 2, 0, 0, 2},
        {DropPhotoAt, 0, 4, 500, 300, 1}}},
      {"ten photos turned and moved on A4 portrait", "A4L", 10, 3,
       {{Turn, 0, 0, 0, 0, 1},
        {Turn, 0, 5, 0, 0, 1},
        {DropPhotoAt, 0, 9, 500, 300, 1},
        {DropPhotoAt, 0, 0, 8000, 12000, 3},
        {Turn, 0, 0, 0, 0, 0},
        {DropPhotoAt, 0, 5, 500, 12000, 5},
        {Delete, kReportPhoto, 3},
        {Add, kReportPhoto, 9},
        {Add, kReportData, -1}}},
      {"a report without photos", "A3W", 0, 2,
       {{Add, kReportPhoto, -1},
        {DropPhotoAt, 0, 0, 500, 12000, 2},
        {Add, kReportPhoto, 0},
        {Delete, kReportData, 0},
        {DropDataAt, 0, 1, 500, 300, 1},
        {Delete, kReportPhoto, 0},
        {Delete, kReportPhoto, 1}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    ClearReportModel();
    SetReportLayoutDefaults();
    gSheet = QLatin1String(script.sheet);
    gPhotoNum = script.photos;
    gDataNum = script.data;
    LoadReportModel(w);
    ASSERT_EQ(BandTableFault().toStdString(), "");
    int n = 0;
    for (const Step& s : script.steps) {
      for (int i = 0; i < s.repeat; ++i, ++n) {
        switch (s.op) {
          case DropPhotoAt:
          case DropDataAt:
            w.currentPage = std::min<int16_t>(s.page, w.pageCount);
            (s.op == DropPhotoAt ? w.photoMoveIndex : w.dataMoveIndex) = s.slot;
            (s.op == DropPhotoAt ? w.photoMouseX : w.dataMouseX) = s.x;
            (s.op == DropPhotoAt ? w.photoMouseY : w.dataMouseY) = s.y;
            s.op == DropPhotoAt ? DropPhoto(w) : DropData(w);
            break;
          case Add:
            AddReportItem(w, s.kind, s.slot);
            PaginateReport(w);
            break;
          case Delete:
            DeleteReportItem(w, s.kind, s.slot);
            PaginateReport(w);
            break;
          case Turn:
            TurnPhoto(w, s.slot, s.page);
            break;
          case Resize:
            ResizeDataImage(w, s.slot, s.page);
            break;
        }
        ASSERT_EQ(BandTableFault().toStdString(), "") << "after step " << n;
      }
    }
  }
}

}  // namespace
}  // namespace tq::test

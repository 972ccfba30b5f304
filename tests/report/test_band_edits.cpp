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

}  // namespace
}  // namespace tq::test

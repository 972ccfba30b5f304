#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "report/layout_engine.h"
#include "report/pagination.h"
#include "report/report_photo.h"
#include "report/report_workbook.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

constexpr long long kEmuPerPoint = 12700;
constexpr long long kEmuPerPixel = 9525;

// A block as the tests compare it: its size, value ("#n" for a number) and merge.
struct Cell {
  int rows = 0, columns = 0;
  QString value;
  bool merged = false;
  bool operator==(const Cell& o) const {
    return rows == o.rows && columns == o.columns && value == o.value && merged == o.merged;
  }
};
using Blocks = std::map<std::pair<int, int>, Cell>;  // by (row, column)

Blocks Index(const SheetContent& sheet) {
  Blocks out;
  for (const SheetBlock& b : sheet.blocks) {
    EXPECT_TRUE(b.thinBorder);
    const QString v = b.value.isNumber ? QStringLiteral("#") + QString::number(b.value.number) : b.value.text;
    EXPECT_TRUE(out.emplace(std::make_pair(b.value.row, b.value.column), Cell{b.rows, b.columns, v, b.merge}).second)
        << "two blocks at " << b.value.row << "," << b.value.column;
  }
  return out;
}

// A grid whose cell (r, c) reads "g<r>.<c>".
void FillGrid(MarkerGrid& grid, int rows, int cols) {
  grid.setCols(cols);
  grid.setRows(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) grid.setText(r, c, QStringLiteral("g%1.%2").arg(r).arg(c));
  }
}

QString G(int r, int c) { return QStringLiteral("g%1.%2").arg(r).arg(c); }

class ReportWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearReportModel();
    for (HeaderItem& h : gHeaderItems) h.Show = 0;
    // The records of a report laid out on "A4W" with normal page breaks.
    gSheet = gReportSheet = QStringLiteral("A4W");
    gMarkersPerLine = 14;
    gPageBreak = gReportPageBreak = 0;
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    ClearReportModel();
    for (auto& grids : gMarkerGrids) grids = {};
  }

  // A used portrait photo item of slot at (row, column) with neither title nor remark.
  static PhotoItem& Photo(int slot, int row, int column) {
    PhotoItem& p = gPhotoItems[size_t(slot)];
    p.Used = 1;
    p.Column = int16_t(column);
    p.Row = int16_t(row);
    p.PictureWidth = 9;
    return p;
  }

  // A data item of slot at row with the No. cell, the title, a 14-row image, table 0 of
  // `markers` markers (table height h) and the remark.
  static DataItem& Data(int slot, int row, int markers, int tableRows, int16_t model = kReportModelM30) {
    DataItem& d = gDataItems[size_t(slot)];
    d.Used = 1;
    d.HasImage = 1;
    d.Column = 2;
    d.Row = row;
    d.Width = 48;
    d.ImageRows = 14;
    d.ShowNo = d.ShowTitle = d.ShowRemark = 1;
    d.TitleColumn = 6;
    d.ImageRow = 2;
    d.ShowMarkers = 1;
    d.Model = model;
    d.Table0 = markers > 0 ? 1 : 0;
    d.Table0Markers = int16_t(markers);
    d.Table0Row = 17;
    d.Table0Rows = int16_t(tableRows);
    d.RemarkRow = 17 + tableRows + 1;
    d.ItemHeight = int16_t(d.RemarkRow + 1);
    d.DefaultTableRows = 4;
    return d;
  }

  QTemporaryDir dir;
};

TEST_F(ReportWorkbook, PictureBoxesBySheetAndDirection) {
  EXPECT_EQ(ReportPhotoBox(1), (std::array<float, 2>{171.45f, 120.15f}));
  EXPECT_EQ(ReportPhotoBox(0), (std::array<float, 2>{120.15f, 171.45f}));
  // The data item's 30, 48 or 72 columns of 19 pixels (14.25 points), in whole points.
  EXPECT_FLOAT_EQ(ReportDataImageWidthLimit(QStringLiteral("A4L")), 427.0f);
  EXPECT_FLOAT_EQ(ReportDataImageWidthLimit(QStringLiteral("A4W")), 684.0f);
  EXPECT_FLOAT_EQ(ReportDataImageWidthLimit(QStringLiteral("A3W")), 1026.0f);
  EXPECT_EQ(ReportDataImageWidthLimit(QStringLiteral("B5")), 0.0f);
  const std::array<float, 3> heights = {106.64f, 186.62f, 293.26f};
  const std::array<int16_t, 3> rows = {8, 14, 22};
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ReportDataImageBox(QStringLiteral("A4W"), rows[i])[1], heights[i]);
}

TEST_F(ReportWorkbook, HeaderPhotosAndDataItemsStandWhereTheRecordsSay) {
  gHeaderItems[0] = HeaderItem{1, 1, 30, 2, 2, QStringLiteral("Survey report")};
  gHeaderItems[1] = HeaderItem{1, 0, 15, 2, 3, QStringLiteral("Project")};
  gHeaderItems[2] = HeaderItem{1, 0, 15, 17, 3, QStringLiteral("Site")};
  gHeaderItems[3] = HeaderItem{0, 0, 15, 2, 4, QStringLiteral("hidden")};
  PhotoItem& p = Photo(1, 6, 15);
  p.Direction = 1;
  p.PictureWidth = 13;
  p.ShowTitle = p.ShowRemark = 1;
  p.PictureRow = 2;
  p.RemarkRow = 12;
  p.TitleText = QStringLiteral("North wall");
  p.RemarkText = QStringLiteral("=SUM(A1:A2)");
  DataItem& d = Data(2, 20, 0, 0);
  d.ShowNo = 0;
  d.TitleColumn = 0;
  d.ShowMarkers = 0;
  d.RemarkRow = 17;
  d.NoText = QStringLiteral("not shown");
  d.TitleText = QStringLiteral("LINE01.ZTX");
  d.RemarkText = QStringLiteral(" 12.50 ");
  ReportPictures pictures;
  pictures.photos[1] = MakePicture(640, 480);
  pictures.dataImages[2] = MakePicture(800, 400);

  const auto sheet = ReportWorkbookSheet(pictures);
  ASSERT_TRUE(sheet);
  const Blocks want = {
      {{2, 2}, {1, 30, "Survey report", true}},  {{3, 2}, {1, 15, "Project", true}},
      {{3, 17}, {1, 15, "Site", true}},          {{6, 15}, {1, 13, "North wall", true}},
      {{18, 15}, {1, 13, "=SUM(A1:A2)", true}},  {{20, 2}, {1, 24, "LINE01.ZTX", true}},
      {{37, 2}, {1, 30, "#12.5", true}},
  };
  EXPECT_EQ(Index(*sheet), want);
  ASSERT_EQ(sheet->pictures.size(), 2u);
  const SheetPicture& photo = sheet->pictures[0];
  EXPECT_EQ(std::make_tuple(photo.firstRow, photo.column, photo.widthPt, photo.heightPt, photo.moveAndSizeWithCells),
            std::make_tuple(8, 15, 160, 120, false));
  const SheetPicture& image = sheet->pictures[1];
  EXPECT_EQ(std::make_tuple(image.firstRow, image.column, image.widthPt, image.heightPt, image.moveAndSizeWithCells),
            std::make_tuple(22, 2, 373, 187, true));
  EXPECT_EQ(sheet->orientation, SheetOrientation::Landscape);
  EXPECT_EQ(sheet->paperSize, 9);
  EXPECT_EQ(sheet->columnWidth, 2);

  gReportSheet = QStringLiteral("A3W");
  const auto a3 = ReportWorkbookSheet(pictures);
  ASSERT_TRUE(a3);
  EXPECT_EQ(a3->paperSize, 8);
  gReportSheet = QStringLiteral("A4L");
  pictures.dataImages[2] = MakePicture(800, 200);
  const auto a4l = ReportWorkbookSheet(pictures);
  ASSERT_TRUE(a4l);
  EXPECT_EQ(a4l->orientation, SheetOrientation::Portrait);
  EXPECT_EQ(a4l->paperSize, 9);
  // The narrower limit of A4 portrait: 12000 x 3000 twips into 427 x 186.62 points.
  EXPECT_EQ(QSize(a4l->pictures[1].widthPt, a4l->pictures[1].heightPt), QSize(427, 107));
}

TEST_F(ReportWorkbook, EmptyHoldersGoInAsWhitePicturesOfTheirBox) {
  Photo(0, 4, 2);
  Data(0, 30, 0, 0);
  const auto sheet = ReportWorkbookSheet(ReportPictures{});
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->pictures.size(), 2u);
  // Within a point of the portrait photo box and the A4W standard image box.
  EXPECT_NEAR(sheet->pictures[0].widthPt, 120.15, 1);
  EXPECT_NEAR(sheet->pictures[0].heightPt, 171.45, 1);
  EXPECT_NEAR(sheet->pictures[1].widthPt, 684, 1);
  EXPECT_NEAR(sheet->pictures[1].heightPt, 186.62, 1);
}

TEST_F(ReportWorkbook, MarkerTablesCopyTheirGridsLineByLine) {
  struct Case {
    int markers;
    int16_t model;
    int perLine;
  };
  const Case cases[] = {{15, kReportModelM30, 14}, {14, kReportModelM50, 14}, {3, kReportModelM50, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markers);
    gMarkersPerLine = int16_t(c.perLine);
    for (auto& grids : gMarkerGrids) grids = {};
    DataItem& d = Data(0, 20, c.markers, 8);
    d.Model = c.model;
    d.ShowNo = d.ShowTitle = d.ShowRemark = 0;
    FillGrid(gMarkerGrids[0][0], 8, 17);
    const auto sheet = ReportWorkbookSheet(ReportPictures{});
    ASSERT_TRUE(sheet);
    const Blocks got = Index(*sheet);
    const bool m50 = c.model == kReportModelM50;
    const int L = m50 ? 1 : 0;
    const int R = 37;
    Blocks want;
    // Lines of 4 rows: group cell (M50), labels, the markers; the average column after
    // the last marker, or a closing line of 3 rows after a full line.
    int k = 0, r = R, g = 0;
    for (int n = 0; n < c.markers; ++n) {
      if (k == 0) {
        if (m50) want[{r, 2}] = {4, 2, G(g + 1, 0), true};
        for (int t = 0; t < 4; ++t) want[{r + t, 4}] = {1, 4, G(g + t, L), true};
      }
      for (int t = 0; t < 4; ++t) want[{r + t, 8 + 3 * k}] = {1, 3, G(g + t, L + 1 + k), true};
      if (++k == c.perLine) {
        k = 0;
        r += 4;
        g += 4;
      }
    }
    if (k == 0) {
      if (m50) want[{r, 2}] = {3, 2, G(g, 0), true};
      for (int t = 0; t < 3; ++t) want[{r + t, 4}] = {1, 4, G(g + t, L), true};
      for (int t = 0; t < 3; ++t) want[{r + t, 8}] = {1, 3, G(g + t, L + 1), true};
    } else {
      for (int t = 0; t < 4; ++t) want[{r + t, 8 + 3 * k}] = {1, 3, G(g + t, L + 1 + k), true};
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(ReportWorkbook, TablesOfAnItemAddedAfterLoadAreWritten) {
  // An added item starts with no default table height; its delivered tables still count.
  DataItem& d = Data(3, 20, 2, 4, kReportModelM50);
  d.DefaultTableRows = 0;
  d.Table1 = 1;
  d.Table1Markers = 1;
  d.Table1Row = 21;
  d.Table2Markers = 1;  // no place in the item: not written
  FillGrid(gMarkerGrids[3][0], 4, 5);
  FillGrid(gMarkerGrids[3][1], 4, 4);
  const auto sheet = ReportWorkbookSheet(ReportPictures{});
  ASSERT_TRUE(sheet);
  const Blocks got = Index(*sheet);
  EXPECT_EQ(got.at({37, 2}), (Cell{4, 2, G(1, 0), true}));
  EXPECT_EQ(got.at({37, 14}), (Cell{1, 3, G(0, 4), true}));  // the average column of table 0
  EXPECT_EQ(got.at({41, 2}), (Cell{4, 2, G(1, 0), true}));
  EXPECT_EQ(got.at({44, 11}), (Cell{1, 3, G(3, 3), true}));  // the average column of table 1
  EXPECT_FALSE(got.count({45, 2}));
}

TEST_F(ReportWorkbook, ABlockOverAnEarlierOneKeepsOffItsCells) {
  // A photo remark that runs into the No. cell of the data item below it.
  PhotoItem& p = Photo(0, 4, 2);
  p.ShowRemark = 1;
  p.RemarkRow = 16;
  p.RemarkText = QStringLiteral("remark");
  DataItem& d = Data(0, 20, 0, 0);
  d.ShowNo = 0;
  d.TitleText = QStringLiteral("LINE01.ZTX");
  const auto sheet = ReportWorkbookSheet(ReportPictures{});
  ASSERT_TRUE(sheet);
  const QString file = dir.filePath(QStringLiteral("r.xlsx"));
  ASSERT_FALSE(WriteXlsxFile(file, *sheet));
  const auto x = ReadXlsx(file);
  ASSERT_TRUE(x);
  // The data item's title (written later) shares columns 8..10 with the remark: it goes
  // unmerged on the cells left to it.
  EXPECT_TRUE(x->merges.contains(QStringLiteral("B20:J20")));
  EXPECT_FALSE(x->merges.contains(QStringLiteral("H20:AE20")));
  EXPECT_EQ(x->cells.value(QStringLiteral("B20")), QStringLiteral("remark"));
  EXPECT_EQ(x->cells.value(QStringLiteral("K20")), QStringLiteral("LINE01.ZTX"));
  EXPECT_EQ(ReadSheetValues(*x).hidden, QStringList());
}

TEST_F(ReportWorkbook, WithoutPageBreaksDataItemsFollowEachOther) {
  // In band order: a photo row, data item 2, a photo row, data item 0.
  gReportPageBreak = 2;
  Photo(0, 4, 2).ItemHeight = 15;
  Data(2, 40, 0, 0);
  Photo(1, 90, 2).ItemHeight = 15;
  Data(0, 120, 0, 0);
  gBandTable[1][1] = 1;
  gBandTable[2][1] = 103;
  gBandTable[3][1] = 2;
  gBandTable[4][1] = 101;
  const auto sheet = ReportWorkbookSheet(ReportPictures{});
  ASSERT_TRUE(sheet);
  // From the first data item on, each band follows the one before it; the photo row
  // between the items comes along, so nothing stands on another.
  EXPECT_EQ(gPhotoItems[0].Row, 4);
  EXPECT_EQ(gDataItems[2].Row, 40);
  EXPECT_EQ(gPhotoItems[1].Row, 40 + gDataItems[2].ItemHeight + 1);
  EXPECT_EQ(gDataItems[0].Row, gPhotoItems[1].Row + 15 + 1);
  EXPECT_TRUE(Index(*sheet).count({gDataItems[0].Row, 8}));
}

// Report settings for a load: A4W, 2 photos, 3 data items with every part shown.
void LoadSettings() {
  gSheet = QStringLiteral("A4W");
  gPhotoNum = 2;
  gDataNum = 3;
  gPTitle = gPText1 = 1;
  gPDir = 1;
  gDNo = gDTitle = gDMark = gDText1 = 1;
  gDSize = 1;
  for (HeaderItem& h : gHeaderItems) {
    h.Show = 1;
    h.Wide = 0;
  }
}

TEST_F(ReportWorkbook, SavePaginatesFirstAndReadsBack) {
  LoadSettings();
  ReportWorkState w;
  ASSERT_TRUE(LoadReportModel(w));
  for (int i = 0; i < kHeaderItemCount; ++i) gHeaderItems[size_t(i)].Text = QStringLiteral("H%1").arg(i);
  // The initial layout as it stands after the load, and as the pagination leaves it.
  const auto initial = ReportWorkbookSheet(ReportPictures{});
  ASSERT_TRUE(initial);
  ReportWorkState paged = w;
  PaginateReport(paged);
  const auto expected = ReportWorkbookSheet(ReportPictures{});
  ASSERT_TRUE(expected);
  ASSERT_NE(Index(*initial), Index(*expected)) << "the initial layout should need the pagination";

  ASSERT_TRUE(LoadReportModel(w));
  for (int i = 0; i < kHeaderItemCount; ++i) gHeaderItems[size_t(i)].Text = QStringLiteral("H%1").arg(i);
  gHeaderItems[1].Text = QStringLiteral("=HYPERLINK(\"http://x\")");
  gHeaderItems[2].Text = QStringLiteral("0.50");
  ReportPictures pictures;
  pictures.photos[0] = MakePicture(640, 480);
  const QString file = dir.filePath(QStringLiteral("report.xlsx"));
  ASSERT_FALSE(SaveExcelReport(w, pictures, file));
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("report.xlsx")});
  const auto x = ReadXlsx(file);
  ASSERT_TRUE(x);
  QStringList merges;
  for (const SheetBlock& b : expected->blocks) {
    if (b.merge && b.rows * b.columns > 1) {
      auto ref = [](int row, int column) {
        QString name;
        for (int c = column; c > 0; c = (c - 1) / 26) name.prepend(QChar('A' + (c - 1) % 26));
        return name + QString::number(row);
      };
      merges << ref(b.value.row, b.value.column) + QLatin1Char(':') +
                    ref(b.value.row + b.rows - 1, b.value.column + b.columns - 1);
    }
  }
  EXPECT_EQ(x->merges, merges);
  EXPECT_EQ(x->cells.value(QStringLiteral("B2")), QStringLiteral("H0"));
  // Outside texts: never a formula; a plain decimal number is a number.
  EXPECT_FALSE(x->sheetXml.contains(QLatin1String("<f>")));
  EXPECT_TRUE(x->cells.values().contains(QStringLiteral("=HYPERLINK(\"http://x\")")));
  EXPECT_TRUE(x->cells.values().contains(QStringLiteral("#0.5")));
  EXPECT_TRUE(x->sheetXml.contains(QLatin1String("paperSize=\"9\"")));
  EXPECT_TRUE(x->sheetXml.contains(QLatin1String("orientation=\"landscape\"")));
  ASSERT_EQ(x->pictures.size(), 5u);  // 2 photos, 3 data images
  const PhotoItem& p0 = gPhotoItems[0];
  EXPECT_EQ(x->pictures[0].fromRow, p0.Row + p0.PictureRow - 1);
  EXPECT_EQ(x->pictures[0].fromColumn, p0.Column - 1);
  EXPECT_NEAR(double(x->pictures[0].cx), 160.0 * kEmuPerPoint, kEmuPerPixel);
  EXPECT_NEAR(double(x->pictures[0].cy), 120.0 * kEmuPerPoint, kEmuPerPixel);
  const DataItem& d2 = gDataItems[2];
  EXPECT_EQ(x->pictures[4].fromRow, d2.Row + d2.ImageRow - 1);

  // A failed save leaves the older workbook as it was and no other file.
  const qint64 size = QFileInfo(file).size();
  gHeaderItems[0].Row = 0;
  EXPECT_TRUE(SaveExcelReport(w, pictures, file));
  EXPECT_EQ(QFileInfo(file).size(), size);
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("report.xlsx")});
}

// Every picture of a written report lies inside its item's columns and rows and inside
// the page's columns; the page's columns fit the paper and a printed page holds exactly
// the layout's rows, all measured as the file itself defines them (the font of its Normal
// style, its column widths and row heights, its paper and margins). Pictures by their
// two-cell anchor and by their top-left corner and extent.
TEST_F(ReportWorkbook, PicturesStayInsideTheirItemsAndThePageAsTheFileSizesThem) {
  struct Case {
    const char* sheet;
    int16_t direction, size;
  };
  const Case cases[] = {{"A4L", 0, 0}, {"A4L", 1, 2}, {"A4W", 0, 1}, {"A4W", 1, 0},
                        {"A3W", 1, 1}, {"A3W", 0, 2}, {"A4W", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sheet << " direction " << c.direction << " size " << c.size);
    LoadSettings();
    gSheet = QString::fromLatin1(c.sheet);
    gPDir = c.direction;
    gDSize = c.size;
    ReportWorkState w;
    ASSERT_TRUE(LoadReportModel(w));
    // Photo 0 loaded (turned against its box), photo 1 empty; data images wider and taller
    // than any box, and one empty holder.
    ReportPictures pictures;
    pictures.photos[0] = c.direction == 0 ? MakePicture(1200, 900) : MakePicture(900, 1200);
    pictures.dataImages[0] = MakePicture(3000, 160);
    pictures.dataImages[1] = MakePicture(200, 2400);
    const QString file = dir.filePath(QStringLiteral("geometry.xlsx"));
    ASSERT_FALSE(SaveExcelReport(w, pictures, file));
    const auto x = ReadXlsx(file);
    ASSERT_TRUE(x);
    const auto g = ReadXlsxGeometry(*x);
    ASSERT_TRUE(g);

    // The boxes of the pictures in the order the writer inserts them: photos, then data.
    struct Box {
      int firstColumn, lastColumn, firstRow, lastRow;
    };
    std::vector<Box> boxes;
    for (const PhotoItem& p : gPhotoItems) {
      if (p.Used != 1) continue;
      const int top = p.Row + p.PictureRow;
      boxes.push_back({p.Column, p.Column + p.PictureWidth - 1, top, top + p.PictureHeight - 1});
    }
    for (const DataItem& d : gDataItems) {
      if (d.Used != 1) continue;
      const int top = int(d.Row + d.ImageRow);
      boxes.push_back({d.Column, d.Column + d.Width - 1, top, top + d.ImageRows - 1});
    }
    ASSERT_EQ(x->pictures.size(), boxes.size());
    const double pageRight = g->columnLeft(w.cellsAcross + 1);
    EXPECT_LE(pageRight, g->printableWidth) << "the page's columns are wider than the paper";
    EXPECT_EQ(int(g->printableHeight / g->defaultRowPixels), w.rowsPerPage) << "printed pages break elsewhere";
    EXPECT_TRUE(x->sheetXml.contains(QLatin1String("fitToPage=\"1\"")));
    constexpr double kSlack = 0.01;  // of a pixel, for the rounding of the offsets
    for (size_t i = 0; i < boxes.size(); ++i) {
      SCOPED_TRACE(i);
      const XlsxPicture& p = x->pictures[i];
      const Box& b = boxes[i];
      EXPECT_EQ(p.fromColumn + 1, b.firstColumn);
      EXPECT_EQ(p.fromRow + 1, b.firstRow);
      const double right = g->columnLeft(b.lastColumn + 1) + kSlack;
      const double bottom = g->rowTop(b.lastRow + 1) + kSlack;
      EXPECT_LE(g->anchorRight(p), right);
      EXPECT_LE(g->extentRight(p), right);
      EXPECT_LE(g->anchorBottom(p), bottom);
      EXPECT_LE(g->extentBottom(p), bottom);
      EXPECT_LE(g->extentRight(p), pageRight);
      EXPECT_NEAR(g->anchorRight(p), g->extentRight(p), 1.0);
      EXPECT_NEAR(g->anchorBottom(p), g->extentBottom(p), 1.0);
    }
  }
}

// Every data picture the workbook stores holds no more pixels than the largest box of a
// data item on the report's paper shows at 300 dpi (22 rows high, whatever the item's
// height now; the paper the report was laid out on, also when the format window changed
// the setting since),
// and no fewer than its placed box needs at 300 dpi, up to what it was delivered with; the
// slot keeps no more than that either. Read back from the file: each picture's own pixels
// against its placed extent. The same picture in two slots is stored once.
TEST_F(ReportWorkbook, DataPicturesAreStoredAtPrintResolutionOfTheirLargestBox) {
  struct Case {
    const char* delivered;  // the paper the report is laid out on
    const char* saved;      // the paper setting at the save (the format window can change it)
    int16_t sizeAtDelivery, sizeAtSave;
  };
  const Case cases[] = {{"A4L", "A4L", 0, 2}, {"A4W", "A4W", 1, 0}, {"A3W", "A3W", 2, 1},
                        {"A3W", "A4L", 1, 1}, {"A4L", "A3W", 1, 2}};
  // An 8000-trace scan as composed, a tall picture, one smaller than every box.
  const QImage wide = MakePicture(8050, 788), tall = MakePicture(300, 2400), small = MakePicture(600, 200);
  const std::array<QImage, 4> composed = {wide, tall, small, wide};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.delivered << " size " << c.sizeAtDelivery << " -> " << c.saved << " size "
                                      << c.sizeAtSave);
    LoadSettings();
    gPhotoNum = 0;
    gDataNum = int16_t(composed.size());
    gSheet = QString::fromLatin1(c.delivered);
    gDSize = c.sizeAtDelivery;
    ReportWorkState w;
    ASSERT_TRUE(LoadReportModel(w));
    ReportPictures pictures;
    const std::array<float, 2> deliveredBox = ReportDataImageLargestBox(gSheet);
    const QSize deliveredMost(PrintPixels(deliveredBox[0]), PrintPixels(deliveredBox[1]));
    for (size_t s = 0; s < composed.size(); ++s) {
      pictures.dataImages[s] = composed[s];
      EncodeReportDataImage(pictures, int16_t(s));
      gDataItems[s].HasImage = 1;
      // The slot holds the image at print size, and knows the size it was composed at.
      const QImage& held = pictures.dataImages[s];
      EXPECT_LE(held.width(), deliveredMost.width()) << s;
      EXPECT_LE(held.height(), deliveredMost.height()) << s;
      EXPECT_EQ(ReportDataImageSize(pictures, int16_t(s)), composed[s].size()) << s;
    }
    gSheet = QString::fromLatin1(c.saved);
    for (DataItem& d : gDataItems)
      if (d.Used == 1) d.ImageRows = DataImageRowsForSize(c.sizeAtSave);
    const QString file = dir.filePath(QStringLiteral("pictures.xlsx"));
    ASSERT_FALSE(SaveExcelReport(w, pictures, file));
    const auto x = ReadXlsx(file);
    ASSERT_TRUE(x);
    ASSERT_EQ(x->pictures.size(), composed.size());
    EXPECT_EQ(x->mediaCount, 3);  // the scan of slots 0 and 3 once

    const std::array<float, 2> largest = ReportDataImageLargestBox(QString::fromLatin1(c.delivered));
    const QSize most(PrintPixels(largest[0]), PrintPixels(largest[1]));
    for (size_t s = 0; s < composed.size(); ++s) {
      SCOPED_TRACE(s);
      const XlsxPicture& p = x->pictures[s];
      const std::optional<XlsxPart> media = ReadXlsxPart(file, p.media);
      ASSERT_TRUE(media) << p.media.toStdString();
      const QImage stored = QImage::fromData(media->bytes, "PNG");
      ASSERT_FALSE(stored.isNull());
      const QSize full = composed[s].size();
      EXPECT_LE(stored.width(), most.width());
      EXPECT_LE(stored.height(), most.height());
      // Its aspect kept, within a pixel of its shorter side.
      const double W = full.width(), H = full.height(), longSide = std::max(W, H);
      EXPECT_LE(std::abs(stored.width() * H - stored.height() * W), longSide);
      // Placed as the picture delivered is: fitted into the item's box of today.
      const QSize placed = FitPictureSize(full.width() * kReportTwipsPerPixel, full.height() * kReportTwipsPerPixel,
                                          ReportDataImageWidthLimit(QString::fromLatin1(c.delivered)),
                                          float(DataImageRowsForSize(c.sizeAtSave)) * kReportPointsPerImageRow);
      EXPECT_NEAR(double(p.cx), placed.width() * double(kEmuPerPoint), double(kEmuPerPixel));
      EXPECT_NEAR(double(p.cy), placed.height() * double(kEmuPerPoint), double(kEmuPerPixel));
      // Enough pixels for the placed box at 300 dpi (the side that the box limits; the
      // other is rounded to whole points), unless the picture delivered (on its paper) had
      // fewer; within a pixel of the long side.
      const double needed = std::min(PrintPixels(double(p.cx) / kEmuPerPoint) / W,
                                     PrintPixels(double(p.cy) / kEmuPerPoint) / H);
      const double delivered = std::min({1.0, deliveredMost.width() / W, deliveredMost.height() / H});
      const double scale = std::max(stored.width() / W, stored.height() / H);
      EXPECT_GE(scale * longSide + 1, std::min(needed, delivered) * longSide);
    }
  }
}

// The page set-up of a written sheet: its fit, paper and margins as the sheet's XML holds
// them, and its print area as the workbook defines it.
struct PageSetup {
  QString fit, paper, margins, printArea;
  bool operator==(const PageSetup& o) const {
    return fit == o.fit && paper == o.paper && margins == o.margins && printArea == o.printArea;
  }
};
std::ostream& operator<<(std::ostream& os, const PageSetup& p) {
  return os << qPrintable(p.fit) << " " << qPrintable(p.paper) << " " << qPrintable(p.margins) << " "
            << qPrintable(p.printArea);
}
PageSetup PageSetupOf(const QString& file, const XlsxContent& x) {
  const auto element = [&x](const char* pattern) {
    return QRegularExpression(QLatin1String(pattern)).match(x.sheetXml).captured(0);
  };
  PageSetup p{element("<pageSetUpPr[^>]*>"), element("<pageSetup [^>]*>"), element("<pageMargins [^>]*>"), {}};
  if (const auto book = ReadXlsxPart(file, QStringLiteral("xl/workbook.xml"))) {
    p.printArea = QRegularExpression(QStringLiteral("_xlnm.Print_Area[^>]*>([^<]*)<"))
                      .match(QString::fromUtf8(book->bytes))
                      .captured(1);
  }
  return p;
}

// A report prints on the paper and with the page breaks its window was laid out on, also
// when the format window changed the settings while it was open (they apply to the next
// report) and when the layout file names a sheet the window does not know (the window's
// fallback, A4 portrait): its paper, margins, print area and fit, the data pictures
// kept at delivery (before and after the change) and the picture of an empty data box are
// those of a report laid out and saved on that paper from the start.
TEST_F(ReportWorkbook, AReportPrintsOnThePaperItWasLaidOutOn) {
  struct Case {
    const char* laidOut;  // gSheet at the window's load
    int16_t mode;         // gPageBreak at the load
    const char* changed;  // and the settings the format window stores while it is open
    int16_t changedMode;
    const char* printed;  // the paper the report is printed on
    int paperSize;
    const char* orientation;
    const char* lastColumn;  // of the print area
    int widePixels;          // the width kept of an 8050-pixel scan: its largest box at 300 dpi
    int emptyPixels;         // the width of an empty data box's picture
  };
  const Case cases[] = {
      {"A4W", 0, "A3W", 1, "A4W", 9, "landscape", "AX", 2850, 912},
      {"A3W", 1, "A4L", 0, "A3W", 8, "landscape", "BV", 4275, 1368},
      {"A4L", 0, "A4W", 2, "A4L", 9, "portrait", "AG", 1780, 569},
      {"B5", 0, "B5", 0, "A4L", 9, "portrait", "AG", 1780, 569},
      {"B5", 1, "A3W", 0, "A4L", 9, "portrait", "AG", 1780, 569},
  };
  const QImage wide = MakePicture(8050, 788);
  // The report: 2 photos, a scan delivered before and one after the change, an empty data
  // box and tables of 50 markers; saved once laid out as the case says and once laid out on
  // the printed paper from the start.
  const auto save = [&](const char* laidOut, int16_t mode, const char* changed, int16_t changedMode,
                        const QString& file, int32_t* pageCount) {
    LoadSettings();
    gSheet = QString::fromLatin1(laidOut);
    gPageBreak = mode;
    ReportWorkState w;
    LoadReportModel(w);
    PaginateReport(w);
    ReportPictures pictures;
    const auto deliver = [&](int16_t slot) {
      pictures.dataImages[size_t(slot)] = wide;
      EncodeReportDataImage(pictures, slot);
      gDataItems[size_t(slot)].Table0Markers = 50;
      gSlotState[size_t(slot)] = 2;
      FillGrid(gMarkerGrids[size_t(slot)][0], 40, 25);
      TakeInDeliveredSlots(w);
    };
    deliver(0);
    gSheet = QString::fromLatin1(changed);
    gPageBreak = changedMode;
    deliver(2);
    const std::optional<WorkbookError> error = SaveExcelReport(w, pictures, file);
    *pageCount = w.pageCount;
    return !error;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.laidOut << " mode " << c.mode << ", then " << c.changed << " mode "
                                      << c.changedMode);
    const QString file = dir.filePath(QStringLiteral("changed.xlsx"));
    const QString reference = dir.filePath(QStringLiteral("reference.xlsx"));
    int32_t pages = 0, referencePages = 0;
    ASSERT_TRUE(save(c.laidOut, c.mode, c.changed, c.changedMode, file, &pages));
    ASSERT_TRUE(save(c.printed, c.mode, c.printed, c.mode, reference, &referencePages));
    const auto x = ReadXlsx(file);
    const auto r = ReadXlsx(reference);
    ASSERT_TRUE(x && r);
    EXPECT_EQ(pages, referencePages);
    const PageSetup setup = PageSetupOf(file, *x);
    EXPECT_EQ(setup, PageSetupOf(reference, *r));
    EXPECT_TRUE(setup.paper.contains(QStringLiteral("paperSize=\"%1\"").arg(c.paperSize))) << setup;
    EXPECT_TRUE(setup.paper.contains(QStringLiteral("orientation=\"%1\"").arg(QLatin1String(c.orientation))))
        << setup;
    const auto rows = SheetGeometryOf(QString::fromLatin1(c.printed))->rowsPerPage;
    if (c.mode != 2) {
      EXPECT_EQ(setup.printArea.toStdString(),
                QStringLiteral("Sheet1!$A$1:$%1$%2").arg(QLatin1String(c.lastColumn)).arg(pages * rows).toStdString());
      EXPECT_TRUE(setup.paper.contains(QStringLiteral("fitToHeight=\"%1\"").arg(pages))) << setup;
    }
    // The pictures: two empty photo boxes, the scan, an empty data box, the scan.
    ASSERT_EQ(x->pictures.size(), 5u);
    const auto pixels = [&file](const XlsxPicture& p) {
      const std::optional<XlsxPart> media = ReadXlsxPart(file, p.media);
      return media ? QImage::fromData(media->bytes).size() : QSize();
    };
    EXPECT_EQ(pixels(x->pictures[2]).width(), c.widePixels);
    EXPECT_EQ(pixels(x->pictures[3]).width(), c.emptyPixels);
    EXPECT_EQ(pixels(x->pictures[4]).width(), c.widePixels);
    const auto placed = [](const XlsxPicture& p) { return std::make_tuple(p.fromRow, p.fromColumn, p.cx, p.cy); };
    for (size_t i = 0; i < x->pictures.size(); ++i) EXPECT_EQ(placed(x->pictures[i]), placed(r->pictures[i])) << i;
  }
}

// A data image of at most 4096 colours is kept shrunk in its own colours, each pixel the
// nearest of them (ties to the smallest value) to what shrinking gave it, also when
// shrinking blends its colours into hundreds of thousands of new ones: a scan of a few
// hundred colours, an image of 4096 colours in noise, and a few colours far apart.
TEST_F(ReportWorkbook, AShrunkDataImageTakesTheNearestOfItsOwnColours) {
  const auto pattern = [](int width, int height, int colours, uint32_t seed, bool noise) {
    std::vector<QRgb> palette;
    for (int i = 0; i < colours; ++i) {
      seed = seed * 1664525u + 1013904223u;
      palette.push_back(qRgb(int(seed >> 24), int(seed >> 16) & 0xFF, int(seed >> 8) & 0xFF));
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int k = noise ? int(seed >> 8) : (x / 7 + (y % 61) * 13);
        image.setPixel(x, y, palette[size_t(k % colours)]);
      }
    return image;
  };
  const struct {
    const char* what;
    const char* sheet;
    QImage image;
  } cases[] = {
      {"a scan of 300 colours", "A4L", pattern(4000, 300, 300, 7, false)},
      {"4096 colours in noise", "A4L", pattern(4000, 200, 4096, 11, true)},
      {"runs of 1450 colours", "A3W", pattern(8372, 300, 1450, 3, false)},
      {"three colours far apart", "A4W", pattern(6000, 200, 3, 5, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gSheet = gReportSheet = QString::fromLatin1(c.sheet);
    ReportPictures pictures;
    pictures.dataImages[0] = c.image;
    EncodeReportDataImage(pictures, 0);
    const std::array<float, 2> box = ReportDataImageLargestBox(gReportSheet);
    const QImage shrunk = ShrinkToFit(c.image, PrintPixelBox(box[0], box[1])).convertToFormat(QImage::Format_RGB32);
    const QImage kept = pictures.dataImages[0].convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(kept.size(), shrunk.size());
    ASSERT_LT(kept.width(), c.image.width());
    std::vector<QRgb> own;
    for (int y = 0; y < c.image.height(); ++y)
      for (int x = 0; x < c.image.width(); ++x) own.push_back(c.image.pixel(x, y));
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    ASSERT_LE(own.size(), 4096u);
    QHash<QRgb, QRgb> nearest;
    int wrong = 0;
    for (int y = 0; y < shrunk.height(); ++y)
      for (int x = 0; x < shrunk.width(); ++x) {
        const QRgb s = shrunk.pixel(x, y);
        if (!nearest.contains(s)) {
          QRgb best = 0;
          int bestDistance = std::numeric_limits<int>::max();
          for (const QRgb o : own) {
            const int r = qRed(o) - qRed(s), g = qGreen(o) - qGreen(s), b = qBlue(o) - qBlue(s);
            if (r * r + g * g + b * b < bestDistance) {
              bestDistance = r * r + g * g + b * b;
              best = o;
            }
          }
          nearest.insert(s, best);
        }
        if (kept.pixel(x, y) != nearest.value(s) && wrong++ < 3) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << kept.pixel(x, y) << " for "
                        << nearest.value(s);
        }
      }
    EXPECT_EQ(wrong, 0);
    // The stored picture is the one kept.
    ASSERT_TRUE(pictures.dataPictures[0].picture);
    EXPECT_EQ(QImage::fromData(pictures.dataPictures[0].picture->png, "PNG").convertToFormat(QImage::Format_RGB32), kept);
  }
}

// The data title stands at the item's title column, in the window (TitleColumn) and in
// the workbook alike: after the No. cell, or at the item's own column when the No. cell
// is hidden.
TEST_F(ReportWorkbook, TheDataTitleStandsWhereTheWindowShowsIt) {
  for (const int16_t no : {int16_t(1), int16_t(0)}) {
    SCOPED_TRACE(no);
    LoadSettings();
    gDNo = no;
    ReportWorkState w;
    ASSERT_TRUE(LoadReportModel(w));
    PaginateReport(w);
    const auto sheet = ReportWorkbookSheet(ReportPictures{});
    ASSERT_TRUE(sheet);
    const Blocks got = Index(*sheet);
    for (const DataItem& d : gDataItems) {
      if (d.Used != 1) continue;
      EXPECT_EQ(d.TitleColumn, no == 1 ? 6 : 0);
      const int row = int(d.Row + d.TitleRow), column = d.Column + d.TitleColumn;
      ASSERT_TRUE(got.count({row, column})) << "no title at row " << row << " column " << column;
      EXPECT_EQ(got.at({row, column}).columns, 24);
      if (no == 0) {
        EXPECT_FALSE(got.count({row, d.Column + 6})) << "a title 6 columns right of the item";
      }
    }
  }
}

// A text longer than its box (a delivered settings line in a half-width header field, a
// typed title or remark) stays inside the box's merged block, shrunk to its width, as the
// window keeps it inside the box; the marker tables' cells keep the plain format.
TEST_F(ReportWorkbook, TextsLongerThanTheirBoxShrinkIntoIt) {
  LoadSettings();
  ReportWorkState w;
  ASSERT_TRUE(LoadReportModel(w));
  const QString settings =
      QStringLiteral("測定設定：  [感度 : auto浅]  [画像処理 : 固定表面波処理]  [表示レンジ : 標準]");
  for (HeaderItem& h : gHeaderItems) h.Text = QStringLiteral("H");
  gHeaderItems[7].Text = settings;
  gPhotoItems[0].TitleText = QStringLiteral("北側壁面 通り芯X3-X4 配筋状況 その1");
  gDataItems[0].RemarkText = QStringLiteral("かぶり厚さ 設計値40mm 全点で確認 詳細は別紙の測定記録による");
  FillGrid(gMarkerGrids[0][0], 8, 17);
  gDataItems[0].HasImage = 1;
  gDataItems[0].Table0Markers = 3;
  SizeMarkerTables(0);
  const QString file = dir.filePath(QStringLiteral("long.xlsx"));
  ASSERT_FALSE(SaveExcelReport(w, ReportPictures{}, file));
  const auto x = ReadXlsx(file);
  ASSERT_TRUE(x);
  const auto ref = [](int row, int column) {
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26) name.prepend(QChar('A' + (c - 1) % 26));
    return name + QString::number(row);
  };
  const HeaderItem& h = gHeaderItems[7];
  ASSERT_EQ(h.Width, 15);
  const QString first = ref(h.Row, h.Column), last = ref(h.Row, h.Column + h.Width - 1);
  EXPECT_EQ(x->cells.value(first), settings);
  EXPECT_TRUE(x->merges.contains(first + QLatin1Char(':') + last));
  const PhotoItem& p = gPhotoItems[0];
  const DataItem& d = gDataItems[0];
  const QStringList boxes = {first, last, ref(gHeaderItems[0].Row, gHeaderItems[0].Column),
                             ref(p.Row + p.TitleRow, p.Column), ref(d.Row + d.RemarkRow, d.Column),
                             ref(d.Row + d.TitleRow, d.Column + d.TitleColumn), ref(d.Row + d.NoRow, d.Column)};
  for (const QString& cell : boxes) EXPECT_EQ(x->alignments.value(cell), QStringLiteral("shrinkToFit=1")) << qPrintable(cell);
  // The first label and value cells of the marker table.
  const int tableRow = int(d.Row + d.Table0Row);
  EXPECT_EQ(x->cells.value(ref(tableRow, d.Column + 2)), G(0, 0));
  for (const QString& cell : {ref(tableRow, d.Column + 2), ref(tableRow, d.Column + 6)})
    EXPECT_EQ(x->alignments.value(cell), QString()) << qPrintable(cell);
}

// The print area is the window's pages: the paper's columns and, with page breaks, the
// report's pageCount pages of rows; without page breaks the whole pages the stacked items
// fill. A header settings line far wider than its shrink-to-fit block then counts at its
// block's width, so a reader fitting the sheet one page wide prints at full size and
// every printed page is a page of the window.
TEST_F(ReportWorkbook, ThePrintAreaIsTheWindowsPages) {
  struct Language {
    const char* name;
    QString title, settings;
  };
  const Language languages[] = {
      {"ja", QStringLiteral("報告書"),
       QStringLiteral("測定設定：  [感度 : auto浅]  [画像処理 : 固定表面波処理]  [表示レンジ : 標準]")},
      {"en", QStringLiteral("Report"),
       QStringLiteral("Setting：  [Sensitivity : auto shallow]  [Processing : Fixed surface wave]  "
                      "[Display range : Standard]")}};
  for (const char* sheetName : {"A4L", "A4W", "A3W"}) {
    for (const int16_t mode : {int16_t(0), int16_t(1), int16_t(2)}) {
      for (const Language& language : languages) {
        SCOPED_TRACE(::testing::Message() << sheetName << " mode " << mode << " " << language.name);
        LoadSettings();
        gSheet = QString::fromLatin1(sheetName);
        gPageBreak = mode;
        gDataNum = 4;
        ReportWorkState w;
        ASSERT_TRUE(LoadReportModel(w));
        for (HeaderItem& h : gHeaderItems) h.Text = language.title;
        gHeaderItems[7].Text = language.settings;
        // Items of 50 markers, so the normal pagination splits their tables over pages.
        for (int i = 0; i < 4; ++i) {
          for (auto& grid : gMarkerGrids[size_t(i)]) grid = {};
          FillGrid(gMarkerGrids[size_t(i)][0], 40, 25);
          gDataItems[size_t(i)].HasImage = 1;
          gDataItems[size_t(i)].Table0Markers = 50;
          SizeMarkerTables(int16_t(i));
        }
        const QString file = dir.filePath(QStringLiteral("pages.xlsx"));
        ASSERT_FALSE(SaveExcelReport(w, ReportPictures{}, file));
        const auto book = ReadXlsxPart(file, QStringLiteral("xl/workbook.xml"));
        ASSERT_TRUE(book);
        static const QRegularExpression area(
            QStringLiteral("<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sheet1!\\$A\\$1:\\$([A-Z]+)\\$([0-9]+)<"));
        const QRegularExpressionMatch m = area.match(QString::fromUtf8(book->bytes));
        ASSERT_TRUE(m.hasMatch()) << book->bytes.constData();
        const auto [rows, columns] = CellOfRef(m.captured(1) + m.captured(2));
        EXPECT_EQ(columns, w.cellsAcross);

        // The last row anything is written to: a cell, a merged block, a picture's anchor.
        const auto x = ReadXlsx(file);
        ASSERT_TRUE(x);
        int lastRow = 0;
        for (const QString& cell : x->cells.keys()) lastRow = qMax(lastRow, CellOfRef(cell).first);
        for (const QString& merge : x->merges) lastRow = qMax(lastRow, CellOfRef(merge.section(':', 1)).first);
        for (const XlsxPicture& p : x->pictures) lastRow = qMax(lastRow, p.toRow + 1);
        EXPECT_LE(lastRow, rows) << "something is written below the print area";
        if (mode == 2) {
          // Whole pages, the last one not empty.
          EXPECT_EQ(rows % w.rowsPerPage, 0);
          EXPECT_GT(lastRow, rows - w.rowsPerPage);
        } else {
          EXPECT_GT(w.pageCount, 2);
          EXPECT_EQ(rows, w.pageCount * w.rowsPerPage);
        }
        // The print area's columns fit the paper, and the sheet is fitted one page wide and
        // as many pages tall as the print area holds, which it meets at full size: no
        // reader shrinks it, not even to save a nearly empty last page.
        const auto g = ReadXlsxGeometry(*x);
        ASSERT_TRUE(g);
        EXPECT_LE(g->columnLeft(columns + 1), g->printableWidth);
        EXPECT_TRUE(x->sheetXml.contains(QStringLiteral("fitToHeight=\"%1\"").arg(rows / w.rowsPerPage)));
      }
    }
  }
}

// LibreOffice fits a sheet to at most 1000 pages tall and shrinks a longer one to that,
// moving every page break: a report of more pages is printed unfitted, at full size, where
// its margins hold exactly one page of rows, so it still prints the window's pages. Up to
// 1000 pages it is fitted one page wide and as many tall as it has, as before.
TEST_F(ReportWorkbook, AReportOfMoreThan1000PagesPrintsUnfittedAtFullSize) {
  struct Case {
    const char* sheet;
    int pages;
    bool fitted;
  };
  const Case cases[] = {{"A4L", 1000, true}, {"A4L", 1001, false}, {"A4L", 1113, false},
                        {"A4W", 999, true},  {"A4W", 1200, false}, {"A3W", 1001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sheet << " " << c.pages << " pages");
    LoadSettings();
    gSheet = QString::fromLatin1(c.sheet);
    ReportWorkState w;
    ASSERT_TRUE(LoadReportModel(w));
    PaginateReport(w);
    const auto sheet = ReportWorkbookSheet(ReportPictures{}, nullptr, {}, c.pages * w.rowsPerPage);
    ASSERT_TRUE(sheet);
    const QString file = dir.filePath(QStringLiteral("pages.xlsx"));
    ASSERT_FALSE(WriteXlsxFile(file, *sheet));
    const auto x = ReadXlsx(file);
    ASSERT_TRUE(x);
    const PageSetup setup = PageSetupOf(file, *x);
    EXPECT_TRUE(setup.printArea.endsWith(QStringLiteral("$%1").arg(c.pages * w.rowsPerPage))) << setup;
    if (c.fitted) {
      EXPECT_EQ(setup.fit, QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")) << setup;
      EXPECT_TRUE(setup.paper.contains(QStringLiteral("fitToHeight=\"%1\"").arg(c.pages))) << setup;
    } else {
      EXPECT_EQ(setup.fit, QString()) << setup;
      EXPECT_FALSE(setup.paper.contains(QLatin1String("fitTo"))) << setup;
      EXPECT_FALSE(setup.paper.contains(QLatin1String("scale="))) << setup;  // 100 %
    }
    // Margins that hold one page of rows, either way: a printed page is a page of the window.
    const auto g = ReadXlsxGeometry(*x);
    ASSERT_TRUE(g);
    EXPECT_EQ(int(g->printableHeight / g->defaultRowPixels), w.rowsPerPage);
    EXPECT_LE(g->columnLeft(w.cellsAcross + 1), g->printableWidth);
  }
}

}  // namespace
}  // namespace tq

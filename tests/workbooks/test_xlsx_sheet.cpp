/*
 * Writes sheets with WriteXlsxFile into a per-test temporary folder, then reads them back through
 * ReadXlsx and ReadSheetValues to check what a spreadsheet reader would see. The tests cover
 * number detection of cell text, merged and bordered blocks, page setup, column width, picture
 * anchors, blocks that overlap, blocks outside the sheet, and a disk that fills up during a write.
 * WriteXlsxFile yields an empty optional on success and a WorkbookError otherwise, so ASSERT_FALSE
 * means the file was written and EXPECT_TRUE means it was refused.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "fixtures/file_size_limit.h"
#include "workbooks/workbook_fixture.h"
#include "workbooks/xlsx_sheet.h"

namespace tq {
namespace {

using namespace tq::testing;

// EMU per point and per pixel; the picture sizes below are checked in points with a tolerance of
// one pixel.
constexpr long long kEmuPerPoint = 12700;
constexpr long long kEmuPerPixel = 9525;

// Builds a block at 1-based (row, column) spanning rows by columns, with its value classified by
// TextOrNumberCell; merge keeps SheetBlock's default, which the tests below read back as a merged
// range, e.g. Block(2, 2, 1, 15) becomes B2:P2.
SheetBlock Block(int row, int column, int rows, int columns, const QString& text, bool border = true) {
  SheetBlock b;
  b.value = TextOrNumberCell(row, column, text);
  b.rows = rows;
  b.columns = columns;
  b.thinBorder = border;
  return b;
}

// Only plain decimals count as numbers: a sign, surrounding blanks, a leading or trailing dot and
// leading zeros are accepted. Exponents, commas, units, full-width digits, hex, words and anything
// starting with = stay text, so no input can become a formula.
TEST(XlsxSheet, TextOrNumberCellNeverMakesAFormula) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"12", true, 12},         {"001", true, 1},          {"1.2500", true, 1.25}, {"-0.5", true, -0.5},
      {"+3", true, 3},          {" 7 ", true, 7},          {".5", true, 0.5},      {"2.", true, 2},
      {"=1+2", false, 0},       {"=HYPERLINK(\"x\")", false, 0}, {"1e5", false, 0}, {"1,5", false, 0},
      {"12cm", false, 0},       {"", false, 0},            {" ", false, 0},        {"平均", false, 0},
      {"-", false, 0},          {"１２", false, 0},         {"0x10", false, 0},     {"inf", false, 0},
  };
  for (const Case& c : cases) {
    const SheetCell cell = TextOrNumberCell(4, 5, QString::fromUtf8(c.text));
    EXPECT_EQ(cell.row, 4);
    EXPECT_EQ(cell.column, 5);
    EXPECT_EQ(cell.isNumber, c.number) << c.text;
    // A number keeps only its value, so "001" reads back as 1; text is kept exactly as given,
    // blanks included.
    if (c.number) EXPECT_DOUBLE_EQ(cell.number, c.value) << c.text;
    else EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
  }
}

// Each test gets its own empty temporary folder, so FolderEntries can check that a write left
// nothing besides sheet.xlsx.
class XlsxSheetFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString file() const { return dir.filePath(QStringLiteral("sheet.xlsx")); }
  QTemporaryDir dir;
};

TEST_F(XlsxSheetFile, BlocksPageSetUpColumnsAndPictures) {
  SheetContent c;
  c.columnWidth = 2;
  c.defaultRowHeightPt = 13.5;
  c.orientation = SheetOrientation::Landscape;
  c.paperSize = 8;
  c.fontName = QStringLiteral("Font X");
  c.blocks = {Block(2, 2, 1, 15, "title"), Block(5, 4, 4, 2, "Gr0 "), Block(5, 6, 1, 3, "001"),
              Block(7, 2, 1, 3, "loose", false)};
  c.blocks[3].merge = false;
  // PlacePicture's result is taken as present, then its position and size are replaced; firstRow
  // and column are 1-based here.
  SheetPicture picture = *PlacePicture(MakePicture(40, 30), 1, 1);
  picture.firstRow = 12;
  picture.column = 7;
  picture.widthPt = 160;
  picture.heightPt = 120;
  picture.moveAndSizeWithCells = true;
  c.pictures.push_back(picture);
  ASSERT_FALSE(WriteXlsxFile(file(), c));

  const auto x = ReadXlsx(file());
  ASSERT_TRUE(x);
  // D5 with 4 rows and 2 columns gives D5:E8, and F5 with 3 columns gives F5:H5; the unmerged
  // block at B7 adds no range.
  EXPECT_EQ(x->merges, (QStringList{"B2:P2", "D5:E8", "F5:H5"}));
  // "001" was stored as the number 1, which ReadXlsx shows as "#1".
  const QMap<QString, QString> cells = {{"B2", "title"}, {"D5", "Gr0 "}, {"F5", "#1"}, {"B7", "loose"}};
  EXPECT_EQ(x->cells, cells);
  // Every cell of a bordered block carries the border style, also the blanks.
  EXPECT_TRUE(x->styles.contains("P2"));
  EXPECT_TRUE(x->styles.contains("E8"));
  // The bordered blocks share one cell format and the unbordered one gets another.
  EXPECT_EQ(x->styles.value("B2"), x->styles.value("E8"));
  EXPECT_NE(x->styles.value("B2"), x->styles.value("B7"));
  EXPECT_TRUE(x->stylesXml.contains(QLatin1String("<left style=\"thin\"><color rgb=\"FF000000\"/>")));
  EXPECT_TRUE(x->stylesXml.contains(QLatin1String("Font X")));
  // A width of 2 characters is stored with the cell padding added, as 2.7109375, on one col
  // element spanning columns 1 to 16384.
  EXPECT_TRUE(x->sheetXml.contains(QLatin1String("<col min=\"1\" max=\"16384\" width=\"2.7109375\"")));
  EXPECT_TRUE(x->sheetXml.contains(QLatin1String("defaultRowHeight=\"13.5\"")));
  EXPECT_TRUE(x->sheetXml.contains(QLatin1String("paperSize=\"8\"")));
  EXPECT_TRUE(x->sheetXml.contains(QLatin1String("orientation=\"landscape\"")));
  ASSERT_EQ(x->pictures.size(), 1u);
  // The drawing counts from 0: column 7 and first row 12 are stored as 6 and 11.
  EXPECT_EQ(x->pictures[0].fromColumn, 6);
  EXPECT_EQ(x->pictures[0].fromRow, 11);
  EXPECT_EQ(x->pictures[0].fromColumnOffset, 0);
  // The sheet keeps sizes in whole pixels.
  EXPECT_NEAR(double(x->pictures[0].cx), 160.0 * kEmuPerPoint, kEmuPerPixel);
  EXPECT_NEAR(double(x->pictures[0].cy), 120.0 * kEmuPerPoint, kEmuPerPixel);
  // With moveAndSizeWithCells set the anchor carries no editAs attribute; the next test, without
  // it, sees editAs="oneCell".
  EXPECT_FALSE(x->drawingXml.contains(QLatin1String("editAs")));
}

// With no column width, merge, paper size, orientation or moveAndSizeWithCells set, the sheet has
// no cols, mergeCell or page setup attributes, and the picture is anchored to one cell.
TEST_F(XlsxSheetFile, WithoutTheNewSettingsTheSheetStaysPlain) {
  SheetContent c;
  AddText(c, 1, 1, QStringLiteral("x"));
  c.pictures.push_back(*PlacePicture(MakePicture(40, 30), 3, 4));
  ASSERT_FALSE(WriteXlsxFile(file(), c));
  const auto x = ReadXlsx(file());
  ASSERT_TRUE(x);
  EXPECT_FALSE(x->sheetXml.contains(QLatin1String("<cols>")));
  EXPECT_FALSE(x->sheetXml.contains(QLatin1String("mergeCell")));
  EXPECT_FALSE(x->sheetXml.contains(QLatin1String("paperSize")));
  EXPECT_FALSE(x->sheetXml.contains(QLatin1String("orientation")));
  EXPECT_TRUE(x->drawingXml.contains(QLatin1String("editAs=\"oneCell\"")));
  ASSERT_EQ(x->pictures.size(), 1u);
  EXPECT_EQ(x->pictures[0].fromColumn, 1);
}

// Blocks laid over each other by a faulty layout: the first block on a cell keeps it, and
// every value is in the sheet, visible (in no other block's merge) and once.
TEST_F(XlsxSheetFile, ABlockNeverWritesOverOrHidesTheCellsOfAnEarlierOne) {
  // An unmerged block still claims its whole span, B5:F5, as the third layout shows when a later
  // block overlaps it.
  SheetBlock loose = Block(5, 2, 1, 5, "loose");
  loose.merge = false;
  const SheetBlock unbordered = Block(9, 2, 1, 3, "edge", false);
  struct Layout {
    const char* name;
    std::vector<SheetBlock> blocks;
    QStringList merges;  // as written
    QMap<QString, QString> at;  // where values land
  };
  // In the first layout, the blocks starting at B80 and H80 find their top-left cells taken by Gr1
  // and "12.50", so their values land in free cells (D82, N80) with no merge. In the second, b
  // lies inside a and c overlaps it, so both land outside B2:E3 unmerged. In the third, m and
  // "0.50" overlap the loose and edge blocks.
  const Layout layouts[] = {
      {"the next item's head on a tall item's last table line",
       {Block(80, 2, 4, 2, "Gr1"), Block(80, 4, 1, 4, "depth"), Block(80, 8, 1, 3, "12.50"), Block(80, 11, 1, 3, "7"),
        Block(81, 4, 1, 4, "pitch"), Block(80, 2, 1, 6, "2"), Block(80, 8, 1, 24, "LINE02.ZTX")},
       {"B80:C83", "D80:G80", "H80:J80", "K80:M80", "D81:G81"},
       {{"B80", "Gr1"}, {"D80", "depth"}, {"H80", "#12.5"}, {"K80", "#7"}, {"D81", "pitch"}, {"D82", "#2"},
        {"N80", "LINE02.ZTX"}}},
      {"a block wholly inside another, and one over both",
       {Block(2, 2, 2, 4, "a"), Block(2, 3, 1, 2, "b"), Block(3, 4, 2, 3, "c")},
       {"B2:E3"},
       {{"B2", "a"}, {"C4", "b"}, {"F3", "c"}}},
      {"an unmerged block and a plain cell keep their cells",
       {loose, Block(5, 4, 2, 3, "m"), unbordered, Block(9, 3, 1, 4, "0.50")},
       {"B9:D9"},
       {{"B5", "loose"}, {"D6", "m"}, {"B9", "edge"}, {"E9", "#0.5"}}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    SheetContent c;
    c.blocks = layout.blocks;
    // The plain cell C12 lies inside the later 3 by 3 block at B11: C12 keeps "plain" and the
    // block keeps B11 without a merge, as no layout lists one there.
    AddText(c, 12, 3, QStringLiteral("plain"));
    c.blocks.push_back(Block(11, 2, 3, 3, "under the plain cell"));
    ASSERT_FALSE(WriteXlsxFile(file(), c));
    const auto x = ReadXlsx(file());
    ASSERT_TRUE(x);
    const SheetValues values = ReadSheetValues(*x);
    EXPECT_EQ(values.hidden, QStringList());
    EXPECT_EQ(values.overlappingMerges, QStringList());
    // Every value must be visible exactly once; numbers are counted as ReadXlsx shows them, "#"
    // plus QString::number's form, so "12.50" becomes "#12.5".
    std::map<QString, int> want = {{QStringLiteral("plain"), 1}, {QStringLiteral("under the plain cell"), 1}};
    for (const SheetBlock& b : layout.blocks)
      ++want[b.value.isNumber ? QStringLiteral("#") + QString::number(b.value.number) : b.value.text];
    EXPECT_EQ(values.visible, want);
    QMap<QString, QString> at = layout.at;
    at.insert(QStringLiteral("C12"), QStringLiteral("plain"));
    at.insert(QStringLiteral("B11"), QStringLiteral("under the plain cell"));
    for (auto it = at.cbegin(); it != at.cend(); ++it)
      EXPECT_EQ(x->cells.value(it.key()), it.value()) << qPrintable(it.key());
    // Only blocks that kept their own cells write a merge; a displaced block writes none.
    EXPECT_EQ(x->merges, layout.merges);
  }
}

TEST_F(XlsxSheetFile, BlocksOutsideTheSheetAreRefused) {
  // Row 0 lies above the 1-based first row, columns 16383 to 16386 run past column 16384, and a
  // block of zero rows has no cells; each is refused before any file appears.
  const std::vector<std::vector<SheetBlock>> bad = {
      {Block(0, 2, 1, 4, "a")},
      {Block(1, 16383, 1, 4, "a")},
      {Block(2, 2, 0, 4, "a")},
  };
  for (const auto& blocks : bad) {
    SheetContent c;
    c.blocks = blocks;
    EXPECT_TRUE(WriteXlsxFile(file(), c));
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
  }
}

// A disk that fills up while the workbook is written, in libxlsxwriter's part or in the
// pictures' part: the error names the cause, and the older workbook stays as it was with
// nothing left beside it.
TEST_F(XlsxSheetFile, AFullDiskIsReportedByItsCauseAndKeepsTheOldWorkbook) {
  // The older workbook is written first and its bytes kept, to compare after each failed write.
  SheetContent old;
  AddText(old, 1, 1, QStringLiteral("old"));
  ASSERT_FALSE(WriteXlsxFile(file(), old));
  QFile f(file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray oldBytes = f.readAll();
  f.close();

  // Noise does not compress: a picture of some 270 kB, far more than the skeleton.
  QImage noise(300, 300, QImage::Format_RGB32);
  // A fixed seed gives the same picture on every run; OR-ing in 0xFF000000 makes each pixel
  // opaque.
  QRandomGenerator random(7);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate() | 0xFF000000u);
  SheetContent c;
  AddText(c, 1, 1, QStringLiteral("new"));
  c.pictures.push_back(*PlacePicture(noise, 3, 20));
  // A write past the process's file size limit fails with EFBIG, so the error must contain the
  // system's text for it.
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  // A small and a larger limit, so that the write fails at two different points of the file.
  for (const rlim_t limit : {rlim_t(1024), rlim_t(64 * 1024)}) {
    SCOPED_TRACE(limit);
    std::optional<WorkbookError> error;
    {
      // The limit lasts only for this write; the reads and checks below run without it.
      fixtures::FileSizeLimit full(limit);
      error = WriteXlsxFile(file(), c);
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description.contains(tooLarge)) << error->description.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), oldBytes);
    f.close();
    // Only sheet.xlsx is left: the failed write leaves no temporary file beside it.
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("sheet.xlsx")});
  }
}

}  // namespace
}  // namespace tq

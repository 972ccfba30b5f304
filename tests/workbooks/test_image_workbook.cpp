#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "systemdata/settings.h"
#include "export/jpeg_file.h"
#include "platform/messages.h"
#include "workbooks/image_workbook.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

constexpr long long kEmuPerPixel = 9525;

class ImageWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallWorkbookTables();
    InstallWorkbookTexts();
    ASSERT_TRUE(dir.isValid());
    for (int i = 4; i <= 9; ++i) list.lblMaker[size_t(i)] = QStringLiteral("A%1").arg(i);
  }
  QString base(const QString& name = QStringLiteral("LINE01_ZTX")) const { return dir.filePath(name); }

  QTemporaryDir dir;
  MarkerListSummary list;
  ScriptedMessages messages;
};

// The marker numbers of the table whose first row is R, from column C on.
QStringList TableNumbers(const QMap<QString, QString>& cells, int R) {
  QStringList out;
  for (char column = 'C'; cells.contains(QLatin1Char(column) + QString::number(R)); ++column) {
    out << cells[QLatin1Char(column) + QString::number(R)].mid(1);  // "#7" -> "7"
  }
  return out;
}

// The marker numbers of a marker CSV (its first line after the label); empty when no
// marker lies in the range.
QStringList CsvNumbers(const std::optional<QByteArray>& csv) {
  if (!csv) return {QStringLiteral("<not made>")};
  QStringList fields = QString::fromLatin1(csv->left(csv->indexOf("\r\n"))).split(QLatin1Char(','));
  fields.removeFirst();
  return fields;
}

TEST_F(ImageWorkbook, M30SheetPictureTableAndStatistics) {
  Measurement m = MakeWorkbookMeasurement(false, 800);
  // The range is the 0-based columns 99 to 699. Element 0 lies left of it, element 4 is an
  // empty slot; elements 5 to 8 stand on its edges: the first column outside on the left
  // (98), the first and the last column inside (99, 699), the first outside on the right
  // (700).
  m.markersM30 = {{50, 100}, {399, 100}, {599, 200}, {479, 300}, {0, 0},
                  {98, 40},  {99, 80},   {699, 400}, {700, 40}};
  list.listCount = 9;
  const QImage pics = MakePicture(600, 400);
  ASSERT_EQ(WriteImageWorkbookM30(base(), m, pics, list, 100, 700, 1), 0);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("LINE01_ZTX.xlsx")});

  const auto x = ReadXlsx(base() + QStringLiteral(".xlsx"));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->sheetCount, 1);
  const QMap<QString, QString> want = {
      {"B38", "E0"},      {"C38", "#2"},      {"D38", "#3"},      {"E38", "#4"},     {"F38", "#7"},     {"G38", "#8"},
      {"B39", "E1 (m)"},  {"C39", "1.0000"},  {"D39", "1.5000"},  {"E39", "1.2000"}, {"F39", "0.2500"}, {"G39", "1.7500"},
      {"B40", "E2 (cm)"}, {"C40", "125.0"},   {"D40", "250.0"},   {"E40", "375.0"},  {"F40", "100.0"},  {"G40", "500.0"},
      {"B41", "E9 (m)"},  {"C41", "0.0000"},  {"D41", "0.5000"},  {"E41", "0.3000"}, {"F41", "0.9500"}, {"G41", "1.5000"},
      {"B43", "E13"},     {"C43", "#5"},      {"C44", "E2"},      {"D44", "E9"},
      {"B45", "E10"},     {"C45", "270.0cm"}, {"D45", "0.8125m"},
      {"B46", "E11"},     {"C46", "100.0cm"}, {"D46", "0.3000m"},
      {"B47", "E12"},     {"C47", "500.0cm"}, {"D47", "1.5000m"},
  };
  EXPECT_EQ(x->cells, want);
  // The marker CSV of the same export takes the same markers.
  EXPECT_EQ(CsvNumbers(MarkerCsvM30(m, list, 100, 700, 1)), TableNumbers(x->cells, 38));
  // The picture: from the corner of B3, as high as B3:H35 (33 rows of 15 points) and as
  // wide as keeps its aspect: 495 pt high, 743 pt wide (742.5 to even is 742).
  ASSERT_EQ(x->pictures.size(), 1u);
  EXPECT_EQ(x->mediaCount, 1);
  const XlsxPicture& p = x->pictures[0];
  EXPECT_EQ(p.fromColumn, 1);
  EXPECT_EQ(p.fromRow, 2);
  EXPECT_EQ(p.fromColumnOffset, 0);
  EXPECT_EQ(p.fromRowOffset, 0);
  EXPECT_NEAR(double(p.cy) / kEmuPerPixel, 495 * 4.0 / 3, 1.0);
  EXPECT_NEAR(double(p.cx) / kEmuPerPixel, 742 * 4.0 / 3, 1.0);
}

TEST_F(ImageWorkbook, RowsByModelAndCoverMagnification) {
  struct Case {
    bool m50;
    int16_t cover;
    int table, lastPictureRow;
  };
  for (const Case c : {Case{false, 0, 38, 35}, Case{false, 1, 25, 22}, Case{true, 0, 51, 49}, Case{true, 1, 30, 28}}) {
    SCOPED_TRACE(::testing::Message() << c.m50 << " " << c.cover);
    Measurement m = MakeWorkbookMeasurement(c.m50, 200);
    m.dataInfo.CoverMagnification = c.cover;
    const auto sheet = c.m50 ? ImageWorkbookSheetM50(m, MakePicture(10, 10), list, 1, 200, 1)
                             : ImageWorkbookSheetM30(m, MakePicture(10, 10), list, 1, 200, 1);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->pictures.size(), 1u);
    EXPECT_EQ(sheet->pictures[0].firstRow, 3);
    EXPECT_EQ(sheet->pictures[0].lastRow, c.lastPictureRow);
    EXPECT_EQ(sheet->pictures[0].heightPt, (c.lastPictureRow - 2) * 15);
    EXPECT_EQ(sheet->cells.front().row, c.table);
    EXPECT_EQ(sheet->cells.front().text, "E0");
  }
}

QMap<QString, QString> CellsOf(const SheetContent& s) {
  QMap<QString, QString> out;
  for (const SheetCell& c : s.cells) {
    const QString ref = QChar(QLatin1Char('A' + c.column - 1)) + QString::number(c.row);
    out[ref] = c.isNumber ? QLatin1Char('#') + QString::number(c.number) : c.text;
  }
  return out;
}

TEST_F(ImageWorkbook, M50AllGroupsTablesAndBlocks) {
  Measurement m = MakeWorkbookMeasurement(true, 400);
  m.markersM50[0][2] = {-1, 100, 50};
  m.markersM50[1][7] = {-1, 200, 50};
  m.markersM50[1][9] = {-1, 300, 100};
  m.markersM50[2][1] = {-1, 399, 50};  // outside the range
  list.listCount = 5;
  list.showAllGroups = true;
  list.markerGroup = 1;
  const auto sheet = ImageWorkbookSheetM50(m, MakePicture(10, 10), list, 1, 301, 1);
  ASSERT_TRUE(sheet);
  const auto cells = CellsOf(*sheet);
  EXPECT_EQ(cells["B51"], "E0");
  EXPECT_EQ(cells["C51"], "#2");
  EXPECT_EQ(cells["B56"], "E0");
  EXPECT_EQ(cells["C56"], "#107");
  EXPECT_EQ(cells["D56"], "#109");
  EXPECT_EQ(cells["C57"], "0.5000");  // trace 200 at 0.0025 m per trace
  EXPECT_EQ(cells["D59"], "0.2500");
  EXPECT_EQ(cells["B61"], "E0");
  EXPECT_FALSE(cells.contains("C61"));
  // Statistics blocks side by side in rows 66..70.
  EXPECT_EQ(cells["B66"], "E13");
  EXPECT_EQ(cells["C66"], "#1");
  EXPECT_EQ(cells["F66"], "E13");
  EXPECT_EQ(cells["G66"], "#2");
  EXPECT_EQ(cells["J66"], "E13");
  EXPECT_EQ(cells["K66"], "#0");
  EXPECT_EQ(cells["H68"], "0.2500m");
  EXPECT_EQ(cells["K69"], "0.0cm");  // an empty table's minimum is 0, not 9999
  EXPECT_EQ(cells["L70"], "0.0000m");

  // Not all groups shown: the current group alone, one block.
  list.showAllGroups = false;
  const auto one = ImageWorkbookSheetM50(m, MakePicture(10, 10), list, 1, 301, 1);
  ASSERT_TRUE(one);
  const auto c1 = CellsOf(*one);
  EXPECT_EQ(c1["C51"], "#107");
  EXPECT_EQ(c1["C56"], "#2");
  EXPECT_FALSE(c1.contains("F56"));
}

// Both edges of the range in the M50 table and in the W ranges, where a column holds two
// traces (column X / 2): of markers 1 to 4, on the first column outside the range on the
// left, its first and last columns and the first column outside on the right, the table
// holds 2 and 3, as the marker CSV does.
TEST_F(ImageWorkbook, RangeEdgesByModelAndDisplayRange) {
  struct Case {
    bool m50;
    int32_t viewRange, SL, EL;
    std::array<int32_t, 4> X;
  };
  const Case cases[] = {
      {true, 0, 100, 300, {98, 99, 299, 300}},
      {true, 3, 50, 150, {97, 98, 299, 300}},
      {false, 3, 50, 150, {97, 98, 299, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.m50 ? "M50" : "M30") << " range " << c.viewRange);
    Measurement m = MakeWorkbookMeasurement(c.m50, 400);
    m.dataInfo.ViewRange = c.viewRange;
    for (size_t i = 0; i < c.X.size(); ++i) {
      if (c.m50) m.markersM50[0][i + 1] = {-1, c.X[i], 50};
      else m.markersM30.push_back({c.X[i], 100});
    }
    list.listCount = 5;
    const auto sheet = c.m50 ? ImageWorkbookSheetM50(m, MakePicture(10, 10), list, c.SL, c.EL, 1)
                             : ImageWorkbookSheetM30(m, MakePicture(10, 10), list, c.SL, c.EL, 1);
    ASSERT_TRUE(sheet);
    const auto cells = CellsOf(*sheet);
    const int R = c.m50 ? 51 : 38;
    EXPECT_EQ(TableNumbers(cells, R), QStringList({"2", "3"}));
    EXPECT_EQ(cells[QStringLiteral("C%1").arg(R + 5)], "#2");  // the count
    const auto csv = c.m50 ? MarkerCsvM50(m, list, c.SL, c.EL, 1) : MarkerCsvM30(m, list, c.SL, c.EL, 1);
    EXPECT_EQ(CsvNumbers(csv), QStringList({"2", "3"}));
  }
}

TEST_F(ImageWorkbook, EmptyListWritesZeroStatistics) {
  Measurement m = MakeWorkbookMeasurement(true, 400);
  m.markersM50[0][2] = {-1, 100, 50};
  list.listCount = 1;  // the header row only
  list.showAllGroups = true;
  const auto sheet = ImageWorkbookSheetM50(m, MakePicture(10, 10), list, 1, 300, 1);
  ASSERT_TRUE(sheet);
  const auto cells = CellsOf(*sheet);
  EXPECT_FALSE(cells.contains("C51"));
  EXPECT_EQ(cells["B56"], "E13");  // no second table: the blocks lie below the first labels
  for (const char* col : {"C", "G", "K"}) EXPECT_EQ(cells[QString::fromLatin1(col) + "56"], "#0");
  EXPECT_EQ(cells["C58"], "0.0cm");
  EXPECT_EQ(cells["H60"], "0.0000m");
}

TEST_F(ImageWorkbook, StatisticsRoundingAndUnits) {
  struct Case {
    bool m50;
    double Er;
    int32_t XScale;
    QString xunit, yunit;
    std::vector<double> v, pitches;
    std::array<const char*, 6> want;  // "" = not written
  };
  const std::vector<Case> cases = {
      // Depths 12.36 and 12.38 cm average 12.37: truncated to 12.3 in cm by both twins; in
      // mm the M30 twin writes 123 and the M50 twin 124.
      {false, 8, 0, "m", "cm", {12.36, 12.38}, {0.5}, {"12.3cm", "12.4cm", "12.4cm", "0.5000m", "0.5000m", "0.5000m"}},
      {true, 8, 0, "m", "cm", {12.36, 12.38}, {0.5}, {"12.3cm", "12.4cm", "12.4cm", "0.5000m", "0.5000m", "0.5000m"}},
      {false, 8, 0, "m", "mm", {12.36, 12.38}, {0.5}, {"123mm", "124mm", "124mm", "0.5000m", "0.5000m", "0.5000m"}},
      {true, 8, 0, "m", "mm", {12.36, 12.38}, {0.5}, {"124mm", "124mm", "124mm", "0.5000m", "0.5000m", "0.5000m"}},
      // An average of 2.3 computed in binary is not shown as 2.2.
      {false, 8, 0, "cm", "m", {2.2, 2.4}, {0.023}, {"0.023m", "0.022m", "0.024m", "2.30cm", "2.30cm", "2.30cm"}},
      // Time axes: seconds with "0.00" and "s"; times with "0.0" and "ns".
      {false, 0, 1, "m", "cm", {1.26, 1.3, 1.3}, {0.333, 0.444}, {"1.2ns", "1.3ns", "1.3ns", "0.38s", "0.33s", "0.44s"}},
      {true, 0, 1, "m", "cm", {1.26, 1.3, 1.3}, {0.333, 0.444}, {"1.3ns", "1.3ns", "1.3ns", "0.39s", "0.33s", "0.44s"}},
      // Unknown units: depth and pitch statistics not written.
      {false, 8, 0, "ft", "ft", {1}, {}, {"", "", "", "", "", ""}},
      {false, 8, 0, "inch", "inch", {2.54}, {}, {"1.00inch", "1.00inch", "1.00inch", "0.00inch", "0.00inch", "0.00inch"}},
      // Pitches 0.1407 and 0.3 m: average 0.22035 m, which the M30 twin truncates to
      // 0.2203 m (8.673 in) and the M50 twin keeps (8.675 in); minimum 5.539 in, maximum
      // 11.811 in.
      {false, 8, 0, "inch", "inch", {2.54, 5.08, 7.62}, {0.1407, 0.3},
       {"2.00inch", "1.00inch", "3.00inch", "8.67inch", "5.54inch", "11.81inch"}},
      {true, 8, 0, "inch", "inch", {2.54, 5.08, 7.62}, {0.1407, 0.3},
       {"2.00inch", "1.00inch", "3.00inch", "8.68inch", "5.54inch", "11.81inch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.m50 << " " << c.xunit.toStdString() << " " << c.yunit.toStdString());
    DataInfo d;
    d.Er = c.Er;
    d.XScale = c.XScale;
    d.XUnit = c.xunit;
    d.YUnit = c.yunit;
    MarkerTableStats s;
    s.count = int16_t(c.v.size());
    for (double v : c.v) {
      const int64_t f = int64_t(std::llround(v * 10000));
      s.vSum += f;
      s.vMin = std::min(s.vMin, f);
      s.vMax = std::max(s.vMax, f);
    }
    for (double p : c.pitches) {
      const int64_t f = int64_t(std::llround(p * 10000));
      s.pSum += f;
      s.pMin = std::min(s.pMin, f);
      s.pMax = std::max(s.pMax, f);
    }
    const auto texts = StatisticsTexts(d, s, c.m50);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(texts[i].value_or(QString()), QString::fromUtf8(c.want[i])) << i;
  }
}

TEST_F(ImageWorkbook, FailedWriteLeavesNoFileAndShowsTheBox) {
  Measurement m = MakeWorkbookMeasurement(false, 200);
  // Into a folder that does not exist.
  EXPECT_EQ(WriteImageWorkbookM30(dir.filePath(QStringLiteral("missing/OUT")), m, MakePicture(8, 8), list, 1, 200, 1),
            1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("エクセル保存に失敗しました。\r\n")));
  EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("ExcelVer：16.0\r\n")));
  EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());

  // A marker that cannot be converted (no depth table for the permittivity): the older
  // workbook of that name stays as it was, and no temporary file is left.
  QFile old(base() + QStringLiteral(".xlsx"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("older workbook");
  old.close();
  m.dataInfo.Er = 50;
  m.markersM30 = {{10, 100}};
  list.listCount = 2;
  EXPECT_EQ(WriteImageWorkbookM30(base(), m, MakePicture(8, 8), list, 1, 200, 1), 1);
  EXPECT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("LINE01_ZTX.xlsx")});
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("older workbook"));
}

TEST_F(ImageWorkbook, ReplacesAnExistingWorkbookAndUsesTheM50Font) {
  Measurement m = MakeWorkbookMeasurement(true, 200);
  const QString name = QStringLiteral("測線01_ZTX");
  QFile old(base(name) + QStringLiteral(".xlsx"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("older workbook");
  old.close();
  const DefaultSettings saved = gDefaultSettings;
  gDefaultSettings.OutputExcel = 1;
  gDefaultSettings.OutputExcelFontName = QStringLiteral("Meiryo UI");
  const int32_t r = WriteImageWorkbookM50(base(name), m, MakePicture(8, 8), list, 1, 200, 1);
  gDefaultSettings = saved;
  ASSERT_EQ(r, 0);
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{name + QStringLiteral(".xlsx")});
  const auto x = ReadXlsx(base(name) + QStringLiteral(".xlsx"));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->cells["B51"], "E0");
  EXPECT_TRUE(x->stylesXml.contains(QStringLiteral("Meiryo UI")));
  EXPECT_TRUE(x->styles.contains(QStringLiteral("B51")));
}

// The picture's size on the sheet is exactly the points worked out for it: B3:H35 is 33
// rows of 15 pt, 495 pt high, and 495 / 560 x 2400 = 2121.4 gives 2121 pt across (a
// point is 12700 EMU). Its PNG lies in the package as it was encoded, not deflated again.
TEST_F(ImageWorkbook, AWidePictureHasExactlyItsSizeAndIsStoredAsEncoded) {
  Measurement m = MakeWorkbookMeasurement(false, 2000);
  const QImage pics = MakePicture(2400, 560);
  ASSERT_EQ(WriteImageWorkbookM30(base(), m, pics, list, 1, 2000, 1), 0);
  const QString file = base() + QStringLiteral(".xlsx");
  const auto x = ReadXlsx(file);
  ASSERT_TRUE(x);
  ASSERT_EQ(x->pictures.size(), 1u);
  EXPECT_EQ(x->pictures[0].cy, 495LL * 12700);
  EXPECT_EQ(x->pictures[0].cx, 2121LL * 12700);
  const auto png = ReadXlsxPart(file, QStringLiteral("xl/media/image1.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->method, QStringLiteral("stored"));
  EXPECT_EQ(QImage::fromData(png->bytes).convertToFormat(QImage::Format_RGB32), pics);
}

}  // namespace
}  // namespace tq

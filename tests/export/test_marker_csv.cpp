#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "systemdata/language_texts.h"
#include "export/export_fixture.h"
#include "export/jpeg_file.h"
#include "markers/marker_list.h"
#include "view/coordinates.h"

namespace tq {
namespace {

using namespace tq::testing;

class MarkerCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    InstallExportTexts();
    for (int i = 4; i <= 9; ++i) list.lblMaker[size_t(i)] = QStringLiteral("A%1").arg(i);
  }
  MarkerListSummary list;
};

TEST_F(MarkerCsv, M30LinesByteForByte) {
  Measurement m = MakeExportMeasurement(false, 800);
  // Element 0 lies left of the range, element 4 is an empty slot.
  m.markersM30 = {{50, 100}, {399, 100}, {599, 200}, {479, 300}, {0, 0}};
  list.listCount = 5;
  gLanguageTexts.MarkerList[0] = QStringLiteral("番号");
  const auto csv = MarkerCsvM30(m, list, 100, 700, 1);
  InstallExportTexts();
  ASSERT_TRUE(csv);
  const QByteArray expected =
      "\"\x94\xd4\x8d\x86\",2,3,4\r\n"
      "\"E1 (m)\",1.0000,1.5000,1.2000\r\n"
      "\"E2 (cm)\",125.0,250.0,375.0\r\n"
      "\"E9 (m)\",0.0000,0.5000,0.3000\r\n"
      "\"E13\",4\r\n"
      ",\"E2\",\"E9\"\r\n"
      "\"E10\",\"A4\",\"A7\"\r\n"
      "\"E11\",\"A5\",\"A8\"\r\n"
      "\"E12\",\"A6\",\"A9\"\r\n";
  EXPECT_EQ(*csv, expected);
}

TEST_F(MarkerCsv, WritesADistanceAsTheMarkerListShowsIt) {
  // XAdjust 1: the second trace lies at 2 x 2.5 mm x 1.01 = 0.00505 m, a tie at four
  // decimals that binary holds a hair below.
  Measurement m = MakeExportMeasurement(false, 100);
  m.dataInfo.XAdjust = 1;
  m.markersM30 = {{1, 100}};
  const MarkerList shown = BuildMarkerListM30(m, 0, DepthTableLookupM30());
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.rows[1].text.mid(4, 10), QStringLiteral("   0.0051m"));
  list.listCount = 2;
  const auto csv = MarkerCsvM30(m, list, 1, 100, 1);
  ASSERT_TRUE(csv);
  EXPECT_TRUE(csv->contains("\"E1 (m)\",0.0051\r\n")) << csv->constData();
}

TEST_F(MarkerCsv, M50TimeAxisCurrentGroupOnly) {
  Measurement m = MakeExportMeasurement(true, 400);
  DataInfo& d = m.dataInfo;
  d.Er = 0;
  d.XScale = 1;
  d.XUnit = QStringLiteral("cm");
  m.markersM50[0][1] = {-1, 100, 128};  // another group: not written
  m.markersM50[1][3] = {-1, 100, 128};
  m.markersM50[1][7] = {-1, 100, 64};
  list.markerGroup = 1;
  list.listCount = 10;  // the list shows all groups
  const auto csv = MarkerCsvM50(m, list, 1, 300, 0);
  ASSERT_TRUE(csv);
  const QByteArray expected =
      "\"E0\",3,7\r\n"
      "\"E3 (s)\",495.00,495.00\r\n"
      "\"E4 (ns)\",2.00ns,1.00ns\r\n"
      "\"E9 (s)\",0.00,0.00\r\n"
      "\"E13\",9\r\n"
      ",\"E4\",\"E9\"\r\n"
      "\"E10\",\"A4\",\"A7\"\r\n"
      "\"E11\",\"A5\",\"A8\"\r\n"
      "\"E12\",\"A6\",\"A9\"\r\n";
  EXPECT_EQ(*csv, expected);
}

TEST_F(MarkerCsv, UnitsAndRangeStart) {
  struct Case {
    QString xunit, yunit;
    int16_t dchk;
    QByteArray line2, line3;
  };
  // One M30 marker at the first trace of the range (SL 100: trace index 99), row 160:
  // depth 2000 mm at permittivity 8.
  const Case cases[] = {
      {"mm", "mm", 0, "\"E1 (mm)\",0.0", "\"E2 (mm)\",2000"},
      {"cm", "m", 1, "\"E1 (cm)\",25.00", "\"E2 (m)\",2.000"},
      {"inch", "inch", 1, "\"E1 (inch)\",9.84", "\"E2 (inch)\",78.74"},
      // A unit outside the table adds no field.
      {"ft", "ft", 1, "\"E1 (ft)\"", "\"E2 (ft)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xunit.toStdString());
    Measurement m = MakeExportMeasurement(false, 800);
    m.dataInfo.XUnit = c.xunit;
    m.dataInfo.YUnit = c.yunit;
    m.markersM30 = {{99, 160}};
    list.listCount = 2;
    const auto csv = MarkerCsvM30(m, list, 100, 700, c.dchk);
    ASSERT_TRUE(csv);
    const QList<QByteArray> lines = csv->split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], c.line2 + "\r");
    EXPECT_EQ(lines[2], c.line3 + "\r");
  }
}

TEST_F(MarkerCsv, NoMarkerInRangeWritesNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.csv"));
  Measurement m = MakeExportMeasurement(true, 400);
  m.markersM50[0][1] = {-1, 350, 100};
  list.listCount = 2;
  bool written = true;
  EXPECT_EQ(WriteMarkerCsvM50(path, m, list, 1, 300, 1, &written), 0);
  EXPECT_FALSE(written);
  EXPECT_FALSE(QFile::exists(path));
  // In the range: written.
  EXPECT_EQ(WriteMarkerCsvM50(path, m, list, 1, 400, 1, &written), 0);
  EXPECT_TRUE(written);
  EXPECT_TRUE(QFile::exists(path));
  // A W range compares the marker's column (X \ 2) with the columns SL..EL.
  m.dataInfo.ViewRange = 3;
  EXPECT_TRUE(MarkerCsvM50(m, list, 1, 175, 1)->isEmpty());
  EXPECT_FALSE(MarkerCsvM50(m, list, 1, 176, 1)->isEmpty());
  // A depth beyond the table fails the writer.
  m.dataInfo.ViewRange = 0;
  m.markersM50[0][1].Y = 5000;
  EXPECT_EQ(WriteMarkerCsvM50(path, m, list, 1, 400, 1, &written), 1);
  // A marker group outside 0..2 too.
  m.markersM50[0][1].Y = 100;
  list.markerGroup = 3;
  EXPECT_FALSE(MarkerCsvM50(m, list, 1, 400, 1));
}

}  // namespace
}  // namespace tq

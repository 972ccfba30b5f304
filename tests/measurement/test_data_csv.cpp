/*
 * Exercises ExportDataCsv, which writes an M50 measurement as CR LF text. The layout is a caption
 * line, a header value line, a lone comma, a marker line, another lone comma, a position line, a
 * flag line and then one line per sample led by its depth. MakeM50 builds values that encode trace
 * and sample, so any cell can be traced back. DepthTable supplies the depth lookup and records the
 * permittivity key it was asked for. Lines splits the written file and L picks a line by number.
 * Other tests cover failed exports, the default name and FormatCsvNumber.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "measurement/data_csv.h"
#include "measurement/header_texts.h"
#include "platform/codepage.h"

namespace tq {
namespace {

// An M50 measurement of n traces: sample j of trace t is t * 1000 + j, the flag word
// 100 + t; the reference rows 0, -1, -3 hold -j, -2j, -3j with flags -1, -2, -3.
Measurement MakeM50(int n, int32_t xSize, uint8_t dir) {
  Measurement m;
  m.fileType = kFileTypeZtx;
  // Rows run from -3 to n. Row -2 is never filled, and the export shows rows 0, -1 and -3 as the
  // three reference columns.
  EXPECT_TRUE(m.raw768M50.resize(-3, n, kSamplesM50));
  for (int t = 1; t <= n; ++t) {
    m.raw768M50.at(t, 0) = 100 + t;
    for (int j = 1; j <= kSamplesM50; ++j) m.raw768M50.at(t, j) = t * 1000 + j;
  }
  for (int r : {0, -1, -3}) {
    // Row 0 maps to 1, row -1 to 2 and row -3 to 3, so the flag line reads -1, -2, -3 in the
    // reference columns.
    const int f = r == 0 ? 1 : -r + (r == -1 ? 1 : 0);  // 1, 2, 3
    m.raw768M50.at(r, 0) = -f;
    for (int j = 1; j <= kSamplesM50; ++j) m.raw768M50.at(r, j) = -f * j;
  }
  // XSize decides how many trace columns are written: with 4 traces and XSize 3, only traces 1 to
  // 3 appear.
  m.ztxHeader.XSize = xSize;
  m.ztxHeader.Dir = dir;
  // Permittivity 8.0 makes the export ask the lookup for key 80, the only key DepthTable answers.
  m.dataInfo.Er = 8.0;
  return m;
}

// Depths of permittivity 8.0 only: row r is r / 10 in single precision.
struct DepthTable {
  std::vector<double> rows = [] {
    std::vector<double> v(1536);
    // Rounding through float gives single-precision depths, so row 2 prints as 0.200000002980232
    // at 15 digits.
    for (int r = 1; r <= 1536; ++r) v[size_t(r - 1)] = double(float(r / 10.0));
    return v;
  }();
  int asked = 0;
  DepthColumnLookup lookup() {
    return [this](int k) -> const double* {
      // The key is recorded before the lookup answers, so a test can check the computed key even
      // when it gets null.
      asked = k;
      return k == 80 ? rows.data() : nullptr;
    };
  }
};

// The file's lines; every line must end with CR LF.
QList<QByteArray> Lines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  // A file ending in CR LF leaves no empty last element, because the loop stops once start reaches
  // the size.
  EXPECT_TRUE(all.endsWith("\r\n"));
  QList<QByteArray> lines;
  for (qsizetype start = 0; start < all.size();) {
    qsizetype end = all.indexOf("\r\n", start);
    if (end < 0) end = all.size();
    lines.append(all.mid(start, end - start));
    // A bare LF inside a line would mean a line break other than CR LF.
    EXPECT_FALSE(lines.last().contains('\n'));
    start = end + 2;
  }
  return lines;
}

// QList::value returns an empty array past the end, so a short file fails the comparison instead
// of crashing.
QByteArray L(const QList<QByteArray>& lines, int number) { return lines.value(number - 1); }  // 1-based

class DataCsvTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  QString path_ = dir_.filePath(QStringLiteral("B0001.ZTX.CSV"));
  DepthTable depth_;
};

TEST_F(DataCsvTest, WritesTheLayoutForwardAndReverse) {
  for (uint8_t dir : {uint8_t(0), uint8_t(1)}) {
    Measurement m = MakeM50(4, 3, dir);
    ASSERT_TRUE(ExportDataCsv(path_, m, depth_.lookup()));
    EXPECT_EQ(depth_.asked, 80);
    const auto lines = Lines(path_);
    // Seven lines come before the samples, plus one per sample: 7 + 768 = 775.
    ASSERT_EQ(lines.size(), 775);
    EXPECT_EQ(L(lines, 1).count(',') + 1, 37);
    EXPECT_TRUE(L(lines, 1).endsWith("MeasDir, Speed,"));
    EXPECT_EQ(L(lines, 2).count(',') + 1, 36);
    EXPECT_EQ(L(lines, 3), ",");
    EXPECT_EQ(L(lines, 5), ",");
    const QByteArray captions = AnsiEncode(QString::fromUtf8("深さ(mm),固定表面波,ユーザー表面波,減算ライン"));
    if (dir == 0) {
      // Positions step by 2.5 per column, and only three of the four traces get a column.
      EXPECT_EQ(L(lines, 6), captions + ",2.5,5,7.5");
      EXPECT_EQ(L(lines, 7), " ,-1,-2,-3,101,102,103");
      // Depth 0.2 is table row 2 for sample 1. The values -1, -2, -3 are the reference rows'
      // sample 1, and 1001, 2001, 3001 are traces 1 to 3.
      EXPECT_EQ(L(lines, 8), "0.200000002980232,-1,-2,-3,1001,2001,3001");
      // Sample 768 reads table row 1536, the last row.
      EXPECT_EQ(L(lines, 775), "153.600006103516,-768,-1536,-2304,1768,2768,3768");
    } else {
      // Reverse direction mirrors the positions, the flags and the trace columns alike.
      EXPECT_EQ(L(lines, 6), captions + ",7.5,5,2.5");
      EXPECT_EQ(L(lines, 7), " ,-1,-2,-3,103,102,101");
      EXPECT_EQ(L(lines, 8), "0.200000002980232,-1,-2,-3,3001,2001,1001");
    }
    // Depth of sample j is the table's row 2j.
    EXPECT_TRUE(L(lines, 9).startsWith("0.400000005960464,"));
  }
}

TEST_F(DataCsvTest, HeaderValuesAndMarkers) {
  Measurement m = MakeM50(1, 1, 1);
  ZtxHeader& h = m.ztxHeader;
  h.Moodel = -3;
  h.SensorVer = {1, 2, 3};
  h.AppVer = {4, 0, 12};
  const QByteArray ser("SN-0042   ");
  std::copy(ser.begin(), ser.end(), h.Ser.begin());
  h.DataNo = 17;
  h.YSize = 768;
  h.XAdjust = -5;
  h.Er = 6.8f;
  h.DX = 2.5f;
  h.Range = 0.1f;
  h.ProcessingLine = 1234;
  h.Processing = 3;
  h.Speed = 2;
  h.MeasDir = 4;
  SetComment(m, QString::fromUtf8("会社"), QStringLiteral("Site"), QStringLiteral("W"), QStringLiteral("R"), 4);
  h.Markers[0] = {12, 345, 0};
  h.Markers[299] = {-1, -2, 7};
  ASSERT_TRUE(ExportDataCsv(path_, m, depth_.lookup()));
  const auto lines = Lines(path_);
  const QList<QByteArray> v = L(lines, 2).split(',');
  ASSERT_EQ(v.size(), 36);
  EXPECT_EQ(v[0], "-3");
  EXPECT_EQ(v[1], "1.2.3");
  EXPECT_EQ(v[2], "4.0.12");
  EXPECT_EQ(v[3], ser);
  // A zero-filled text field is written with all 20 of its NUL bytes rather than cut at the first
  // one.
  EXPECT_EQ(v[4], QByteArray(20, '\0'));  // NUL-filled text written whole
  EXPECT_EQ(v[8], "17");
  EXPECT_EQ(v[9], "1");
  EXPECT_EQ(v[10], "768");
  EXPECT_EQ(v[12], "-5");
  EXPECT_EQ(v[13], "6.8");
  EXPECT_EQ(v[17], "3");
  EXPECT_EQ(v[19], "1234");
  EXPECT_EQ(v[24], "1");
  EXPECT_EQ(v[25], "2.5");
  EXPECT_EQ(v[26], "0.1");
  // The field holds two kanji as 6 UTF-8 bytes followed by 57 zeros. The export re-encodes the
  // text in the code page and keeps the 57 zero bytes.
  EXPECT_EQ(v[30], AnsiEncode(QString::fromUtf8("会社")) + QByteArray(63 - 6, '\0'));
  EXPECT_EQ(v[31], "W" + QByteArray(32, '\0'));  // UserName before Location
  EXPECT_EQ(v[32], "Site" + QByteArray(59, '\0'));
  EXPECT_EQ(v[34], "4");
  EXPECT_EQ(v[35], "2");
  const QList<QByteArray> marks = L(lines, 4).split(',');
  // The label is followed by 300 markers of three values each, so marker 299 starts at index 1 + 3
  // × 299 = 898.
  ASSERT_EQ(marks.size(), 1 + 3 * 300);
  EXPECT_EQ(marks[0], "marker");
  EXPECT_EQ(marks.mid(1, 3), (QList<QByteArray>{"12", "345", "0"}));
  EXPECT_EQ(marks.mid(898, 3), (QList<QByteArray>{"-1", "-2", "7"}));
}

TEST_F(DataCsvTest, AllZeroHeaderWritesOnlyReferenceColumns) {
  // XSize 0 writes no trace columns, although five traces exist.
  Measurement m = MakeM50(5, 0, 0);
  ASSERT_TRUE(ExportDataCsv(path_, m, depth_.lookup()));
  const auto lines = Lines(path_);
  ASSERT_EQ(lines.size(), 775);
  EXPECT_EQ(L(lines, 6).count(','), 3);
  EXPECT_EQ(L(lines, 7), " ,-1,-2,-3");
  EXPECT_EQ(L(lines, 100).count(','), 3);
}

TEST_F(DataCsvTest, MoreThan8000DeclaredTracesStartFurtherOn) {
  // Only 8000 of the 9000 declared traces exist, and 8000 columns are written. The first position
  // is 2500 instead of 2.5, and the last column holds trace 8000, sample 1, which is 8000001.
  Measurement m = MakeM50(8000, 9000, 0);
  ASSERT_TRUE(ExportDataCsv(path_, m, depth_.lookup()));
  const auto lines = Lines(path_);
  const QList<QByteArray> pos = L(lines, 6).split(',');
  ASSERT_EQ(pos.size(), 4 + 8000);
  EXPECT_EQ(pos[4], "2500");
  EXPECT_EQ(pos[5], "2502.5");
  EXPECT_EQ(L(lines, 8).split(',').last(), "8000001");
}

TEST_F(DataCsvTest, FailuresLeaveTheOldFile) {
  QFile old(path_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  auto contents = [this] {
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  Measurement m30;
  m30.fileType = kFileTypeWqd;
  EXPECT_FALSE(ExportDataCsv(path_, m30, depth_.lookup()));  // no M50 traces
  Measurement timeAxis = MakeM50(3, 3, 0);
  timeAxis.dataInfo.Er = 0.0;
  // With permittivity 0 the export fails instead of writing a file.
  EXPECT_FALSE(ExportDataCsv(path_, timeAxis, depth_.lookup()));
  Measurement shortOfTraces = MakeM50(2, 3, 0);
  // Two traces cannot fill three declared columns.
  EXPECT_FALSE(ExportDataCsv(path_, shortOfTraces, depth_.lookup()));
  // None of the three failed exports replaced the file written first.
  EXPECT_EQ(contents(), QByteArray("old"));
  // A path inside a directory that does not exist also fails.
  EXPECT_FALSE(ExportDataCsv(dir_.filePath(QStringLiteral("no/dir/x.csv")), MakeM50(1, 1, 0), depth_.lookup()));
}

TEST(DataCsv, PermittivityRoundsHalfToEven) {
  DepthTable depth;
  QTemporaryDir dir;
  Measurement m = MakeM50(1, 1, 0);
  m.dataInfo.Er = 8.25;  // 82.5 -> 82
  // Key 82 is not in the table, so the result goes unchecked; only the key asked for is tested.
  ExportDataCsv(dir.filePath("a.csv"), m, depth.lookup());
  EXPECT_EQ(depth.asked, 82);
}

TEST(DataCsv, DefaultNameAndNumberText) {
  // A name already ending in lower-case .csv is returned unchanged; the other name gets .CSV
  // appended.
  EXPECT_EQ(DataCsvDefaultName("B0001.ZTX"), QStringLiteral("B0001.ZTX.CSV"));
  EXPECT_EQ(DataCsvDefaultName("b0001.csv"), QStringLiteral("b0001.csv"));
  struct Case {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {2.5, 7, "2.5"},           {double(12.3f), 15, "12.3000001907349"},
      {double(12.3f), 7, "12.3"}, {1234567, 7, "1234567"},
      {12345678, 7, "1.234568E+07"}, {0.0001, 7, "0.0001"},
      {0.00001, 7, "1E-05"},     {-0.5, 7, "-0.5"},
      {0, 7, "0"},               {double(0.1f), 7, "0.1"},
      {1e15, 15, "1E+15"},       {123456789012345.0, 15, "123456789012345"},
      {20000, 7, "20000"},       {9.9999999, 7, "10"},
  };
  // Values round to the given significant digits and drop trailing zeros. Exponent form, with a
  // sign and two digits, appears for 12345678 at 7 digits and for 0.00001. 0.0001 and
  // 123456789012345 at 15 digits stay plain.
  for (const Case& c : cases) EXPECT_EQ(FormatCsvNumber(c.value, c.digits), QByteArray(c.text)) << c.text;
}

}  // namespace
}  // namespace tq

// LoadSystemTables over a table set written here with values that show where each one
// lands: palettes, gradation columns, STC, depths and the M50 colour columns.

#include "systemdata/system_tables.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <vector>

namespace tq {
namespace {

// Packs each float as its four IEEE bytes in little-endian order, so a vector of n values gives 4n
// bytes, the layout the binary M30 tables are read in.
QByteArray Singles(const std::vector<float>& v) {
  QByteArray b(qsizetype(v.size()) * 4, '\0');
  for (size_t i = 0; i < v.size(); ++i) {
    quint32 bits;
    std::memcpy(&bits, &v[i], 4);
    qToLittleEndian(bits, b.data() + 4 * i);
  }
  return b;
}

// The value patterns of the set.
float Clr(int i) { return float(i % 200); }
// Values wrap at 129, so every entry stays in 0..128. Shifting by n makes the five files differ,
// and the factor 3 in H makes half curves differ from full ones.
float F(int n, int i) { return float((i + n) % 129); }         // full curve of file n
float H(int n, int i) { return float((3 * i + n) % 129); }     // half curve of file n
// Steps of 1/64 are exact in float, so the test can compare loaded STC entries with ==.
float StcM30(int r) { return 1.0f + float(r) / 64.0f; }
float DepthM30(int e, int j) { return float(e * 10000 + j); }
// M50 colour of file c, sample value v: R, G hold v + 32768, B the file.
int RgbM50(int c, int v) {
  // u runs 0..65535: its low byte goes to R and its high byte to G. For c = 2, v = -1 gives u =
  // 32767, so R = 255, G = 127 and B = 20.
  const int u = v + 32768;
  return (u & 255) + 256 * ((u >> 8) & 255) + 65536 * (10 * c);
}
double StcM50(int i) { return 1.0 + i * 0.5; }
double DepthM50(int e, int p) { return e + p * 0.5; }

class SystemTablesTest : public ::testing::Test {
 protected:
  // Writes the set once for the whole suite. Tests that change a file put the original back, so
  // later tests see the full set again.
  static void SetUpTestSuite() {
    tmp_ = new QTemporaryDir;
    dir_ = tmp_->path() + QStringLiteral("/SystemData");
    WriteSet();
  }
  static void TearDownTestSuite() { delete tmp_; }

  static void Put(const QString& relative, const QByteArray& bytes) {
    const QString path = dir_ + QLatin1Char('/') + relative;
    // Creates the parent folder first, because table names such as M30/D/20.dat contain
    // subfolders.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    // ASSERT in a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray Get(const QString& relative) {
    QFile f(dir_ + QLatin1Char('/') + relative);
    // Uses EXPECT, not ASSERT, because gtest's ASSERT cannot return from a function that returns a
    // value.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  static void WriteSet() {
    std::vector<float> clr(512);
    for (int i = 0; i < 512; ++i) clr[size_t(i)] = Clr(i);
    Put(QLatin1String(kM30PaletteFile), Singles(clr));
    for (int n = 0; n < 5; ++n) {
      std::vector<float> v(384);
      for (int i = 0; i < 256; ++i) v[size_t(i)] = F(n, i);
      for (int i = 0; i < 128; ++i) v[size_t(256 + i)] = H(n, i);
      Put(QLatin1String(kM30GradationFiles[n]), Singles(v));
    }
    std::vector<float> stc(1024);
    for (int r = 0; r < 1024; ++r) stc[size_t(r)] = StcM30(r);
    Put(QLatin1String(kM30StcFile), Singles(stc));
    QByteArray list;
    // Writes one depth file per permittivity 20..200 (181 files). The list names them in order
    // with backslash paths, ending each line with CRLF.
    for (int e = 20; e <= 200; ++e) {
      std::vector<float> d(1024);
      // Passes j + 1 so that the value stored for 1-based row r is DepthM30(e, r), matching how
      // the test reads rows 1..1024.
      for (int j = 0; j < 1024; ++j) d[size_t(j)] = DepthM30(e, j + 1);
      const QString name = QStringLiteral("M30/D/%1.dat").arg(e);
      Put(name, Singles(d));
      list += "\\SystemData\\M30\\D\\" + QByteArray::number(e) + ".dat\r\n";
    }
    Put(QLatin1String(kM30DepthListFile), list);

    for (int c = 0; c < 10; ++c) {
      QByteArray csv = "R,G,B\r\n";
      // Writes a header plus 65536 lines, one per sample value from -32768 to 32767. Line k after
      // the header holds value k - 32768.
      for (int v = -32768; v <= 32767; ++v) {
        const int rgb = RgbM50(c, v);
        csv += QByteArray::number(rgb & 255) + ',' + QByteArray::number((rgb >> 8) & 255) + ',' +
               QByteArray::number(rgb >> 16) + "\r\n";
      }
      Put(QLatin1String(kM50ColorFiles[c]), csv);
    }
    QByteArray stc50;
    // QByteArray::number writes these halves exactly (for example 1.5 or 383.5), so the loaded
    // doubles can be compared with ==.
    for (int i = 0; i < 768; ++i) stc50 += QByteArray::number(StcM50(i)) + "\r\n";
    Put(QLatin1String(kM50StcFile), stc50);
    for (int e = 20; e <= 200; ++e) {
      QByteArray csv;
      for (int p = 0; p < 768; ++p) csv += QByteArray::number(DepthM50(e, p)) + "\r\n";
      Put(M50DepthFileName(e), csv);
    }
  }

  // Runs the load with one file replaced, then puts the original back.
  static bool LoadWith(const QString& relative, const QByteArray& bytes, QString* why) {
    // Reads the original before overwriting it, and restores it whether or not the load succeeds.
    const QByteArray original = Get(relative);
    Put(relative, bytes);
    const bool ok = LoadSystemTables(dir_, why);
    Put(relative, original);
    return ok;
  }

  static QTemporaryDir* tmp_;
  static QString dir_;
};

QTemporaryDir* SystemTablesTest::tmp_ = nullptr;
QString SystemTablesTest::dir_;

TEST_F(SystemTablesTest, EveryTableLandsWhereItsUsersIndexIt) {
  // Puts a non-zero value in entry 0 so the check below proves the load itself writes black there.
  gColorPaletteM30[0] = 0x123456;
  QString why;
  ASSERT_TRUE(LoadSystemTables(dir_, &why)) << why.toStdString();

  // Palettes: entry 0 black; entry i from values i - 1, +128, +256 (grey +384).
  EXPECT_EQ(gColorPaletteM30[0], 0);
  EXPECT_EQ(gGreyPaletteM30[0], 0);
  for (int i : {1, 77, 128}) {
    // For i = 1: r = Clr(0) = 0, g = Clr(128) = 128, b = Clr(256) = 56 and grey = Clr(384) = 184.
    // Multiplying by 65793 (1 + 256 + 65536) repeats grey in all three bytes.
    const int r = int(Clr(i - 1)), g = int(Clr(i - 1 + 128)), b = int(Clr(i - 1 + 256));
    const int grey = int(Clr(i - 1 + 384));
    EXPECT_EQ(gColorPaletteM30[size_t(i)], r + 256 * g + 65536 * b) << i;
    EXPECT_EQ(gGreyPaletteM30[size_t(i)], grey * 65793) << i;
  }

  // Gradations: even columns 0..8 mirror H about the middle, odd ones are F, 10 and 11 F reversed.
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    // Rows 1..128 of an even column take H at index 128 - row, and rows 129..256 take row - 129.
    // So row 100 gives H(n, 28), and rows 128 and 129 both give H(n, 0).
    EXPECT_EQ(gGradationTableM30(2 * n, 128), int(H(n, 0)));
    EXPECT_EQ(gGradationTableM30(2 * n, 129), int(H(n, 0)));
    EXPECT_EQ(gGradationTableM30(2 * n, 1), int(H(n, 127)));
    EXPECT_EQ(gGradationTableM30(2 * n, 256), int(H(n, 127)));
    EXPECT_EQ(gGradationTableM30(2 * n, 100), int(H(n, 28)));
    EXPECT_EQ(gGradationTableM30(2 * n + 1, 1), int(F(n, 0)));
    EXPECT_EQ(gGradationTableM30(2 * n + 1, 256), int(F(n, 255)));
  }
  // Columns 10 and 11 run the full curves of files 3 and 4 backwards: row 1 takes F index 255 and
  // row 256 takes index 0.
  EXPECT_EQ(gGradationTableM30(10, 1), int(F(3, 255)));
  EXPECT_EQ(gGradationTableM30(10, 256), int(F(3, 0)));
  EXPECT_EQ(gGradationTableM30(11, 1), int(F(4, 255)));
  EXPECT_EQ(gGradationTableM30(11, 256), int(F(4, 0)));

  EXPECT_EQ(gStcM30[1023], StcM30(1023));
  EXPECT_EQ(gStcHalfM30[0], gStcM30[0]);
  // Half-table entry k equals full-table entry 2k, so entry 511 equals entry 1022.
  EXPECT_EQ(gStcHalfM30[511], gStcM30[1022]);

  // Entry k of DepthTable.dat fills permittivity index 20 + k.
  EXPECT_EQ(gDepthTableM30(20, 1), DepthM30(20, 1));
  EXPECT_EQ(gDepthTableM30(200, 1024), DepthM30(200, 1024));

  for (int c = 0; c < 10; ++c)
    for (int v : {-32768, -1, 0, 12345, 32767}) EXPECT_EQ(gColorTableM50(c, v), RgbM50(c, v)) << c << " " << v;
  // Column 10 is column 8 read with the sign reversed: v becomes -1 - v, so 0 maps to -1 and
  // -32768 maps to 32767. Column 11 does the same with column 9.
  EXPECT_EQ(gColorTableM50(10, 0), gColorTableM50(8, -1));
  EXPECT_EQ(gColorTableM50(10, -32768), gColorTableM50(8, 32767));
  EXPECT_EQ(gColorTableM50(11, 32767), gColorTableM50(9, -32768));

  EXPECT_EQ(gStcM50[767], StcM50(767));
  // Each M50 STC value fills two doubled entries: 767 fills entries 1534 and 1535. Depth rows work
  // the same way, so rows 1 and 2 both hold sample 0.
  EXPECT_EQ(gStcDoubledM50[1534], gStcM50[767]);
  EXPECT_EQ(gStcDoubledM50[1535], gStcM50[767]);
  EXPECT_EQ(gStcDoubledM50[0], StcM50(0));
  EXPECT_EQ(gDepthTableM50(200, 1), DepthM50(200, 0));
  EXPECT_EQ(gDepthTableM50(200, 2), DepthM50(200, 0));
  EXPECT_EQ(gDepthTableM50(20, 1536), DepthM50(20, 767));
}

TEST_F(SystemTablesTest, ColourFieldsRoundHalvesToEven) {
  QByteArray csv = Get(QLatin1String(kM50ColorFiles[2]));
  // Line of sample value -32768 (the second line).
  const qsizetype start = csv.indexOf('\n') + 1;
  // Puts halves in all three fields of the line for sample -32768. Rounding half to even gives
  // 128, 126 and 0, where rounding half up would give 128, 127 and 1.
  csv.replace(start, csv.indexOf('\r', start) - start, "127.5,126.5,0.5");
  const QByteArray original = Get(QLatin1String(kM50ColorFiles[2]));
  Put(QLatin1String(kM50ColorFiles[2]), csv);
  std::vector<float> clr(512);
  for (int i = 0; i < 512; ++i) clr[size_t(i)] = Clr(i);
  // Palette entry 1 takes R from value 0 and G from value 128. So 2.5 must become 2 and 3.5 must
  // become 4; the mask below keeps just those two bytes.
  clr[0] = 2.5f;
  clr[128] = 3.5f;
  const QByteArray clrOriginal = Get(QLatin1String(kM30PaletteFile));
  Put(QLatin1String(kM30PaletteFile), Singles(clr));
  const bool ok = LoadSystemTables(dir_);
  Put(QLatin1String(kM50ColorFiles[2]), original);
  Put(QLatin1String(kM30PaletteFile), clrOriginal);
  ASSERT_TRUE(ok);
  EXPECT_EQ(gColorTableM50(2, -32768), 128 + 256 * 126 + 65536 * 0);
  EXPECT_EQ(gColorPaletteM30[1] & 0xFFFF, 2 + 256 * 4);
}

TEST_F(SystemTablesTest, DecimalNumbersReadTheSameUnderACommaLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const char* cBefore = std::setlocale(LC_NUMERIC, nullptr);
  // Copies the name, because a later setlocale call may overwrite the string it returned.
  const std::string saved = cBefore ? cBefore : "C";
  // If this locale is not installed, the call fails and the load runs under the previous C locale.
  // The QLocale default is still the comma locale.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed
  const bool ok = LoadSystemTables(dir_);
  std::setlocale(LC_NUMERIC, saved.c_str());
  QLocale::setDefault(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(gStcM50[1], 1.5);
  EXPECT_EQ(gDepthTableM50(20, 3), 20.5);
}

TEST_F(SystemTablesTest, AMissingShortOrDamagedFileFailsTheLoad) {
  std::vector<float> badGradation(384, 1.0f);
  badGradation[300] = 129.0f;  // no palette has entry 129
  QByteArray shortCsv = Get(QLatin1String(kM50ColorFiles[7]));
  // Cutting 20 bytes removes the last few lines, so the file falls short of 65536 values.
  shortCsv.truncate(shortCsv.size() - 20);
  struct Case {
    QString file;
    QByteArray bytes;  // empty: the file is removed
  };
  const Case cases[] = {
      {QLatin1String(kM30PaletteFile), {}},
      {QStringLiteral("M30/D/137.dat"), {}},                        // named by DepthTable.dat
      {QLatin1String(kM30StcFile), QByteArray(4092, '\0')},         // one Single short
      {QLatin1String(kM30GradationFiles[4]), Singles(badGradation)},
      {QLatin1String(kM30DepthListFile), "\\SystemData\\M30\\D\\20.dat\r\n"},
      {QLatin1String(kM50ColorFiles[7]), shortCsv},
      {QLatin1String(kM50ColorFiles[0]), "R,G,B\r\n1,2,x\r\n"},
      {QLatin1String(kM50StcFile), {}},
      {QLatin1String(kM50StcFile), "1.5\r\n1,5\r\n"},
      {QLatin1String(kM50StcFile), QByteArray(40000, '1') + "\r\n"},  // no field is that long
      {M50DepthFileName(200), QByteArray("1.0\r\n").repeated(767)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QString why;
    // An empty byte string in a case means the file is removed, not written empty.
    if (c.bytes.isEmpty()) {
      const QByteArray original = Get(c.file);
      QFile::remove(dir_ + QLatin1Char('/') + c.file);
      EXPECT_FALSE(LoadSystemTables(dir_, &why));
      Put(c.file, original);
    } else {
      EXPECT_FALSE(LoadWith(c.file, c.bytes, &why));
    }
    // Every rejected load must also report a reason.
    EXPECT_FALSE(why.isEmpty());
  }
  // Passes only if every case put its file back unchanged.
  EXPECT_TRUE(LoadSystemTables(dir_));  // every file back in place
}

}  // namespace
}  // namespace tq

/*
 * Tests the shared text helpers. Byte counting and truncation use a code page where kana take two
 * bytes and half-width katakana one. INI values are read and written through a temporary file.
 * ParseDotDecimal accepts only a dot whatever Qt's or the C library's locale says: "1.2.3" reads
 * 0.123 and exponents are allowed, while commas, hex, overflow and full-width digits are refused.
 * Temporary file names are checked for form and uniqueness.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>

#include "measurement/text_routines.h"

namespace tq {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A maxBytes of 0 or below gives an empty string, and a string that already fits comes back whole.
TEST(TextRoutines, TruncateToAnsiBytesKeepsWholeCharacters) {
  struct Case {
    const char* text;
    int16_t maxBytes;
    const char* expected;
  } cases[] = {
      {"abcdef", 4, "abcd"},
      {"ab", 4, "ab"},
      {"abcdef", 0, ""},
      {"abcdef", -3, ""},
      {"aあいう", 4, "aあ"},    // the cut falls inside い: one byte short
      {"aあいう", 5, "aあい"},
      {"aあいう", 7, "aあいう"},
      {"ｱｲｳｴ", 3, "ｱｲｳ"},       // half-width katakana are single bytes
      {"é12", 2, "?1"},          // a character the code page lacks reads as "?"
      // Control characters stay themselves whether the kept part is ASCII or not.
      {"A\x7F" "あ", 2, "A\x7F"},
      {"A\x1A\x1C\x7F" "あ", 5, "A\x1A\x1C\x7F"},
      {"ｱ\x7F\x1A" "あい", 5, "ｱ\x7F\x1A" "あ"},
      {"\x7F" "あ\x1C", 3, "\x7F" "あ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TruncateToAnsiBytes(U(c.text), c.maxBytes), U(c.expected)) << c.text << " " << c.maxBytes;
}

TEST(TextRoutines, CountAnsiBytes) {
  EXPECT_EQ(CountAnsiBytes(QString()), 0);
  // Each kana counts two bytes and the ASCII letter one: 2 + 2 + 1 = 5.
  EXPECT_EQ(CountAnsiBytes(U("あいa")), 5);
  EXPECT_EQ(CountAnsiBytes(U("ﾃｽﾄ")), 3);
}

TEST(TextRoutines, IniRoundTripThroughSharedRoutines) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ReportLayout.ini"));
  EXPECT_EQ(ReadIniString("Layout", "Rows", "7", path), QStringLiteral("7"));
  EXPECT_TRUE(WriteIniString("Layout", "Rows", "12", path));
  // Section and key are matched in any letter case.
  EXPECT_EQ(ReadIniString("layout", "ROWS", "7", path), QStringLiteral("12"));
  // A missing key gives back the default, here empty.
  EXPECT_EQ(ReadIniString("Layout", "Cols", "", path), QString());
  EXPECT_FALSE(IsInIDE());
}

TEST(TextRoutines, ParseDotDecimal) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.34", 12.34}, {"-0.5", -0.5}, {".5", 0.5},     {"5.", 5.0},    {".", 0.0},
      {"12", 12.0},     {"2.50", 2.5},  {"1.2.3", 0.123}, {"12.5 ", 1.25}, // a blank is a decimal place too
      {" 7 ", 7.0},     {"+3.0", 3.0},  {"- 4", -4.0},   {"-.25", -0.25}, {"0.1", 0.1},
      {"1E3", 1000.0},  {"00042", 42.0}, {"3.14159265358979", 3.14159265358979},
  };
  // Every listed text must parse, and its value must match within a few units in the last place.
  for (const Case& c : cases) {
    const std::optional<double> v = ParseDotDecimal(U(c.text));
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  // Exactly the double a "." literal gives, not merely close.
  EXPECT_EQ(*ParseDotDecimal("0.1"), 0.1);
  EXPECT_EQ(*ParseDotDecimal("12.34"), 12.34);

  for (const char* bad : {"", " ", "abc", "-", "1,5", "12a", "1e", "1..x", "0x10", "1e999", "１２"})
    EXPECT_FALSE(ParseDotDecimal(U(bad)).has_value()) << bad;
  // A run of 400 zeros after the dot is refused even though its value is 1.
  EXPECT_FALSE(ParseDotDecimal(QStringLiteral("1.") + QString(400, QLatin1Char('0'))).has_value());
}

TEST(TextRoutines, ParseDotDecimalIgnoresLocale) {
  // Under a decimal-comma locale, both Qt's and the C library's.
  const QLocale oldQt;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  // Either installed locale will do. If neither exists, the C library stays as it was and only
  // Qt's default changed, so the test skips after its checks have run.
  const bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  const std::optional<double> v = ParseDotDecimal(QStringLiteral("12.34"));
  const std::optional<double> comma = ParseDotDecimal(QStringLiteral("12,34"));
  // Restores both locales before any ASSERT, so a failing check cannot leave later tests in a
  // decimal-comma locale.
  std::setlocale(LC_ALL, saved.c_str());
  QLocale::setDefault(oldQt);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, 12.34);
  EXPECT_FALSE(comma.has_value());
  if (!cLocale) GTEST_SKIP() << "no C library locale with a decimal comma installed; Qt's was checked";
}

TEST(TextRoutines, MakeTempFileNameGivesTwoNewEmptyFiles) {
  const QString a = MakeTempFileName();
  const QString b = MakeTempFileName();
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  // Expected name: vxq, then four uppercase hex digits, then .TMP.
  const QRegularExpression form(QStringLiteral("^vxq[0-9A-F]{4}\\.TMP$"));
  for (const QString& p : {a, b}) {
    EXPECT_TRUE(QFileInfo::exists(p));
    EXPECT_EQ(QFileInfo(p).size(), 0);
    EXPECT_TRUE(form.match(QFileInfo(p).fileName()).hasMatch());
    // Each call creates a real file, so the test removes both.
    QFile::remove(p);
  }
}

}  // namespace
}  // namespace tq

// The SystemData folder that the build generates: complete language files, tables of the
// exact layouts, and values that make physical sense.

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tq {
namespace {

const QString kDir = QStringLiteral(TQ_SYSTEMDATA_DIR);

QByteArray Bytes(const QString& relative) {
  QFile f(kDir + QLatin1Char('/') + relative);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
  return f.readAll();
}

int Lines(const QString& relative) { return int(Bytes(relative).count('\n')); }

// CIE lightness of a 0x00BBGGRR colour, for ordering checks.
double Lightness(int32_t c) {
  auto lin = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * lin(c & 255) + 0.7152 * lin((c >> 8) & 255) + 0.0722 * lin((c >> 16) & 255);
  return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

TEST(SystemDataFiles, LanguageFilesHoldEveryTagWithItsCountAndEveryMessage) {
  int tagCount = 0;
  const LanguageTag* tags = LanguageTags(&tagCount);
  for (const char* code : {"JP", "EN"}) {
    SCOPED_TRACE(code);
    const QByteArray bytes = Bytes(QStringLiteral("Laini/%1.ini").arg(QLatin1String(code)));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    QStringDecoder decode(QStringConverter::Utf16LE);
    const QStringList lines = QString(decode(bytes.mid(2))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::map<QString, int> values;
    for (const QString& line : lines) {
      const QStringList fields = line.split(QLatin1Char(','));
      EXPECT_TRUE(values.emplace(fields[0], int(fields.size()) - 1).second) << fields[0].toStdString();
      for (const QString& f : fields) EXPECT_FALSE(f.isEmpty()) << line.toStdString();
    }
    for (int i = 0; i < tagCount; ++i) EXPECT_EQ(values[QLatin1String(tags[i].tag)], tags[i].count) << tags[i].tag;
    for (int n = 1; n <= kMessageCount; ++n) EXPECT_EQ(values[QStringLiteral("MSG%1").arg(n)], 1) << n;
    EXPECT_EQ(values.size(), size_t(tagCount + kMessageCount));
  }
}

// Loads the generated folder with Default.ini naming the language.
class GeneratedTexts : public ::testing::Test {
 protected:
  void Load(const char* code) {
    ASSERT_TRUE(tmp_.isValid());
    const QString dir = tmp_.path() + QStringLiteral("/SystemData");
    QDir().mkpath(dir + QStringLiteral("/Laini"));
    for (const char* f : {"Laini/JP.ini", "Laini/EN.ini"}) {
      QFile::remove(dir + QLatin1Char('/') + QLatin1String(f));
      ASSERT_TRUE(QFile::copy(kDir + QLatin1Char('/') + QLatin1String(f), dir + QLatin1Char('/') + QLatin1String(f)));
    }
    QFile ini(DefaultIniPath(dir));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Language]\r\nLanguage=" + QByteArray(code) + "\r\n");
    ini.close();
    gLanguageTexts = LanguageTexts{};
    gMessageTexts = {};
    ReadMessageFailure failure;
    ASSERT_EQ(ReadMessage(dir, &failure), -1) << failure.description.toStdString();
  }
  QTemporaryDir tmp_;
};

TEST_F(GeneratedTexts, EverySlotAndMessageIsFilledInBothLanguages) {
  int tagCount = 0;
  const LanguageTag* tags = LanguageTags(&tagCount);
  for (const char* code : {"JP", "EN"}) {
    SCOPED_TRACE(code);
    Load(code);
    for (int i = 0; i < tagCount; ++i)
      for (int k = 0; k < tags[i].count; ++k)
        EXPECT_FALSE(LanguageText(QString::fromLatin1(tags[i].tag), k).isEmpty()) << tags[i].tag << " " << k;
    EXPECT_TRUE(gLanguageTexts.Tire[3].isEmpty());
    EXPECT_TRUE(gLanguageTexts.Speed[9].isEmpty());
    for (int n = 1; n <= kMessageCount; ++n) EXPECT_FALSE(gMessageTexts[size_t(n)].isEmpty()) << n;
    // The one workbook font offered must exist here.
    EXPECT_TRUE(QFontDatabase::families().contains(gLanguageTexts.OutputExcel[2]))
        << gLanguageTexts.OutputExcel[2].toStdString();
  }
}

TEST_F(GeneratedTexts, JapaneseUsesTheWordsTheWindowsShow) {
  Load("JP");
  const struct {
    const char16_t* tag;
    int k;
    const char16_t* text;
  } words[] = {
      {u"MENU1", 9, u"Bモード編集"},       {u"MENU3", 10, u"auto深"},
      {u"MENU4", 11, u"モノクロ4-ｵﾌｾｯﾄ"},  {u"MENU5", 7, u"ns  [ 時間 ]"},
      {u"MENU10", 2, u"マーカＧｒ変更"},   {u"MARKERLIST", 13, u"マーカ数"},
      {u"OKNGCAP", 2, u"全てに反映"},      {u"SETLOGO3", 0, u"有り       ⇔"},
      {u"SETLOGO2", 17, u"備考欄幅"},       {u"PAGEBREAK", 2, u"1ページに1データ"},
      {u"WINSET", 4, u"マイナスのみ"},     {u"ALLJPEG", 1, u"全て選択"},
  };
  for (const auto& w : words)
    EXPECT_EQ(LanguageText(QStringView(w.tag), w.k), QString::fromUtf16(w.text)) << QString::fromUtf16(w.tag).toStdString();
  EXPECT_EQ(gMessageTexts[17], QStringLiteral("2.0～20.0の間で入力してください。"));
}

TEST(SystemDataFiles, DefaultIniHoldsEveryKeyAtItsDefault) {
  QTemporaryDir tmp;
  const QString dir = tmp.path() + QStringLiteral("/SystemData");
  QDir().mkpath(dir + QStringLiteral("/Laini"));
  ASSERT_TRUE(QFile::copy(kDir + QStringLiteral("/Laini/JP.ini"), dir + QStringLiteral("/Laini/JP.ini")));
  // Every key is present: with defaults that differ from the file, the file still wins.
  const QByteArray ini = Bytes(QStringLiteral("Default.ini"));
  int count = 0;
  const SettingKey* keys = SettingKeys(&count);
  for (int i = 0; i < count; ++i)
    EXPECT_TRUE(ini.contains("\r\n" + QByteArray(keys[i].key) + "=")) << keys[i].key;
  QFile::copy(kDir + QStringLiteral("/Default.ini"), DefaultIniPath(dir));
  ASSERT_EQ(ReadMessage(dir), -1);
  EXPECT_EQ(gDefaultSettings, DefaultSettingsDefaults());
  EXPECT_EQ(gDefaultSettings.OutputExcelFontName, QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST(SystemDataFiles, TableFilesHaveTheirExactSizes) {
  EXPECT_EQ(Bytes(QLatin1String(kM30PaletteFile)).size(), 2048);
  for (const char* f : kM30GradationFiles) EXPECT_EQ(Bytes(QLatin1String(f)).size(), 1536) << f;
  EXPECT_EQ(Bytes(QLatin1String(kM30StcFile)).size(), 4096);
  const QList<QByteArray> entries = Bytes(QLatin1String(kM30DepthListFile)).split('\n');
  ASSERT_EQ(entries.size(), 182);  // 181 lines and the empty rest after the last break
  for (int k = 0; k < 181; ++k) {
    QString path = QString::fromLatin1(entries[k].trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    ASSERT_TRUE(path.startsWith(QStringLiteral("/SystemData/")));
    EXPECT_EQ(QFileInfo(kDir + path.mid(11)).size(), 4096) << k;
  }
  for (const char* f : kM50ColorFiles) EXPECT_EQ(Lines(QLatin1String(f)), 65537) << f;
  EXPECT_EQ(Lines(QLatin1String(kM50StcFile)), 768);
  for (int e = 20; e <= 200; ++e) EXPECT_EQ(Lines(M50DepthFileName(e)), 768) << e;
}

class GeneratedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString why;
    ASSERT_TRUE(LoadSystemTables(kDir, &why)) << why.toStdString();
  }
};

TEST_F(GeneratedTables, DepthsFollowTheTravelTimeAndThePermittivity) {
  for (int e = 20; e <= 200; ++e) {
    for (int row = 2; row <= 1024; ++row) ASSERT_GT(gDepthTableM30(e, row), gDepthTableM30(e, row - 1));
    for (int row = 3; row <= 1536; row += 2) ASSERT_GT(gDepthTableM50(e, row), gDepthTableM50(e, row - 1));
    if (e > 20) {
      ASSERT_LT(gDepthTableM30(e, 500), gDepthTableM30(e - 1, 500));
      ASSERT_LT(gDepthTableM50(e, 500), gDepthTableM50(e - 1, 500));
    }
  }
  // 8 ns at permittivity 8: 299.792458 * 8 / (2 * sqrt(8)) = 424.0 mm; the M30 table and
  // the M50 sample 512 (row 1024) agree.
  EXPECT_NEAR(gDepthTableM30(80, 1024), 423.97, 0.01);
  EXPECT_NEAR(gDepthTableM50(80, 1024), 423.97, 0.01);
}

TEST_F(GeneratedTables, StcGainStartsAtOneAndRisesSmoothly) {
  EXPECT_FLOAT_EQ(gStcM30[0], 1.0f);
  EXPECT_DOUBLE_EQ(gStcM50[0], 1.0);
  for (size_t r = 1; r < gStcM30.size(); ++r) ASSERT_GT(gStcM30[r], gStcM30[r - 1]);
  for (size_t i = 1; i < gStcM50.size(); ++i) ASSERT_GT(gStcM50[i], gStcM50[i - 1]);
  // The same time gets the same gain in both models (M50 raw sample i lies at 2i / 128 ns).
  EXPECT_NEAR(gStcM50[256], gStcM30[512], 1e-4);
}

TEST_F(GeneratedTables, ColourScalesAreOrderedAndContrastGrowsWithTheGradation) {
  // Absolute gradations brighten with the magnitude, the same for both signs.
  for (int col : {0, 1, 2, 3, 4}) {
    for (int v = 1024; v <= 32767; v += 1024)
      ASSERT_GE(Lightness(gColorTableM50(col, v)), Lightness(gColorTableM50(col, v - 1024))) << col;
    EXPECT_EQ(gColorTableM50(col, 1000), gColorTableM50(col, -1001));
    EXPECT_LT(Lightness(gColorTableM50(col, 0)), 5.0);
    EXPECT_GT(Lightness(gColorTableM50(col, 32767)), 90.0);
  }
  // Offset colour gradations: near white at zero, blue below, red above.
  for (int col : {5, 6, 7}) {
    const QColor zero = QColor::fromRgb(gColorTableM50(col, 0) & 255, (gColorTableM50(col, 0) >> 8) & 255,
                                        gColorTableM50(col, 0) >> 16);
    EXPECT_GT(zero.lightness(), 230);
    EXPECT_GT(gColorTableM50(col, -20000) >> 16, gColorTableM50(col, -20000) & 255);  // blue > red
    EXPECT_GT(gColorTableM50(col, 20000) & 255, gColorTableM50(col, 20000) >> 16);    // red > blue
  }
  // Grey offset: darker below zero than above; columns 10 and 11 reverse it.
  EXPECT_LT(Lightness(gColorTableM50(8, -8000)), Lightness(gColorTableM50(8, 8000)));
  EXPECT_GT(Lightness(gColorTableM50(10, -8000)), Lightness(gColorTableM50(10, 8000)));
  // Gradations 1 < 2 < 3 in contrast: a weak echo stands out more.
  EXPECT_LT(Lightness(gColorTableM50(0, 3000)), Lightness(gColorTableM50(1, 3000)));
  EXPECT_LT(Lightness(gColorTableM50(1, 3000)), Lightness(gColorTableM50(2, 3000)));
  EXPECT_LT(Lightness(gColorTableM50(3, 3000)), Lightness(gColorTableM50(4, 3000)));

  // M30: absolute columns pick sequential entries rising from the middle level outwards;
  // offset columns run from one end of the diverging block to the other.
  for (int col : {0, 2, 4})
    for (int row = 130; row <= 256; ++row) {
      ASSERT_GE(gGradationTableM30(col, row), gGradationTableM30(col, row - 1));
      ASSERT_GE(gGradationTableM30(col, row), 65);
    }
  for (int col : {1, 3, 5}) {
    EXPECT_EQ(gGradationTableM30(col, 1), 1);
    EXPECT_EQ(gGradationTableM30(col, 256), 64);
  }
  EXPECT_LT(gGradationTableM30(0, 140), gGradationTableM30(4, 140));
  // The colour palette: a diverging block 1..64 light in the middle, a sequential block
  // 65..128 that brightens steadily.
  EXPECT_GT(Lightness(gColorPaletteM30[32]), 90.0);
  EXPECT_LT(Lightness(gColorPaletteM30[1]), 30.0);
  EXPECT_LT(Lightness(gColorPaletteM30[64]), 30.0);
  for (int e = 66; e <= 128; ++e) ASSERT_GT(Lightness(gColorPaletteM30[size_t(e)]), Lightness(gColorPaletteM30[size_t(e - 1)]));
  EXPECT_EQ(gColorPaletteM30[0], 0);
  EXPECT_LT(Lightness(gGreyPaletteM30[1]), 1.0);
  EXPECT_GT(Lightness(gGreyPaletteM30[128]), 99.0);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// A rebuild runs the generator again over the program's folder: the tables and language
// files are made anew, the files holding the user's choices stay as the user left them.
TEST(SystemDataFiles, GeneratorKeepsTheUsersSettingsFiles) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString dir = tmp.path() + QStringLiteral("/SystemData");
  ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Laini")));
  const auto put = [&dir](const char* relative, const QByteArray& bytes) {
    QFile f(dir + QLatin1Char('/') + QLatin1String(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const auto get = [&dir](const char* relative) {
    QFile f(dir + QLatin1Char('/') + QLatin1String(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
  };
  const QByteArray settings = "[Language]\r\nLanguage=EN\r\n";
  const QByteArray layout = "[Layout]\r\nPages=3\r\n";
  put("Default.ini", settings);
  put("ReportLayout.ini", layout);
  put("Laini/EN.ini", "stale");

  QProcess gen;
  gen.start(QStringLiteral(TQ_GEN_SYSTEMDATA), {dir});
  ASSERT_TRUE(gen.waitForFinished(120000));
  ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

  EXPECT_EQ(get("Default.ini"), settings);
  EXPECT_EQ(get("ReportLayout.ini"), layout);
  EXPECT_EQ(get("Laini/EN.ini"), Bytes(QStringLiteral("Laini/EN.ini")));
  EXPECT_EQ(get(kM30PaletteFile), Bytes(QLatin1String(kM30PaletteFile)));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The tests read a SystemData of their own, at the generated settings, whatever the user
// has chosen in the program's SystemData; so does every program they start.
TEST(SystemDataFiles, TheTestsReadAPrivateCopyAtTheGeneratedSettings) {
  EXPECT_NE(QFileInfo(kDir).absoluteFilePath(), QFileInfo(QStringLiteral(TQ_PROGRAM_SYSTEMDATA_DIR)).absoluteFilePath());
  EXPECT_EQ(qEnvironmentVariable("TQ_SYSTEM_DATA"), kDir);
  ASSERT_NE(ReadMessage(kDir), 0);
  EXPECT_TRUE(gDefaultSettings == DefaultSettingsDefaults());
  gDefaultSettings = DefaultSettingsDefaults();
}

}  // namespace
}  // namespace tq

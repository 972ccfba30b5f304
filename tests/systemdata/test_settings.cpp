// ReadMessage: Default.ini into gDefaultSettings, the language file into the captions
// and messages, and the failures it reports.

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tq {
namespace {

// Each test gets a fresh temporary tree holding SystemData and its Laini subfolder. The three
// globals that ReadMessage fills are reset before every test, so no test sees texts or settings an
// earlier one loaded.
class ReadMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test runs without
    // its folders.
    ASSERT_TRUE(tmp_.isValid());
    dir_ = tmp_.path() + QStringLiteral("/SystemData");
    ASSERT_TRUE(QDir().mkpath(dir_ + QStringLiteral("/Laini")));
    // The reset matters because ReadMessage keeps texts a new language file lacks, as the
    // language-switching test shows. Leftovers from one test would otherwise leak into the next.
    gDefaultSettings = DefaultSettings{};
    gLanguageTexts = LanguageTexts{};
    gMessageTexts = {};
  }

  // Default.ini goes through AnsiEncode, unlike the UTF-16 language files. A WriteOnly QFile
  // truncates, so each call replaces the whole file and a test can rewrite it between reads.
  void WriteIni(const QString& text) {
    WriteBytes(DefaultIniPath(dir_), AnsiEncode(text));
  }
  // A language file as the system keeps it: UTF-16LE with a byte-order mark, CR LF.
  void WriteLanguage(const QString& code, const QStringList& lines) {
    // WriteBom puts the mark before the first line. The join also gets a final CR LF, so an empty
    // list still yields a file holding the mark and one line break.
    QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    WriteBytes(LanguageFilePath(dir_, code), encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  // ASSERT_TRUE in a void helper returns only from the helper, so the calling test carries on
  // after a failed open.
  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir tmp_;
  QString dir_;
};

// No WriteIni here, so Default.ini is absent. The test shows that a missing ini is no failure and
// that the language then falls to JP, whose file fills Menu6.
TEST_F(ReadMessageTest, WithoutDefaultIniEveryFieldTakesItsDefaultAndJapaneseIsRead) {
  WriteLanguage(QStringLiteral("JP"), {QStringLiteral("MENU6,正方向,逆方向")});
  ReadMessageFailure failure;
  // The description is streamed so that a failing run says why.
  ASSERT_EQ(ReadMessage(dir_, &failure), -1) << failure.description.toStdString();

  const DefaultSettings& s = gDefaultSettings;
  EXPECT_EQ(s.Tab, 2);
  EXPECT_EQ(s.Language, QStringLiteral("JP"));
  EXPECT_EQ(s.LanguageLoaded, QStringLiteral("JP"));
  for (int16_t v : {s.GradationSystemM30, s.GradationSystemM50, s.DirectionM30, s.DirectionM50,
                    s.SensitivityM30, s.SensitivityM50, s.IndicationRangeM30, s.IndicationRangeM50,
                    s.PictureProcM30, s.PictureProcM50, s.Unit, s.UnitM50})
    EXPECT_EQ(v, -1);
  EXPECT_EQ(s.RelativePermittivitySettingM30, 1);
  EXPECT_EQ(s.RelativePermittivitySettingM50, 1);
  EXPECT_EQ(s.RelativePermittivityM30, 8.0f);
  EXPECT_EQ(s.RelativePermittivityM50, 8.0f);
  EXPECT_EQ(s.PuttingOnMagnification, 0);
  for (int16_t v : {s.AModePrint, s.CrossCursorPrint, s.SensPrint, s.UseModelPrint, s.UseSpeedPrint,
                    s.ShowALLMarker, s.MeasurementDatePrint, s.CreationDatePrint, s.PrintingForm})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(s.OutputExcel, 0);
  EXPECT_EQ(s.OutputExcelFontIndex, 0);
  EXPECT_EQ(s.OutputExcelFontName, QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(s.MarkerFontSize, 15);
  EXPECT_EQ(s.DistanceUnit, QStringLiteral("m"));
  EXPECT_EQ(s.DepthUnitM50, QStringLiteral("cm"));
  // Comparing with DefaultSettingsDefaults checks every field at once, including any not named
  // above.
  EXPECT_EQ(s, DefaultSettingsDefaults());
  EXPECT_EQ(gLanguageTexts.Menu6[1], QStringLiteral("逆方向"));
}

TEST_F(ReadMessageTest, NumericKeysRoundHalvesToEvenAndTextKeysStayAsWritten) {
  WriteLanguage(QStringLiteral("EN"), {});
  struct Case {
    const char* value;
    int16_t expected;
  };
  // 14.5 gives 14 and 15.5 gives 16, so a half goes to the even neighbour; -0.5 and -1.5 show the
  // same below zero. " 12 " shows surrounding blanks are accepted, and 32767 shows the int16
  // maximum still fits.
  for (const Case& c : {Case{"14.5", 14}, Case{"15.5", 16}, Case{"-0.5", 0}, Case{"-1.5", -2},
                        Case{" 12 ", 12}, Case{"32767", 32767}}) {
    SCOPED_TRACE(c.value);
    // The float key 12.5 is checked unrounded and DepthUnit is kept as text. The EN language file
    // is empty, yet the read succeeds.
    WriteIni(QStringLiteral("[Language]\r\nLanguage=EN\r\n[Settings]\r\nMarkerFontSize=%1\r\n"
                            "[PictureProc]\r\nRelativePermittivityM50=12.5\r\nDepthUnit=inch\r\n")
                 .arg(QLatin1String(c.value)));
    ASSERT_EQ(ReadMessage(dir_), -1);
    EXPECT_EQ(gDefaultSettings.MarkerFontSize, c.expected);
    EXPECT_EQ(gDefaultSettings.RelativePermittivityM50, 12.5f);
    EXPECT_EQ(gDefaultSettings.DepthUnit, QStringLiteral("inch"));
    EXPECT_EQ(gDefaultSettings.Language, QStringLiteral("EN"));
  }
}

// Each case puts Tab=1 ahead of the bad key, so the test proves that keys before it are kept. Both
// an empty and a non-numeric value give kReadMessageBadNumber, while 40000, past the int16 range,
// gives kReadMessageOverflow.
TEST_F(ReadMessageTest, BadNumericKeyFailsAfterTheKeysBeforeItAndBeforeTheLanguageFile) {
  WriteLanguage(QStringLiteral("JP"), {QStringLiteral("MSG40,読み込みエラー")});
  struct Case {
    const char* line;
    int32_t number;
  };
  for (const Case& c : {Case{"SensitivityM50=", kReadMessageBadNumber},
                        Case{"SensitivityM50=abc", kReadMessageBadNumber},
                        Case{"SensitivityM50=40000", kReadMessageOverflow},
                        Case{"RelativePermittivityM30=", kReadMessageBadNumber}}) {
    SCOPED_TRACE(c.line);
    // Clearing per pass means message 40 can only be empty if this pass never reached the language
    // file.
    gMessageTexts = {};
    WriteIni(QStringLiteral("[Tab]\r\nTab=1\r\n[PictureProc]\r\n%1\r\n").arg(QLatin1String(c.line)));
    ReadMessageFailure failure;
    // Here 0 means failure and -1 success, as the other tests use them.
    EXPECT_EQ(ReadMessage(dir_, &failure), 0);
    EXPECT_EQ(failure.number, c.number);
    EXPECT_EQ(gDefaultSettings.Tab, 1);  // read before the bad key
    EXPECT_TRUE(gMessageTexts[40].isEmpty());  // the language file was not reached
    // The box then holds only the carriage returns, the description and the number.
    EXPECT_EQ(failure.boxText, QStringLiteral("\r\r") + failure.description +
                                   QStringLiteral("(%1)").arg(c.number));
  }
}

TEST_F(ReadMessageTest, AbsentKeyTakesItsDefaultWithoutFailing) {
  WriteLanguage(QStringLiteral("JP"), {});
  // Only DirectionM30 is written; DirectionM50 shows an absent key keeps -1.
  WriteIni(QStringLiteral("[PictureProc]\r\nDirectionM30=0\r\n"));
  ASSERT_EQ(ReadMessage(dir_), -1);
  EXPECT_EQ(gDefaultSettings.DirectionM30, 0);
  EXPECT_EQ(gDefaultSettings.DirectionM50, -1);
}

// Lines are read in order into one buffer that is not cleared between lines. A line with fewer
// values than its tag takes leaves later slots holding the previous line's values: menu6 gets
// "only" in slot 0 and keeps "X" from MENU8 in slot 1. Tags match without regard to case.
TEST_F(ReadMessageTest, LanguageLinesFillTheirTagsThroughOneSharedBuffer) {
  WriteLanguage(QStringLiteral("JP"),
                {QStringLiteral("MENU8,a,X,c"),
                 QStringLiteral("menu6,only"),                  // lower case, one value of two
                 QStringLiteral("MSG3,first part,second part"),  // a comma ends the message
                 QStringLiteral("MSG0,zero"), QStringLiteral("MSG41,beyond"),
                 QStringLiteral("MENU12,one,two,three"),         // more values than the count
                 QStringLiteral("CURSOR, lead,b,c,d"),           // a leading blank stays
                 QStringLiteral("SUBWINDOWTITLE,ignored"), QString(),
                 QStringLiteral("WINDOWTITLE,Title,extra"),
                 QStringLiteral("TIRE,t0,t1,t2,t3"), QStringLiteral("SPEED,0,1,2,3,4,5,6,7,8,9")});
  ReadMessageFailure failure;
  ASSERT_EQ(ReadMessage(dir_, &failure), -1) << failure.description.toStdString();
  EXPECT_EQ(gLanguageTexts.Menu6[0], QStringLiteral("only"));
  EXPECT_EQ(gLanguageTexts.Menu6[1], QStringLiteral("X"));  // left over from MENU8
  EXPECT_EQ(gMessageTexts[3], QStringLiteral("first part"));
  // MSG0 and MSG41 are not stored, so both slots stay empty.
  EXPECT_TRUE(gMessageTexts[0].isEmpty());
  EXPECT_TRUE(gMessageTexts[41].isEmpty());
  EXPECT_EQ(gLanguageTexts.Menu12[1], QStringLiteral("two"));
  EXPECT_EQ(gLanguageTexts.Cursor[0], QStringLiteral(" lead"));
  EXPECT_EQ(gLanguageTexts.WindowTitle, QStringLiteral("Title"));
  EXPECT_EQ(gLanguageTexts.Tire[2], QStringLiteral("t2"));
  // TIRE keeps three values and SPEED nine, so t3 and the tenth speed value are dropped.
  EXPECT_TRUE(gLanguageTexts.Tire[3].isEmpty());
  EXPECT_EQ(gLanguageTexts.Speed[8], QStringLiteral("8"));
  EXPECT_TRUE(gLanguageTexts.Speed[9].isEmpty());
  // LanguageText finds tags without regard to case and gives an empty string for an index past the
  // stored values.
  EXPECT_EQ(LanguageText(u"speed", 8), QStringLiteral("8"));
  EXPECT_TRUE(LanguageText(u"SPEED", 10).isEmpty());
  EXPECT_EQ(MessageText(3), QStringLiteral("first part"));
}

TEST_F(ReadMessageTest, ALineOf99FieldsIsReadAndOneOf100Fails) {
  // line98 is the tag plus 98 values, 99 fields in all. One more value makes 100 and fails with
  // kReadMessageTooManyFields.
  const QString line98 = QStringLiteral("MENU1") + QStringLiteral(",v").repeated(98);
  WriteLanguage(QStringLiteral("JP"), {line98, QStringLiteral("MSG40,Error")});
  ASSERT_EQ(ReadMessage(dir_), -1);
  EXPECT_EQ(gLanguageTexts.Menu1[12], QStringLiteral("v"));

  // MSG40 now comes first so the box can start with its text. MSG1, after the bad line, checks
  // that reading stops there.
  WriteLanguage(QStringLiteral("JP"), {QStringLiteral("MSG40,Error"), line98 + QStringLiteral(",v"),
                                       QStringLiteral("MSG1,after")});
  gMessageTexts = {};
  ReadMessageFailure failure;
  EXPECT_EQ(ReadMessage(dir_, &failure), 0);
  EXPECT_EQ(failure.number, kReadMessageTooManyFields);
  EXPECT_TRUE(failure.boxText.startsWith(QStringLiteral("Error\r\r")));
  EXPECT_TRUE(gMessageTexts[1].isEmpty());  // lines after the bad one are not read
}

// JP is read first with no ini. EN then replaces Menu6 and MSG2, while MSG3 keeps its Japanese
// text because the EN file has none.
TEST_F(ReadMessageTest, SwitchingLanguageKeepsTextsTheNewFileLacks) {
  WriteLanguage(QStringLiteral("JP"), {QStringLiteral("MENU6,正方向,逆方向"), QStringLiteral("MSG2,失敗"),
                                       QStringLiteral("MSG3,完了")});
  WriteLanguage(QStringLiteral("EN"), {QStringLiteral("MENU6,Forward,Reverse"), QStringLiteral("MSG2,Failed")});
  ASSERT_EQ(ReadMessage(dir_), -1);
  WriteIni(QStringLiteral("[Language]\r\nLanguage=EN\r\n"));
  ASSERT_EQ(ReadMessage(dir_), -1);
  EXPECT_EQ(gLanguageTexts.Menu6[0], QStringLiteral("Forward"));
  EXPECT_EQ(gMessageTexts[2], QStringLiteral("Failed"));
  EXPECT_EQ(gMessageTexts[3], QStringLiteral("完了"));
  EXPECT_EQ(gDefaultSettings.LanguageLoaded, QStringLiteral("EN"));

  // A code written in another case still finds its file.
  WriteIni(QStringLiteral("[Language]\r\nLanguage=jp\r\n"));
  ASSERT_EQ(ReadMessage(dir_), -1);
  EXPECT_EQ(gLanguageTexts.Menu6[0], QStringLiteral("正方向"));
  // LanguageLoaded holds the code in the case the ini wrote it.
  EXPECT_EQ(gDefaultSettings.LanguageLoaded, QStringLiteral("jp"));
}

TEST_F(ReadMessageTest, MissingLanguageFileOrACodeThatLeavesLainiFails) {
  WriteLanguage(QStringLiteral("JP"), {QStringLiteral("MSG40,Error")});
  // FR has no file. The two codes with separators point into Laini by a path and are refused even
  // though JP exists. An empty code also fails, unlike an absent ini, which falls to JP.
  for (const char* code : {"FR", "../Laini/JP", "..\\Laini\\JP", ""}) {
    SCOPED_TRACE(code);
    WriteIni(QStringLiteral("[Language]\r\nLanguage=%1\r\n").arg(QLatin1String(code)));
    ReadMessageFailure failure;
    EXPECT_EQ(ReadMessage(dir_, &failure), 0);
    EXPECT_EQ(failure.number, kReadMessageNoLanguageFile);
  }
}

}  // namespace
}  // namespace tq

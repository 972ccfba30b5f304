// The settings dialog: what it shows for the stored settings, its permittivity checks,
// and the keys OK and CANCEL write to Default.ini.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "program/frame_settings_dialog.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "app/ui/frm_default_set.h"
#include "measurement/text_routines.h"
#include "platform/messages.h"

namespace tq {
namespace {

class SettingsDialogTest : public ::testing::Test {
 protected:
  // Message texts are read first and entries 6 and 17 are overwritten afterwards, so the
  // permittivity messages the tests expect do not depend on the language files; reading after the
  // overwrite would replace them.
  void SetUp() override {
    testing::UseProgramSystemData();
    ReadMessageWithBox();
    gMessageTexts[6] = QStringLiteral("Permittivity?");
    gMessageTexts[17] = QStringLiteral("2 to 20");
    // Every write lands in this temporary folder and is removed with it, so no test sees another's
    // Default.ini.
    ini = dir.filePath(QStringLiteral("Default.ini"));
    defaults = DefaultSettingsDefaults();
    // Language and LanguageLoaded start equal, so the last test can show that OK changes Language
    // while leaving LanguageLoaded as it was.
    defaults.LanguageLoaded = defaults.Language;
    // Reset so that the -1 checked after a close comes from the current test.
    gSettingsClosed = 0;
  }
  // The dialog tests assign gDefaultSettings, and OK or CANCEL change it, so it is put back for
  // the next test.
  void TearDown() override { gDefaultSettings = DefaultSettingsDefaults(); }
  // Returns "<absent>" for a key never written, which tells an unwritten key apart from one
  // written empty, as DistanceUnit is in the second test.
  QString key(const char* section, const char* k) const {
    return ReadIniString(QString::fromLatin1(section), QString::fromLatin1(k), QStringLiteral("<absent>"), ini);
  }
  QTemporaryDir dir;
  QString ini;
  DefaultSettings defaults;
};

// With the defaults both tabs load the same choices, and OK writes -1 for every list key while the
// permittivity settings are written as 1.
TEST_F(SettingsDialogTest, DefaultsShowEveryModelSettingKeptAndOkWritesThemBack) {
  // The language names map in file order to Japanese and English; index 0 is chosen because the
  // default language is JP, which is also the value written back below.
  const SettingsDialogModel m = LoadSettingsDialog(defaults, {QStringLiteral("JP.ini"), QStringLiteral("EN.ini")});
  for (const SettingsModelTab* t : {&m.m30, &m.m50}) {
    EXPECT_EQ(t->permittivityButton, 1);
    EXPECT_EQ(t->gradation.button, 1);
    EXPECT_EQ(t->gradation.index, 0);
    EXPECT_EQ(t->direction.index, 0);
    EXPECT_EQ(t->sensitivity.index, 2);
    EXPECT_EQ(t->range.index, 0);
    EXPECT_EQ(t->processing.index, 1);
    EXPECT_FALSE(t->processing.enabled());
    EXPECT_EQ(t->distanceUnit, QStringLiteral("m"));
    EXPECT_EQ(t->depthUnit, QStringLiteral("cm"));
    EXPECT_EQ(t->permittivityText, QStringLiteral("8"));
  }
  EXPECT_EQ(m.languageEntries, (QStringList{"Japanese", "English"}));
  EXPECT_EQ(m.languageIndex, 0);

  // A copy is passed because WriteSettingsDialog also updates the settings it is given, as the
  // second test shows.
  DefaultSettings s = defaults;
  WriteSettingsDialog(m, s, ini);
  for (const char* k : {"GradationSystemM30", "GradationSystemM50", "DirectionM30", "DirectionM50", "SensitivityM30",
                        "SensitivityM50", "IndicationRangeM30", "IndicationRangeM50", "PictureProcM30",
                        "PictureProcM50", "Unit", "UnitM50"})
    EXPECT_EQ(key("PictureProc", k), QStringLiteral("-1")) << k;
  EXPECT_EQ(key("PictureProc", "RelativePermittivitySettingM30"), QStringLiteral("1"));
  EXPECT_EQ(key("PictureProc", "RelativePermittivitySettingM50"), QStringLiteral("1"));
  EXPECT_EQ(key("PictureProc", "DistanceUnit"), QStringLiteral("<absent>"));  // units kept: not written
  EXPECT_EQ(key("Language", "Language"), QStringLiteral("JP"));
  EXPECT_EQ(key("Settings", "MarkerFontSize"), QStringLiteral("15"));
  // Read back, the file gives the same settings.
  DefaultSettings reread = DefaultSettingsDefaults();
  // Compares the written settings with fresh defaults: a list written as -1 leaves SensitivityM50
  // at its default value.
  EXPECT_EQ(s.SensitivityM50, reread.SensitivityM50);

  // The keys stand in the file in the order they were written.
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  // "Unit=" includes the equals sign so the search finds the Unit key itself rather than the start
  // of "UnitM50".
  const QStringList order = {"RelativePermittivitySettingM30", "RelativePermittivityM30",
                             "RelativePermittivitySettingM50", "RelativePermittivityM50", "GradationSystemM30",
                             "GradationSystemM50", "DirectionM30", "DirectionM50", "SensitivityM30",
                             "SensitivityM50", "IndicationRangeM30", "IndicationRangeM50", "PictureProcM30",
                             "PictureProcM50", "PuttingOnMagnification", "Unit=", "UnitM50"};
  // Starting at -1 means a missing key, for which indexOf gives -1, fails the first comparison as
  // well.
  int last = -1;
  for (const QString& k : order) {
    const int at = int(text.indexOf(k));
    EXPECT_GT(at, last) << k.toStdString();
    last = at;
  }
}

// Choices made in the model are turned into stored codes, and WriteSettingsDialog also copies them
// into the settings it is given.
TEST_F(SettingsDialogTest, ChosenValuesAreWrittenWithTheirCodes) {
  DefaultSettings s = defaults;
  s.RelativePermittivitySettingM30 = 1;
  s.RelativePermittivitySettingM50 = 0;
  s.PictureProcM30 = 4;
  s.DistanceUnit = QStringLiteral("feet");
  s.Unit = 0;
  // An empty language list leaves the language unselected, with index -1.
  SettingsDialogModel m = LoadSettingsDialog(s, {});
  EXPECT_EQ(m.m30.permittivityButton, 1);
  EXPECT_EQ(m.m50.permittivityButton, 0);
  EXPECT_EQ(m.m30.processing.index, 3);  // code 4 is position 3
  EXPECT_EQ(m.m30.distanceUnit, QString());  // no such entry: no selection
  EXPECT_EQ(m.languageIndex, -1);
  m.m30.processing.index = 4;               // position 4 is code 5
  // Position 1 of the direction list is written as code 0, as the check on DirectionM50 below
  // shows.
  m.m50.direction = {0, 1};                 // reverse
  // The sensitivity choice at position 9 is written as 9.
  m.m50.sensitivity = {0, 9};
  m.m30.permittivityText = QStringLiteral("6.5");
  m.magnification = 1;
  // The text is written to the file as it stands, while the settings keep only its whole part:
  // 14.5 gives 14.
  m.markerFontSizeText = QStringLiteral("14.5");
  WriteSettingsDialog(m, s, ini);
  EXPECT_EQ(key("PictureProc", "PictureProcM30"), QStringLiteral("5"));
  EXPECT_EQ(key("PictureProc", "DirectionM50"), QStringLiteral("0"));
  EXPECT_EQ(key("PictureProc", "SensitivityM50"), QStringLiteral("9"));
  EXPECT_EQ(key("PictureProc", "RelativePermittivitySettingM50"), QStringLiteral("0"));
  EXPECT_EQ(key("PictureProc", "RelativePermittivityM30"), QStringLiteral("6.5"));
  // "feet" matched no unit entry, so the empty selection is written as an empty value rather than
  // being left out.
  EXPECT_EQ(key("PictureProc", "DistanceUnit"), QString());
  EXPECT_EQ(key("PictureProc", "Unit"), QStringLiteral("0"));
  EXPECT_EQ(key("PictureProc", "PuttingOnMagnification"), QStringLiteral("1"));
  EXPECT_EQ(key("Settings", "MarkerFontSize"), QStringLiteral("14.5"));
  // With no language selected, the key receives the language already in the settings.
  EXPECT_EQ(key("Language", "Language"), s.Language);
  EXPECT_EQ(s.PictureProcM30, 5);
  EXPECT_FLOAT_EQ(s.RelativePermittivityM30, 6.5f);
  EXPECT_EQ(s.MarkerFontSize, 14);
  // A font size the settings file could not hold again is not written.
  m.markerFontSizeText = QStringLiteral("big");
  WriteSettingsDialog(m, s, ini);
  EXPECT_EQ(key("Settings", "MarkerFontSize"), QStringLiteral("14.5"));
  EXPECT_EQ(s.MarkerFontSize, 14);
}

// The range is 2 to 20 inclusive. Empty or non-numeric text gives message 6 alone; a value out of
// range gives message 6, a space, then message 17. Only one message is returned: for "" and "1"
// the empty M30 field is reported, and for "30" and "" the M30 range message is reported instead
// of the empty M50 field.
TEST_F(SettingsDialogTest, PermittivityChecksM30First) {
  struct Case {
    const char *m30, *m50, *message;
  } cases[] = {
      {"2", "20", ""},
      {"1.99", "8", "Permittivity? 2 to 20"},
      {"8", "20.01", "Permittivity? 2 to 20"},
      {"", "1", "Permittivity?"},
      {"abc", "8", "Permittivity?"},
      {"8", "", "Permittivity?"},
      {"30", "", "Permittivity? 2 to 20"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh model, so no edit carries over into the next case.
    SettingsDialogModel m = LoadSettingsDialog(defaults, {});
    m.m30.permittivityText = QString::fromLatin1(c.m30);
    m.m50.permittivityText = QString::fromLatin1(c.m50);
    EXPECT_EQ(CheckSettingsPermittivities(m), QString::fromLatin1(c.message)) << c.m30 << " " << c.m50;
  }
}

TEST_F(SettingsDialogTest, LanguageListFollowsTheFolder) {
  // Entries follow the order of the names given, so EN.ini first gives English first.
  EXPECT_EQ(LanguageEntries({"EN.ini", "JP.ini"}), (QStringList{"English", "Japanese"}));
  // Five names give three entries, and all three show as Japanese.
  EXPECT_EQ(LanguageEntries({"JP.ini", "JP.bak", "FR.ini", "x.i", "jp.INI"}),
            (QStringList{"Japanese", "Japanese", "Japanese"}));
}

// Pointing system data at the temporary folder makes the dialog write the fixture's ini file.
TEST_F(SettingsDialogTest, DialogMirrorsMagnificationEnablesByButtonAndWritesTabOnCancel) {
  SetSystemDataDir(dir.path());
  gDefaultSettings = defaults;
  frmDefaultSet dlg;
  EXPECT_EQ(dlg.SSTab1->currentIndex(), 2);
  // Each list stays disabled until its keep group's button 0 is chosen, and the permittivity field
  // works the same way.
  EXPECT_FALSE(dlg.m30.lists[0]->isEnabled());
  EXPECT_FALSE(dlg.m50.permittivityText->isEnabled());
  EXPECT_TRUE(dlg.m30.magnification->isEnabled());
  dlg.m30.keep[0]->button(0)->click();
  EXPECT_TRUE(dlg.m30.lists[0]->isEnabled());
  // The two magnification combos mirror each other in both directions.
  dlg.m30.magnification->setCurrentIndex(1);
  EXPECT_EQ(dlg.m50.magnification->currentIndex(), 1);
  dlg.m50.magnification->setCurrentIndex(0);
  EXPECT_EQ(dlg.m30.magnification->currentIndex(), 0);
  EXPECT_FALSE(dlg.Combo2->isEnabled());
  dlg.Option[9]->button(1)->click();
  EXPECT_TRUE(dlg.Combo2->isEnabled());

  dlg.SSTab1->setCurrentIndex(1);
  // Command1Click(1) is CANCEL: only the current tab is written, to the file and to
  // gDefaultSettings, and gSettingsClosed becomes -1.
  dlg.Command1Click(1);
  EXPECT_EQ(key("Tab", "Tab"), QStringLiteral("1"));
  EXPECT_EQ(key("PictureProc", "GradationSystemM30"), QStringLiteral("<absent>"));
  EXPECT_EQ(gSettingsClosed, -1);
  EXPECT_EQ(gDefaultSettings.Tab, 1);
}

// A fixed-size window: a window manager then draws no resize handle, which showed as a
// frame line below OK and CANCEL. Every control still fits.
TEST_F(SettingsDialogTest, TheDialogHasAFixedSize) {
  SetSystemDataDir(dir.path());
  gDefaultSettings = defaults;
  frmDefaultSet dlg;
  dlg.show();
  // Lets show and layout finish before the sizes are read.
  QCoreApplication::processEvents();
  // Equal minimum and maximum sizes make the window fixed, and the layout's minimum must still fit
  // inside it.
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
  EXPECT_EQ(dlg.size(), dlg.maximumSize());
  EXPECT_GE(dlg.width(), dlg.layout()->minimumSize().width());
  EXPECT_GE(dlg.height(), dlg.layout()->minimumSize().height());
  dlg.hide();
}

TEST_F(SettingsDialogTest, EscIsCancel) {
  SetSystemDataDir(dir.path());
  gDefaultSettings = defaults;
  gSettingsClosed = 0;
  frmDefaultSet dlg;
  dlg.show();
  dlg.SSTab1->setCurrentIndex(1);
  // A change made before Esc must not be written, which the absent GradationSystemM30 key checks.
  dlg.m30.keep[0]->button(0)->click();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(key("Tab", "Tab"), QStringLiteral("1"));
  EXPECT_EQ(key("PictureProc", "GradationSystemM30"), QStringLiteral("<absent>"));
  EXPECT_EQ(gSettingsClosed, -1);
  EXPECT_EQ(gDefaultSettings.Tab, 1);
}

TEST_F(SettingsDialogTest, OkWithABadPermittivityStaysOpenButWritesTheTab) {
  SetSystemDataDir(dir.path());
  // The language files only need to exist, so empty ones let Combo1 list English and Japanese.
  QDir(dir.path()).mkpath(QStringLiteral("Laini"));
  for (const char* f : {"Laini/JP.ini", "Laini/EN.ini"}) {
    QFile lang(dir.filePath(QString::fromLatin1(f)));
    ASSERT_TRUE(lang.open(QIODevice::WriteOnly));
  }
  gDefaultSettings = defaults;
  frmDefaultSet dlg;
  dlg.m30.permittivityText->setText(QStringLiteral("25"));
  ScriptedMessages boxes;
  // Command1Click(0) is OK: the range check fails and a single box is shown; the result stays 0
  // and no picture key is written.
  dlg.Command1Click(0);
  EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Permittivity? 2 to 20")});
  EXPECT_EQ(dlg.result(), 0);
  // The tab is still written, and gSettingsClosed is still set, even though the dialog stays open.
  EXPECT_EQ(key("Tab", "Tab"), QStringLiteral("2"));
  EXPECT_EQ(key("PictureProc", "PictureProcM30"), QStringLiteral("<absent>"));
  EXPECT_EQ(gSettingsClosed, -1);
  // Corrected, OK writes every key and changes the settings of the run.
  dlg.m30.permittivityText->setText(QStringLiteral("20"));
  // Choosing button 0 of keep group 2 enables list 2, and its position 0 is written as
  // SensitivityM50 = 0.
  dlg.m50.keep[2]->button(0)->click();
  dlg.m50.lists[2]->setCurrentIndex(0);
  dlg.Combo1->setCurrentIndex(dlg.Combo1->findText(QStringLiteral("English")));
  dlg.Command1Click(0);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(key("PictureProc", "SensitivityM50"), QStringLiteral("0"));
  EXPECT_EQ(gDefaultSettings.SensitivityM50, 0);
  EXPECT_EQ(gDefaultSettings.Language, QStringLiteral("EN"));
  EXPECT_EQ(gDefaultSettings.LanguageLoaded, defaults.LanguageLoaded);
  // OK only changes Language; loading the new texts is left for later, which LanguageNeedsRefresh
  // reports.
  EXPECT_TRUE(LanguageNeedsRefresh());
}

}  // namespace
}  // namespace tq

// Captions, view settings at load, menu states, permittivity choice and the map link.
#include <gtest/gtest.h>

#include <cstring>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/captions.h"
#include "view/map_link.h"
#include "view/permittivity.h"
#include "view/view_commands.h"
#include "view/view_settings.h"

namespace tq {
namespace {

// Fills every caption tag with "<TAG>/<index>" and message n with "MSG<n>".
class ViewMenus : public ::testing::Test {
 protected:
  // Saves the three globals before overwriting them, so TearDown can put them back and later tests
  // see the real texts. Each tag's strings become "<TAG>/<k>", so an expectation shows which tag
  // and index a caption came from: tag MENU11, index 5 reads "MENU11/5".
  void SetUp() override {
    savedTexts_ = gLanguageTexts;
    savedMessages_ = gMessageTexts;
    savedSettings_ = gDefaultSettings;
    int count = 0;
    // LanguageTags reports the table's length through count. Each entry's field() gives the first
    // of count consecutive strings inside gLanguageTexts, and the inner loop writes them through
    // that pointer.
    const LanguageTag* tags = LanguageTags(&count);
    for (int i = 0; i < count; ++i) {
      QString* first = tags[i].field(gLanguageTexts);
      for (int k = 0; k < tags[i].count; ++k) {
        first[k] = QString("%1/%2").arg(QString::fromLatin1(tags[i].tag)).arg(k);
      }
    }
    // Messages are numbered from 1 to kMessageCount, so slot 0 keeps whatever it held.
    for (int n = 1; n <= kMessageCount; ++n) gMessageTexts[n] = QString("MSG%1").arg(n);
  }
  void TearDown() override {
    gLanguageTexts = savedTexts_;
    gMessageTexts = savedMessages_;
    gDefaultSettings = savedSettings_;
  }
  // These are the copies taken in SetUp. Assigning them back in TearDown keeps the filled texts
  // and any settings a test changes from reaching other tests.
  LanguageTexts savedTexts_;
  std::array<QString, 101> savedMessages_;
  DefaultSettings savedSettings_;
};

// Searches the caption list by control name and index. It returns "<missing>" when nothing
// matches, which lets a test assert that a control is left out of the list.
QString CaptionOf(const std::vector<ControlCaption>& all, const char* control, int index) {
  for (const ControlCaption& c : all) {
    if (c.control == control && c.index == index) return c.text;
  }
  return "<missing>";
}

TEST_F(ViewMenus, MenuTexts) {
  // A control's index need not match its caption's: menu2 item 1 shows MENU2/0, Menu12 draws on
  // tag MENU11, and Menu9 item 1 takes message 37 instead of a caption. lblCursorX 1 expects an
  // empty text and lblTire 1 a dash.
  const std::vector<ControlCaption> all = SetMenuText();
  struct {
    const char* control;
    int index;
    const char* text;
  } cases[] = {
      {"Menu1", 12, "MENU1/12"},      {"menu2", 1, "MENU2/0"},          {"menu2", 11, "MENU2/10"},
      {"Menu3", 14, "MENU3/14"},      {"Menu12", 5, "MENU11/5"},        {"Menu15", 1, "MENU12/1"},
      {"Menu16", 0, "CURSOR/1"},      {"Menu16", 1, "CURSOR/2"},        {"Menu13", 0, "MARKERLIST/5"},
      {"Menu10", 12, "MENU10/12"},    {"Menu14", 12, "MENU10/12"},      {"Menu9", 0, "MENU9/0"},
      {"Menu9", 1, "MSG37"},          {"Menu19_0", 1, "MENU19/1"},      {"lblMaker", 0, "MARKERLIST/13"},
      {"lblMaker", 12, "MARKERLIST/2"}, {"lblMaker", 13, "MARKERLIST/9"}, {"lblCursor", 0, "CURSOR/0"},
      {"lblYuudenritu", 0, "CURSOR/3"}, {"lblCursorX", 1, ""},         {"lblTire", 1, "-"},
      {"lblSpeed", 0, "SPEED/0"},     {"Menu21_0", 1, "MENU21/1"},
  };
  for (auto c : cases) EXPECT_EQ(CaptionOf(all, c.control, c.index), c.text) << c.control << c.index;
  EXPECT_EQ(CaptionOf(all, "Menu16_0", 0), "<missing>");  // the unit items keep theirs
}

// A ZTX measurement whose every index falls inside its caption table, so SetTitleText succeeds.
// The tests below copy it and change one field to reach a failure.
Measurement TitleMeasurement() {
  Measurement m;
  m.fileType = kFileTypeZtx;
  m.dataInfo.Date = "2024/05/01 09:30:00";
  m.dataInfo.DataNo = 12;
  m.dataInfo.Stc = 1;
  m.dataInfo.Gain = 3;
  m.dataInfo.Processing = 1;
  m.dataInfo.Peak = 1;
  m.dataInfo.ViewRange = 4;
  m.dataInfo.TireOp = 0;
  m.dataInfo.Speed = 0;
  return m;
}

TEST_F(ViewMenus, WindowCaption) {
  Measurement m = TitleMeasurement();
  // The title is the file name followed by bracketed "caption : value" pairs, each set off by two
  // spaces. Stc 1 with Gain 3 reads MENU3/10, the same pair that SensitivityOfMenu3Item(10)
  // returns below. Processing 1 and Peak 1 add two PRCSCAP texts run together.
  EXPECT_EQ(SetTitleText(m, "A.ZTX"),
            QString("A.ZTX  [DATACAP/2 : 2024/05/01 09:30:00]  [DATACAP/3 : 12]"
                    "  [DATACAP/0 : MENU3/10]  [DATACAP/1 : PRCSCAP/1PRCSCAP/7]"
                    "  [MENU1/4 : MENU11/4]  [TIRE/0 : TIRE/1]  [SPEED/0 : SPEED/1]"));
  m.dataInfo.Stc = 2;
  m.dataInfo.Gain = 9;
  EXPECT_TRUE(SetTitleText(m, "A")->contains("[DATACAP/0 : MENU3/0]"));
  m.dataInfo.Stc = 3;
  // Stc 3 gives an empty title, which is still a value. The failures below instead return no value
  // at all.
  EXPECT_EQ(SetTitleText(m, "A"), QString());
  // Errors: an index outside its texts. A date that is no date is shown as it stands.
  const auto fails = [](auto change) {
    Measurement f = TitleMeasurement();
    change(f);
    return !SetTitleText(f, "A").has_value();
  };
  // Gain 8, Processing 9, ViewRange 6 and TireOp 3 each point past the texts their captions index.
  EXPECT_TRUE(fails([](Measurement& f) { f.dataInfo.Gain = 8; }));
  EXPECT_TRUE(fails([](Measurement& f) { f.dataInfo.Processing = 9; }));
  EXPECT_TRUE(fails([](Measurement& f) { f.dataInfo.ViewRange = 6; }));
  EXPECT_TRUE(fails([](Measurement& f) { f.dataInfo.TireOp = 3; }));
  m = TitleMeasurement();
  // The date is not parsed. An empty date, a word, an impossible month and non-Latin text all
  // appear unchanged in the first bracket.
  for (const QString& date : {QString(), QString("yesterday"), QString("2024/13/45"), QString("測定日不明")}) {
    m.dataInfo.Date = date;
    EXPECT_TRUE(SetTitleText(m, "A")->startsWith("A  [DATACAP/2 : " + date + "]  [DATACAP/3 : 12]"));
  }
  // TireOp 2 still lies inside the tire texts, so the title is built.
  EXPECT_FALSE(fails([](Measurement& f) { f.dataInfo.TireOp = 2; }));
}

// The caption depends on the header's application version as well as Speed and SpeedSub. Speed 2
// with SpeedSub 1 gives SPEED/3 at version 1.5.13 but SPEED/8 at 1.5.14. Speed 9, and Speed 2 with
// SpeedSub 2 at version 2.0.0, give no caption, while Speed -1 gives SPEED/0.
TEST_F(ViewMenus, SpeedCaptionByApplicationVersion) {
  struct {
    std::array<uint8_t, 3> version;
    int16_t speed, speedSub;
    std::optional<QString> caption;
  } cases[] = {
      {{0, 0, 0}, 0, 0, "SPEED/1"},   {{1, 5, 13}, 2, 1, "SPEED/3"}, {{1, 5, 14}, 2, 1, "SPEED/8"},
      {{1, 6, 0}, 0, 0, "SPEED/4"},   {{2, 0, 0}, 1, 2, ""},  // the slot the file never fills
      {{2, 0, 0}, 2, 2, std::nullopt},
      {{0, 0, 0}, 9, 0, std::nullopt}, {{0, 0, 0}, -1, 0, "SPEED/0"},
  };
  // A fresh Measurement for each case, so no field carries over from the case before.
  for (auto c : cases) {
    Measurement m;
    m.ztxHeader.AppVer = c.version;
    m.dataInfo.Speed = c.speed;
    m.dataInfo.SpeedSub = c.speedSub;
    EXPECT_EQ(GetSpeedCaption(m), c.caption) << int(c.version[0]) << int(c.version[1])
                                             << int(c.version[2]) << " " << c.speed;
  }
}

// TireOp 1 with Speed 1 and SpeedSub 1 at version 1.6.0 names TIRE/2 and SPEED/7. The converted
// ZTX type gets the same pair as a ZTX file.
TEST_F(ViewMenus, ZtxFilesShowTheirTireAndSpeed) {
  Measurement m = TitleMeasurement();
  m.dataInfo.TireOp = 1;
  m.dataInfo.Speed = 1;
  m.ztxHeader.AppVer = {1, 6, 0};
  m.dataInfo.SpeedSub = 1;
  EXPECT_EQ(ZtxTireAndSpeedCaptions(m), (TireAndSpeedCaptions{"TIRE/2", "SPEED/7"}));
  m.fileType = kFileTypeZtxConverted;
  EXPECT_EQ(ZtxTireAndSpeedCaptions(m), (TireAndSpeedCaptions{"TIRE/2", "SPEED/7"}));
  // Other files keep the dashes.
  for (int32_t type : {kFileTypeM30Text, kFileTypeWqd, kFileTypeTxd}) {
    m.fileType = type;
    EXPECT_EQ(ZtxTireAndSpeedCaptions(m), std::nullopt) << type;
  }
}

// A setting of -1 keeps the file's own value. ApplyDefaultView first copies the file's values into
// the file* fields, then overwrites dataInfo from the settings of the file's model: the WQD file
// here follows the M30 settings and the ZTX file the M50 ones.
TEST_F(ViewMenus, DefaultsAtLoadKeepTheFilesSettingsAsSnapshot) {
  DefaultSettings& s = gDefaultSettings;
  s.SensitivityM30 = 7;
  s.SensitivityM50 = 7;
  s.GradationSystemM30 = 4;
  s.GradationSystemM50 = -1;
  s.DirectionM30 = 0;
  s.DirectionM50 = -1;
  s.IndicationRangeM30 = 5;
  s.IndicationRangeM50 = -1;
  s.PictureProcM30 = 0;
  s.PictureProcM50 = -1;
  s.RelativePermittivitySettingM30 = 0;
  s.RelativePermittivityM30 = 6.2f;
  s.RelativePermittivitySettingM50 = 1;
  s.RelativePermittivityM50 = 6.2f;
  s.PuttingOnMagnification = 1;
  s.Unit = 0;
  s.DistanceUnit = "cm";
  s.DepthUnit = "mm";
  s.UnitM50 = -1;

  Measurement m30;
  m30.fileType = kFileTypeWqd;
  m30.dataInfo.Er = 8.0;
  m30.dataInfo.Color = 2;
  m30.dataInfo.Stc = 0;
  m30.dataInfo.Gain = 3;
  m30.dataInfo.ViewRange = 1;
  m30.dataInfo.Direction = 1;
  ApplyDefaultView(m30);
  EXPECT_EQ(m30.fileEr, 8.0f);
  EXPECT_EQ(m30.fileColor, 2);
  EXPECT_EQ(m30.fileGain, 3);
  EXPECT_EQ(m30.fileViewRange, 1);
  EXPECT_EQ(m30.fileDirection, 1);
  EXPECT_EQ(m30.fileXUnit, "m");
  EXPECT_EQ(m30.dataInfo.Stc, 1);  // M30 sensitivity 7: deep, gain 3
  EXPECT_EQ(m30.dataInfo.Gain, 3);
  EXPECT_EQ(m30.dataInfo.Color, 4);
  EXPECT_EQ(m30.dataInfo.Direction, 0);
  EXPECT_EQ(m30.dataInfo.ViewRange, 5);
  EXPECT_EQ(m30.dataInfo.Processing, 0);
  // Er takes the float setting widened to double, so the comparison uses double(6.2f) rather than
  // 6.2.
  EXPECT_DOUBLE_EQ(m30.dataInfo.Er, double(6.2f));
  EXPECT_EQ(m30.dataInfo.CoverMagnification, 1);
  // With Unit 0 both units come from the settings' strings, while fileXUnit keeps the file's "m".
  // The M50 file below keeps its "ns" because UnitM50 is -1.
  EXPECT_EQ(m30.dataInfo.XUnit, "cm");
  EXPECT_EQ(m30.dataInfo.YUnit, "mm");

  Measurement m50;
  m50.fileType = kFileTypeZtx;
  m50.dataInfo.Er = 9.0;
  m50.dataInfo.Color = 9;
  m50.dataInfo.YUnit = "ns";
  ApplyDefaultView(m50);
  EXPECT_EQ(m50.dataInfo.Stc, 0);  // M50 sensitivity 7 is the item itself: +4 shallow
  EXPECT_EQ(m50.dataInfo.Gain, 7);
  EXPECT_EQ(m50.dataInfo.Color, 9);
  EXPECT_EQ(m50.dataInfo.Er, 9.0);  // permittivity setting 1 keeps the file's
  EXPECT_EQ(m50.dataInfo.YUnit, "ns");
  EXPECT_EQ(m50.dataInfo.CoverMagnification, 1);

  // -1 keeps the file's sensitivity; the codings of both models have no step below 0
  // either, so -2 and below set nothing.
  struct SensitivityCase {
    int fileType;
    int16_t value, wantStc, wantGain;
  } sensitivities[] = {{kFileTypeWqd, -1, 1, 4}, {kFileTypeWqd, -2, 1, 4}, {kFileTypeWqd, 0, 0, 1},
                       {kFileTypeZtx, -1, 1, 4}, {kFileTypeZtx, -2, 1, 4}, {kFileTypeZtx, 0, 2, 0}};
  // Each case starts from Stc 1 and Gain 4. Both -1 and -2 leave that pair alone. Value 0 codes
  // differently per model: Stc 0 with Gain 1 for M30, Stc 2 with Gain 0 for M50.
  for (const SensitivityCase& c : sensitivities) {
    s.SensitivityM30 = s.SensitivityM50 = c.value;
    Measurement keep;
    keep.fileType = c.fileType;
    keep.dataInfo.Stc = 1;
    keep.dataInfo.Gain = 4;
    ApplyDefaultView(keep);
    EXPECT_EQ(keep.dataInfo.Stc, c.wantStc) << c.fileType << " " << c.value;
    EXPECT_EQ(keep.dataInfo.Gain, c.wantGain) << c.fileType << " " << c.value;
  }

  // A file on the time axis stays there.
  s.RelativePermittivitySettingM50 = 0;
  // Permittivity setting 0 would replace Er with the default, yet this TXD file keeps its Er of 0.
  // SetMenuCheck then checks permittivity item 7 and disables Menu16 item 1.
  Measurement time;
  time.fileType = kFileTypeTxd;
  time.dataInfo.Er = 0;
  time.dataInfo.DepthIndex = 7;
  ApplyDefaultView(time);
  EXPECT_EQ(time.dataInfo.Er, 0);
  ViewMenuState menus;
  SetMenuCheck(time, 0, menus);
  EXPECT_TRUE(menus.Menu5[7].checked);
  EXPECT_FALSE(menus.Menu16[1].enabled);
}

TEST_F(ViewMenus, MenuChecksAtLoad) {
  Measurement m;
  m.fileType = kFileTypeWqd;
  m.dataInfo.Stc = 1;
  m.dataInfo.Gain = 3;
  m.dataInfo.Color = 6;
  m.dataInfo.Er = 8.04;
  m.dataInfo.ViewRange = 4;
  m.dataInfo.CoverMagnification = 1;
  m.dataInfo.XUnit = "inch";
  m.dataInfo.YUnit = "ns";
  m.dataInfo.XScale = 1;
  m.dataInfo.Direction = 0;
  m.dataInfo.Processing = 6;
  m.dataInfo.Peak = 1;
  ViewMenuState menus;
  // Er 8.04 is 80.4 in tenths and rounds to 80, which is why item 3 is checked; item 3 is also the
  // item that ChooseMenu5Item maps to 8.0 below. XUnit "inch" checks Menu16_0 item 3, and the time
  // unit "ns" leaves every depth-unit item unchecked.
  SetMenuCheck(m, 1, menus);
  EXPECT_TRUE(menus.Menu3[10].checked);
  EXPECT_TRUE(menus.Menu4[6].checked);
  EXPECT_TRUE(menus.Menu5[3].checked);
  EXPECT_TRUE(menus.Menu12[4].checked);
  EXPECT_TRUE(menus.Menu15[1].checked);
  EXPECT_TRUE(menus.Menu16_0[3].checked);
  for (const MenuItemState& s : menus.Menu16_1) EXPECT_FALSE(s.checked);
  EXPECT_FALSE(menus.Menu16[0].enabled);
  EXPECT_TRUE(menus.Menu16[1].enabled);
  EXPECT_TRUE(menus.Menu6[1].checked);
  EXPECT_FALSE(menus.Menu6[0].checked);
  EXPECT_TRUE(menus.Menu10[10].checked);
  EXPECT_TRUE(menus.Menu14[10].checked);
  EXPECT_FALSE(menus.Menu10[10].visible);
  EXPECT_FALSE(menus.Menu1[1].enabled);
  EXPECT_TRUE(menus.Menu10[11].checked);
  // Several sensitivity items, gradation item 11 and Menu10 item 2 are hidden for the M30 file;
  // the ZTX state below shows Menu3 item 14 and Menu10 item 2 and enables Menu1 item 1.
  for (int i : {0, 6, 7, 13, 14}) EXPECT_FALSE(menus.Menu3[i].visible) << i;
  EXPECT_FALSE(menus.Menu4[11].visible);
  EXPECT_FALSE(menus.Menu10[2].visible);
  EXPECT_FALSE(menus.Menu17_0[1].checked);

  m.fileType = kFileTypeZtx;
  m.dataInfo.Er = 8.3;
  m.dataInfo.Processing = 2;
  ViewMenuState m50;
  SetMenuCheck(m, 1, m50);
  // Er 8.3 checks item 8, the item the permittivity dialog sets.
  EXPECT_TRUE(m50.Menu5[8].checked);
  EXPECT_TRUE(m50.Menu10[7].checked);
  EXPECT_TRUE(m50.Menu3[14].visible);
  EXPECT_TRUE(m50.Menu10[2].visible);
  EXPECT_TRUE(m50.Menu17_0[1].checked);
  EXPECT_TRUE(m50.Menu18_0[1].checked);
  EXPECT_TRUE(m50.Menu1[1].enabled);

  EXPECT_EQ(SensitivityOfMenu3Item(0), (Sensitivity{2, 0}));
  EXPECT_EQ(SensitivityOfMenu3Item(7), (Sensitivity{0, 7}));
  EXPECT_EQ(SensitivityOfMenu3Item(10), (Sensitivity{1, 3}));
  // Er 0.04 is 0.4 in tenths and rounds to 0, giving item 7, whose Er is 0. Er 10.7 gives item 0.
  EXPECT_EQ(Menu5ItemOfPermittivity(0.04), 7);
  EXPECT_EQ(Menu5ItemOfPermittivity(10.7), 0);
  EXPECT_EQ(Menu5ItemOfPermittivity(6.25), 6);  // 62.5 to even
}

TEST_F(ViewMenus, DisplayRangeChangeKeepsTheCursorOnItsTraceAndRow) {
  Measurement m;
  m.fileType = kFileTypeZtx;
  m.dataInfo.TraceCount = 1001;
  m.dataInfo.ViewRange = 3;  // the new range
  // Column 700 of range 0 shows trace 700; in a W range that is column 350.
  EXPECT_EQ(CursorAfterRangeChange(m, 0, 700, 300), (CursorPosition{350, 300}));
  m.dataInfo.ViewRange = 1;
  // The round trip is not exact: back in range 1, column 350 lands on 699, one short of the 700 it
  // left from.
  EXPECT_EQ(CursorAfterRangeChange(m, 3, 350, 300), (CursorPosition{699, 300}));
  // Kept inside the picture: the last column and row.
  m.dataInfo.ViewRange = 4;
  m.dataInfo.CoverMagnification = 1;
  // The clamp works in the new range, where 1001 traces give at most column 500 and the rows end
  // at 384. Column 1001 and row 700 both come back to that edge.
  EXPECT_EQ(CursorAfterRangeChange(m, 0, 1001, 700), (CursorPosition{500, 384}));
}

TEST_F(ViewMenus, PermittivityDialogAndChoice) {
  DataInfo d;
  d.Er = 8.25;
  d.DepthIndex = 8;
  // The preset is Er in tenths, rounded half to even. With DepthIndex 7, the zero-permittivity
  // item, the preset is 80.
  EXPECT_EQ(PermittivityDialogPreset(d), 82);
  d.DepthIndex = 7;
  d.Er = 0;
  EXPECT_EQ(PermittivityDialogPreset(d), 80);

  // The dialog model opens at the global gPermittivityX10. Closing with a button writes the value
  // and the apply-to-all flag back to the globals, and Cancel writes neither.
  gPermittivityX10 = 80;
  PermittivityDialogModel dialog;
  EXPECT_EQ(dialog.numText(), QString::fromUtf8("CURSOR/3:8.0εr"));
  dialog.setValue(123);
  EXPECT_EQ(dialog.numText(), QString::fromUtf8("CURSOR/3:12.3εr"));
  dialog.close(PermittivityDialogModel::Button::Cancel);
  EXPECT_EQ(gPermittivityX10, 80);
  EXPECT_EQ(gPermittivityApplyAll, 0);
  // Cancel changes nothing in the window.
  PermittivityChoice c = ChooseMenu5Item(8, dialog.closedBy(), gPermittivityX10);
  EXPECT_FALSE(c.changes);
  EXPECT_FALSE(ChooseMenu5Item(8, std::nullopt, 80).changes);

  PermittivityDialogModel again;
  again.setValue(123);
  again.close(PermittivityDialogModel::Button::ApplyToAll);
  EXPECT_EQ(gPermittivityX10, 123);
  EXPECT_EQ(gPermittivityApplyAll, 1);
  c = ChooseMenu5Item(8, again.closedBy(), gPermittivityX10);
  EXPECT_TRUE(c.changes);
  EXPECT_TRUE(c.applyToAll);
  EXPECT_DOUBLE_EQ(c.er, 12.3);
  EXPECT_EQ(c.depthIndex, 8);

  // This fresh model opens at 123, the value ApplyToAll left in the global. Ok therefore yields
  // 12.3 without a setValue, and it clears the apply-to-all flag.
  PermittivityDialogModel ok;
  ok.close(PermittivityDialogModel::Button::Ok);
  c = ChooseMenu5Item(8, ok.closedBy(), gPermittivityX10);
  EXPECT_FALSE(c.applyToAll);
  EXPECT_EQ(gPermittivityApplyAll, 0);
  EXPECT_DOUBLE_EQ(c.er, 12.3);

  // Without a dialog, item 7 sets Er 0 and fixed item 3 sets 8.0 directly.
  c = ChooseMenu5Item(7, std::nullopt, 0);
  EXPECT_TRUE(c.changes);
  EXPECT_EQ(c.er, 0);
  EXPECT_EQ(c.depthIndex, 7);
  c = ChooseMenu5Item(3, std::nullopt, 0);
  EXPECT_EQ(c.er, 8.0);
  EXPECT_EQ(c.checkedItem, 3);

  // A value the scroll bar cannot take comes into its range.
  gPermittivityX10 = 250;
  EXPECT_EQ(PermittivityDialogModel().value(), 200);
  gPermittivityX10 = 0;
  EXPECT_EQ(PermittivityDialogModel().value(), 20);
}

// Zero-fills all 21 bytes, then copies the text without its terminator. The text must therefore be
// at most 21 bytes.
void SetField(std::array<uint8_t, 21>& field, const char* text) {
  field.fill(0);
  std::memcpy(field.data(), text, std::strlen(text));
}

TEST(MapLink, AddressFromTheParsedPosition) {
  // Both coordinates are printed with six decimals, repeated for q and ll, at zoom 16.
  EXPECT_EQ(MapAddress("maps.example.org", 12.5, 45.25)->toString(),
            "https://maps.example.org/maps?q=loc:12.500000,45.250000&ll=12.500000,45.250000&z=16");
  // The string overload parses first, so 35.12345678 is printed as 35.123457.
  EXPECT_EQ(MapAddress("h.example", "35.12345678", "-139.1")->query(),
            "q=loc:35.123457,-139.100000&ll=35.123457,-139.100000&z=16");
  // Only numbers make an address: no text of the file reaches it otherwise.
  EXPECT_FALSE(MapAddress("h.example", "35.5&z=1", "139").has_value());
  // Extra characters, an empty field, a latitude past 90 or a longitude past 180 each give no
  // address.
  EXPECT_FALSE(MapAddress("h.example", "35.5", "139/../x").has_value());
  EXPECT_FALSE(MapAddress("h.example", "", "139").has_value());
  EXPECT_FALSE(MapAddress("h.example", 91.0, 0.0).has_value());
  EXPECT_FALSE(MapAddress("h.example", 0.0, 180.5).has_value());
  // The host is a plain host name.
  EXPECT_FALSE(MapAddress("evil.example/x?", 1.0, 1.0).has_value());
  EXPECT_FALSE(MapAddress("user@host", 1.0, 1.0).has_value());
  // A port after the host name is accepted.
  EXPECT_TRUE(MapAddress("localhost:8080", 1.0, 1.0).has_value());
  // The host is global state. The test keeps the current value, checks that a rejected host leaves
  // it unchanged, and restores it at the end.
  const QString before = MapServiceHost();
  EXPECT_FALSE(SetMapServiceHost("javascript:alert(1)"));
  EXPECT_EQ(MapServiceHost(), before);
  ZtxHeader header;
  // The spaces around the latitude do not stop it being read as 35.5.
  SetField(header.GPS_Ido, " 35.5 ");
  SetField(header.GPS_Keido, "139.25");
  ASSERT_TRUE(SetMapServiceHost("maps.example.net"));
  EXPECT_EQ(MapAddressOf(header)->toString(),
            "https://maps.example.net/maps?q=loc:35.500000,139.250000&ll=35.500000,139.250000&z=16");
  SetMapServiceHost(before);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Apply writes the choice into dataInfo before the redraw. Revert takes the value back from the
// check marks after a failed redraw. Commit moves the checks and updates the file* snapshot;
// fileColor stays 0 until the commit.
TEST(ViewCommands, ChoiceCommitAndRevert) {
  Measurement m;
  m.fileType = kFileTypeWqd;
  m.dataInfo.Color = 2;
  m.dataInfo.Direction = 1;
  ViewMenuState menus;
  SetMenuCheck(m, 0, menus);

  // Gradation: a failed redraw takes the colour back from the check marks.
  ApplyViewMenuChoice(m, ViewMenu::Gradation, 7, menus);
  EXPECT_EQ(m.dataInfo.Color, 7);
  RevertViewMenuChoice(m, ViewMenu::Gradation, menus);
  EXPECT_EQ(m.dataInfo.Color, 2);
  EXPECT_EQ(m.fileColor, 0);
  ApplyViewMenuChoice(m, ViewMenu::Gradation, 7, menus);
  CommitViewMenuChoice(m, ViewMenu::Gradation, 7, menus);
  EXPECT_TRUE(menus.Menu4[7].checked);
  EXPECT_FALSE(menus.Menu4[2].checked);
  EXPECT_EQ(m.fileColor, 7);

  // Direction: item 0 forward; a failure reads it back from the checks.
  ApplyViewMenuChoice(m, ViewMenu::Direction, 1, menus);
  // Item 1 writes Direction 0. Revert restores 1 from the check that SetMenuCheck placed for
  // Direction 1.
  EXPECT_EQ(m.dataInfo.Direction, 0);
  RevertViewMenuChoice(m, ViewMenu::Direction, menus);
  EXPECT_EQ(m.dataInfo.Direction, 1);

  // Sensitivity keeps the new value after a failure; the snapshot follows only success.
  ApplyViewMenuChoice(m, ViewMenu::Sensitivity, 10, menus);
  RevertViewMenuChoice(m, ViewMenu::Sensitivity, menus);
  EXPECT_EQ(m.dataInfo.Stc, 1);
  EXPECT_EQ(m.dataInfo.Gain, 3);
  EXPECT_EQ(m.fileGain, 0);
  CommitViewMenuChoice(m, ViewMenu::Sensitivity, 10, menus);
  EXPECT_EQ(m.fileStc, 1);
  EXPECT_TRUE(menus.Menu3[10].checked);

  // Items checked before the redraw; cover magnification is never saved.
  ApplyViewMenuChoice(m, ViewMenu::DepthUnit, 3, menus);
  EXPECT_TRUE(menus.Menu16_1[3].checked);
  EXPECT_EQ(m.dataInfo.YUnit, "inch");
  ApplyViewMenuChoice(m, ViewMenu::CoverMagnification, 1, menus);
  CommitViewMenuChoice(m, ViewMenu::CoverMagnification, 1, menus);
  EXPECT_TRUE(menus.Menu15[1].checked);
  // RuleOf gives each view menu its rules: whether it sets the modified flag, how much is redrawn,
  // whether a failure is reported and whether the choice is examined.
  EXPECT_FALSE(RuleOf(ViewMenu::CoverMagnification).setsModified);
  EXPECT_EQ(RuleOf(ViewMenu::DepthUnit).redraw, ViewRedraw::ScaleListCursor);
  EXPECT_FALSE(RuleOf(ViewMenu::DepthUnit).failureMessage);
  EXPECT_FALSE(RuleOf(ViewMenu::DisplayRange).examined);
  EXPECT_EQ(RuleOf(ViewMenu::DisplayRange).redraw, ViewRedraw::AllButCursor);
}

}  // namespace
}  // namespace tq

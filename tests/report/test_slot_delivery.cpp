#include <gtest/gtest.h>

#include <QFile>

#include "app/frame_samples.h"
#include "app/frame_startup.h"
#include "report/slot_delivery.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "view/bmode_image.h"

namespace tq {
namespace {

using namespace tq::testing;

class SlotDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseProgramSystemData();
    ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
    ASSERT_TRUE(ReadMessageWithBox());
  }
  void TearDown() override { gDefaultSettings = DefaultSettingsDefaults(); }

  QString Ztx(const QString& name, const fixtures::ZtxFixture& f) const {
    const QString p = files.path(name);
    EXPECT_TRUE(fixtures::WriteZtxFixture(p, f));
    return p;
  }
  static fixtures::ZtxFixture Scene(int traces) {
    fixtures::ScanScene scene;
    scene.traces = traces;
    scene.rebars = {{traces / 2, 200}};
    return fixtures::RealisticZtx(scene);
  }
  SampleFiles files;
};

TEST_F(SlotDeliveryTest, DeviceZtxDeliversImageTitleAndHeaderTexts) {
  for (const int16_t aMode : {int16_t(0), int16_t(1)}) {
    SCOPED_TRACE(aMode);
    gDefaultSettings.AModePrint = aMode;
    gDefaultSettings.Language = QStringLiteral("JP");
    fixtures::ZtxFixture f = Scene(300);
    f.Date = "2026/12/14 10:20:30";
    f.CompanyName = "テスト建設";
    f.UserName = "山田";
    f.Region = "B1F";  // Location left empty: the site box keeps its text
    const auto loaded = LoadForReport(Ztx(QStringLiteral("B0001.ZTX"), f));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->measurement.fileType, kFileTypeZtx);
    const SlotDelivery d = MakeSlotDelivery(loaded->source(), gDefaultSettings.Language);
    EXPECT_TRUE(d.m50);
    EXPECT_EQ(d.title, QStringLiteral("B0001.ZTX"));
    // The whole file, no text lines: scale + cut (at least 60) + the A-scope panel when asked.
    const int columns = PictureColumns(loaded->measurement.dataInfo);
    ASSERT_FALSE(d.image.isNull());
    EXPECT_EQ(d.image.width(), 50 + std::max(60, columns) + (aMode == 0 ? 132 : 0));
    EXPECT_EQ(d.image.height(), (loaded->measurement.dataInfo.CoverMagnification == 0 ? 768 : 384) + 20);
    EXPECT_EQ(d.headerTexts[kHeaderTitle], QStringLiteral("会社名：テスト建設"));
    EXPECT_FALSE(d.headerTexts[kHeaderProject]);
    EXPECT_FALSE(d.headerTexts[kHeaderSite]);
    EXPECT_EQ(d.headerTexts[kHeaderMeasurer], QStringLiteral("測定者：山田"));
    EXPECT_EQ(d.headerTexts[kHeaderPosition], QStringLiteral("測定位置：B1F"));
    EXPECT_EQ(d.headerTexts[kHeaderDate], QStringLiteral("測定日：2026/12/14 10:20:30"));
    EXPECT_EQ(d.headerTexts[kHeaderEquipment], QStringLiteral("使用機器：QTZ-M50"));
    ASSERT_TRUE(d.headerTexts[kHeaderSettings]);
    EXPECT_TRUE(d.headerTexts[kHeaderSettings]->startsWith(QStringLiteral("測定設定：  [")));
    EXPECT_FALSE(d.headerTexts[kHeaderRemarks]);
  }
}

TEST_F(SlotDeliveryTest, OtherFilesLeaveTheCommentBoxes) {
  gDefaultSettings.Language = QStringLiteral("EN");
  struct Case {
    QString path;
    bool m50;
  } cases[] = {
      {files.wqd(QStringLiteral("A.WQD"), 40), false},
      {files.txd(QStringLiteral("B0002.TXD"), 40), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const auto loaded = LoadForReport(c.path);
    ASSERT_TRUE(loaded);
    const SlotDelivery d = MakeSlotDelivery(loaded->source(), gDefaultSettings.Language);
    EXPECT_FALSE(d.image.isNull());
    for (int i : {0, 2, 4, 5}) EXPECT_FALSE(d.headerTexts[size_t(i)]) << i;
    EXPECT_EQ(d.headerTexts[kHeaderEquipment],
              c.m50 ? QStringLiteral("Equipment：QTZ-M50") : QStringLiteral("Equipment：QTZ-M30"));
    EXPECT_TRUE(d.headerTexts[kHeaderDate]->startsWith(QStringLiteral("Date:")));
  }
}

TEST_F(SlotDeliveryTest, SettingsAndDateLines) {
  const LanguageTexts& t = gLanguageTexts;
  struct Case {
    int16_t stc, gain, processing, peak, range;
    std::optional<QString> sensitivity;
  } cases[] = {
      {1, 3, 2, 0, 1, t.Menu3[10]},
      {0, 4, 1, 1, 4, t.Menu3[4]},
      {2, 5, 0, 0, 0, t.Menu3[0]},
      {3, 0, 0, 0, 0, std::nullopt},  // the box keeps its text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stc);
    DataInfo info;
    info.Stc = c.stc;
    info.Gain = c.gain;
    info.Processing = c.processing;
    info.Peak = c.peak;
    info.ViewRange = c.range;
    const std::optional<QString> jp = ReportSettingsLine(info, true);
    const std::optional<QString> en = ReportSettingsLine(info, false);
    ASSERT_EQ(bool(jp), bool(c.sensitivity));
    if (!c.sensitivity) continue;
    const QString fields = "  [" + t.DataCap[0] + " : " + *c.sensitivity + "]  [" + t.DataCap[1] + " : " +
                           t.PrcsCap[c.processing] + (c.peak == 1 ? t.PrcsCap[7] : QString()) + "]  [" +
                           t.Menu1[4] + " : " + t.Menu11[c.range] + "]";
    EXPECT_EQ(*jp, QStringLiteral("測定設定：") + fields);
    EXPECT_EQ(*en, QStringLiteral("Setting：") + fields);
  }
  DataInfo info;
  info.Date = QStringLiteral("2024/05/01 00:00:00");
  EXPECT_EQ(ReportDateLine(info, false), QStringLiteral("Date:2024/05/01"));
  // A date text that is no date is shown as the file holds it; the delivery goes on.
  info.Date = QStringLiteral("unknown");
  EXPECT_EQ(ReportDateLine(info, true), QStringLiteral("測定日：unknown"));
}

TEST_F(SlotDeliveryTest, UnreadableFileIsRefused) {
  QString error;
  EXPECT_FALSE(LoadForReport(files.bytes(QStringLiteral("X.WQD"), QByteArray("garbage")), &error));
  EXPECT_TRUE(error.startsWith(MessageText(21)));
  EXPECT_FALSE(LoadForReport(files.path(QStringLiteral("missing.ZTX")), &error));
}

}  // namespace
}  // namespace tq

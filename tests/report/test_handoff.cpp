// What a delivery to a report slot writes besides its image.

#include <gtest/gtest.h>

#include <cstring>

#include "report/handoff.h"
#include "report/marker_grid.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"

namespace tq::test {
namespace {

// Swaps the global caption texts for short indexed ones, so each expected header string can be
// written out in full; the saved texts go back after every test.
class DeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = gLanguageTexts;
    // Captions carry their index, so an expected value such as S10 or P2 names the entry the
    // delivery picked; for example, a WQD file with sensitivity mode 1 shows S10.
    for (int i = 0; i < 15; ++i) gLanguageTexts.Menu3[size_t(i)] = QStringLiteral("S%1").arg(i);
    for (int i = 0; i < 9; ++i) gLanguageTexts.PrcsCap[size_t(i)] = QStringLiteral("P%1").arg(i);
    for (int i = 0; i < 6; ++i) gLanguageTexts.Menu11[size_t(i)] = QStringLiteral("R%1").arg(i);
    gLanguageTexts.DataCap[0] = QStringLiteral("Sens");
    gLanguageTexts.DataCap[1] = QStringLiteral("Proc");
    gLanguageTexts.Menu1[4] = QStringLiteral("Range");
  }
  void TearDown() override { gLanguageTexts = saved; }

  // Every test starts from this measurement. Processing 2 and view range 4 appear as P2 and R4 in
  // the settings line, and the date appears unchanged after its label.
  static Measurement File(int32_t fileType) {
    Measurement m;
    m.fileType = fileType;
    m.fileName = {QStringLiteral("/data/site/LINE01.WQD"), QStringLiteral("LINE01.WQD")};
    m.dataInfo.Date = QStringLiteral("2024/05/01 13:20:05");
    m.dataInfo.Stc = 1;
    m.dataInfo.Gain = 3;
    m.dataInfo.Processing = 2;
    m.dataInfo.ViewRange = 4;
    return m;
  }
  template <size_t N>
  static void Put(std::array<uint8_t, N>& field, const char* text) {
    // Copies only the characters, with no terminating zero, into the fixed byte field of the ZTX
    // header.
    std::memcpy(field.data(), text, std::strlen(text));
  }

  LanguageTexts saved;
};

TEST_F(DeliveryTest, M30FileTexts) {
  const DeliveryTexts t = ReportDeliveryTexts(File(kFileTypeWqd), true);
  EXPECT_EQ(t.header[6], QStringLiteral("使用機器：QTZ-M30"));
  EXPECT_EQ(t.header[3], QStringLiteral("測定日：2024/05/01 13:20:05"));
  EXPECT_EQ(t.header[7], QStringLiteral("測定設定：  [Sens : S10]  [Proc : P2]  [Range : R4]"));
  // A WQD file fills only the date, equipment and settings slots. Every other slot stays empty, so
  // those boxes keep their own text.
  for (int i : {0, 1, 2, 4, 5, 8}) EXPECT_FALSE(t.header[size_t(i)]) << i;
  EXPECT_EQ(t.title, QStringLiteral("LINE01.WQD"));
}

TEST_F(DeliveryTest, M50FileTextsInEnglish) {
  Measurement m = File(kFileTypeZtx);
  m.dataInfo.Date = QStringLiteral("2024/05/01");
  m.dataInfo.Stc = 2;
  m.dataInfo.Peak = 1;
  Put(m.ztxHeader.CompanyName, "Acme");
  Put(m.ztxHeader.UserName, "Sato");
  Put(m.ztxHeader.Region, "Wall 3");
  const DeliveryTexts t = ReportDeliveryTexts(m, false);
  EXPECT_EQ(t.header[0], QStringLiteral("CompanyName:Acme"));
  EXPECT_FALSE(t.header[2]);  // empty site field: the box keeps its text
  EXPECT_EQ(t.header[4], QStringLiteral("Measurer:Sato"));
  EXPECT_EQ(t.header[5], QStringLiteral("Position:Wall 3"));
  EXPECT_EQ(t.header[6], QStringLiteral("Equipment：QTZ-M50"));
  EXPECT_EQ(t.header[3], QStringLiteral("Date:2024/05/01"));
  // Sensitivity mode 2 shows S0. With Peak set, P7 is appended to the processing caption, giving
  // P2P7.
  EXPECT_EQ(t.header[7], QStringLiteral("Setting：  [Sens : S0]  [Proc : P2P7]  [Range : R4]"));

  // A ZTX file written by this system has no comment fields to give.
  m.fileType = kFileTypeZtxConverted;
  EXPECT_FALSE(ReportDeliveryTexts(m, false).header[0]);
  // Sensitivity mode 3 leaves the settings box; a date that is no date stands as it is.
  m.dataInfo.Stc = 3;
  m.dataInfo.Date = QStringLiteral("unknown");
  const DeliveryTexts u = ReportDeliveryTexts(m, true);
  EXPECT_FALSE(u.header[7]);
  EXPECT_EQ(u.header[3], QStringLiteral("測定日：unknown"));
  // So does a processing value outside its captions.
  m.dataInfo.Stc = 0;
  // The value 99 lies past the nine processing captions, P0 to P8.
  m.dataInfo.Processing = 99;
  EXPECT_FALSE(ReportDeliveryTexts(m, true).header[7]);
}

// Delivery to slot 3 with eight markers a line. The slot gets its image flag, the M30 model and a
// marker count of two from the two M30 markers, and its state moves from 1 to 2.
TEST_F(DeliveryTest, DeliveryRecordsAndOptions) {
  Measurement m = File(kFileTypeWqd);
  m.dataInfo.TraceCount = 100;
  m.markersM30 = {{9, 50}, {19, 60}};
  gMarkersPerLine = 8;
  gDataItems[3] = DataItem{};
  gSlotState[3] = 1;
  const DeliveryTexts t = DeliverToSlot(3, m);
  EXPECT_EQ(gDataItems[3].HasImage, 1);
  EXPECT_EQ(gDataItems[3].Model, kReportModelM30);
  EXPECT_EQ(gDataItems[3].Table0Markers, 2);
  EXPECT_EQ(gMarkerGrids[3][0].Text(0, 2), QStringLiteral("002"));
  EXPECT_EQ(gSlotState[3], 2);
  EXPECT_EQ(t.title, QStringLiteral("LINE01.WQD"));
  // Slot 3 and its grid are cleared, so later tests find them empty.
  gDataItems[3] = DataItem{};
  gSlotState[3] = 0;
  gMarkerGrids[3] = {};

  // For index 0 the options come back with AChk and EL off, and with the start line and every
  // print option on.
  const ExportOptions o = ReportDeliveryOptions(0, QDate(2026, 1, 2));
  EXPECT_EQ(o.AChk, 0);
  EXPECT_EQ(o.SL, 1);
  EXPECT_EQ(o.EL, 0);
  EXPECT_EQ(o.MjDChk, 1);
  EXPECT_EQ(o.MkDChk, 1);
  EXPECT_EQ(o.CursorPrint, 1);
  EXPECT_EQ(o.UsedCom, 1);
  EXPECT_EQ(o.UseSpeedPrint, 1);
}

}  // namespace
}  // namespace tq::test

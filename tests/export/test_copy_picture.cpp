#include <gtest/gtest.h>

#include "export/copy_picture.h"
#include "export/export_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

class CopyPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    InstallExportTexts();
  }
  std::optional<CopyPicture> Run(const Measurement& m, const CopySettings& s) {
    ComposeSource src;
    src.measurement = &m;
    src.markImage = MakeMarkImage(m);
    src.scaleImage = MakeScaleImage(m);
    return m.isM50() ? SaveCopyM50(src, s) : SaveCopyM30(src, s);
  }
};

TEST_F(CopyPictureTest, SizesAndCopiedColumns) {
  struct Case {
    bool m50;
    int cover, range, traces;
    int width, height, columns;
  };
  const Case cases[] = {
      {false, 0, 1, 1000, 1050, 592, 999},
      {false, 0, 4, 1001, 550, 592, 500},
      {true, 1, 0, 150, 250, 468, 199},
      {true, 0, 2, 201, 251, 852, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.m50 << " traces " << c.traces << " range " << c.range);
    Measurement m = MakeExportMeasurement(c.m50, c.traces);
    m.dataInfo.CoverMagnification = int16_t(c.cover);
    m.dataInfo.ViewRange = int16_t(c.range);
    const auto r = Run(m, CopySettings());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->image.width(), c.width);
    EXPECT_EQ(r->image.height(), c.height);
    EXPECT_EQ(r->copiedColumns, c.columns);
    const int cy = c.height - 60;
    // Scale from column 0, picture from column 50 (the frame line at 50 stops at cy - 5).
    EXPECT_EQ(r->image.pixel(0, 100), kScaleColour);
    EXPECT_EQ(r->image.pixel(50, cy - 2), ColumnColour(0));
    EXPECT_EQ(r->image.pixel(50, 100), kBlack);
    const int lastShown = std::min(c.columns, c.range >= 3 ? c.traces / 2 : c.traces) - 1;
    EXPECT_EQ(r->image.pixel(50 + lastShown, 100), ColumnColour(lastShown));
    // Outside the W ranges the last column of the picture stays background.
    if (c.range < 3) {
      EXPECT_EQ(r->image.pixel(c.width - 1, 100), kWhite);
    }
    // Frame lines under the band and above the text, each without its end point.
    EXPECT_EQ(r->image.pixel(c.width - 2, 20), kBlack);
    EXPECT_EQ(r->image.pixel(c.width - 1, cy), kWhite);
    EXPECT_EQ(r->image.pixel(0, cy), kBlack);
  }
}

TEST_F(CopyPictureTest, TextLinesFollowTheSettings) {
  Measurement m = MakeExportMeasurement(true, 300);
  CopySettings s;
  s.today = QDate(2025, 3, 4);
  auto r = Run(m, s);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->lines.size(), 3);
  EXPECT_EQ(r->lines[1], QStringLiteral("J9：2024/05/01 No：7"));
  EXPECT_EQ(r->lines[2], QStringLiteral("J8：2025/03/04"));
  // A measurement date text that is no date as it stands.
  m.dataInfo.Date = QStringLiteral("NO DATE");
  r = Run(m, s);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lines[1], QStringLiteral("J9：NO DATE No：7"));
  // Both dates left out: the caption alone, the 60-row text band kept.
  s.MeasurementDatePrint = 1;
  s.CreationDatePrint = 1;
  r = Run(m, s);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lines.size(), 1);
  EXPECT_EQ(r->image.height(), 792 + 60);
  // An M30 caption has no speed; a caption outside its texts fails the copy.
  Measurement m30 = MakeExportMeasurement(false, 300);
  s.UseSpeedPrint = 0;
  r = Run(m30, s);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->lines[0].contains(QStringLiteral("SPD")));
  m30.dataInfo.Processing = 12;
  EXPECT_FALSE(Run(m30, s));
}

}  // namespace
}  // namespace tq

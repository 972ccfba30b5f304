// The marker picture: a copy of the B-mode picture's top rows with flags and numbers.

#include <QFont>

#include <gtest/gtest.h>

#include "markers/marker_overlay.h"
#include "view/bmode_image.h"
#include "view/view_fonts.h"

namespace tq {
namespace {

// Exact ARGB values. The base is grey, and the flags draw in white and black.
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// Pictures are 200 columns wide to match TraceCount 200. Direction 0 keeps columns unmirrored in
// these tests.
class MarkerOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.dataInfo.TraceCount = 200;
    m.dataInfo.Direction = 0;
  }
  QImage Base(int height) {
    QImage base(200, height, QImage::Format_RGB32);
    base.fill(kGrey);
    // One odd pixel lets a copied picture be told apart from a fresh grey fill.
    base.setPixel(3, 7, 0xFF123456);
    return base;
  }
  Measurement m;
  QImage mark;
};

TEST_F(MarkerOverlayTest, WithoutShownMarkersThePictureIsTheTopOfTheBModePicture) {
  m.fileType = kFileTypeWqd;
  // Entries that are all zero are empty, so no flag is drawn.
  m.markersM30 = {{0, 0}, {0, 0}};
  const QImage base = Base(kBModeHeightM30);
  ASSERT_TRUE(DrawMarkersM30(m, base, 15, mark));
  EXPECT_EQ(mark, base.copy(0, 0, 200, kMarkPictureRowsM30));
  m.fileType = kFileTypeZtx;
  // Group 1 is not drawn while group 0 is shown, so the picture stays an unmarked copy.
  m.markersM50[1][4] = {-1, 50, 50};  // another group
  const QImage base50 = Base(kBModeHeightM50);
  ASSERT_TRUE(DrawMarkersM50(m, 0, false, base50, 15, mark));
  EXPECT_EQ(mark, base50.copy(0, 0, 200, kMarkPictureRowsM50));
  // With no traces, drawing fails and leaves mark null.
  m.dataInfo.TraceCount = 0;
  EXPECT_FALSE(DrawMarkersM50(m, 0, false, base50, 15, mark));
  EXPECT_TRUE(mark.isNull());
}

TEST_F(MarkerOverlayTest, FlagTipPointsAtTheMarkersRowWithItsNumberAbove) {
  m.fileType = kFileTypeWqd;
  m.markersM30 = {{0, 0}, {20, 100}};  // marker 2: column 20, row 100 of the shallow range
  ASSERT_TRUE(DrawMarkersM30(m, Base(kBModeHeightM30), 15, mark));
  // left is column 20 - 4, as in the FlagPlace cases where x 10 gives left 6. The flag's top row
  // is 10 below the marker's row.
  const int left = 16, top = 110;                // flag rows 110..120
  EXPECT_EQ(mark.pixel(left + 5, top + 10), kWhite);  // the tip, on picture row 20 + 100
  EXPECT_EQ(mark.pixel(left + 4, top + 10), kGrey);
  EXPECT_EQ(mark.pixel(left, top), kWhite);
  EXPECT_EQ(mark.pixel(left + 5, top + 5), kBlack);
  EXPECT_EQ(mark.pixel(left, top + 5), kGrey);  // outside the triangle
  EXPECT_EQ(mark.pixel(left + 2, top + 1), kBlack);
  // The number: dark ink on a white cell that ends on row y + 8, centred on the flag.
  const int h = CellHeightOf(MarkerFont(15));
  int ink = 0, white = 0;
  for (int y = 109 - h; y <= 108; ++y)
    for (int x = left; x <= left + 10; ++x) {
      ink += qGray(mark.pixel(x, y)) < 100;
      white += mark.pixel(x, y) == kWhite;
    }
  EXPECT_GT(ink, 5);
  EXPECT_GT(white, 5);
  // The white number cell fills rows 109 - h to 108 exactly. The rows just outside it stay grey.
  EXPECT_EQ(mark.pixel(left + 5, 109), kGrey);
  EXPECT_EQ(mark.pixel(left + 5, 108 - h), kGrey);
}

TEST_F(MarkerOverlayTest, FlagsAreClippedAtThePictureEdges) {
  m.fileType = kFileTypeWqd;
  m.dataInfo.Direction = 1;
  // Direction 1 puts column 0 at left 195 (see FlagPlace). The 11-column flag would reach 205, so
  // it is cut at column 199 while the picture keeps its width.
  m.markersM30 = {{0, 1}};  // middle column at n
  ASSERT_TRUE(DrawMarkersM30(m, Base(kBModeHeightM30), 30, mark));
  EXPECT_EQ(mark.pixel(199, 16), kBlack);  // row 5 of the flag, column 4
  EXPECT_EQ(mark.width(), 200);
}

// One expectation for FlagPlaceM30 or FlagPlaceM50. range, cover and direction go into DataInfo;
// left and row are the expected flag column and picture row.
struct PlaceCase {
  bool m50;
  int16_t range, cover, direction;
  int32_t x, y;
  bool shown;
  int left, row;
};

TEST(FlagPlace, ColumnsAndRowsByRangeModelAndDirection) {
  const PlaceCase cases[] = {
      {false, 0, 0, 0, 10, 600, false, 6, 600},  // shallow shows samples up to 512
      {false, 1, 0, 0, 10, 600, true, 6, 401},   // standard: S(600)
      {false, 2, 0, 0, 10, 600, true, 6, 300},
      {false, 0, 1, 0, 10, 1, false, 6, 0},  // shallow half: row 0 is not shown
      {false, 1, 1, 0, 10, 1, true, 6, 0},   // standard half: it is
      {false, 2, 1, 0, 10, 5000, true, 6, 1250},
      {false, 1, 0, 0, 0, 7, true, -4, 5},
      {false, 0, 0, 1, 0, 5, true, 195, 5},   // middle column at n
      {false, 3, 0, 0, 9, 5, true, 0, 5},     // Int(10 / 2) - 5
      {false, 3, 0, 1, 9, 5, true, 91, 5},    // Int(192 / 2) - 5
      {true, 0, 0, 0, 10, 100, true, 6, 201},
      {true, 0, 0, 0, 10, 384, false, 6, 769},
      {true, 0, 1, 0, 10, 100, true, 6, 100},
      {true, 1, 0, 0, 10, 3, true, 6, 5},       // S(7)
      {true, 1, 0, 0, 10, 576, false, 6, 769},  // sample 1153 is past the walk
      {true, 2, 1, 0, 10, 700, true, 6, 350},
      {true, 0, 0, 1, 10, 5, true, 184, 11},
      {true, 4, 0, 0, 9, 5, true, 0, 8},        // Int(9 / 2) - 4; S(11)
      {true, 4, 0, 1, 9, 5, true, 90, 8},       // Int(192 / 2) - 6
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m50 << " range " << c.range << " cover " << c.cover << " dir "
                                    << c.direction << " " << c.x << "/" << c.y);
    // Each case gets a fresh DataInfo of 200 traces, so no setting carries over from the previous
    // case. left may be negative, as in x 0 giving -4.
    DataInfo info;
    info.TraceCount = 200;
    info.ViewRange = c.range;
    info.CoverMagnification = c.cover;
    info.Direction = c.direction;
    const FlagPlace f = c.m50 ? FlagPlaceM50(info, c.x, c.y) : FlagPlaceM30(info, c.x, c.y);
    EXPECT_EQ(f.shown, c.shown);
    EXPECT_EQ(f.left, c.left);
    EXPECT_EQ(f.row, c.row);
  }
}

TEST_F(MarkerOverlayTest, M50ShowsItsGroupOrAllGroups) {
  m.fileType = kFileTypeZtx;
  m.markersM50[0][1] = {-1, 20, 20};
  m.markersM50[2][99] = {-1, 100, 20};
  m.markersM50[2][98] = {0, 150, 20};  // free slot
  const QImage base = Base(kBModeHeightM50);
  // The tip is at column x + 1 and 20 rows below the marker's row. M50 row 20 in range 0 maps to
  // picture row 41 (2Y + 1).
  const auto tipWhite = [this](int x) { return mark.pixel(x - 4 + 5, 41 + 20) == kWhite; };
  ASSERT_TRUE(DrawMarkersM50(m, 2, false, base, 15, mark));
  EXPECT_FALSE(tipWhite(20));
  EXPECT_TRUE(tipWhite(100));
  // Slot 98 has Used 0 and so is not drawn despite its position.
  EXPECT_FALSE(tipWhite(150));
  ASSERT_TRUE(DrawMarkersM50(m, 0, true, base, 15, mark));
  EXPECT_TRUE(tipWhite(20));
  EXPECT_TRUE(tipWhite(100));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Every view range and direction is tried with int32 extremes. Drawing must still succeed, with
// flags off the picture simply left out.
TEST(MarkerOverlayRobustness, MarkersFarOutsideThePictureDrawNothingAndDoNotFail) {
  Measurement m;
  m.dataInfo.TraceCount = 50;
  QImage base(50, kBModeHeightM50, QImage::Format_RGB32);
  base.fill(0xFF808080);
  QImage mark;
  for (int16_t range : {0, 1, 2, 3, 4, 5}) {
    for (int16_t direction : {0, 1}) {
      m.dataInfo.ViewRange = range;
      m.dataInfo.Direction = direction;
      m.fileType = kFileTypeWqd;
      m.markersM30 = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
      ASSERT_TRUE(DrawMarkersM30(m, base, 15, mark));
      m.fileType = kFileTypeZtx;
      m.markersM50[0][1] = {-1, INT32_MIN, INT32_MAX};
      m.markersM50[0][2] = {-1, INT32_MAX, INT32_MIN};
      ASSERT_TRUE(DrawMarkersM50(m, 0, false, base, 15, mark));
    }
  }
}

}  // namespace
}  // namespace tq

/*
 * Checks the cursor logic: readout texts for distance, depth and permittivity, UpdateCursorM30 and
 * UpdateCursorM50 working out bar positions, readouts, A-scope points and GPS labels from a
 * measurement and the control geometry, PaintAScope, and ArrowKeyDown and MouseMoveOnPicture
 * moving the cursor and the scroll bar. The fixture swaps the global language texts and settings
 * and puts them back in TearDown, so no test leaks its captions or language into the others.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/cursor.h"
#include "view/view_fixtures.h"

namespace tq {
namespace {

using testing::MakeProcessedM30;
using testing::MakeProcessedM50;

class Cursor : public ::testing::Test {
 protected:
  // The marker captions become ML0 to ML4 and the permittivity caption Er, so each expected
  // caption shows which slot a readout picked.
  void SetUp() override {
    testing::InstallSyntheticTables();
    saved_ = gLanguageTexts;
    savedLanguage_ = gDefaultSettings.Language;
    for (int i = 0; i < 5; ++i) gLanguageTexts.MarkerList[i] = QString("ML%1").arg(i);
    gLanguageTexts.Cursor[3] = "Er";
    gDefaultSettings.Language = "EN";
  }
  void TearDown() override {
    gLanguageTexts = saved_;
    gDefaultSettings.Language = savedLanguage_;
  }
  LanguageTexts saved_;
  QString savedLanguage_;
};

// Geometry in units of 15 per pixel: the picture box is the inside width plus 60 wide and 792 rows
// high at left 1000, the A-scope panel is 128 wide, and the scroll bar starts at 1.
CursorControls Controls(double insideWidth = 404) {
  CursorControls c;
  c.picbLeft = 1000;
  c.picbTop = 75;
  c.picbWidth = int32_t(insideWidth) * 15 + 60;
  c.picbHeight = 792 * 15;
  c.picbInsideWidth = insideWidth;
  c.picaTop = 75;
  c.picaHeight = 792 * 15 + 7;
  c.picaInsideWidth = 128;
  c.scrollValue = 1;
  return c;
}

TEST_F(Cursor, ReadoutTexts) {
  DataInfo d;
  struct {
    const char* unit;
    const char* text;
  } distances[] = {{"m", "1.2346m"}, {"cm", "123.46cm"}, {"mm", "1234.6mm"}, {"inch", "48.60inch"}};
  for (auto c : distances) {
    d.XUnit = c.unit;
    const LabelPair p = DistanceReadout(d, 1.23456);
    EXPECT_EQ(p.caption, "ML1");
    EXPECT_EQ(p.value, QString(c.text)) << c.unit;
  }
  d.XUnit = "ft";
  EXPECT_FALSE(DistanceReadout(d, 1.0).value.has_value());
  EXPECT_EQ(DistanceReadout(d, 1.0).caption, "ML1");
  d.XScale = 1;
  EXPECT_EQ(DistanceReadout(d, 20.0).value, QString("20.000s"));
  EXPECT_EQ(DistanceReadout(d, 20.0).caption, "ML3");

  // The depth input is in cm: 12.34 gives 0.123 m, 123 mm and 12.34 / 2.54 = 4.86 inch. With Er 0
  // the time value 4.0 ns is shown instead, and the permittivity readout is blank.
  d.Er = 8.0;
  struct {
    const char* unit;
    const char* text;
  } depths[] = {{"m", "0.123m"}, {"cm", "12.3cm"}, {"mm", "123mm"}, {"inch", "4.86inch"}};
  for (auto c : depths) {
    d.YUnit = c.unit;
    EXPECT_EQ(DepthReadout(d, 12.34, 1.0).value, QString(c.text)) << c.unit;
    EXPECT_EQ(DepthReadout(d, 12.34, 1.0).caption, "ML2");
  }
  d.YUnit = "ns";
  EXPECT_FALSE(DepthReadout(d, 12.34, 1.0).value.has_value());
  d.Er = 0;
  EXPECT_EQ(DepthReadout(d, 12.34, 4.0).value, QString("4.0ns"));
  EXPECT_EQ(DepthReadout(d, 12.34, 4.0).caption, "ML4");
  EXPECT_EQ(PermittivityReadout(d).caption, "");
  EXPECT_EQ(PermittivityReadout(d).value, QString(""));
}

TEST_F(Cursor, PermittivityStepMarkComparesAtOneDecimal) {
  struct {
    double er;
    const char* text;
  } cases[] = {{8.0, "8.0εr [+0]"},         {8.5, "8.5εr"},          {10.7, "10.7εr [+3]"},
               {9.8, "9.8εr [+2]"},         {8.9, "8.9εr [+1]"},     {7.4, "7.4εr [-1]"},
               {6.8, "6.8εr [-2]"},         {6.2, "6.2εr [-3]"},     {12.5, "12.5εr"},
               // A value that only rounds to a step (a file's single widened to double,
               // or 0.1 steps summed) still gets its mark.
               {double(6.2f), "6.2εr [-3]"}, {0.1 * 107, "10.7εr [+3]"}, {8.04, "8.0εr [+0]"}};
  for (auto c : cases) {
    DataInfo d;
    d.Er = c.er;
    EXPECT_EQ(PermittivityReadout(d).value, QString::fromUtf8(c.text)) << c.er;
    EXPECT_EQ(PermittivityReadout(d).caption, "Er");
  }
}

TEST_F(Cursor, UpdateBeforeTheWindowIsReadyChangesNothing) {
  const Measurement m = MakeProcessedM30(100, [](int, int) { return 2048; });
  // The last argument false means the window is not ready: ran stays false and no output is
  // filled.
  const CursorUpdate u = UpdateCursorM30(m, Controls(), 5, 5, false);
  EXPECT_FALSE(u.ran);
  EXPECT_FALSE(u.ybarTop.has_value());
  EXPECT_FALSE(u.distanceValue.has_value());
}

TEST_F(Cursor, UpdateM30) {
  Measurement m = MakeProcessedM30(1000, [](int t, int s) { return 32 * (t + s); });
  m.dataInfo.Er = 10.0;
  m.dataInfo.YUnit = "mm";
  m.dataInfo.ViewRange = 1;
  CursorControls c = Controls();
  c.scrollValue = 11;
  const CursorUpdate u = UpdateCursorM30(m, c, 20, 3, true);
  ASSERT_TRUE(u.completed);
  EXPECT_TRUE(u.xbarVisible);
  // Column 20 with scroll value 11 gives pixel 20 - 11 + 2 = 11, times 15, minus one for M30.
  EXPECT_EQ(u.xbarLeft, 1000 + (20 - 11 + 2) * 15 - 1);
  EXPECT_EQ(u.ybarTop, 75 + 25 * 15);
  EXPECT_EQ(u.yabarTop, 75 + 25 * 15);
  EXPECT_EQ(u.distanceValue, QString("0.0500m"));   // 20 x 0.0025 m
  EXPECT_EQ(u.depthValue, QString("40mm"));          // row 3 -> sample 4 -> 4 x 1000 / 100 mm
  EXPECT_EQ(u.permittivityValue, QString::fromUtf8("10.0εr"));
  EXPECT_EQ(u.gps, GpsLabels::Hidden);
  // A-scope: standard range, each of samples 1, 4, 7, ... on two points; x = v div 32.
  ASSERT_EQ(u.aScope->size(), 512u);
  // Sample values are 32 (trace + sample), so trace 20, sample 1 gives x = 672 / 32 = 21; y starts
  // at 21 and grows by one per point, and samples 1 and 4 each get two points.
  EXPECT_EQ((*u.aScope)[0], QPoint(21, 21));
  EXPECT_EQ((*u.aScope)[1], QPoint(21, 22));
  EXPECT_EQ((*u.aScope)[2], QPoint(24, 23));
  EXPECT_EQ(u.aScopeAxisBottom, 792);  // 792.47 rounded
}

// offset is the column shift the bar needs. With direction 1 the bar counts back from the right
// edge of the picture box, and M30 bars sit one unit further left than M50 bars.
TEST_F(Cursor, BarsFollowTheDirectionAndTheView) {
  struct Case {
    bool m50;
    int16_t direction;
    double inside;
    int32_t cursorX;
    int32_t offset;  // expected bar offset d
  } cases[] = {
      {false, 1, 404, 5, 2},  // 1000 traces do not fit 404 pixels
      {true, 1, 404, 5, 3},
      {false, 1, 1000, 5, 1},  // they fit 1000
      {true, 1, 1000, 5, 2},
      {true, 0, 1000, 5, 2},
  };
  for (const Case& k : cases) {
    Measurement m = k.m50 ? MakeProcessedM50(1000, [](int, int) { return 0; })
                          : MakeProcessedM30(1000, [](int, int) { return 2048; });
    m.dataInfo.Direction = k.direction;
    m.dataInfo.Er = 0;
    const CursorControls c = Controls(k.inside);
    const CursorUpdate u = UpdateCursor(m, c, k.cursorX, 1, true, true);
    const int32_t shift = (k.cursorX - 1 + k.offset) * 15;
    const int32_t expected =
        (k.direction == 1 ? 1000 + c.picbWidth - shift : 1000 + shift) - (k.m50 ? 0 : 1);
    EXPECT_EQ(u.xbarLeft, expected) << k.m50 << " " << k.direction << " " << k.inside;
  }
  // Off the visible columns the bar hides; past C a visible bar stays where it was.
  Measurement m = MakeProcessedM50(300, [](int, int) { return 0; });
  CursorControls c = Controls(404);
  c.scrollValue = 50;
  // Scroll value 50 makes column 50 the first visible one, so column 49 hides the bar.
  EXPECT_FALSE(UpdateCursorM50(m, c, 49, 1, true, true).xbarVisible);
  EXPECT_TRUE(UpdateCursorM50(m, c, 50, 1, true, true).xbarVisible);
  // Column 301 lies past the 300 traces: the bar stays visible but gets no new left position.
  const CursorUpdate past = UpdateCursorM50(m, c, 301, 1, true, true);
  EXPECT_TRUE(past.xbarVisible);
  EXPECT_FALSE(past.xbarLeft.has_value());
  // A cursor row below the picture box puts the horizontal bars on the fixed row.
  c.picbHeight = 408 * 15;
  m.dataInfo.CoverMagnification = 1;
  EXPECT_EQ(UpdateCursorM50(m, c, 60, 390, true, true).ybarTop, 75 + 405 * 15);
}

TEST_F(Cursor, AScopeWalksTheSamplesOfTheRange) {
  struct Case {
    int16_t range, cover;
    size_t points;
    std::vector<std::pair<int, int>> pointSample;  // point -> sample of the doubled trace
  } cases[] = {
      {0, 0, 768, {{0, 1}, {767, 768}}},
      {3, 1, 384, {{0, 1}, {1, 3}, {383, 767}}},
      {1, 1, 384, {{0, 1}, {1, 1}, {2, 7}, {3, 7}}},
      {2, 0, 768, {{0, 2}, {767, 1536}}},  // the stored trace: half-sample h is sample 2h
  };
  for (const Case& k : cases) {
    // Sample value 512 x (trace + sample): x = 64 + trace + sample.
    Measurement m = MakeProcessedM50(40, [](int t, int s) { return 512 * (t + s); });
    m.dataInfo.ViewRange = k.range;
    m.dataInfo.CoverMagnification = k.cover;
    m.dataInfo.Er = 0;
    const CursorUpdate u = UpdateCursorM50(m, Controls(), 7, 1, true, true);
    ASSERT_TRUE(u.aScope.has_value()) << k.range;
    ASSERT_EQ(u.aScope->size(), k.points);
    // In the W ranges, 3 and up, column 7 shows trace 14, as GetXPosM50r maps it.
    const int trace = k.range >= 3 ? 14 : 7;
    for (auto [i, s] : k.pointSample) {
      EXPECT_EQ((*u.aScope)[i], QPoint(64 + trace + s, 21 + i)) << k.range << " point " << i;
    }
    EXPECT_EQ(u.aScopeAxisBottom, 792);  // 792.47 truncated
  }
  // A cursor column whose trace is not held ends the update after the readout.
  Measurement m = MakeProcessedM50(40, [](int, int) { return 0; });
  m.dataInfo.ViewRange = 3;
  m.dataInfo.TraceCount = 42;
  const CursorUpdate u = UpdateCursorM50(m, Controls(), 21, 1, true, true);
  EXPECT_FALSE(u.aScope.has_value());
  EXPECT_TRUE(u.distanceValue.has_value());
  EXPECT_FALSE(u.completed);
  EXPECT_EQ(u.gps, GpsLabels::Keep);
}

// Zero-fills the 21-byte header field, then copies the text without its terminator; the text must
// fit in 21 bytes.
void SetField(std::array<uint8_t, 21>& field, const char* text) {
  field.fill(0);
  std::memcpy(field.data(), text, std::strlen(text));
}

// Labels show only for a ZTX file, not a converted one, and only when the last argument is true.
// Japanese texts follow the language setting, and trailing spaces are cut from the date. A
// latitude of 0.0 hides them, while a leading space, a minus sign, a letter or a digit followed by
// a non-number keeps their previous state.
TEST_F(Cursor, GpsLabelsOfADeviceFile) {
  Measurement m = MakeProcessedM50(10, [](int, int) { return 0; });
  m.dataInfo.Date = "2024/05/01 09:30:00";
  SetField(m.ztxHeader.GPS_Ido, "35.5");
  SetField(m.ztxHeader.GPS_Keido, "139.25");
  m.fileType = kFileTypeZtxConverted;
  EXPECT_EQ(UpdateCursorM50(m, Controls(), 1, 1, true, true).gps, GpsLabels::Hidden);
  m.fileType = kFileTypeZtx;
  CursorUpdate u = UpdateCursorM50(m, Controls(), 1, 1, true, true);
  EXPECT_EQ(u.gps, GpsLabels::Shown);
  EXPECT_EQ(u.gpsLocation, "Lat: 35.5 Long: 139.25");
  EXPECT_EQ(u.gpsDate, "GPS fix time 2024/05/01 09:30:00");
  EXPECT_EQ(UpdateCursorM50(m, Controls(), 1, 1, true, false).gps, GpsLabels::Hidden);
  gDefaultSettings.Language = "JP";
  SetField(m.ztxHeader.GPS_Keido, "-0.5");
  m.dataInfo.Date = "2024/05/01";
  u = UpdateCursorM50(m, Controls(), 1, 1, true, true);
  EXPECT_EQ(u.gpsLocation, QString::fromUtf8("緯度: 35.5 経度:-0.5"));
  EXPECT_EQ(u.gpsDate, QString::fromUtf8("GPS測位時刻 2024/05/01"));
  // A date text that is no date as it stands, without the padding of the device's field.
  m.dataInfo.Date = "NO DATE             ";
  u = UpdateCursorM50(m, Controls(), 1, 1, true, true);
  EXPECT_EQ(u.gps, GpsLabels::Shown);
  EXPECT_EQ(u.gpsDate, QString::fromUtf8("GPS測位時刻 NO DATE"));
  SetField(m.ztxHeader.GPS_Ido, "0.0");
  EXPECT_EQ(UpdateCursorM50(m, Controls(), 1, 1, true, true).gps, GpsLabels::Hidden);
  for (const char* keep : {" 35.5", "-35.5", "N35"}) {
    SetField(m.ztxHeader.GPS_Ido, keep);
    EXPECT_EQ(UpdateCursorM50(m, Controls(), 1, 1, true, true).gps, GpsLabels::Keep) << keep;
  }
  // A latitude that starts with a digit but is no number: the labels keep their state.
  SetField(m.ztxHeader.GPS_Ido, "3x");
  u = UpdateCursorM50(m, Controls(), 1, 1, true, true);
  EXPECT_EQ(u.gps, GpsLabels::Keep);
  EXPECT_FALSE(u.completed);
}

// Points are drawn as a polyline. Row 20 is drawn up to x 127 and the centre line at x 64 down to
// row 89, one short of the given 90; the rest of the panel keeps the background colour.
TEST_F(Cursor, AScopePanel) {
  QImage panel(132, 100, QImage::Format_RGB32);
  const std::vector<QPoint> points{{10, 21}, {10, 40}, {30, 40}};
  PaintAScope(panel, points, 90, qRgb(200, 200, 200));
  const QRgb black = qRgb(0, 0, 0);
  EXPECT_EQ(panel.pixel(10, 30), black);   // the polyline
  EXPECT_EQ(panel.pixel(20, 40), black);
  EXPECT_EQ(panel.pixel(127, 20), black);  // the row-20 line to 128
  EXPECT_EQ(panel.pixel(128, 20), qRgb(200, 200, 200));
  EXPECT_EQ(panel.pixel(64, 89), black);   // the centre line to the panel's height
  EXPECT_EQ(panel.pixel(64, 90), qRgb(200, 200, 200));
  EXPECT_EQ(panel.pixel(100, 60), qRgb(200, 200, 200));
}

TEST_F(Cursor, ArrowKeys) {
  Measurement m = MakeProcessedM30(1000, [](int, int) { return 0; });
  // Scroll value 1 in the range 1 to 597, that is 1000 traces less 404 columns plus one.
  const ScrollState scroll{1, 1, 597};
  struct Case {
    int16_t direction;
    ArrowKey key;
    KeyModifiers mods;
    int32_t x, y;
    int32_t wantX, wantY;
  } cases[] = {
      {0, ArrowKey::Right, KeyModifiers::None, 5, 5, 6, 5},
      {0, ArrowKey::Right, KeyModifiers::ShiftOnly, 5, 5, 15, 5},
      {0, ArrowKey::Right, KeyModifiers::Other, 5, 5, 5, 5},
      {1, ArrowKey::Left, KeyModifiers::None, 5, 5, 6, 5},  // mirrored: left is the next column
      {0, ArrowKey::Left, KeyModifiers::ShiftOnly, 5, 5, 1, 5},
      {0, ArrowKey::Up, KeyModifiers::ShiftOnly, 5, 5, 5, 1},
      {0, ArrowKey::Down, KeyModifiers::None, 5, 512, 5, 512},
      {0, ArrowKey::Right, KeyModifiers::None, 1000, 5, 1000, 5},
  };
  // Shift moves ten columns or rows and other modifiers move nothing. Moves stop at column 1, at
  // row 1, at the last column 1000 and at row 512, and direction 1 swaps left and right.
  for (const Case& k : cases) {
    m.dataInfo.Direction = k.direction;
    const CursorMove mv = ArrowKeyDown(m, k.key, k.mods, k.x, k.y, scroll, 404);
    EXPECT_TRUE(mv.handled);
    EXPECT_EQ(mv.cursorX, k.wantX);
    EXPECT_EQ(mv.cursorY, k.wantY);
    EXPECT_TRUE(mv.updateCursor);
  }
  m.dataInfo.Direction = 0;
  EXPECT_FALSE(ArrowKeyDown(m, ArrowKey::Other, KeyModifiers::None, 5, 5, scroll, 404).handled);
  // Scrolling follows the cursor: left of the view back to it, right by the step.
  CursorMove mv = ArrowKeyDown(m, ArrowKey::Left, KeyModifiers::None, 100, 5, {100, 1, 597}, 404);
  EXPECT_EQ(mv.scrollValue, 99);
  mv = ArrowKeyDown(m, ArrowKey::Right, KeyModifiers::ShiftOnly, 500, 5, {100, 1, 597}, 404);
  EXPECT_EQ(mv.scrollValue, 110);
  mv = ArrowKeyDown(m, ArrowKey::Right, KeyModifiers::ShiftOnly, 995, 5, {592, 1, 597}, 404);
  EXPECT_EQ(mv.scrollValue, 597);
  mv = ArrowKeyDown(m, ArrowKey::Right, KeyModifiers::None, 50, 5, {1, 1, 597}, 404);
  EXPECT_FALSE(mv.scrollValue.has_value());
}

TEST_F(Cursor, MouseOnThePicture) {
  Measurement m = MakeProcessedM30(1000, [](int, int) { return 0; });
  const ScrollState scroll{100, 1, 597};
  // Outside the data rows or with another button: nothing.
  EXPECT_FALSE(MouseMoveOnPicture(m, 1, 50, 22, 7, 7, scroll, 404, 537).handled);
  EXPECT_FALSE(MouseMoveOnPicture(m, 1, 50, 537, 7, 7, scroll, 404, 537).handled);
  EXPECT_FALSE(MouseMoveOnPicture(m, 4, 50, 100, 7, 7, scroll, 404, 537).handled);
  // Button 2 works like button 1. Column 50 plus scroll value 100 gives 150, and y 100.5 less the
  // 22 rows above the data gives 78.5, which rounds half to even to 78.
  CursorMove mv = MouseMoveOnPicture(m, 2, 50, 100.5, 7, 7, scroll, 404, 537);
  EXPECT_EQ(mv.cursorX, 150);
  EXPECT_EQ(mv.cursorY, 78);  // 78.5 to even
  EXPECT_TRUE(mv.updateCursor);
  EXPECT_FALSE(mv.scrollValue.has_value());

  struct Zone {
    double x;
    int32_t scroll, cursorX;
  } zones[] = {{404, 101, 8}, {423, 101, 8}, {424, 103, 10}, {443, 103, 10}, {-1, 99, 6},
               {-25, 97, 4}};
  for (const Zone& z : zones) {
    mv = MouseMoveOnPicture(m, 1, z.x, 100, 7, 7, scroll, 404, 537);
    EXPECT_TRUE(mv.edgeScroll) << z.x;
    EXPECT_EQ(mv.scrollValue, z.scroll) << z.x;
    EXPECT_EQ(mv.cursorX, z.cursorX) << z.x;
    EXPECT_EQ(mv.cursorY, 7) << z.x;
  }
  // Far beyond the zones only the row follows.
  mv = MouseMoveOnPicture(m, 1, 444, 100, 7, 7, scroll, 404, 537);
  EXPECT_FALSE(mv.edgeScroll);
  EXPECT_EQ(mv.cursorX, 7);
  EXPECT_EQ(mv.cursorY, 78);
  // The far zone near the end of the range jumps to it and puts the cursor on C.
  m.dataInfo.ViewRange = 3;
  // With the scroll bar one short of its maximum 97, the far zone jumps to 97 and puts the cursor
  // on column 500.
  mv = MouseMoveOnPicture(m, 1, 430, 100, 7, 7, {96, 1, 97}, 404, 537);
  EXPECT_EQ(mv.scrollValue, 97);
  EXPECT_EQ(mv.cursorX, 500);
  // Mirrored: the column counts from the right edge.
  m.dataInfo.ViewRange = 0;
  m.dataInfo.Direction = 1;
  // Direction 1 turns the scroll range around (597 down to 1), and x 400 gives column 4 because
  // columns count from the right edge.
  mv = MouseMoveOnPicture(m, 1, 400, 100, 7, 7, {1, 597, 1}, 404, 537);
  EXPECT_EQ(mv.cursorX, 4);
  mv = MouseMoveOnPicture(m, 1, -1, 100, 7, 7, {1, 597, 1}, 404, 537);
  EXPECT_EQ(mv.scrollValue, 2);
  EXPECT_EQ(mv.cursorX, 8);
  // Left of a short mirrored picture: ignored.
  Measurement shortScan = MakeProcessedM30(100, [](int, int) { return 0; });
  shortScan.dataInfo.Direction = 1;
  EXPECT_FALSE(MouseMoveOnPicture(shortScan, 1, 150, 100, 7, 7, {1, 1, 1}, 404, 537).handled);
  EXPECT_TRUE(MouseMoveOnPicture(shortScan, 1, 250, 100, 7, 7, {1, 1, 1}, 404, 537).handled);
}

}  // namespace
}  // namespace tq

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QPainter>

#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "export/caption_line.h"
#include "export/compose.h"
#include "export/export_fixture.h"
#include "view/bmode_image.h"

namespace tq {
namespace {

using namespace tq::testing;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

class Compose : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    InstallExportTexts();
  }
  std::optional<ComposeResult> Run(const Measurement& m, const ExportOptions& o, int cursorX = 1,
                                   int cursorY = 1) {
    ComposeSource s;
    s.measurement = &m;
    s.markImage = MakeMarkImage(m);
    s.scaleImage = MakeScaleImage(m);
    s.cursorX = cursorX;
    s.cursorY = cursorY;
    return MakeJPG(s, o);
  }
  static ExportOptions NoText() {
    ExportOptions o;
    o.UsedCom = 1;
    return o;
  }
  // The picture with the A-scope panel and no text line.
  std::optional<ComposeResult> RunWithAScope(const Measurement& m, int cursorX, int cursorY) {
    ExportOptions o = NoText();
    o.AChk = 0;
    return Run(m, o, cursorX, cursorY);
  }
};

struct SizeCase {
  bool m50;
  int cover;
  int range;
  int traces;
  int16_t AChk;
  int SL, EL;
  int16_t UsedCom, MjDChk, MkDChk;
  int width, height, outSL, outEL;
};

TEST_F(Compose, SizeAndAdjustedRange) {
  const SizeCase cases[] = {
      // whole measurement, three text lines
      {false, 0, 1, 300, 1, 1, 0, 0, 0, 0, 350, 592, 1, 300},
      // EL = 0 in a W range: n \ 2 columns, SL kept as given
      {false, 0, 4, 301, 1, 3, 0, 1, 1, 1, 198, 532, 3, 150},
      // a short range gives a 60-pixel area; A-scope adds its outer width
      {true, 1, 0, 500, 0, 10, 40, 0, 1, 1, 242, 424, 10, 40},
      // a W range halves SL and EL into columns (SL at least 1)
      {true, 0, 5, 500, 1, 1, 241, 0, 0, 1, 170, 828, 1, 120},
      {true, 0, 3, 500, 1, 5, 241, 1, 1, 1, 169, 788, 2, 120},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "range " << c.range << " SL " << c.SL << " EL " << c.EL);
    Measurement m = MakeExportMeasurement(c.m50, c.traces);
    m.dataInfo.CoverMagnification = int16_t(c.cover);
    m.dataInfo.ViewRange = int16_t(c.range);
    ExportOptions o;
    o.AChk = c.AChk;
    o.SL = c.SL;
    o.EL = c.EL;
    o.UsedCom = c.UsedCom;
    o.MjDChk = c.MjDChk;
    o.MkDChk = c.MkDChk;
    const auto r = Run(m, o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->image.width(), c.width);
    EXPECT_EQ(r->image.height(), c.height);
    EXPECT_EQ(r->SL, c.outSL);
    EXPECT_EQ(r->EL, c.outEL);
    // A null measurement date comes back as the measurement's own, even without its line.
    EXPECT_EQ(r->MjD, QDate(2024, 5, 1));
  }
}

TEST_F(Compose, CopiesTheScaleAndTheCutOfTheMarkedPicture) {
  for (int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    Measurement m = MakeExportMeasurement(true, 400);
    m.dataInfo.Direction = int16_t(direction);
    ExportOptions o = NoText();
    o.SL = 101;
    o.EL = 130;  // 30 columns: the area is 60 wide
    const auto r = Run(m, o);
    ASSERT_TRUE(r);
    const QImage& img = r->image;
    const int s0 = direction == 0 ? 100 : 400 - 130 - 1;
    for (int c : {1, 17, 29}) EXPECT_EQ(img.pixel(50 + c, 300), ColumnColour(s0 + c)) << c;
    for (int c : {0, 1, 29}) EXPECT_EQ(img.pixel(50 + c, 5), ColumnColour(s0 + c)) << "band " << c;
    // Right of the cut the area keeps the white background.
    EXPECT_EQ(img.pixel(50 + 30, 300), kWhite);
    EXPECT_EQ(img.pixel(50 + 59, 300), kWhite);
    // The scale lies one column in; column 0 stays background.
    EXPECT_EQ(img.pixel(0, 300), kWhite);
    EXPECT_EQ(img.pixel(1, 300), kScaleColour);
    EXPECT_EQ(img.pixel(49, 10), kScaleColour);
    // Frame lines: under the band, left of the cut, above the text.
    EXPECT_EQ(img.pixel(30, 20), kBlack);
    EXPECT_EQ(img.pixel(50, 300), kBlack);
    // Without text lines the picture ends just above the bottom frame line.
    EXPECT_EQ(img.height(), 788);
  }
}

TEST_F(Compose, AScopeAndColourBar) {
  // M30: sample s of every trace is 8 * s, so point i lies at XA + (8 (i + 1)) \ 32.
  Measurement m = MakeExportMeasurement(false, 200, [](int, int s) { return (8 * s) % 4096; });
  m.dataInfo.Color = 7;  // a grey gradation
  const auto r = RunWithAScope(m, 50, 100);
  ASSERT_TRUE(r);
  const QImage& img = r->image;
  const int XA = img.width() - 128;
  EXPECT_EQ(XA, 50 + 200 + 4);
  for (int i : {0, 100, 300, 500}) {
    EXPECT_EQ(img.pixel(XA + (8 * (i + 1)) / 32, 20 + i), kBlack) << i;
  }
  // Axes.
  EXPECT_EQ(img.pixel(XA + 64, 300), kBlack);
  EXPECT_EQ(img.pixel(XA + 127, 20), kBlack);
  // Colour bar: level 2i through the grey palette.
  // The last stripe (XA + 128) falls just outside the picture.
  for (int i : {1, 64, 127}) {
    const int level = std::min(2 * i, 128);
    EXPECT_EQ(img.pixel(XA + i, 3), qRgb(level, level, level)) << i;
  }
  EXPECT_EQ(img.pixel(XA, 3), kWhite);

  // M50, half cover, standard range: point i shows fine sample 6 (i \ 2) + 1 around the
  // centre, one row lower; the area left of the panel is white with a separator.
  Measurement m50 = MakeExportMeasurement(true, 100, [](int, int s) { return s * 16; });
  m50.dataInfo.CoverMagnification = 1;
  m50.dataInfo.ViewRange = 1;
  const auto r50 = RunWithAScope(m50, 10, 50);
  ASSERT_TRUE(r50);
  const QImage& i50 = r50->image;
  const int XA50 = i50.width() - 128;
  for (int i : {0, 1, 101, 382}) {
    const int v = (6 * (i / 2) + 1) * 16;
    EXPECT_EQ(i50.pixel(XA50 + 64 + v / 512, 21 + i), kBlack) << i;
  }
  EXPECT_EQ(i50.pixel(XA50 - 1, 200), kBlack);
  EXPECT_EQ(i50.pixel(XA50 + 1, 3), ColorRefToRgb(gColorTableM50(0, -32768)));
  EXPECT_EQ(i50.pixel(XA50 + 127, 3), ColorRefToRgb(gColorTableM50(0, -32768 + 516 * 126)));
}

TEST_F(Compose, AScopeTraceIsDrawnPointToPointLeavingOutEachEndPoint) {
  // Points at XA + 37, XA + 37, XA + 35, again and again: a straight drop, then a
  // shallow step two pixels to the left (which starts on the point the drop left out),
  // then one back to the right.
  Measurement m = MakeExportMeasurement(false, 40, [](int, int s) { return (s - 1) % 3 == 2 ? 35 * 32 : 37 * 32; });
  const auto r = RunWithAScope(m, 20, 100);
  ASSERT_TRUE(r);
  const QImage& img = r->image;
  const int XA = img.width() - 128;
  const auto x = [XA](int i) { return i % 3 == 2 ? XA + 35 : XA + 37; };
  // Every segment starts on its point (the first point lies on the axis row).
  for (int i = 1; i < 511; ++i) ASSERT_EQ(img.pixel(x(i), 20 + i), kBlack) << "start of segment " << i;
  // The last point ends the last segment, a drop, and is left out.
  EXPECT_EQ(img.pixel(x(511), 20 + 511), kWhite);
}

TEST_F(Compose, CrossCursor) {
  struct Case {
    bool m50;
    int direction;
    int color;
    int16_t AChk;
    int xc, yc;
    QRgb colour;
  };
  // 300 traces, SL 101, EL 200, cursor at trace 150, row 40.
  const Case cases[] = {
      {false, 0, 2, 1, 50 + 150 - 101 + 1, 40 + 19, kWhite},
      {false, 1, 8, 1, 50 + 200 - 150 + 2, 40 + 19, kRed},
      {true, 0, 3, 0, 50 + 150 - 101 + 1, 40 + 20, kWhite},
      {true, 1, 4, 0, 50 + 200 - 150 + 1, 40 + 20, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.m50 << " dir " << c.direction << " colour " << c.color);
    Measurement m = MakeExportMeasurement(c.m50, 300);
    m.dataInfo.Direction = int16_t(c.direction);
    m.dataInfo.Color = c.color;
    ExportOptions o = NoText();
    o.AChk = c.AChk;
    o.SL = 101;
    o.EL = 200;
    o.DChk = 1;
    o.CursorPrint = 0;
    const auto r = Run(m, o, 150, 40);
    ASSERT_TRUE(r);
    const QImage& img = r->image;
    EXPECT_EQ(img.pixel(c.xc, 300), c.colour);
    EXPECT_EQ(img.pixel(c.xc, c.m50 ? 768 + 20 - 1 : 512 + 20 - 1), c.colour);
    EXPECT_EQ(img.pixel(c.xc + 5, c.yc), c.colour);
    EXPECT_EQ(img.pixel(51, c.yc), c.colour);
    const int XA = img.width() - 128;
    if (c.AChk == 0) {
      // Across the A-scope the line is red; M30 adds a separator at XA - 4.
      EXPECT_EQ(img.pixel(XA + 10, c.yc), kRed);
      EXPECT_EQ(img.pixel(XA - 4, c.yc), kRed);
      EXPECT_EQ(img.pixel(XA - 5, c.yc), c.colour);
    } else {
      EXPECT_EQ(img.pixel(img.width() - 1, c.yc), c.colour);
    }
  }
  // Without the option no cursor.
  Measurement m = MakeExportMeasurement(false, 300);
  ExportOptions o = NoText();
  const auto r = Run(m, o, 150, 40);
  EXPECT_EQ(r->image.pixel(50 + 150, 300), ColumnColour(150 - 1 + 1));
}

// Columns of the band that have a tick (rows 12..19 black, row 11 not).
std::vector<int> TickColumns(const QImage& img, int from, int to) {
  std::vector<int> out;
  for (int x = from; x < to; ++x) {
    bool tick = true;
    for (int y = 12; y <= 19; ++y) tick = tick && img.pixel(x, y) == kBlack;
    if (tick) out.push_back(x - 50);
  }
  return out;
}

TEST_F(Compose, BandRelabelledFromTheCut) {
  struct Case {
    bool m50;
    int direction;
    int range;
    int xadjust;
    QString unit;
    int SL, EL;
    std::vector<int> ticks;  // offsets from D, the origin first
  };
  const Case cases[] = {
      // 0.1 m = 40 traces: ticks at 39, 79, 119; origin at 0.
      {false, 0, 0, 0, "m", 101, 220, {0, 39, 79, 119}},
      // Direction 1 counts leftwards from the right end of the cut.
      {false, 1, 0, 0, "m", 101, 220, {0, 40, 80, 119}},
      // Correction +100 %: 20 traces a step.
      {true, 0, 0, 100, "cm", 101, 160, {0, 19, 39, 59}},
      // W range: steps over twice the columns, halved.
      {true, 0, 3, 0, "m", 201, 440, {0, 19, 39, 59, 79, 99, 119}},
      // Inch band: 5-inch steps of 50.8 traces, the 0 step at -1.
      {false, 0, 0, 0, "inch", 101, 220, {50, 101}},
      {true, 1, 0, 0, "inch", 101, 220, {17, 68, 119}},
      // A correction of -100 % or below ends after the origin.
      {false, 0, 0, -150, "m", 101, 220, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.m50 << " dir " << c.direction << " range " << c.range << " "
                                    << c.unit.toStdString() << " adj " << c.xadjust);
    Measurement m = MakeExportMeasurement(c.m50, 600);
    m.dataInfo.Direction = int16_t(c.direction);
    m.dataInfo.ViewRange = int16_t(c.range);
    m.dataInfo.XAdjust = c.xadjust;
    m.dataInfo.XUnit = c.unit;
    ExportOptions o = NoText();
    o.SL = c.SL;
    o.EL = c.EL;
    o.DChk = 0;
    const auto r = Run(m, o);
    ASSERT_TRUE(r);
    const int wc = r->EL - r->SL + 1;
    EXPECT_EQ(TickColumns(r->image, 50, 50 + wc), c.ticks);
    // The band of the cut is gone: white between the ticks.
    EXPECT_EQ(r->image.pixel(50 + 2, 19), kWhite);
  }
  // DChk 1 (or SL 1) keeps the band of the cut.
  Measurement m = MakeExportMeasurement(false, 600);
  ExportOptions o = NoText();
  o.SL = 101;
  o.EL = 220;
  const auto kept = Run(m, o);
  EXPECT_EQ(kept->image.pixel(52, 15), ColumnColour(102));
}

// The band drawn anew keeps its last label whole: "0.3" belongs at D + 119, the last
// column of a picture of 170 columns, and moves left, clear of "0.2" at D + 79.
TEST_F(Compose, RelabelledBandKeepsItsEndLabelsWhole) {
  const auto ink = [](const QImage& img, int from, int to) {
    int n = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = from; x < std::min(to, img.width()); ++x) n += img.pixel(x, y) != kWhite;
    return n;
  };
  const QFont font = ExportTextFont();
  QImage alone(100, 20, QImage::Format_RGB32);
  alone.fill(Qt::white);
  {
    QPainter p(&alone);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, QFontMetrics(font).ascent(), QStringLiteral("0.3"));
  }
  Measurement m = MakeExportMeasurement(false, 600);
  ExportOptions o = NoText();
  o.SL = 101;
  o.EL = 220;
  o.DChk = 0;
  const auto r = Run(m, o);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->image.width(), 170);
  const int after = 50 + 79 + QFontMetrics(font).horizontalAdvance(QStringLiteral("0.2"));
  EXPECT_EQ(ink(r->image, after, 170), ink(alone, 0, 100));
}

TEST_F(Compose, BandMarksOfTheDevice) {
  Measurement m = MakeExportMeasurement(false, 600);
  m.processed512M30.at(150, 0) = 32;  // flag
  m.processed512M30.at(160, 0) = 16;  // arrow
  ExportOptions o = NoText();
  o.SL = 101;
  o.EL = 220;
  o.DChk = 0;
  const auto r = Run(m, o);
  ASSERT_TRUE(r);
  // Trace t at x = t - (SL - 1): the flag's top row spans D + x - 4 .. + 10.
  const int xf = 150 - 100;
  EXPECT_EQ(r->image.pixel(50 + xf - 4, 0), kBlack);
  EXPECT_EQ(r->image.pixel(50 + xf + 6, 0), kBlack);
  const int xa = 160 - 100;
  EXPECT_EQ(r->image.pixel(50 + xa - 2 + 3, 2), kBlack);
  EXPECT_EQ(r->image.pixel(50 + xa - 2 + 0, 2), kWhite);

  // Two traces per column: a mark stands over the cut's column that shows its trace
  // (column c of the cut shows the picture column SL - 1 + c, traces 2pc - 1 and 2pc).
  m.dataInfo.ViewRange = 3;
  m.processed512M30.at(150, 0) = 0;
  m.processed512M30.at(160, 0) = 0;
  m.processed512M30.at(2 * (99 + 10), 0) = 48;
  o.SL = 201;
  o.EL = 440;
  const auto w = Run(m, o);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->image.pixel(50 + 10 - 5, 0), kBlack);
  EXPECT_EQ(w->image.pixel(50 + 10 + 5, 0), kBlack);
  EXPECT_EQ(w->image.pixel(50 + 10 - 6, 0), kWhite);
  EXPECT_EQ(w->image.pixel(50 + 10 - 3 + 3, 5), kBlack);  // the arrow's shaft
}

TEST_F(Compose, TextLinesKeepTheirRows) {
  auto inkInRows = [](const QImage& img, int from, int to) {
    for (int y = from; y < to && y < img.height(); ++y) {
      for (int x = 10; x < img.width(); ++x) {
        if (img.pixel(x, y) != kWhite) return true;
      }
    }
    return false;
  };
  Measurement m = MakeExportMeasurement(true, 300);
  const int Y0 = 768 + 24;
  ExportOptions o;
  o.UsedCom = 0;
  o.MjDChk = 1;
  o.MkDChk = 0;
  o.MkD = QDate(2025, 1, 2);
  const auto r = Run(m, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->image.height(), 768 + 20 + 40);
  EXPECT_TRUE(inkInRows(r->image, Y0 + 3, Y0 + 21));
  // The creation-date line moves up into the second row when the first date is left out.
  EXPECT_TRUE(inkInRows(r->image, Y0 + 22, Y0 + 38));
  EXPECT_FALSE(inkInRows(r->image, Y0 + 40, r->image.height()));
}

TEST_F(Compose, TheCaptionLineStandsWholeInItsBand) {
  // Descenders and CJK glyphs, whose font has a tall line.
  Measurement m = MakeExportMeasurement(true, 300);
  gLanguageTexts.PrcsCap[size_t(m.dataInfo.Processing)] = QStringLiteral("Typography gjpqy 深さ");
  const int top = 768 + 24 + 3;
  for (int16_t dates : {1, 0}) {
    SCOPED_TRACE(dates);
    ExportOptions o;
    o.UsedCom = 0;
    o.MjDChk = dates;
    o.MkDChk = 1;
    const auto r = Run(m, o);
    ASSERT_TRUE(r);
    // The band ends at the picture's bottom, or where the date line begins.
    const int end = dates ? r->image.height() : top + 19;
    const QFont font = CaptionLineFont(end - top);
    const QFontMetrics fm(font);
    EXPECT_LE(fm.ascent() + fm.descent(), end - top);
    // With a second line the caption keeps the picture's own 12 pixels.
    if (!dates) {
      EXPECT_EQ(font.pixelSize(), 12);
    }
    // The caption drawn alone with that font shows every one of its pixels in the band.
    QImage alone(r->image.width(), 40, QImage::Format_RGB32);
    alone.fill(kWhite);
    QPainter p(&alone);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, fm.ascent(), *SetTitleText2(m, o.SensPrint, o.UseModelPrint, o.UseSpeedPrint));
    p.end();
    int ink = 0;
    for (int y = 0; y < alone.height(); ++y) {
      for (int x = 0; x < alone.width(); ++x) {
        if (alone.pixel(x, y) == kWhite) continue;
        ++ink;
        ASSERT_LT(top + y, end) << "row " << y;
        ASSERT_EQ(r->image.pixel(x, top + y), alone.pixel(x, y)) << x << "," << y;
      }
    }
    EXPECT_GT(ink, 100);
  }
}

TEST_F(Compose, DateLinesShowAMeasurementDateThatIsNoDateAsItStands) {
  struct Case {
    const char* stored;
    QDate MjD;
    const char* line;
  } cases[] = {
      {"2024/05/01 10:20:30", QDate(), "J9：2024/05/01 No：7"},
      {"2024/05/01 10:20:30", QDate(2030, 1, 2), "J9：2030/01/02 No：7"},
      {"NO DATE", QDate(), "J9：NO DATE No：7"},
      {"", QDate(), "J9： No：7"},
      {"測定日不明", QDate(), "J9：測定日不明 No：7"},
      {"2024/13/45", QDate(2024, 6, 9), "J9：2024/06/09 No：7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Measurement m = MakeExportMeasurement(false, 100);
    m.dataInfo.Date = QString::fromUtf8(c.stored);
    EXPECT_EQ(MeasurementDateLine(m.dataInfo, c.MjD), QString::fromUtf8(c.line));
    // The composer keeps a null MjD null when the text is no date, and draws the line.
    ExportOptions o;
    o.MjDChk = 0;
    o.MjD = c.MjD;
    const auto r = Run(m, o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->MjD, c.MjD.isNull() ? MeasurementDate(m.dataInfo) : c.MjD);
  }
  EXPECT_EQ(CreationDateLine(QDate(2025, 3, 4)), QStringLiteral("J8：2025/03/04"));
}

TEST_F(Compose, FailuresComposeNothing) {
  Measurement m = MakeExportMeasurement(false, 100);
  ExportOptions o;
  o.AChk = 0;
  o.UsedCom = 1;
  // A cursor column beyond the traces.
  EXPECT_FALSE(Run(m, o, 101));
  EXPECT_TRUE(Run(m, o, 100));
  // A processing mode outside the captions fails the caption line.
  ExportOptions withCaption;
  m.dataInfo.Processing = 9;
  EXPECT_FALSE(Run(m, withCaption));
  m.dataInfo.Processing = 1;
  // A measurement date that is no date, asked for as the default, is no failure.
  m.dataInfo.Date = QStringLiteral("not a date");
  EXPECT_TRUE(Run(m, withCaption));
  // A start after the end.
  ExportOptions reversed;
  reversed.SL = 50;
  reversed.EL = 40;
  reversed.MjD = QDate(2024, 1, 1);
  EXPECT_FALSE(Run(m, reversed));
}

TEST_F(Compose, WriteComposedPictureForALook) {
  // Writes one picture with every element to the temporary folder for a look by eye.
  Measurement m = MakeExportMeasurement(true, 400, [](int t, int s) { return ((s * 40 + t * 7) % 2000 - 1000) * 20; });
  m.processed768M50.at(150, 0) = 48;
  m.dataInfo.ProcessingLine = 180;
  ExportOptions o;
  o.AChk = 0;
  o.SL = 101;
  o.EL = 300;
  o.DChk = 0;
  o.MjDChk = 0;
  o.MkDChk = 0;
  o.MkD = QDate(2025, 2, 3);
  o.CursorPrint = 0;
  o.SensPrint = 0;
  o.UseModelPrint = 0;
  o.UseSpeedPrint = 0;
  const auto r = Run(m, o, 200, 300);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->image.save(QDir::temp().filePath(QStringLiteral("tq_export_compose.png"))));
}

}  // namespace
}  // namespace tq

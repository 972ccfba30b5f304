#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "view/bmode_image.h"
#include "view/view_fixtures.h"
#include "view/view_fonts.h"

namespace tq {
namespace {

using testing::DecodeM50;
using testing::InstallSyntheticTables;
using testing::MakeProcessedM30;
using testing::MakeProcessedM50;

class BModeImage : public ::testing::Test {
 protected:
  void SetUp() override { InstallSyntheticTables(); }
};

// M50 samples: trace * 2000 + sample, so a pixel tells both.
int32_t TraceAndSample(int t, int s) { return t * 2000 + s; }

TEST_F(BModeImage, GradationColours) {
  // M30: sample div 16 clamped to 1..256 selects the level.
  EXPECT_EQ(GetGradationColorM30(15, 0), GetGradationColorM30(31, 0));
  EXPECT_EQ(GetGradationColorM30(-5, 0), GetGradationColorM30(0, 0));
  EXPECT_EQ(GetGradationColorM30(32, 0) & 0xFF, 2);
  EXPECT_EQ(GetGradationColorM30(40000, 3), GetGradationColorM30(4096, 3));
  EXPECT_EQ(GetGradationColorM30(100 * 16, 5), 100 | (1 << 8));    // colour palette
  EXPECT_EQ(GetGradationColorM30(100 * 16, 6), 100 * 0x010101);    // grey palette
  EXPECT_EQ(GetGradationColorM30(100 * 16, 11), 100 * 0x010101);
  EXPECT_EQ(GetGradationColorM30(100 * 16, 12), 0);
  EXPECT_EQ(GetGradationColorM30(100 * 16, -1), 0);
  // M50: clamped sample, table column.
  EXPECT_EQ(DecodeM50(ColorRefToRgb(GetGradationColorM50(-40000, 3))), -32768);
  EXPECT_EQ(DecodeM50(ColorRefToRgb(GetGradationColorM50(40000, 3))), 32767);
  EXPECT_EQ(GetGradationColorM50(5, 12), 0);
  const int columns[] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9, 10, 11};
  for (int g = 0; g < 12; ++g) EXPECT_EQ(M50ColorColumn(g), columns[g]);
  EXPECT_EQ(M50ColorColumn(12), 0);
  EXPECT_EQ(M50ColorColumn(-1), 0);
}

struct RowCase {
  int range;
  int cover;
  int lastRow;  // last filled data-picture row
  std::vector<std::pair<int, int>> rowSample;  // data-picture row -> sample of the doubled trace
};

TEST_F(BModeImage, EachDisplayRangeShowsItsSamples) {
  const RowCase cases[] = {
      {0, 0, 767, {{0, 1}, {1, 2}, {767, 768}}},
      {3, 1, 383, {{0, 1}, {1, 3}, {383, 767}}},
      {1, 0, 769, {{0, 1}, {1, 1}, {2, 4}, {3, 4}, {768, 1153}, {769, 1153}}},
      {4, 1, 385, {{0, 1}, {1, 1}, {2, 7}, {385, 1153}}},
      // Deep ranges read the stored trace: half-sample h is sample 2h.
      {2, 0, 767, {{0, 2}, {1, 4}, {767, 1536}}},
      {5, 1, 383, {{0, 2}, {1, 6}, {383, 1534}}},
  };
  for (const RowCase& c : cases) {
    Measurement m = MakeProcessedM50(6, TraceAndSample);
    m.dataInfo.ViewRange = c.range;
    m.dataInfo.CoverMagnification = c.cover;
    QImage image;
    ASSERT_TRUE(MakeBModeImageM50(m, image)) << c.range;
    ASSERT_EQ(image.height(), kBModeHeightM50);
    const int col = 1;  // trace 1 in direction 0 (trace 1 or the pair 1, 2 in W)
    for (auto [row, sample] : c.rowSample) {
      EXPECT_EQ(DecodeM50(image.pixel(col, kDataTopRow + row)), 2000 + sample)
          << "range " << c.range << " cover " << c.cover << " row " << row;
    }
    EXPECT_EQ(image.pixel(col, kDataTopRow + c.lastRow + 1), kUnpaintedColor) << c.range;
    EXPECT_EQ(image.pixel(col, 20), kUnpaintedColor);
  }
}

TEST_F(BModeImage, M30StandardRangeKeepsTwoOfThreeSamples) {
  // Sample s holds 16 s: level s, palette index min(s, 128), red = that index.
  Measurement m = MakeProcessedM30(4, [](int, int s) { return 16 * s; });
  m.dataInfo.ViewRange = 1;
  QImage image;
  ASSERT_TRUE(MakeBModeImageM30(m, image));
  EXPECT_EQ(image.size(), QSize(4, kBModeHeightM30));
  const int expected[][2] = {{0, 1}, {1, 1}, {2, 4}, {3, 4}, {4, 7}, {512, 128}, {513, 128}};
  for (auto [row, red] : expected) EXPECT_EQ(qRed(image.pixel(2, kDataTopRow + row)), red) << row;
  EXPECT_EQ(image.pixel(2, kDataTopRow + 514), kUnpaintedColor);
}

TEST_F(BModeImage, DirectionPlacesTheTraces) {
  for (int direction : {0, 1}) {
    Measurement m = MakeProcessedM50(10, TraceAndSample);
    m.dataInfo.Direction = direction;
    QImage image;
    ASSERT_TRUE(MakeBModeImageM50(m, image));
    ASSERT_EQ(image.width(), 10);
    for (int col = 0; col < 10; ++col) {
      const QRgb px = image.pixel(col, kDataTopRow + 4);
      // Direction 1: traces 1..9 in columns 8..0, column 9 unpainted.
      // Direction 0: traces 1..9 in columns 1..9, column 0 unpainted.
      const int trace = direction == 1 ? 9 - col : col;
      if (trace == 0 || (direction == 1 && col == 9)) {
        EXPECT_EQ(px, kUnpaintedColor) << direction << " col " << col;
      } else {
        EXPECT_EQ(DecodeM50(px), trace * 2000 + 5) << direction << " col " << col;
      }
    }
  }
}

TEST_F(BModeImage, WideRangeDrawsOddTracesIntoHalfTheColumns) {
  Measurement m = MakeProcessedM30(801, [](int t, int) { return 16 * (t % 100 + 1); });
  m.dataInfo.ViewRange = 3;
  QImage image;
  ASSERT_TRUE(MakeBModeImageM30(m, image));
  ASSERT_EQ(image.width(), 400);
  for (int k : {1, 7, 50, 399}) {
    EXPECT_EQ(qRed(image.pixel(k, kDataTopRow + 10)), (2 * k - 1) % 100 + 1) << k;
  }
}

TEST_F(BModeImage, MissingProcessedTracesFailTheBuild) {
  Measurement m = MakeProcessedM30(5, [](int, int) { return 100; });
  m.dataInfo.TraceCount = 6;  // one trace more than processed
  QImage image(3, 3, QImage::Format_RGB32);
  EXPECT_FALSE(MakeBModeImageM30(m, image));
  EXPECT_TRUE(image.isNull());
  Measurement e = MakeProcessedM50(5, TraceAndSample);
  e.processed1536M50.clear();
  EXPECT_FALSE(MakeBModeImageM50(e, image));
  // No picture column: nothing to draw, nothing failed.
  Measurement one = MakeProcessedM50(1, TraceAndSample);
  one.dataInfo.ViewRange = 4;
  EXPECT_TRUE(MakeBModeImageM50(one, image));
  EXPECT_TRUE(image.isNull());
}

TEST_F(BModeImage, ProgressOfTheM50Build) {
  struct Recorder : ImageProgress {
    std::vector<int> percents, traces;
    void setProgress(int p) override { percents.push_back(p); }
    void advanceImageProgress(int t) override { traces.push_back(t); }
  } recorder;
  Measurement m = MakeProcessedM50(7, TraceAndSample);
  m.dataInfo.ViewRange = 5;
  QImage image;
  ASSERT_TRUE(MakeBModeImageM50(m, image, &recorder));
  EXPECT_EQ(recorder.percents, std::vector<int>{77});
  EXPECT_EQ(recorder.traces, (std::vector<int>{1, 3, 5, 7}));
}

std::vector<QString> LabelTexts(const DistanceBandPlan& plan) {
  std::vector<QString> texts;
  for (const BandLabel& l : plan.labels) texts.push_back(l.text);
  return texts;
}

TEST_F(BModeImage, DistanceBandOfBothModels) {
  // M30, 1000 traces, metres, direction 0: "0.0" at 0, "0.1".."2.5" every 40 columns.
  Measurement m30 = MakeProcessedM30(1000, [](int, int) { return 0; });
  DistanceBandPlan p = PlanDistanceBandM30(m30);
  ASSERT_EQ(p.labels.size(), 26u);
  EXPECT_EQ(p.labels[0], (BandLabel{0, "0.0"}));
  EXPECT_EQ(p.labels[1], (BandLabel{39, "0.1"}));
  EXPECT_EQ(p.labels[25], (BandLabel{999, "2.5"}));
  EXPECT_EQ(p.ticks[1], 39);
  EXPECT_EQ(p.shift, 1);
  EXPECT_EQ(p.fontHeight, 15);

  // M50: no origin tick of its own; "0.0".."2.4" at 0, 40, ..., 960.
  Measurement m50 = MakeProcessedM50(1000, TraceAndSample);
  p = PlanDistanceBandM50(m50);
  ASSERT_EQ(p.labels.size(), 25u);
  EXPECT_EQ(p.labels[1], (BandLabel{40, "0.1"}));
  EXPECT_EQ(p.labels[24], (BandLabel{960, "2.4"}));

  // M50 ring file: the file keeps the last 8000 of 8050 traces.
  Measurement ring = MakeProcessedM50(10, TraceAndSample);
  ring.dataInfo.TraceCount = 8000;
  ring.dataInfo.XDataSize = 8050;
  ring.traceCapacity = 8000;
  p = PlanDistanceBandM50(ring);
  EXPECT_EQ(p.labels[0], (BandLabel{-10, "0.1"}));
  EXPECT_EQ(p.labels[1], (BandLabel{30, "0.2"}));

  // Mirrored M30: origin at the right, ticks counted from it.
  m30.dataInfo.Direction = 1;
  p = PlanDistanceBandM30(m30);
  EXPECT_EQ(p.ticks[0], 1000);
  EXPECT_EQ(p.labels[0], (BandLabel{985, "0.0"}));
  EXPECT_EQ(p.ticks[1], 962);
  EXPECT_EQ(p.labels[1], (BandLabel{946, "0.1"}));
  EXPECT_EQ(p.shift, -1);
}

TEST_F(BModeImage, DistanceBandUnitsAndAxes) {
  struct Case {
    bool m50;
    const char* unit;
    int xScale;
    int range;
    std::vector<QString> firstLabels;
  } cases[] = {
      {false, "cm", 0, 0, {"0", "10", "20"}},
      {false, "mm", 0, 0, {"0", "100", "200"}},
      {false, "inch", 0, 0, {"0", "5", "10"}},
      {false, "inch", 0, 3, {"0", "10", "20"}},
      {false, "inch", 1, 0, {"0.0", "2.0", "4.0"}},  // a time axis ignores the inch unit
      {false, "ft", 0, 0, {"", "", ""}},
      {true, "m", 1, 0, {"0.0", "2.0", "4.0"}},
      {true, "inch", 0, 0, {"0", "5", "10"}},
      {true, "inch", 0, 4, {"0", "10", "20"}},
  };
  for (const Case& c : cases) {
    Measurement m = c.m50 ? MakeProcessedM50(600, TraceAndSample)
                          : MakeProcessedM30(600, [](int, int) { return 0; });
    m.dataInfo.XUnit = c.unit;
    m.dataInfo.XScale = c.xScale;
    m.dataInfo.ViewRange = c.range;
    const DistanceBandPlan p = c.m50 ? PlanDistanceBandM50(m) : PlanDistanceBandM30(m);
    std::vector<QString> first = LabelTexts(p);
    first.resize(3);
    EXPECT_EQ(first, c.firstLabels) << c.m50 << " " << c.unit << " " << c.xScale;
  }
  // Inch ticks: 5 inches lie at round(5 x 25.4 x 100 / 100 / 2.5) = 51 traces.
  Measurement inch = MakeProcessedM30(600, [](int, int) { return 0; });
  inch.dataInfo.XUnit = "inch";
  EXPECT_EQ(PlanDistanceBandM30(inch).ticks[1], 50);
}

// Non-white pixels of rows 0 to 11 (the labels above the ticks) in columns [from, to).
int LabelInk(const QImage& picture, int from, int to) {
  int ink = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = std::max(from, 0); x < std::min(to, picture.width()); ++x) ink += picture.pixel(x, y) != 0xFFFFFFFF;
  return ink;
}

// The ink of a band label drawn alone, whole.
int WholeLabelInk(const QString& text) {
  QImage alone(200, 20, QImage::Format_RGB32);
  alone.fill(Qt::white);
  QPainter painter(&alone);
  painter.setFont(ArialCellFont(15));
  DrawOpaqueText(painter, 0, 0, text);
  painter.end();
  return LabelInk(alone, 0, alone.width());
}

TEST_F(BModeImage, TheEndLabelsOfTheBandStayWholeInsideIt) {
  const QFontMetrics metrics(ArialCellFont(15));
  const auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
  Measurement m = MakeProcessedM30(1010, [](int, int) { return 0; });
  // Direction 0: "2.5" belongs at 999 and the picture ends at 1009 (the band lands one
  // column right); it moves left, clear of "2.4" at 959.
  QImage band = PaintDistanceBand(PlanDistanceBandM30(m));
  EXPECT_EQ(LabelInk(band, 959 + width("2.4"), 1009), WholeLabelInk(QStringLiteral("2.5")));
  // Mirrored: "2.5" belongs at -4 and the origin "0.0" at 995, past the end; the band
  // lands one column left, so its column 0 is not shown.
  m.dataInfo.Direction = 1;
  const DistanceBandPlan mirrored = PlanDistanceBandM30(m);
  ASSERT_EQ(mirrored.labels.back(), (BandLabel{-4, "2.5"}));
  band = PaintDistanceBand(mirrored);
  EXPECT_EQ(LabelInk(band, 1, 36), WholeLabelInk(QStringLiteral("2.5")));
  EXPECT_EQ(LabelInk(band, 956 + width("0.1"), 1010), WholeLabelInk(QStringLiteral("0.0")));
  // The rule: moved in from either end; a label wider than the band starts at its left.
  EXPECT_EQ(BandLabelX(-4, 20, 1, 100), 1);
  EXPECT_EQ(BandLabelX(90, 20, 0, 100), 80);
  EXPECT_EQ(BandLabelX(40, 20, 0, 100), 40);
  EXPECT_EQ(BandLabelX(5, 200, 0, 100), 0);
}

TEST_F(BModeImage, DistanceCorrectionOfMinus100PercentDrawsNoTicks) {
  Measurement m30 = MakeProcessedM30(100, [](int, int) { return 0; });
  m30.dataInfo.XAdjust = -100;
  EXPECT_EQ(PlanDistanceBandM30(m30).ticks.size(), 1u);  // the origin only
  m30.dataInfo.XAdjust = -250;
  EXPECT_EQ(PlanDistanceBandM30(m30).ticks.size(), 1u);
  Measurement m50 = MakeProcessedM50(100, TraceAndSample);
  m50.dataInfo.XAdjust = -100;
  EXPECT_TRUE(PlanDistanceBandM50(m50).ticks.empty());
  // A huge correction packs the ticks but still ends.
  m50.dataInfo.XAdjust = 2000000000;
  EXPECT_LE(PlanDistanceBandM50(m50).ticks.size(), 8193u);
}

TEST_F(BModeImage, MarkFlagsAndReferenceArrow) {
  Measurement m = MakeProcessedM30(10, [](int, int) { return 0; });
  m.processed512M30.at(3, 0) = 48;
  m.processed512M30.at(10, 0) = 32;
  m.processed512M30.at(5, 0) = 1;  // not a mark in M30
  m.dataInfo.ProcessingLine = 6;
  DistanceBandPlan p = PlanDistanceBandM30(m);
  EXPECT_EQ(p.flags, (std::vector<int>{-2, 5}));
  EXPECT_TRUE(p.hasArrow);
  EXPECT_EQ(p.arrowX, 2);
  // The flag of the last trace lies beyond the right edge but shows partly.
  QImage image;
  ASSERT_TRUE(MakeBModeImageM30(m, image));
  EXPECT_EQ(image.pixel(7, 0), qRgb(0, 0, 0));  // band column 6 of the flag at 5
  EXPECT_EQ(image.pixel(0, 0), kUnpaintedColor);

  m.dataInfo.Direction = 1;
  p = PlanDistanceBandM30(m);
  EXPECT_EQ(p.flags, (std::vector<int>{1, -6}));
  EXPECT_EQ(p.arrowX, 10 - 6 - 1);

  Measurement w = MakeProcessedM50(10, TraceAndSample);
  w.dataInfo.ViewRange = 3;
  w.processed768M50.at(4, 0) = 1;  // second of the pair (3, 4), counter 2
  w.processed768M50.at(9, 0) = 1;  // i = 9 is not < n - 1: no flag
  w.dataInfo.ProcessingLine = 6;
  p = PlanDistanceBandM50(w);
  EXPECT_EQ(p.flags, (std::vector<int>{-3}));
  EXPECT_EQ(p.arrowX, 6 / 2 - 5);
  w.dataInfo.Direction = 1;
  p = PlanDistanceBandM50(w);
  EXPECT_EQ(p.flags, (std::vector<int>{4 - 2 - 5}));
  EXPECT_EQ(p.arrowX, (10 - 6) / 2 - 2);
  w.dataInfo.ProcessingLine = 0;
  EXPECT_FALSE(PlanDistanceBandM50(w).hasArrow);
}

TEST_F(BModeImage, BandPixels) {
  Measurement m = MakeProcessedM30(1000, [](int, int) { return 0; });
  QImage image;
  ASSERT_TRUE(MakeBModeImageM30(m, image));
  // The tick of 0.1 m at band column 39 lands in picture column 40; its label's opaque
  // cell (rows 0..14) covers its top.
  for (int y = 15; y < 20; ++y) EXPECT_EQ(image.pixel(40, y), qRgb(0, 0, 0)) << y;
  EXPECT_EQ(image.pixel(41, 17), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(41, 16), qRgb(255, 255, 255));
  // The label "0.1" starts at column 40, dark on white.
  int dark = 0;
  for (int x = 40; x < 60; ++x) {
    for (int y = 0; y < 15; ++y) dark += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 5);
  // In the W ranges the smaller font leaves the whole tick visible.
  m.dataInfo.ViewRange = 3;
  ASSERT_TRUE(MakeBModeImageM30(m, image));
  for (int y = 12; y < 20; ++y) EXPECT_EQ(image.pixel(20, y), qRgb(0, 0, 0)) << y;
}

TEST_F(BModeImage, ColourBarAndCursorBars) {
  ColourBar bar = DrawClrBarM30(6);
  ASSERT_EQ(bar.image.size(), QSize(kColourBarWidth, kColourBarHeight));
  EXPECT_EQ(bar.image.pixel(1, 0), ColorRefToRgb(2 * 0x010101));        // level 2
  EXPECT_EQ(bar.image.pixel(100, 19), ColorRefToRgb(128 * 0x010101));    // level 200
  EXPECT_EQ(bar.image.pixel(0, 5), kPictureBoxBackground);
  EXPECT_EQ(bar.image.pixel(129, 5), kPictureBoxBackground);
  EXPECT_EQ(bar.bars, (CursorBarColors{qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0)}));
  // M30 has no gradation 10: the legend stays cleared.
  bar = DrawClrBarM30(10);
  EXPECT_EQ(bar.image.pixel(5, 5), kPictureBoxBackground);

  bar = DrawClrBarM50(5);
  EXPECT_EQ(DecodeM50(bar.image.pixel(1, 3)), -32768);
  EXPECT_EQ(DecodeM50(bar.image.pixel(128, 3)), 32764);
  EXPECT_EQ(testing::DecodeM50Column(bar.image.pixel(2, 3)), 7);
  EXPECT_EQ(bar.bars, (CursorBarColors{qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 0, 0)}));
  EXPECT_EQ(DrawClrBarM50(6).bars.xbar, qRgb(255, 0, 0));
}

}  // namespace
}  // namespace tq

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include "view/view_fonts.h"

namespace tq {
namespace {

TEST(ViewFonts, ArialCellsHaveTheirHeight) {
  // A cell height picks the em size whose rounded ascent and descent fill it: 12, 15 and
  // 20 pixel cells are 11, 13 and 18 pixel fonts with their baselines 10, 12 and 16 rows
  // below the cell's top.
  const struct {
    int cell, em, baseline;
  } cases[] = {{12, 11, 10}, {15, 13, 12}, {20, 18, 16}};
  for (const auto& c : cases) {
    const QFont font = ArialCellFont(c.cell);
    EXPECT_EQ(font.pixelSize(), c.em) << c.cell;
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    QPainter painter(&image);
    painter.setFont(font);
    DrawOpaqueText(painter, 2, 3, QStringLiteral("1"));
    painter.end();
    // The opaque cell is exactly the cell's height.
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255)) << c.cell;
    EXPECT_EQ(image.pixel(3, 3 + c.cell - 1), qRgb(255, 255, 255)) << c.cell;
    EXPECT_EQ(image.pixel(3, 3 + c.cell), qRgb(0, 0, 255)) << c.cell;
    // The flat foot of the "1" stands on the baseline; the digit is 0.716 em tall.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) < 100) {
          if (top < 0) top = y;
          bottom = y;
        }
      }
    }
    EXPECT_EQ(bottom, 3 + c.baseline - 1) << c.cell;
    EXPECT_NEAR(bottom - top + 1, 0.716 * c.em, 1.0) << c.cell;
  }
}

}  // namespace
}  // namespace tq

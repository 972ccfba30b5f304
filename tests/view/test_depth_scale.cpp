#include <gtest/gtest.h>

#include "view/depth_scale.h"
#include "view/view_fixtures.h"

namespace tq {
namespace {

// The synthetic depth tables give sample s at permittivity k a depth of s * 1000 / k mm.
DataInfo Info(bool /*m50*/, int16_t range, int16_t cover, double er, const char* yUnit = "cm") {
  testing::InstallSyntheticTables();
  DataInfo d;
  d.ViewRange = range;
  d.CoverMagnification = cover;
  d.Er = er;
  d.YUnit = yUnit;
  d.XUnit = "m";
  return d;
}

TEST(DepthScale, RowDepthsFollowTheDisplayRange) {
  struct Case {
    bool m50;
    int16_t range, cover;
    size_t size;
    std::vector<std::pair<int, int>> rowDepth;  // Er 10: depth = 10 x table row
  } cases[] = {
      {false, 0, 0, 513, {{0, 0}, {1, 10}, {512, 5120}}},
      {false, 1, 0, 513, {{1, 10}, {2, 20}, {3, 40}, {4, 50}, {512, 7670}}},
      {false, 5, 0, 513, {{1, 10}, {2, 30}, {512, 10230}}},
      {false, 0, 1, 257, {{1, 20}, {256, 5120}}},  // even entries
      {true, 0, 1, 385, {{1, 10}, {2, 30}, {384, 7670}}},  // odd entries
      {true, 4, 0, 769, {{3, 40}, {768, 11510}}},
      {true, 2, 1, 385, {{1, 10}, {2, 50}}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> rows;
    const DataInfo d = Info(c.m50, c.range, c.cover, 10.0);
    ASSERT_TRUE(c.m50 ? BuildRowDepthsM50(d, rows) : BuildRowDepthsM30(d, rows));
    ASSERT_EQ(rows.size(), c.size);
    for (auto [r, depth] : c.rowDepth) EXPECT_EQ(rows[r], depth) << c.m50 << c.range << " row " << r;
  }
  // Whole millimetres, halves to even: at Er 8.0 row r lies at 12.5 r.
  std::vector<int32_t> rows;
  ASSERT_TRUE(BuildRowDepthsM30(Info(false, 0, 0, 8.0), rows));
  EXPECT_EQ(rows[1], 12);
  EXPECT_EQ(rows[3], 38);
  // Time axis: untouched, even with the wrong size.
  rows = {7, 7};
  ASSERT_TRUE(BuildRowDepthsM50(Info(true, 0, 0, 0.0), rows));
  EXPECT_EQ(rows, (std::vector<int32_t>{7, 7}));
  // No depth table for 1.9 or 20.1.
  EXPECT_FALSE(BuildRowDepthsM30(Info(false, 0, 0, 1.9), rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(BuildRowDepthsM50(Info(true, 0, 0, 20.1), rows));
}

TEST(DepthScale, FindDepthRow) {
  const DataInfo d = Info(false, 0, 1, 8.0);
  std::vector<int32_t> rows(257, 0);
  for (int r = 1; r <= 256; ++r) rows[r] = 60 * r;
  EXPECT_EQ(FindDepthRowM30(d, rows, 120), 2);   // equal: that row
  EXPECT_EQ(FindDepthRowM30(d, rows, 121), 2);   // between: the shallower row
  EXPECT_EQ(FindDepthRowM30(d, rows, 50), 0);    // above row 1
  EXPECT_EQ(FindDepthRowM30(d, rows, 60 * 256), 256);
  EXPECT_EQ(FindDepthRowM30(d, rows, 60 * 256 + 1), kNoTickRow);
  // Only the rows of the picture are searched.
  rows.resize(600, 1000000);
  EXPECT_EQ(FindDepthRowM30(d, rows, 60 * 256 + 1), kNoTickRow);
}

TEST(DepthScale, DepthModePlan) {
  std::vector<int32_t> rows;
  DepthScalePlan plan;
  // Er 10: row r at 10 r mm, so 50 i mm lies at row 5 i.
  ASSERT_TRUE(PlanDepthScaleM30(Info(false, 0, 0, 10.0, "cm"), rows, plan));
  ASSERT_EQ(plan.tickRows.size(), 20u);
  EXPECT_EQ(plan.tickRows[0], 25);
  EXPECT_EQ(plan.tickRows[15], 100);
  EXPECT_EQ(plan.tickRows[16], kNoTickRow);
  EXPECT_EQ(plan.labels[0], "(cm)");
  EXPECT_EQ(plan.labels[2], "10");
  EXPECT_EQ(plan.labels[16], "80");
  EXPECT_EQ(plan.labels[1], "");
  EXPECT_EQ(plan.labelX, 20);
  EXPECT_EQ(plan.distanceHeader, "(m)");

  // M50 puts metric ticks one row lower, inch ticks not.
  ASSERT_TRUE(PlanDepthScaleM50(Info(true, 0, 0, 10.0, "mm"), rows, plan));
  ASSERT_EQ(plan.tickRows.size(), 16u);
  EXPECT_EQ(plan.tickRows[0], 26);
  EXPECT_EQ(plan.labels[4], "200");
  EXPECT_EQ(plan.labelX, 14);
  ASSERT_TRUE(PlanDepthScaleM50(Info(true, 0, 0, 10.0, "inch"), rows, plan));
  EXPECT_EQ(plan.tickRows[0], 5 + 20);   // 51 mm: between rows 5 and 6
  EXPECT_EQ(plan.tickRows[2], 15 + 20);  // 152 mm
  EXPECT_EQ(plan.labels[0], "(in)");
  EXPECT_EQ(plan.labels[16], "32");

  // "ns" labels only in M50; an unknown unit keeps the ticks without labels.
  ASSERT_TRUE(PlanDepthScaleM50(Info(true, 0, 0, 10.0, "ns"), rows, plan));
  EXPECT_EQ(plan.labels[2], "1");
  ASSERT_TRUE(PlanDepthScaleM30(Info(false, 0, 0, 10.0, "ns"), rows, plan));
  EXPECT_EQ(plan.labels[2], "");
  ASSERT_TRUE(PlanDepthScaleM30(Info(false, 0, 0, 10.0, ""), rows, plan));
  EXPECT_EQ(plan.labels[0], "()");
  EXPECT_EQ(plan.tickRows[1], 30);

  // Er 2.0: row r lies at 50 r mm.
  ASSERT_TRUE(PlanDepthScaleM30(Info(false, 0, 0, 2.0, "m"), rows, plan));
  EXPECT_EQ(plan.tickRows[0], 20 + 1);
  EXPECT_EQ(plan.labels[2], "0.1");
}

TEST(DepthScale, TimeModePlanAndHeaders) {
  std::vector<int32_t> rows{1, 2, 3};
  DepthScalePlan plan;
  DataInfo d = Info(true, 4, 1, 0.0, "m");
  d.XScale = 1;
  ASSERT_TRUE(PlanDepthScaleM50(d, rows, plan));
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(plan.tickRows[0], 63);
  EXPECT_EQ(plan.tickRows[7], 362);
  EXPECT_EQ(plan.tickRows[8], kNoTickRow);
  EXPECT_EQ(plan.labels[0], "(ns)");
  EXPECT_EQ(plan.labels[8], "8");
  EXPECT_EQ(plan.labels[10], "");
  EXPECT_EQ(plan.labelX, 14);
  EXPECT_EQ(plan.distanceHeader, "(s)");
  d = Info(false, 2, 0, 0.0, "cm");
  d.XUnit = "inch";
  ASSERT_TRUE(PlanDepthScaleM30(d, rows, plan));
  EXPECT_EQ(plan.tickRows[7], 532);
  EXPECT_EQ(plan.labels[8], "8");
  EXPECT_EQ(plan.distanceHeader, "(in)");
}

TEST(DepthScale, PaintedScale) {
  std::vector<int32_t> rows;
  QImage scale;
  ASSERT_TRUE(DrawDepthScaleM30(Info(false, 0, 0, 10.0, "cm"), rows, scale));
  ASSERT_EQ(scale.size(), QSize(kScaleWidth, kScaleHeightM30));
  const QImage* first = &scale;
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  for (int x = 0; x < 50; ++x) EXPECT_EQ(scale.pixel(x, 20), black) << x;  // band line
  EXPECT_EQ(scale.pixel(40, 100), black);  // long tick 16 at row 100
  EXPECT_EQ(scale.pixel(39, 100), white);
  EXPECT_EQ(scale.pixel(45, 95), black);   // short tick 15 at row 95
  EXPECT_EQ(scale.pixel(44, 95), white);
  EXPECT_EQ(scale.pixel(49, 300), white);  // no tick below the last depth
  // Repaints reuse the picture; a failed plan leaves it as it was.
  ASSERT_TRUE(DrawDepthScaleM30(Info(false, 0, 0, 0.0, "cm"), rows, scale));
  EXPECT_EQ(&scale, first);
  EXPECT_EQ(scale.pixel(40, 276), black);
  const QImage before = scale;
  EXPECT_FALSE(DrawDepthScaleM50(Info(true, 0, 0, 25.0, "cm"), rows, scale));
  EXPECT_EQ(scale, before);
}

}  // namespace
}  // namespace tq

/*
 * Checks the coordinate helpers that turn picture rows and columns into sample and trace indices
 * and back, for the M30 and M50 rules. Each map returns an optional, and the tests expect it to be
 * empty when a result does not fit 32 bits. CalcPositionM30 and CalcPositionM50 are checked with a
 * fake depth table for distance, time and depth, and GetPos for choosing the model's twin from the
 * file type.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "view/coordinates.h"

namespace tq {
namespace {

// Only the view range and cover magnification are set; every other DataInfo field keeps its
// default, so each map must depend on just these two.
DataInfo Info(int16_t range, int16_t cover = 0) {
  DataInfo d;
  d.ViewRange = range;
  d.CoverMagnification = cover;
  return d;
}

using Map = std::optional<int32_t> (*)(const DataInfo&, int32_t);

// One map under one range and cover, with inputs paired by index with their expected outputs.
struct MapCase {
  const char* what;
  Map map;
  int16_t range;
  int16_t cover;
  std::vector<int32_t> in;
  std::vector<int32_t> out;
};

TEST(Coordinates, IndexMapsGiveTheDocumentedValues) {
  // Standard M30 keeps two of three samples, so rows 1, 2, 3 reach samples 1, 2, 4 and row 512
  // reaches 767. Half cover doubles the result (M30 W half, row 3 gives 8). Code 9 counts as W for
  // M50 but gives 0 for M30, and unknown codes give 0 instead of an empty optional.
  const std::vector<MapCase> cases = {
      // Standard range at full height: the twins part at row 3.
      {"row->sample M30 std", RowToSampleM30, 1, 0, {1, 2, 3, 4, 5, 6, 512, 513, 768}, {1, 2, 4, 5, 7, 8, 767, 513, 768}},
      {"row->sample M50 std", RowToSampleM50, 1, 0, {1, 2, 3, 4, 5, 6, 512, 768, 769}, {1, 2, 3, 5, 6, 8, 767, 1151, 769}},
      {"row->sample M30 std W half", RowToSampleM30, 4, 1, {1, 3, 513, 0}, {2, 8, 1026, 0}},
      {"row->sample M50 std half", RowToSampleM50, 1, 1, {3, 769, -1}, {6, 1538, -2}},
      {"row->sample M30 shallow", RowToSampleM30, 0, 0, {1, 700}, {1, 700}},
      {"row->sample M30 shallow half", RowToSampleM30, 3, 1, {5}, {10}},
      {"row->sample M50 deep", RowToSampleM50, 2, 0, {5}, {10}},
      {"row->sample M50 deep half", RowToSampleM50, 5, 1, {5}, {20}},
      {"row->half M30 std", RowToHalfSampleM30, 1, 0, {1, 2, 3, 4, 513, 0}, {0, 1, 2, 2, 384, 0}},
      {"row->half M50 std", RowToHalfSampleM50, 1, 0, {1, 2, 3, 4, 769, 512}, {0, 1, 2, 2, 576, 383}},
      {"row->half M30 std half", RowToHalfSampleM30, 1, 1, {3, 513}, {4, 768}},
      // The M50 fallback at half height doubles 1.5 r, not 0.75 r.
      {"row->half M50 std half", RowToHalfSampleM50, 1, 1, {3, 769}, {4, 2306}},
      {"row->half M30 shallow", RowToHalfSampleM30, 0, 0, {5, 512, 513}, {2, 256, 513}},
      {"row->half M30 shallow half", RowToHalfSampleM30, 0, 1, {256, 257}, {256, 514}},
      {"row->half M50 shallow half", RowToHalfSampleM50, 0, 1, {384, 385}, {384, 770}},
      {"row->half M50 shallow", RowToHalfSampleM50, 3, 0, {768, 769}, {384, 769}},
      {"row->half M30 deep", RowToHalfSampleM30, 2, 0, {7}, {7}},
      {"row->half M50 deep half", RowToHalfSampleM50, 2, 1, {7}, {14}},
      {"sample->row M30 std", SampleToRowM30, 1, 0, {1, 2, 3, 4, 5, 6, 768, 1152, 0}, {1, 2, 2, 3, 4, 4, 512, 1152, 0}},
      {"sample->row M50 std", SampleToRowM50, 1, 0, {1, 2, 3, 4, 5, 6, 768, 1152, 1153, 0}, {1, 2, 3, 3, 4, 5, 513, 769, 0, 0}},
      {"sample->row M30 std half", SampleToRowM30, 1, 1, {5, 800}, {2, 800}},
      {"sample->row M50 std half", SampleToRowM50, 1, 1, {5, 1153}, {3, 0}},
      {"sample->row M30 shallow half", SampleToRowM30, 0, 1, {512, 513}, {256, 513}},
      {"sample->row M50 shallow half", SampleToRowM50, 0, 1, {513}, {256}},
      {"sample->row M30 deep", SampleToRowM30, 2, 0, {9}, {4}},
      {"sample->row M30 deep half", SampleToRowM30, 2, 1, {9}, {2}},
      {"sample->row M50 deep half", SampleToRowM50, 5, 1, {11}, {2}},
      {"half->row M30 std", HalfSampleToRowM30, 1, 0, {1, 384, 385}, {2, 512, 770}},
      {"half->row M50 std", HalfSampleToRowM50, 1, 0, {1, 576, 385, 577}, {2, 768, 514, 1154}},
      {"half->row M50 std half", HalfSampleToRowM50, 1, 1, {5}, {3}},
      {"half->row M50 shallow half", HalfSampleToRowM50, 0, 1, {384, 385}, {384, 770}},
      {"half->row M50 deep half", HalfSampleToRowM50, 2, 1, {7}, {3}},
      // Columns and traces.
      {"column->trace M30", GetXPosM30r, 1, 0, {1, 7}, {1, 7}},
      {"column->trace M30 W", GetXPosM30r, 4, 0, {1, 7}, {1, 13}},
      {"column->trace M50 W", GetXPosM50r, 3, 0, {1, 7}, {2, 14}},
      {"trace->column M30", TraceToColumnM30, 2, 0, {5}, {5}},
      {"trace->column M30 W", TraceToColumnM30, 5, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 2, 2, 2, 3, 4, 4}},
      {"trace->column M50", TraceToColumnM50, 0, 0, {5}, {6}},
      {"trace->column M50 W", TraceToColumnM50, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8, -2}, {1, 2, 3, 3, 3, 4, 5, 5, 1}},
      // An M50 code above 5 still counts as W; an M30 one gives 0.
      {"column->trace M50 code 9", GetXPosM50r, 9, 0, {3}, {6}},
      {"trace->column M50 code 9", TraceToColumnM50, 9, 0, {4}, {3}},
      {"column->trace M30 code 9", GetXPosM30r, 9, 0, {3}, {0}},
      {"trace->column M30 code -1", TraceToColumnM30, -1, 0, {3}, {0}},
      {"row->sample M50 code 6", RowToSampleM50, 6, 0, {3}, {0}},
      {"sample->row M30 code -1", SampleToRowM30, -1, 0, {3}, {0}},
      {"half->row M50 code 7", HalfSampleToRowM50, 7, 0, {3}, {0}},
  };
  // The sizes are asserted first so that a mistyped table row stops before c.out is read past its
  // end.
  for (const MapCase& c : cases) {
    ASSERT_EQ(c.in.size(), c.out.size()) << c.what;
    for (size_t i = 0; i < c.in.size(); ++i) {
      const auto got = c.map(Info(c.range, c.cover), c.in[i]);
      // Every listed input lies in range, so an empty optional here is a failure of the map and
      // not an expected overflow.
      ASSERT_TRUE(got.has_value()) << c.what << " in " << c.in[i];
      EXPECT_EQ(*got, c.out[i]) << c.what << " in " << c.in[i];
    }
  }
}

// Every range 0 to 5 and both covers are checked, with half-samples from -3 to 600 so that
// negative and zero inputs are covered.
TEST(Coordinates, HalfSampleToRowM30IsSampleToRowOfTheDoubledIndex) {
  for (int16_t range = 0; range <= 5; ++range) {
    for (int16_t cover = 0; cover <= 1; ++cover) {
      for (int32_t h = -3; h <= 600; ++h) {
        EXPECT_EQ(HalfSampleToRowM30(Info(range, cover), h), SampleToRowM30(Info(range, cover), 2 * h))
            << "range " << range << " cover " << cover << " h " << h;
      }
    }
  }
  // The M50 twin uses U(2h), not the V of its own sample map.
  EXPECT_EQ(*HalfSampleToRowM50(Info(1), 2), 3);
  // Half-sample 2 and sample 4 agree on row 3, but the next two lines differ: half-sample 3 gives
  // row 4 while sample 6 gives row 5.
  EXPECT_EQ(*SampleToRowM50(Info(1), 4), 3);
  EXPECT_EQ(*HalfSampleToRowM50(Info(1), 3), 4);
  EXPECT_EQ(*SampleToRowM50(Info(1), 6), 5);
}

// big is 2^30, so doubling it gives 2^31, one past INT32_MAX; every map listed here that doubles
// or scales its input must report that as an empty optional.
TEST(Coordinates, ResultsThatDoNotFit32BitsFail) {
  const int32_t big = std::numeric_limits<int32_t>::max() / 2 + 1;
  EXPECT_FALSE(RowToSampleM30(Info(2), big).has_value());
  EXPECT_FALSE(RowToSampleM50(Info(0, 1), big).has_value());
  EXPECT_FALSE(RowToHalfSampleM50(Info(1, 1), big).has_value());
  EXPECT_FALSE(HalfSampleToRowM30(Info(0), big).has_value());
  EXPECT_FALSE(GetXPosM50r(Info(3), big).has_value());
  // At range 0 trace 5 maps to column 6, so INT32_MAX would step past the limit; the W range at 3
  // maps traces to fewer columns, so the same input fits.
  EXPECT_FALSE(TraceToColumnM50(Info(0), std::numeric_limits<int32_t>::max()).has_value());
  EXPECT_TRUE(TraceToColumnM50(Info(3), std::numeric_limits<int32_t>::max()).has_value());
}

// Ties go to the even neighbour (0.5 to 0, 2.5 to 2, -1.5 to -2). 2^52 + 1 already has no fraction
// and -1e300 is far outside any integer type, so both must come back unchanged.
TEST(Coordinates, RoundHalfEven) {
  const double in[] = {0.5, 1.5, 2.5, -0.5, -1.5, 2.4999, 2.5001, -2.6, 4503599627370497.0, -1e300};
  const double out[] = {0, 2, 2, 0, -2, 2, 3, -3, 4503599627370497.0, -1e300};
  for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(RoundHalfEven(in[i]), out[i]) << in[i];
}

// A depth table that answers k * 1000 + sample millimetres inside the model's bounds.
std::optional<double> FakeDepth(int32_t k, int32_t s) { return k * 1000.0 + s; }

// capacity is the ring size passed to the M50 call and xDataSize the count of traces recorded; xIn
// is a picture column and xOut the expected distance.
struct PositionCase {
  bool m50;
  int16_t range;
  int32_t xScale;
  int32_t xAdjust;
  int32_t xDataSize;
  int32_t capacity;
  double xIn;
  double xOut;
};

// M30 column 400 at range 0 is 1.0 m (0.0025 m per trace), and range 4 doubles it. XAdjust 4
// stretches it by 4 percent to 1.04, and XAdjust -50 halves it. Columns past 1000 traces stop at
// 2.5 and negative columns at 0. M50 reaches 1.0 one column later at 401, and a ring with 8500
// recorded in 8000 adds 500 traces: (400 + 500) x 0.0025 = 2.25.
TEST(Coordinates, PositionAlongTheScan) {
  const PositionCase cases[] = {
      {false, 0, 0, 0, 0, 0, 400, 1.0},    {false, 4, 0, 0, 0, 0, 400, 2.0},
      {false, 2, 0, 4, 0, 0, 400, 1.04},   {false, 1, 1, 7, 0, 0, 400, 20.0},
      {false, 3, 1, 0, 0, 0, 400, 40.0},   {false, 0, 0, 0, 0, 0, 1, 0.0025},
      {false, 0, 0, 0, 0, 0, 9999, 2.5},   {false, 0, 0, 0, 0, 0, -5, 0.0},
      {true, 0, 0, 0, 0, 0, 401, 1.0},     {true, 5, 0, 0, 0, 0, 401, 2.0},
      {true, 0, 0, 0, 8500, 8000, 401, 2.25}, {true, 0, 0, 0, 0, 0, 1, 0.0},
      {true, 0, 0, 0, 0, 0, 0, 0.0},       {true, 2, 1, 0, 0, 0, 401, 20.0},
      {true, 0, 0, -50, 0, 0, 401, 0.5},   {true, 0, 0, 0, 0, 0, 5000, 2.5},
  };
  for (const PositionCase& c : cases) {
    DataInfo d = Info(c.range);
    d.TraceCount = 1000;
    d.XScale = c.xScale;
    d.XAdjust = c.xAdjust;
    d.XDataSize = c.xDataSize;
    d.Er = 0;
    // n starts at 0 and y at sample 100; with Er 0 every case must give n = 0.7 and leave y alone.
    double x = c.xIn, y = 100, n = 0;
    const bool ok = c.m50 ? CalcPositionM50(d, c.capacity, FakeDepth, x, y, n)
                          : CalcPositionM30(d, FakeDepth, x, y, n);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(x, c.xOut, 1e-12) << (c.m50 ? "M50" : "M30") << " range " << c.range << " x "
                                  << c.xIn;
    EXPECT_EQ(y, 100);  // time axis: the sample comes back unchanged
    EXPECT_DOUBLE_EQ(n, 0.7);
  }
}

// With Er 0 the time is cut, not rounded, to one decimal: sample 1023 gives 7.9, not 8.0.
TEST(Coordinates, TimeIsTruncatedAndDepthComesFromTheTable) {
  DataInfo d = Info(0);
  d.TraceCount = 10;
  struct {
    double y;
    double n;
  } times[] = {{100, 0.7}, {512, 4.0}, {1023, 7.9}};
  for (auto t : times) {
    double x = 1, y = t.y, n = -1;
    d.Er = 0;
    ASSERT_TRUE(CalcPositionM30(d, FakeDepth, x, y, n));
    EXPECT_DOUBLE_EQ(n, t.n) << t.y;
  }
  // Depth: round(10 Er) selects the table row, round(y) the sample; mm become cm.
  d.Er = 6.25;  // 62.5 rounds to 62
  // y 10.5 rounds half to even to sample 10; row 62 gives 62010 mm, reported as 6201 cm, and n
  // comes back 0 when a depth is found.
  double x = 1, y = 10.5, n = 0;
  ASSERT_TRUE(CalcPositionM30(d, FakeDepth, x, y, n));
  EXPECT_DOUBLE_EQ(y, (62 * 1000.0 + 10) / 10.0);
  EXPECT_DOUBLE_EQ(n, 0.0);

  // No table entry: the conversion fails.
  struct {
    bool m50;
    double er;
    double y;
  } misses[] = {{false, 1.9, 10}, {false, 20.1, 10}, {false, 8, 1025}, {true, 8, 1537},
                {false, 8, 1024.6}};
  // Er 1.9 and 20.1 pick table rows 19 and 201, and samples 1025, 1024.6 (rounding to 1025) and
  // M50 1537 pick samples; each case must make the call return false.
  for (auto miss : misses) {
    d.Er = miss.er;
    double mx = 1, my = miss.y, mn = 0;
    const bool ok = miss.m50 ? CalcPositionM50(d, 0, FakeDepth, mx, my, mn)
                             : CalcPositionM30(d, FakeDepth, mx, my, mn);
    EXPECT_FALSE(ok) << miss.er << " " << miss.y;
  }
  d.Er = 8;
  // 1536.4 rounds to 1536, the M50 limit: row 80 gives 80000 + 1536 mm, or 8153.6 cm.
  double mx = 1, my = 1536.4, mn = 0;
  EXPECT_TRUE(CalcPositionM50(d, 0, FakeDepth, mx, my, mn));
  EXPECT_DOUBLE_EQ(my, 8153.6);
  // A row on or above the surface keeps its sample.
  my = 0;
  EXPECT_TRUE(CalcPositionM50(d, 0, FakeDepth, mx, my, mn));
  EXPECT_EQ(my, 0);
}

// WQD gives column 401 as 1.0025 and row 3 as sample 4, the M30 results, while ZTX gives 1.0 and
// sample 3, the M50 ones.
TEST(Coordinates, GetPosPicksTheTwinOfTheModel) {
  Measurement m;
  m.dataInfo.TraceCount = 1000;
  m.dataInfo.ViewRange = 1;
  m.dataInfo.Er = 0;
  double x = 401, y = 5, n = 0;
  // type and range are outputs; GetPos copies the file type and the view range into them.
  int32_t type = 0, range = 0;
  m.fileType = kFileTypeWqd;
  ASSERT_TRUE(GetPos(m, FakeDepth, x, y, n, type, range));
  EXPECT_DOUBLE_EQ(x, 1.0025);
  EXPECT_EQ(type, kFileTypeWqd);
  EXPECT_EQ(range, 1);
  m.fileType = kFileTypeZtx;
  x = 401;
  ASSERT_TRUE(GetPos(m, FakeDepth, x, y, n, type, range));
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_EQ(type, kFileTypeZtx);
  EXPECT_EQ(*RowToSample(m, 3), 3);
  m.fileType = kFileTypeWqd;
  EXPECT_EQ(*RowToSample(m, 3), 4);
}

}  // namespace
}  // namespace tq

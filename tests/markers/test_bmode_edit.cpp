// The window-free B-mode edit commands: item modes, the peaks of a trace, the snap to the
// strongest echo, the peak step and the depth typed for the back-calculation.

#include <gtest/gtest.h>

#include "markers/bmode_edit.h"
#include "view/coordinates.h"

namespace tq {
namespace {

// A measurement of n traces in the deep range (display row = sample of the stored
// trace) whose processed traces all hold `base`.
Measurement Processed(bool m50, int n, int32_t base) {
  Measurement m;
  m.fileType = m50 ? kFileTypeZtx : kFileTypeWqd;
  m.dataInfo.TraceCount = n;
  m.dataInfo.ViewRange = 2;
  TraceMatrix& p = m50 ? m.processed768M50 : m.processed512M30;
  p.resize(1, n, m50 ? kSamplesM50 : kSamplesM30);
  for (int t = 1; t <= n; ++t)
    for (int s = 1; s <= p.lastCol(); ++s) p.at(t, s) = base;
  return m;
}

TraceMatrix& ProcessedOf(Measurement& m) { return m.isM50() ? m.processed768M50 : m.processed512M30; }

// The cursor on a trace and sample (display ranges 0 to 2: the column is the trace).
EditCursor CursorAt(const Measurement& m, int trace, int sample) {
  const DataInfo& d = m.dataInfo;
  EditCursor c;
  c.cursorX = trace;
  c.cursorY = *(m.isM50() ? HalfSampleToRowM50(d, sample) : HalfSampleToRowM30(d, sample));
  return c;
}

int TraceOf(const Measurement& m, const EditCursor& c) {
  return *(m.isM50() ? GetXPosM50r(m.dataInfo, c.cursorX) : GetXPosM30r(m.dataInfo, c.cursorX));
}
int SampleOf(const Measurement& m, const EditCursor& c) {
  return *(m.isM50() ? RowToHalfSampleM50(m.dataInfo, c.cursorY) : RowToHalfSampleM30(m.dataInfo, c.cursorY));
}

TEST(BModeEdit, ItemsSelectTheirProcessingModes) {
  const int modes[] = {-1, -1, -1, -1, 0, 1, 5, 2, 3, 4, 6, -1, -1};
  for (int item = 0; item < 13; ++item) {
    EXPECT_EQ(ProcessingModeOfItem(item), modes[item]) << item;
    if (modes[item] >= 0) {
      EXPECT_EQ(ItemOfProcessingMode(modes[item]), item);
    }
  }
}

TEST(BModeEdit, TracePeaksAreTheApexesOfRunsAboveTheCentre) {
  Measurement m = Processed(false, 3, 2048);
  int32_t* row = ProcessedOf(m).row(2);
  row[2] = 2100;
  row[3] = 2300;
  row[4] = 2300;  // equal: the shallower
  row[5] = 2049;
  row[9] = 2500;
  row[512] = 3000;  // a run that reaches the last sample ends there
  EXPECT_EQ(FindTracePeaks(m, 2), (std::vector<int32_t>{3, 9, 512}));
  EXPECT_TRUE(FindTracePeaks(m, 1).empty());
  EXPECT_TRUE(FindTracePeaks(m, 9).empty());
}

TEST(BModeEdit, SnapTakesTheShallowestOfTheStrongestClass) {
  struct Case {
    bool m50;
    int expectTrace, expectSample;
  };
  // 3600 and 3800 are one class in M30 (both 14 x 256 and more); M50 takes the stronger.
  for (const Case c : {Case{false, 98, 195}, Case{true, 103, 202}}) {
    SCOPED_TRACE(c.m50 ? "M50" : "M30");
    Measurement m = Processed(c.m50, 300, c.m50 ? 0 : 2048);
    TraceMatrix& p = ProcessedOf(m);
    p.at(103, 202) = 3800;
    p.at(98, 195) = 3600;
    p.at(100, 189) = 9000;  // one sample outside the window
    p.at(111, 200) = 9000;  // one trace outside the window
    const EditCursor after = SnapCursorToEcho(m, CursorAt(m, 100, 200));
    EXPECT_EQ(after.cursorX, *TraceToColumn(m, c.expectTrace));
    EXPECT_EQ(SampleOf(m, after), c.expectSample);
  }
}

TEST(BModeEdit, SnapPutsTheCursorOnTheColumnOfTheChosenTrace) {
  // The chosen trace goes through the model's trace-to-column conversion as it stands:
  // M50 counts one column further (trace + 1, or round(trace / 2) + 1 in the W ranges,
  // halves to the even neighbour), M30 gives the trace, or round(trace / 2).
  struct Case {
    bool m50;
    int16_t range;
    int cursorX;  // before: a column whose window holds trace 103
    int expectX;
  };
  const Case cases[] = {
      {false, 2, 100, 103}, {true, 2, 100, 104},  // ranges 0 to 2
      {false, 5, 51, 52},   {true, 5, 51, 53},    // W: 103 / 2 = 51.5 -> 52
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.m50 ? "M50" : "M30") << " range " << c.range);
    Measurement m = Processed(c.m50, 300, c.m50 ? 0 : 2048);
    m.dataInfo.ViewRange = c.range;
    ProcessedOf(m).at(103, 202) = 5000;
    EditCursor before;
    before.cursorX = c.cursorX;
    before.cursorY = *(c.m50 ? HalfSampleToRowM50(m.dataInfo, 200) : HalfSampleToRowM30(m.dataInfo, 200));
    EXPECT_EQ(SnapCursorToEcho(m, before).cursorX, c.expectX);
  }
}

TEST(BModeEdit, SnapNearTheEdgesSearchesTracesTwoToNMinusOne) {
  Measurement m = Processed(false, 40, 2048);
  TraceMatrix& p = ProcessedOf(m);
  p.at(1, 50) = 4000;  // trace 1 is never a candidate
  p.at(2, 52) = 2500;
  const EditCursor after = SnapCursorToEcho(m, CursorAt(m, 1, 50));
  EXPECT_EQ(TraceOf(m, after), 2);
  EXPECT_EQ(SampleOf(m, after), 52);
  // Nothing above the floor (0 in M30): the cursor stays.
  Measurement flat = Processed(false, 40, 0);
  const EditCursor none = CursorAt(flat, 30, 300);
  EXPECT_EQ(SnapCursorToEcho(flat, none), none);
  // A snap onto the echo under the cursor leaves an M30 cursor where it is; M50 counts
  // its column one further.
  for (bool m50 : {false, true}) {
    Measurement one = Processed(m50, 40, m50 ? 0 : 2048);
    ProcessedOf(one).at(20, 100) = 5000;
    EXPECT_EQ(SnapCursorToEcho(one, CursorAt(one, 20, 100)), CursorAt(one, m50 ? 21 : 20, 100)) << m50;
  }
  // Fewer than three traces: no trace lies between 2 and n - 1.
  Measurement two = Processed(false, 2, 3000);
  EXPECT_EQ(SnapCursorToEcho(two, CursorAt(two, 1, 10)), CursorAt(two, 1, 10));
}

TEST(BModeEdit, PeakStepWalksFromTheStrongestToEverWeakerPeaks) {
  for (bool m50 : {false, true}) {
    SCOPED_TRACE(m50 ? "M50" : "M30");
    Measurement m = Processed(m50, 20, m50 ? 0 : 2048);
    int32_t* row = ProcessedOf(m).row(10);
    row[100] = 3000;
    row[200] = 3500;
    row[300] = 2500;
    row[400] = 3500;  // equal to the strongest: skipped on the way down
    EditCursor c = CursorAt(m, 10, 50);
    std::vector<int> visited;
    for (int press = 0; press < 4; ++press) {
      c = StepCursorToPeak(m, c);
      visited.push_back(SampleOf(m, c));
      EXPECT_EQ(c.peakJumpTrace, 10);
      EXPECT_EQ(c.peakJumpRow, visited.back());
    }
    EXPECT_EQ(visited, (std::vector<int>{200, 100, 300, 300}));
    // Moving the cursor starts over at the strongest sample.
    c.cursorY = CursorAt(m, 10, 60).cursorY;
    EXPECT_EQ(SampleOf(m, StepCursorToPeak(m, c)), 200);
  }
  // Trace 1 or less: nothing moves.
  Measurement m = Processed(false, 20, 3000);
  const EditCursor first = CursorAt(m, 1, 50);
  EXPECT_EQ(StepCursorToPeak(m, first), first);
}

TEST(BModeEdit, BackCalculationDepthIsInCentimetresOrInches) {
  struct Case {
    const char* answer;
    const char* unit;
    std::optional<double> depth;
  };
  const Case cases[] = {
      {"2", "inch", 5.08}, {"2", "mm", 2.0}, {" 12.5 ", "m", 12.5}, {"12.5", "cm", 12.5},
      {"0", "cm", std::nullopt}, {"-3", "cm", std::nullopt}, {"abc", "cm", std::nullopt},
      {"1,5", "cm", std::nullopt}, {"nan", "cm", std::nullopt}, {"inf", "cm", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto depth = BackCalculationDepthCm(QString::fromLatin1(c.answer), QString::fromLatin1(c.unit));
    ASSERT_EQ(depth.has_value(), c.depth.has_value());
    if (depth) {
      EXPECT_DOUBLE_EQ(*depth, *c.depth);
    }
  }
}

}  // namespace
}  // namespace tq

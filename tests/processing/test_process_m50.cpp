// The M50 processing pass: modes, gain levels, depth factors, peak filter, polarity.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "measurement_builder.h"
#include "processing/processing.h"

namespace tq {
namespace {

using test::Fill;
using test::MakeM50;
using test::SameMatrix;

// STC tables of the tests: entry i = 1 + i / 1000, so every entry is told apart.
struct TestStcM50 {
  std::vector<double> t768 = std::vector<double>(768);
  std::vector<double> t1536 = std::vector<double>(1536);
  TestStcM50() {
    for (int i = 0; i < 768; ++i) t768[size_t(i)] = 1.0 + i / 1000.0;
    for (int i = 0; i < 1536; ++i) t1536[size_t(i)] = 1.0 + i / 1000.0;
  }
  StcTablesM50 tables() const { return {t768, t1536}; }
};

TEST(ProcessM50, GainLevelsGiveTheirFactors) {
  struct Case {
    int16_t level;
    int32_t expected;  // 1000 x factor, rounded half to even
  } cases[] = {{1, 1000}, {2, 1414}, {3, 2000}, {4, 2828},
               {5, 4000}, {6, 5656}, {7, 8000}, {8, 0}, {-1, 0}};
  for (const Case& c : cases) {
    Measurement m = MakeM50(2);
    Fill(m.raw768M50, 1, 2, [](int, int) { return 1000; });
    Fill(m.raw1536M50, 1, 2, [](int, int) { return 1000; });
    m.raw768M50.at(2, 0) = 77;
    m.raw1536M50.at(2, 0) = 78;
    m.dataInfo.Gain = c.level;
    ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables())) << c.level;
    EXPECT_EQ(m.processed768M50.at(2, 1), c.expected) << c.level;
    EXPECT_EQ(m.processed768M50.at(2, 768), c.expected) << c.level;
    EXPECT_EQ(m.processed1536M50.at(1, 1536), c.expected) << c.level;
    EXPECT_EQ(m.processed768M50.at(2, 0), 77) << "flag word copied at level " << c.level;
    EXPECT_EQ(m.processed1536M50.at(2, 0), 78);
  }
  EXPECT_EQ(GainFactorM50(2), 1.414);
}

TEST(ProcessM50, DepthFactorIsTheCurveAtLevelZeroAndTheTableOtherwise) {
  TestStcM50 stc;
  struct Case {
    int16_t gain, stcMode;
    const char* source;  // "curve", "stc" or "none"
  } cases[] = {{0, 0, "curve"}, {0, 1, "curve"}, {0, 2, "curve"}, {3, 2, "stc"},
               {1, 1, "stc"},   {1, 0, "none"},  {1, -1, "none"}};
  for (const Case& c : cases) {
    Measurement m = MakeM50(1);
    for (int i = 0; i <= 768; ++i) m.autoGainCurve768[size_t(i)] = 2.0 + i / 100.0;
    for (int i = 0; i <= 1536; ++i) m.autoGainCurve1536[size_t(i)] = 3.0 + i / 100.0;
    Fill(m.raw768M50, 1, 1, [](int, int) { return 1000; });
    Fill(m.raw1536M50, 1, 1, [](int, int) { return 1000; });
    m.dataInfo.Gain = c.gain;
    m.dataInfo.Stc = c.stcMode;
    ASSERT_TRUE(ProcessDataM50(m, 0, stc.tables()));
    const double g = GainFactorM50(c.gain);
    // Sample s is scaled by entry s - 1.
    for (int s : {1, 2, 768}) {
      const double f = std::string(c.source) == "curve" ? 2.0 + (s - 1) / 100.0
                       : std::string(c.source) == "stc" ? stc.t768[size_t(s - 1)]
                                                         : 1.0;
      EXPECT_EQ(m.processed768M50.at(1, s), int32_t(std::nearbyint(1000 * g * f)))
          << c.gain << "/" << c.stcMode << " sample " << s;
    }
    for (int s : {1, 1536}) {
      const double f = std::string(c.source) == "curve" ? 3.0 + (s - 1) / 100.0
                       : std::string(c.source) == "stc" ? stc.t1536[size_t(s - 1)]
                                                         : 1.0;
      EXPECT_EQ(m.processed1536M50.at(1, s), int32_t(std::nearbyint(1000 * g * f)))
          << c.gain << "/" << c.stcMode << " doubled sample " << s;
    }
  }
}

TEST(ProcessM50, RoundsHalvesToEven) {
  std::vector<double> half768(768, 0.5), half1536(1536, 0.5);
  Measurement m = MakeM50(1);
  const int32_t raw[] = {3, 9, 15, 21, -5, -3};
  const int32_t expected[] = {2, 4, 8, 10, -2, -2};
  for (int i = 0; i < 6; ++i) m.raw768M50.at(1, i + 1) = raw[i];
  m.dataInfo.Stc = 1;
  ASSERT_TRUE(ProcessDataM50(m, 0, {half768, half1536}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.processed768M50.at(1, i + 1), expected[i]) << raw[i];
}

// Raw traces with distinct values at every trace, sample and reference row.
Measurement Varied(int n) {
  Measurement m = MakeM50(n);
  auto f = [](int r, int s) { return int32_t((r * 37 + s * 11) % 400 - 200); };
  Fill(m.raw768M50, -3, n, f);
  Fill(m.raw1536M50, -3, n, [&](int r, int s) { return f(r, s) + 3; });
  for (int r = -3; r <= n; ++r) {
    m.raw768M50.at(r, 0) = 100 + r;
    m.raw1536M50.at(r, 0) = 200 + r;
  }
  return m;
}

TEST(ProcessM50, SubtractionWithReferenceRowsMatchesTheSurfaceWaveModes) {
  const TestStcM50 stc;
  auto run = [&](int16_t mode, int32_t line) {
    Measurement m = Varied(5);
    m.dataInfo.Processing = mode;
    m.dataInfo.ProcessingLine = line;
    EXPECT_TRUE(ProcessDataM50(m, 0, stc.tables()));
    return m;
  };
  Measurement fixed = run(kProcessingFixedSurfaceWave, 0);
  Measurement line0 = run(kProcessingSubtraction, 0);
  EXPECT_TRUE(SameMatrix(fixed.processed768M50, line0.processed768M50));
  EXPECT_TRUE(SameMatrix(fixed.processed1536M50, line0.processed1536M50));
  Measurement user = run(kProcessingUserSurfaceWave, 0);
  Measurement lineMinus1 = run(kProcessingSubtraction, -1);
  EXPECT_TRUE(SameMatrix(user.processed768M50, lineMinus1.processed768M50));
  EXPECT_TRUE(SameMatrix(user.processed1536M50, lineMinus1.processed1536M50));
  EXPECT_FALSE(SameMatrix(fixed.processed768M50, user.processed768M50));

  Measurement own = run(kProcessingSubtraction, 3);
  for (int s = 1; s <= 768; ++s) ASSERT_EQ(own.processed768M50.at(3, s), 0);
  for (int s = 1; s <= 1536; ++s) ASSERT_EQ(own.processed1536M50.at(3, s), 0);
  EXPECT_EQ(own.processed768M50.at(3, 0), 103);
  EXPECT_EQ(own.processed768M50.at(2, 5), own.raw768M50.at(2, 5) - own.raw768M50.at(3, 5));
}

TEST(ProcessM50, ReferenceRowOutsideTheMatricesFails) {
  for (int16_t mode : {kProcessingManualSurfaceWave, kProcessingSubtraction}) {
    for (int32_t line : {-4, 6, INT32_MAX}) {
      Measurement m = Varied(5);
      m.dataInfo.Processing = mode;
      m.dataInfo.ProcessingLine = line;
      EXPECT_FALSE(ProcessDataM50(m, 0, TestStcM50().tables())) << mode << " line " << line;
      // Only the flag words of trace 1 were reached.
      EXPECT_EQ(m.processed768M50.at(1, 0), 101);
      EXPECT_EQ(m.processed768M50.at(1, 1), 0);
      EXPECT_EQ(m.processed768M50.at(2, 0), 0);
    }
  }
  Measurement m = Varied(5);
  m.dataInfo.Processing = kProcessingSubtraction;
  m.dataInfo.ProcessingLine = -3;  // the third reference row exists
  EXPECT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables()));
}

TEST(ProcessM50, ManualSurfaceWaveStopsWhereTheReferenceReachesZero) {
  Measurement m = MakeM50(2);
  m.dataInfo.Processing = kProcessingManualSurfaceWave;
  m.dataInfo.ProcessingLine = 2;
  // Reference trace 2: 768 samples positive, 0 at sample 287 (among the always-subtracted
  // ones), so the test from 288 on finds 0 -> positive at 288. The 1536 reference stays
  // positive until it crosses below zero at 1000.
  Fill(m.raw768M50, 2, 2, [](int, int s) { return s == 287 ? 0 : 50; });
  Fill(m.raw1536M50, 2, 2, [](int, int s) { return s < 1000 ? 60 : -60; });
  Fill(m.raw768M50, 1, 1, [](int, int) { return 500; });
  Fill(m.raw1536M50, 1, 1, [](int, int) { return 500; });
  ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables()));
  EXPECT_EQ(m.processed768M50.at(1, 1), 450);
  EXPECT_EQ(m.processed768M50.at(1, 287), 500);  // 500 - 0
  EXPECT_EQ(m.processed768M50.at(1, 288), 450);  // the crossing sample is still subtracted
  EXPECT_EQ(m.processed768M50.at(1, 289), 500);
  EXPECT_EQ(m.processed768M50.at(1, 768), 500);
  EXPECT_EQ(m.processed1536M50.at(1, 999), 440);
  EXPECT_EQ(m.processed1536M50.at(1, 1000), 560);
  EXPECT_EQ(m.processed1536M50.at(1, 1001), 500);
  // The same cut for every trace: the reference itself is 0 up to its cut.
  EXPECT_EQ(m.processed768M50.at(2, 288), 0);
  EXPECT_EQ(m.processed768M50.at(2, 289), 50);

  // A reference that never reaches zero after sample 287 is subtracted everywhere.
  Fill(m.raw768M50, 2, 2, [](int, int s) { return s == 100 ? -5 : 50; });
  ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables()));
  EXPECT_EQ(m.processed768M50.at(1, 768), 450);
}

TEST(ProcessM50, AverageWaveTruncatesTowardZero) {
  Measurement m = MakeM50(2);
  m.dataInfo.Processing = kProcessingAverageWave;
  m.raw768M50.at(1, 10) = -1;
  m.raw768M50.at(2, 10) = -2;
  m.raw768M50.at(0, 10) = 999;  // reference rows take no part
  ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables()));
  EXPECT_EQ(m.processed768M50.at(1, 10), 0);
  EXPECT_EQ(m.processed768M50.at(2, 10), -1);

  // A sum that leaves 32 bits fails before anything is written.
  Measurement big = MakeM50(2);
  big.dataInfo.Processing = kProcessingAverageWave;
  big.raw768M50.at(1, 1) = INT32_MAX;
  big.raw768M50.at(2, 1) = 1;
  big.raw768M50.at(1, 0) = 5;
  EXPECT_FALSE(ProcessDataM50(big, 0, TestStcM50().tables()));
  EXPECT_EQ(big.processed768M50.at(1, 0), 0);

  // Partial sums that stay in range pass even with large values.
  Measurement wide = MakeM50(2);
  wide.dataInfo.Processing = kProcessingAverageWave;
  wide.raw768M50.at(1, 1) = INT32_MAX;
  wide.raw768M50.at(2, 1) = -INT32_MAX;
  EXPECT_TRUE(ProcessDataM50(wide, 0, TestStcM50().tables()));
  EXPECT_EQ(wide.processed768M50.at(1, 1), INT32_MAX);
}

TEST(ProcessM50, ValuesBeyondThirtyTwoBitsFail) {
  struct Case {
    int32_t raw, ref;
    int16_t gain;
  } cases[] = {{INT32_MAX, -1, 1},            // the difference
               {1 << 28, 0, 7},               // the scaled result
               {INT32_MIN, 0, 1}};            // fits: -2^31 is a 32-bit value
  for (const Case& c : cases) {
    Measurement m = MakeM50(3);
    m.dataInfo.Processing = kProcessingFixedSurfaceWave;
    m.dataInfo.Gain = c.gain;
    m.raw768M50.at(2, 5) = c.raw;
    m.raw768M50.at(0, 5) = c.ref;
    m.raw768M50.at(3, 0) = 9;
    m.raw768M50.at(1, 1) = 3;
    m.raw768M50.at(2, 4) = 11;
    m.raw768M50.at(2, 6) = 13;
    const bool fits = int64_t(c.raw) - c.ref >= INT32_MIN &&
                      (int64_t(c.raw) - c.ref) * GainFactorM50(c.gain) <= INT32_MAX;
    EXPECT_EQ(ProcessDataM50(m, 0, TestStcM50().tables()), fits) << c.raw;
    if (!fits) {
      // Trace 1 done, trace 2 up to its failing sample, trace 3 untouched.
      const double g = GainFactorM50(c.gain);
      EXPECT_EQ(m.processed768M50.at(1, 1), int32_t(3 * g));
      EXPECT_EQ(m.processed768M50.at(2, 4), int32_t(11 * g));
      EXPECT_EQ(m.processed768M50.at(2, 6), 0);
      EXPECT_EQ(m.processed768M50.at(3, 0), 0);
    }
  }
  // A non-finite depth factor fails as well.
  Measurement m = MakeM50(1);
  m.dataInfo.Gain = 0;
  m.autoGainCurve768[3] = std::numeric_limits<double>::infinity();
  m.raw768M50.at(1, 4) = 1;
  EXPECT_FALSE(ProcessDataM50(m, 0, TestStcM50().tables()));
}

TEST(ProcessM50, PeakFilterKeepsTheRunAroundTheFirstSampleAboveTheThreshold) {
  Measurement m = MakeM50(3);
  m.dataInfo.Peak = 1;
  // Trace 1: a run 120..130 holding the first value above 11776 (sample 125), a larger run
  // at 400 and stray positives elsewhere.
  Fill(m.raw768M50, 1, 1, [](int, int s) {
    if (s == 119 || s == 131) return 0;
    if (s >= 120 && s <= 130) return s == 125 ? 11777 : 100;
    if (s >= 395 && s <= 405) return 20000;
    return s % 2 ? 5 : -5;
  });
  // Trace 2: the largest value is exactly 11776.
  Fill(m.raw768M50, 2, 2, [](int, int s) { return s == 300 ? 11776 : 1000; });
  // Trace 3: positive from the first sample to the last.
  Fill(m.raw768M50, 3, 3, [](int, int s) { return s == 700 ? 12000 : 1; });
  m.raw768M50.at(2, 0) = 42;
  ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables()));
  for (int s = 1; s <= 768; ++s) {
    const int32_t expected = (s >= 120 && s <= 130) ? m.raw768M50.at(1, s) : 0;
    ASSERT_EQ(m.processed768M50.at(1, s), expected) << s;
    ASSERT_EQ(m.processed768M50.at(2, s), 0) << s;
    ASSERT_EQ(m.processed768M50.at(3, s), m.raw768M50.at(3, s)) << s;
  }
  EXPECT_EQ(m.processed768M50.at(2, 0), 42);
  // The doubled traces are filtered by themselves: all zero here, nothing above threshold.
  for (int s = 1; s <= 1536; ++s) ASSERT_EQ(m.processed1536M50.at(1, s), 0);

  // With minus-only polarity every sample of the kept run is cleared as well.
  ASSERT_TRUE(ProcessDataM50(m, kPolarityMinusOnly, TestStcM50().tables()));
  for (int s = 1; s <= 768; ++s) ASSERT_EQ(m.processed768M50.at(1, s), 0);
}

TEST(ProcessM50, PolarityClipsOneSignAndLeavesFlagWords) {
  for (int32_t polarity : {0, 1, 2, 3}) {
    Measurement m = MakeM50(1);
    Fill(m.raw768M50, 1, 1, [](int, int s) { return s % 2 ? 7 : -7; });
    Fill(m.raw1536M50, 1, 1, [](int, int s) { return s % 2 ? 9 : -9; });
    m.raw768M50.at(1, 0) = -3;
    ASSERT_TRUE(ProcessDataM50(m, polarity, TestStcM50().tables()));
    EXPECT_EQ(m.processed768M50.at(1, 1), polarity == 2 ? 0 : 7) << polarity;
    EXPECT_EQ(m.processed768M50.at(1, 2), polarity == 1 ? 0 : -7) << polarity;
    EXPECT_EQ(m.processed1536M50.at(1, 1536), polarity == 1 ? 0 : -9) << polarity;
    EXPECT_EQ(m.processed768M50.at(1, 0), -3) << polarity;
  }
}

TEST(ProcessM50, ModesOutsideZeroToFiveKeepTheDisplayTraces) {
  for (int16_t mode : {6, 7, -1}) {
    Measurement m = Varied(2);
    // First pass after a read: the display traces are all zero and stay so.
    m.dataInfo.Processing = mode;
    m.dataInfo.Peak = 1;
    ASSERT_TRUE(ProcessDataM50(m, 1, TestStcM50().tables()));
    for (int s = 0; s <= 768; ++s) ASSERT_EQ(m.processed768M50.at(1, s), 0);

    // After a mode-0 pass, mode 6 clips what is there and changes nothing else.
    m.dataInfo.Processing = 0;
    m.dataInfo.Peak = 0;
    ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables()));
    const TraceMatrix before = m.processed768M50;
    m.dataInfo.Processing = mode;
    ASSERT_TRUE(ProcessDataM50(m, 1, TestStcM50().tables()));
    for (int s = 0; s <= 768; ++s)
      ASSERT_EQ(m.processed768M50.at(2, s), std::max(before.at(2, s), s == 0 ? INT32_MIN : 0));
  }
}

TEST(ProcessM50, ModesRepeatExactlyAndNeverWriteRawRows) {
  const TestStcM50 stc;
  for (int16_t mode = 0; mode <= 5; ++mode) {
    for (int16_t gain : {0, 3}) {
      Measurement m = Varied(6);
      for (int i = 0; i <= 768; ++i) m.autoGainCurve768[size_t(i)] = 1.5;
      for (int i = 0; i <= 1536; ++i) m.autoGainCurve1536[size_t(i)] = 1.5;
      m.dataInfo.Processing = mode;
      m.dataInfo.ProcessingLine = 2;
      m.dataInfo.Gain = gain;
      m.dataInfo.Stc = 1;
      m.dataInfo.Peak = 1;
      const Measurement before = m;
      ASSERT_TRUE(ProcessDataM50(m, 1, stc.tables())) << mode;
      const TraceMatrix first768 = m.processed768M50;
      const TraceMatrix first1536 = m.processed1536M50;
      ASSERT_TRUE(ProcessDataM50(m, 1, stc.tables())) << mode;
      EXPECT_TRUE(SameMatrix(first768, m.processed768M50)) << mode;
      EXPECT_TRUE(SameMatrix(first1536, m.processed1536M50)) << mode;
      EXPECT_TRUE(SameMatrix(before.raw768M50, m.raw768M50)) << mode;
      EXPECT_TRUE(SameMatrix(before.raw1536M50, m.raw1536M50)) << mode;
    }
  }
}

TEST(ProcessM50, TellsProgressOncePerTraceInOrder) {
  struct Recorder : ProcessProgress {
    std::vector<int> traces;
    void advanceProcess(int t) override { traces.push_back(t); }
  } recorder;
  Measurement m = MakeM50(3001);
  ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables(), &recorder));
  ASSERT_EQ(recorder.traces.size(), 3001u);
  for (int i = 0; i < 3001; ++i) ASSERT_EQ(recorder.traces[size_t(i)], i + 1);
  recorder.traces.clear();
  m.dataInfo.Processing = 6;
  ASSERT_TRUE(ProcessDataM50(m, 0, TestStcM50().tables(), &recorder));
  EXPECT_TRUE(recorder.traces.empty());
}

TEST(ProcessM50, EmptyAndMisshapenMeasurements) {
  // No traces: nothing to do in any mode, whatever line is stored.
  for (int16_t mode = 0; mode <= 6; ++mode) {
    Measurement m = MakeM50(0);
    m.dataInfo.Processing = mode;
    m.dataInfo.ProcessingLine = 1;
    m.dataInfo.Peak = 1;
    EXPECT_TRUE(ProcessDataM50(m, 1, TestStcM50().tables())) << mode;
  }
  // Display matrices with fewer rows than traces, a missing raw matrix, a short table.
  Measurement shortDisplay = MakeM50(4);
  shortDisplay.processed1536M50.resize(1, 3, kSamplesM50x2);
  EXPECT_FALSE(ProcessDataM50(shortDisplay, 0, TestStcM50().tables()));
  Measurement noRaw = MakeM50(4);
  noRaw.raw1536M50.clear();
  EXPECT_FALSE(ProcessDataM50(noRaw, 0, TestStcM50().tables()));
  Measurement shortTable = MakeM50(4);
  shortTable.dataInfo.Stc = 1;
  std::vector<double> few(100, 1.0);
  EXPECT_FALSE(ProcessDataM50(shortTable, 0, {few, few}));
  Measurement negative = MakeM50(1);
  negative.dataInfo.TraceCount = -1;
  EXPECT_FALSE(ProcessDataM50(negative, 0, TestStcM50().tables()));
}

}  // namespace
}  // namespace tq

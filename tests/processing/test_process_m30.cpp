// The M30 processing pass: samples centred on 2048, single-precision depth gain, the
// 5-trace peak filter.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "measurement_builder.h"
#include "processing/processing.h"

namespace tq {
namespace {

using test::Fill;
using test::MakeM30;
using test::SameMatrix;

// Single-precision STC tables for the M30 pass: 512 entries for the plain traces and 1024 for the
// doubled ones. Every entry defaults to 1.0, so a depth-gain step that reads them leaves samples
// unchanged unless a test overwrites entries.
struct TestStcM30 {
  std::vector<float> t512 = std::vector<float>(512, 1.0f);
  std::vector<float> t1024 = std::vector<float>(1024, 1.0f);
  StcTablesM30 tables() const { return {t512, t1024}; }
};

// Raw traces (rows -1..n) with distinct values around the centre.
Measurement Varied(int n) {
  Measurement m = MakeM30(n);
  // Values spread by ±300 around the centre 2048 and vary by row and sample. C++ `%` keeps the
  // sign of a negative sum, so row -1 at sample 0 gives 2048 - 53 - 300 = 1695.
  auto f = [](int r, int s) { return int32_t(2048 + (r * 53 + s * 7) % 600 - 300); };
  Fill(m.raw512M30, -1, n, f);
  // The doubled traces are offset by -5, so a mix-up between the two matrices would show.
  Fill(m.raw1024M30, -1, n, [&](int r, int s) { return f(r, s) - 5; });
  // Sample 0 of each row holds the flag word, not a sample. Giving it 300 + r and 400 + r lets
  // tests check that it is copied through. Trace 1 reads 301 and 401.
  for (int r = -1; r <= n; ++r) {
    m.raw512M30.at(r, 0) = 300 + r;
    m.raw1024M30.at(r, 0) = 400 + r;
  }
  return m;
}

// Gain levels 1..5 map to 1, 1.4125, 2, 2.828 and 4. Every other level in the table (0, 6, 7, -2)
// expects 1.4125. The table factor applies only when Stc is 1 or more. For example, gain 2 with
// stc 1 gives 1000 × 1.4125 × 0.5 + 2048 = 2754.25, expected as 2754.
TEST(ProcessM30, GainLevelsAndDepthGain) {
  struct Case {
    int16_t gain, stc;
    double factor;  // expected gain factor; the table factor 0.5 applies when stc >= 1
  } cases[] = {{1, 0, 1.0},    {2, 0, 1.4125}, {3, 0, 2.0},   {4, 0, 2.828},
               {5, 0, 4.0},    {0, 0, 1.4125}, {6, 0, 1.4125}, {7, 0, 1.4125},
               {-2, 0, 1.4125}, {1, 1, 1.0},   {1, 2, 1.0},   {1, -1, 1.0}};
  TestStcM30 stc;
  stc.t512.assign(512, 0.5f);
  stc.t1024.assign(1024, 0.5f);
  for (const Case& c : cases) {
    Measurement m = MakeM30(1);
    // Trace 1 sits +1000 above the centre in the 512 matrix and -1000 below it in the 1024 matrix,
    // so the gain is checked on both signs of the centred value.
    Fill(m.raw512M30, 1, 1, [](int, int) { return 2048 + 1000; });
    Fill(m.raw1024M30, 1, 1, [](int, int) { return 2048 - 1000; });
    m.dataInfo.Gain = c.gain;
    m.dataInfo.Stc = c.stc;
    ASSERT_TRUE(ProcessDataM30(m, 0, stc.tables()));
    const double t = c.stc >= 1 ? 0.5 : 1.0;
    // std::nearbyint uses the current rounding mode, which defaults to round-half-to-even.
    EXPECT_EQ(m.processed512M30.at(1, 1), int32_t(std::nearbyint(1000 * c.factor * t + 2048)))
        << c.gain << "/" << c.stc;
    EXPECT_EQ(m.processed1024M30.at(1, 1024),
              int32_t(std::nearbyint(-1000 * c.factor * t + 2048)))
        << c.gain << "/" << c.stc;
  }
}

// With every setting at its neutral value, each processed sample equals the raw one. The loops
// start at sample 0, so this covers the flag word too.
TEST(ProcessM30, OriginalAtLevelOneIsTheRawTrace) {
  Measurement m = Varied(4);
  ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
  for (int t = 1; t <= 4; ++t) {
    for (int s = 0; s <= 512; ++s) ASSERT_EQ(m.processed512M30.at(t, s), m.raw512M30.at(t, s));
    for (int s = 0; s <= 1024; ++s)
      ASSERT_EQ(m.processed1024M30.at(t, s), m.raw1024M30.at(t, s));
  }
}

TEST(ProcessM30, TableFactorsAreSinglePrecisionAndHalvesGoToEven) {
  struct Case {
    float factor;
    int32_t diff, expected;
  } cases[] = {
      {0.25f, 2, 2048},  // 2048.5
      {0.25f, 6, 2050},  // 2049.5
      // 0.1f is 0.100000001490116...: 25 x 0.1f + 2048 lies just above 2050.5, where the
      // double 0.1 would give 2050.5 exactly and round to 2050.
      {0.1f, 25, 2051},
      {0.25f, -2, 2048},  // 2047.5
  };
  for (const Case& c : cases) {
    Measurement m = MakeM30(1);
    TestStcM30 stc;
    // Table entry s - 1 scales sample s, so entry 9 scales sample 10. Only 512-trace sample 10 of
    // trace 1 is checked.
    stc.t512[9] = c.factor;  // entry 9 scales sample 10
    m.raw512M30.at(1, 10) = 2048 + c.diff;
    m.dataInfo.Stc = 1;
    ASSERT_TRUE(ProcessDataM30(m, 0, stc.tables()));
    EXPECT_EQ(m.processed512M30.at(1, 10), c.expected) << c.factor << " x " << c.diff;
  }
}

// Row ProcessingLine (trace 3 here) is the reference, and trace 1 sits at +500. In the expected
// cuts, samples up to 191 are always subtracted. A crossing counts from the pair 191/192 on, and
// the crossing sample is the last one subtracted. With no crossing from 192 on, all 512 samples
// are subtracted, as in the "crosses only at 100" case.
TEST(ProcessM30, ManualSurfaceWaveCutsWhereTheReferenceCrossesTheCentre) {
  struct Case {
    const char* name;
    std::function<int32_t(int)> ref;  // reference at sample s of the 512 trace
    int lastSubtracted;
  } cases[] = {
      {"crosses at 251", [](int s) { return s <= 250 ? 2100 : 2000; }, 251},
      {"centre at 191", [](int s) { return s == 191 ? 2048 : 2100; }, 192},
      {"crosses only at 100", [](int s) { return s < 100 ? 2000 : 2100; }, 512},
      {"centre everywhere", [](int) { return 2048; }, 192},
  };
  for (const auto& c : cases) {
    Measurement m = MakeM30(3);
    m.dataInfo.Processing = kProcessingManualSurfaceWave;
    m.dataInfo.ProcessingLine = 3;
    Fill(m.raw512M30, 3, 3, [&](int, int s) { return c.ref(s); });
    Fill(m.raw512M30, 1, 1, [](int, int) { return 2548; });
    ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables())) << c.name;
    for (int s = 1; s <= 512; ++s) {
      // A subtracted sample becomes raw - ref + 2048. Samples after the cut keep their raw 2548.
      const int32_t expected = s <= c.lastSubtracted ? 2548 - c.ref(s) + 2048 : 2548;
      ASSERT_EQ(m.processed512M30.at(1, s), expected) << c.name << " sample " << s;
    }
  }
  // The doubled traces find their own cut: here the reference reaches the centre at 384,
  // the first sample tested.
  Measurement m = MakeM30(2);
  m.dataInfo.Processing = kProcessingManualSurfaceWave;
  // In this block the reference row is trace 2, and trace 1 is filled at +152.
  m.dataInfo.ProcessingLine = 2;
  Fill(m.raw1024M30, 2, 2, [](int, int s) { return s == 384 ? 2048 : 2100; });
  Fill(m.raw1024M30, 1, 1, [](int, int) { return 2200; });
  ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
  // Sample 383 is before the cut: 2200 - 2100 + 2048 = 2148.
  EXPECT_EQ(m.processed1024M30.at(1, 383), 2148);
  EXPECT_EQ(m.processed1024M30.at(1, 384), 2200);  // subtracted: 2200 - 2048 + 2048
  EXPECT_EQ(m.processed1024M30.at(1, 385), 2200);  // not subtracted
  EXPECT_EQ(m.processed1024M30.at(1, 1024), 2200);
}

TEST(ProcessM30, SubtractionLineSelectsReferenceRowsAndFailsOutsideThem) {
  // Each run starts from a fresh Varied(4), which has rows -1..4. Only the failure cases below
  // check ok.
  auto run = [](int16_t mode, int32_t line, bool* ok) {
    Measurement m = Varied(4);
    m.dataInfo.Processing = mode;
    m.dataInfo.ProcessingLine = line;
    *ok = ProcessDataM30(m, 0, TestStcM30().tables());
    return m;
  };
  bool ok = false;
  Measurement fixed = run(kProcessingFixedSurfaceWave, 0, &ok);
  Measurement line0 = run(kProcessingSubtraction, 0, &ok);
  EXPECT_TRUE(SameMatrix(fixed.processed1024M30, line0.processed1024M30));
  Measurement user = run(kProcessingUserSurfaceWave, 0, &ok);
  Measurement lineMinus1 = run(kProcessingSubtraction, -1, &ok);
  // Line -1 selects row -1, the reference of the user surface wave mode. The next check confirms
  // that row -1 is the one subtracted.
  EXPECT_TRUE(SameMatrix(user.processed512M30, lineMinus1.processed512M30));
  EXPECT_EQ(user.processed512M30.at(2, 7),
            user.raw512M30.at(2, 7) - user.raw512M30.at(-1, 7) + 2048);

  for (int32_t line : {5, -2}) {
    Measurement failed = run(kProcessingSubtraction, line, &ok);
    EXPECT_FALSE(ok) << line;
    // The flag words of trace 1 were written, nothing else.
    EXPECT_EQ(failed.processed512M30.at(1, 0), 301);
    EXPECT_EQ(failed.processed1024M30.at(1, 0), 401);
    // Processed matrices start at 0 in MakeM30, so a 0 here means the sample was never written.
    EXPECT_EQ(failed.processed512M30.at(1, 1), 0);
    EXPECT_EQ(failed.processed512M30.at(2, 0), 0);
  }
}

// The mean of 4, 4 and 5 is 4.33, taken here as 4. Trace 3 becomes 5 - 4 + 2048 = 2049, and trace
// 1 becomes 2048.
TEST(ProcessM30, AverageWave) {
  Measurement m = MakeM30(3);
  m.dataInfo.Processing = kProcessingAverageWave;
  m.raw512M30.at(1, 4) = 4;
  m.raw512M30.at(2, 4) = 4;
  m.raw512M30.at(3, 4) = 5;
  ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
  EXPECT_EQ(m.processed512M30.at(3, 4), 5 - 4 + 2048);
  EXPECT_EQ(m.processed512M30.at(1, 4), 2048);

  // No traces: the average over them fails, every other mode has nothing to do.
  for (int16_t mode = 0; mode <= 6; ++mode) {
    Measurement empty = MakeM30(0);
    empty.dataInfo.Processing = mode;
    // With zero traces, only the average wave has nothing to average and fails. Every other mode
    // succeeds without reading ProcessingLine.
    empty.dataInfo.ProcessingLine = 1;  // no trace reads it
    EXPECT_EQ(ProcessDataM30(empty, 0, TestStcM30().tables()), mode != kProcessingAverageWave)
        << mode;
  }
}

TEST(ProcessM30, PeakFilterKeepsOneLobeOfTheFiveTraceMean) {
  // A mean of exactly 192 above the centre keeps nothing; 193 keeps everything.
  for (int32_t above : {192, 193}) {
    Measurement m = MakeM30(1);
    m.dataInfo.Peak = 1;
    Fill(m.raw512M30, 1, 1, [&](int, int) { return 2048 + above; });
    ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
    for (int s = 1; s <= 512; ++s)
      ASSERT_EQ(m.processed512M30.at(1, s), above == 193 ? 2241 : 2048) << s;
  }

  // Only trace 3 of five holds +1000 over samples 50..60: every trace gets the mean +200.
  {
    Measurement m = MakeM30(5);
    m.dataInfo.Peak = 1;
    // One trace in five at +1000 gives a mean of +200, above the threshold. Every trace is
    // therefore replaced by the mean, 2248, over samples 50..60.
    Fill(m.raw512M30, 3, 3, [](int, int s) { return s >= 50 && s <= 60 ? 3048 : 2048; });
    m.raw512M30.at(3, 0) = 17;
    ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
    for (int t = 1; t <= 5; ++t)
      for (int s = 1; s <= 512; ++s)
        ASSERT_EQ(m.processed512M30.at(t, s), s >= 50 && s <= 60 ? 2248 : 2048)
            << t << "/" << s;
    // The flag word of trace 3 survives the filter.
    EXPECT_EQ(m.processed512M30.at(3, 0), 17);
  }

  // A lobe of +300 flanked by +50 and then -10: the +50 samples stay, the rest goes,
  // later positive runs included.
  {
    Measurement m = MakeM30(1);
    m.dataInfo.Peak = 1;
    // The kept lobe is the run of samples above the centre that holds the first mean over the
    // threshold. Everything else becomes 2048.
    Fill(m.raw1024M30, 1, 1, [](int, int s) {
      if (s >= 100 && s <= 110) return 2048 + 300;
      if ((s >= 95 && s < 100) || (s > 110 && s <= 115)) return 2048 + 50;
      if (s == 94 || s == 116) return 2048 - 10;
      return 2048 + 400;
    });
    ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
    // The first mean above 192 is at sample 1 (+400): its lobe runs to sample 93.
    EXPECT_EQ(m.processed1024M30.at(1, 93), 2448);
    EXPECT_EQ(m.processed1024M30.at(1, 94), 2048);
    EXPECT_EQ(m.processed1024M30.at(1, 100), 2048);
    // Without the leading run the +300 lobe is the one kept, with its +50 flanks.
    Fill(m.raw1024M30, 1, 1, [](int, int s) {
      if (s >= 100 && s <= 110) return 2048 + 300;
      if ((s >= 95 && s < 100) || (s > 110 && s <= 115)) return 2048 + 50;
      if (s == 94 || s == 116) return 2048 - 10;
      return s > 116 ? 2048 + 400 : 2048 + 20;
    });
    // The pass is rerun on the same measurement. Its output is rebuilt from the new raw trace, not
    // from the previous display.
    ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
    for (int s = 1; s <= 1024; ++s) {
      int32_t expected = 2048;
      // Here the first sample over the threshold is 100. Its run is bounded by the -10 samples at
      // 94 and 116, so 95..115 keep their raw values. The +20 run before 94 and the +400 run after
      // 116 are both cleared to 2048.
      if (s >= 95 && s <= 115) expected = m.raw1024M30.at(1, s);
      ASSERT_EQ(m.processed1024M30.at(1, s), expected) << s;
    }
  }
}

TEST(ProcessM30, PeakSumBeyondThirtyTwoBitsFailsAndKeepsTheModeStepOutput) {
  Measurement m = MakeM30(2);
  // Mode 6 takes the display matrices as given, so this test fills processed512M30 directly.
  m.dataInfo.Processing = 6;  // the display traces as they stand
  m.dataInfo.Peak = 1;
  Fill(m.processed512M30, 1, 2, [](int, int s) { return s == 300 ? INT32_MAX / 2 : 2100; });
  const TraceMatrix before512 = m.processed512M30;
  const TraceMatrix before1024 = m.processed1024M30;
  // The overflowing peak sum fails the pass. Both display matrices must then be exactly as the
  // mode step left them, so nothing is written before the overflow is found.
  EXPECT_FALSE(ProcessDataM30(m, 0, TestStcM30().tables()));
  EXPECT_TRUE(SameMatrix(before512, m.processed512M30));
  EXPECT_TRUE(SameMatrix(before1024, m.processed1024M30));
}

TEST(ProcessM30, PolarityAndModesOutsideZeroToFive) {
  Measurement m = Varied(2);
  m.dataInfo.Processing = 6;
  // A mode outside 0..5 right after a read: zeros, and 2048 with the plus clip.
  ASSERT_TRUE(ProcessDataM30(m, 3, TestStcM30().tables()));
  EXPECT_EQ(m.processed512M30.at(1, 1), 0);
  ASSERT_TRUE(ProcessDataM30(m, 1, TestStcM30().tables()));
  // Polarity 1 raises every sample below 2048 to 2048. Sample 0, the flag word, stays 0.
  EXPECT_EQ(m.processed512M30.at(1, 1), 2048);
  EXPECT_EQ(m.processed512M30.at(1, 0), 0);

  m.dataInfo.Processing = 0;
  ASSERT_TRUE(ProcessDataM30(m, 0, TestStcM30().tables()));
  const TraceMatrix plain = m.processed1024M30;
  for (int32_t polarity : {1, 2}) {
    m.dataInfo.Processing = 7;
    // Each polarity runs on a copy of the mode-0 result, and mode 7 keeps the traces as they
    // stand. Polarity 1 keeps the larger of the value and 2048, and polarity 2 keeps the smaller.
    // Sample 0 is never clipped.
    Measurement clipped = m;
    ASSERT_TRUE(ProcessDataM30(clipped, polarity, TestStcM30().tables()));
    for (int s = 0; s <= 1024; ++s) {
      const int32_t v = plain.at(2, s);
      const int32_t expected =
          s == 0 ? v : polarity == 1 ? std::max(v, 2048) : std::min(v, 2048);
      ASSERT_EQ(clipped.processed1024M30.at(2, s), expected) << polarity << "/" << s;
    }
  }
}

TEST(ProcessM30, ModesRepeatExactlyAndNeverWriteRawRows) {
  TestStcM30 stc;
  // Entries 1 + i/700 and 1 + i/1400 differ at every position, so a wrong table index would change
  // the output.
  for (int i = 0; i < 512; ++i) stc.t512[size_t(i)] = 1.0f + i / 700.0f;
  for (int i = 0; i < 1024; ++i) stc.t1024[size_t(i)] = 1.0f + i / 1400.0f;
  for (int16_t mode = 0; mode <= 5; ++mode) {
    Measurement m = Varied(7);
    m.dataInfo.Processing = mode;
    m.dataInfo.ProcessingLine = 4;
    m.dataInfo.Gain = 4;
    m.dataInfo.Stc = 1;
    m.dataInfo.Peak = 1;
    const Measurement before = m;
    ASSERT_TRUE(ProcessDataM30(m, 2, stc.tables())) << mode;
    const TraceMatrix first512 = m.processed512M30;
    const TraceMatrix first1024 = m.processed1024M30;
    ASSERT_TRUE(ProcessDataM30(m, 2, stc.tables())) << mode;
    EXPECT_TRUE(SameMatrix(first512, m.processed512M30)) << mode;
    EXPECT_TRUE(SameMatrix(first1024, m.processed1024M30)) << mode;
    EXPECT_TRUE(SameMatrix(before.raw512M30, m.raw512M30)) << mode;
    EXPECT_TRUE(SameMatrix(before.raw1024M30, m.raw1024M30)) << mode;
  }
}

}  // namespace
}  // namespace tq

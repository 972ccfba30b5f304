// The automatic gain curve of M50 measurements.

#include <gtest/gtest.h>

#include <cmath>

#include "measurement_builder.h"
#include "processing/auto_gain_curve.h"
#include "processing/processing.h"

namespace tq {
namespace {

using test::Fill;
using test::MakeM50;

// The tolerance is relative: 2e-5 of the expected value, so 56.234 may be off by about 0.0011.
// This suits expectations that are rounded to three decimals.
void ExpectNear(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 2e-5) << what;
}

TEST(AutoGainCurve, ConstantDifferenceGivesTheTargetOverForty) {
  Measurement m = MakeM50(3);
  // Row 0 is the reference trace. Rows 1..3 are that same pattern plus 100, so every difference is
  // 100 and the mean power is 10·log10(100²) = 40 dB at every sample.
  Fill(m.raw768M50, 0, 0, [](int, int s) { return s % 7 - 3; });
  Fill(m.raw768M50, 1, 3, [&](int, int s) { return s % 7 - 3 + 100; });
  ComputeAutoGainCurve(m);
  const auto& c = m.autoGainCurve768;
  EXPECT_EQ(c[0], 1.0);
  // These values agree with 10^((target − 40)/20), where the target is 65 + 10·sin(πs/510) up to s
  // = 255 and 75 after it. For example, s = 255 gives 10^(35/20) ≈ 56.234 and s = 128 gives about
  // 72.09 dB, which is ≈ 40.238.
  ExpectNear(c[1], 17.909, "s = 1");
  ExpectNear(c[128], 40.238, "s = 128");
  ExpectNear(c[255], 56.234, "s = 255");
  ExpectNear(c[768], 56.234, "s = 768");
  // The doubled table holds every entry twice and leaves its last entry 0.
  for (int k = 0; k < 768; ++k) {
    ASSERT_EQ(m.autoGainCurve1536[size_t(2 * k)], c[size_t(k)]) << k;
    ASSERT_EQ(m.autoGainCurve1536[size_t(2 * k + 1)], c[size_t(k)]) << k;
  }
  EXPECT_EQ(m.autoGainCurve1536[1536], 0.0);
}

TEST(AutoGainCurve, TracesEqualToTheReferenceGiveTheLargestGain) {
  Measurement m = MakeM50(2);
  // All three rows are identical, so the power is the −100 dB floor. The gain is then 10^((target
  // + 100)/20): s = 300 gives 10^8.75 ≈ 5.62e8.
  Fill(m.raw768M50, 0, 2, [](int, int s) { return s * 3 - 1000; });
  ComputeAutoGainCurve(m);
  EXPECT_NEAR(m.autoGainCurve768[1] / 1.79e8, 1.0, 0.005);
  EXPECT_NEAR(m.autoGainCurve768[300] / 5.62e8, 1.0, 0.001);
  EXPECT_EQ(m.autoGainCurve768[0], 1.0);
}

TEST(AutoGainCurve, PowerIsTheMeanSquareDifferenceInDecibels) {
  Measurement m = MakeM50(2);
  // Row 0 is the reference. The mean square of the differences 10 and 30 is (100 + 900) / 2 = 500.
  m.raw768M50.at(0, 5) = -7;
  m.raw768M50.at(1, 5) = 3;   // difference 10
  m.raw768M50.at(2, 5) = 23;  // difference 30
  PowerProfile power{};
  ASSERT_TRUE(CalcMeanPowerDb(m.raw768M50, 2, power));
  EXPECT_DOUBLE_EQ(power[5], 10.0 * std::log10(500.0));
  EXPECT_EQ(power[6], -100.0);  // no difference at all
  // A count of 0 is refused. A count of 3 asks for rows 1..3, but the matrix ends at row 2.
  EXPECT_FALSE(CalcMeanPowerDb(m.raw768M50, 0, power));
  EXPECT_FALSE(CalcMeanPowerDb(m.raw768M50, 3, power));  // rows the matrix does not hold
}

TEST(AutoGainCurve, SmoothingDividesByTheSamplesInTheWindow) {
  PowerProfile power{};
  for (int k = 1; k <= 768; ++k) power[size_t(k)] = k;
  GainCurve768 smoothed{};
  ApplyMovingAverage257(power, smoothed);
  // The window spans 128 samples on each side, clipped at the table's ends. The divisor is the
  // number of samples actually inside the window, not 257.
  EXPECT_DOUBLE_EQ(smoothed[1], 65.0);     // (1 + .. + 129) / 129
  EXPECT_DOUBLE_EQ(smoothed[2], 65.5);     // (1 + .. + 130) / 130
  EXPECT_DOUBLE_EQ(smoothed[129], 129.0);  // a full window of 257
  EXPECT_DOUBLE_EQ(smoothed[640], 640.0);
  EXPECT_DOUBLE_EQ(smoothed[768], 704.0);  // (640 + .. + 768) / 129
  EXPECT_EQ(smoothed[0], 0.0);

  GainCurve768 target{};
  // Subtracting from an all-zero table leaves the target negated. From 256 on, the target stays
  // flat at 75.
  SubtractTargetCurve(target);
  EXPECT_NEAR(target[1], -(65.0 + 10.0 * std::sin(3.14159265358979 / 510.0)), 1e-12);
  EXPECT_DOUBLE_EQ(target[255], -75.0);
  EXPECT_EQ(target[256], -75.0);
  EXPECT_EQ(target[0], 0.0);
}

TEST(AutoGainCurve, WithoutTracesBothTablesStayZero) {
  Measurement m = MakeM50(0);
  ComputeAutoGainCurve(m);
  // Without traces, even entry 0 stays 0, unlike the 1.0 it holds in the tests above.
  for (double v : m.autoGainCurve768) ASSERT_EQ(v, 0.0);
  for (double v : m.autoGainCurve1536) ASSERT_EQ(v, 0.0);
}

TEST(AutoGainCurve, RunsAsTheReadersLastStepOnceInstalled) {
  Measurement m = MakeM50(1);
  Fill(m.raw768M50, 1, 1, [](int, int) { return 100; });
  InstallProcessingHooks();
  // There is one trace of 100 against an all-zero row 0, so the difference is 100 and the curve is
  // the one in the first test. Doubled entry 1000 is entry 500, on the flat part at 56.234.
  RunM50PostReadHook(m);
  EXPECT_NEAR(m.autoGainCurve1536[1000], 56.234, 1e-3);
}

}  // namespace
}  // namespace tq

/*
 * Computes the gain factors in order: mean power in dB of each trace less row 0, then a moving
 * average along depth, then the target subtracted, then conversion to amplitude factors.
 * ComputeAutoGainCurve stores the result and widens it to 1536 entries by doubling each one, and
 * InstallProcessingHooks registers it to run after each M50 read.
 */
#include "processing/auto_gain_curve.h"

#include <cmath>
#include <vector>

#include "processing/processing.h"

namespace tq {

namespace {
constexpr int kHalfWindow = 128;        // the moving average spans 2 x 128 + 1 samples
constexpr int kTargetRiseSamples = 255;  // the target rises over the first 255 samples
constexpr double kPi = 3.14159265358979;
}  // namespace

bool CalcMeanPowerDb(const TraceMatrix& raw768, int traces, PowerProfile& power) {
  // Rows 0 to traces and columns up to 768 must exist.
  if (traces < 1 || !raw768.hasRow(0) || !raw768.hasRow(traces) ||
      raw768.lastCol() < kSamplesM50)
    return false;
  const int32_t* ref = raw768.row(0);
  // Sums per sample, each one in trace order.
  std::vector<double> sum(kSamplesM50 + 1, 0.0);
  for (int t = 1; t <= traces; ++t) {
    const int32_t* p = raw768.row(t);
    for (int s = 1; s <= kSamplesM50; ++s) {
      const int64_t d = int64_t(p[s]) - ref[s];
      // One difference outside 32 bits rejects the whole profile.
      if (d < INT32_MIN || d > INT32_MAX) return false;
      const double dd = double(d);
      const double square = dd * dd;  // its own statement: never fused with the sum
      sum[size_t(s)] += square;
    }
  }
  for (int s = 1; s <= kSamplesM50; ++s) {
    const double mean = sum[size_t(s)] / traces;
    // -100 stands in for log10(0), which would be minus infinity.
    power[size_t(s)] = mean != 0.0 ? 10.0 * std::log10(mean) : -100.0;
  }
  return true;
}

void ApplyMovingAverage257(const PowerProfile& power, GainCurve768& curve) {
  double sum = 0.0;
  int count = 0;
  // Primes the window with samples 1 to 128; each step then adds s + 128 while it exists and drops
  // s - 129 once it exists. Traced: s = 1 covers 1 to 129 (129 samples), s = 200 covers 72 to 328
  // (257), and s = 768 covers 640 to 768 (129).
  for (int k = 1; k <= kHalfWindow; ++k) {
    sum += power[size_t(k)];
    ++count;
  }
  for (int s = 1; s <= kSamplesM50; ++s) {
    if (s + kHalfWindow <= kSamplesM50) {
      sum += power[size_t(s + kHalfWindow)];
      ++count;
    }
    if (s - kHalfWindow - 1 >= 1) {
      sum -= power[size_t(s - kHalfWindow - 1)];
      --count;
    }
    curve[size_t(s)] = sum / count;
  }
}

void SubtractTargetCurve(GainCurve768& curve) {
  for (int s = 1; s <= kSamplesM50; ++s) {
    double target = 75.0;
    if (s <= kTargetRiseSamples) {
      // sin(s * pi / 510): s = 255 gives 1 and so 75 dB, meeting the flat part; s = 1 gives about
      // 65.06 dB.
      const double rise = 10.0 * std::sin(s * kPi / 255.0 * 0.5);
      target = 65.0 + rise;
    }
    curve[size_t(s)] -= target;
  }
}

bool CalcGainFromPowerProfile(const Measurement& m, GainCurve768& curve) {
  PowerProfile power{};
  if (!CalcMeanPowerDb(m.raw768M50, m.dataInfo.TraceCount, power)) return false;
  GainCurve768 work{};  // entry 0 stays 0 and so becomes the factor 1
  ApplyMovingAverage257(power, work);
  SubtractTargetCurve(work);
  // x dB above the target gives the factor 10^(-x/20); for example, 6 dB above gives about 0.5.
  for (double& x : work) x = std::pow(10.0, -x / 20.0);
  curve = work;
  return true;
}

void ComputeAutoGainCurve(Measurement& m) {
  // The result is ignored, so on failure autoGainCurve768 keeps its earlier values.
  CalcGainFromPowerProfile(m, m.autoGainCurve768);
  // Entry k fills positions 2k and 2k + 1 for k = 0 to 767, which covers 0 to 1535; entry 768 is
  // not copied.
  for (int k = 0; k < kSamplesM50; ++k) {
    m.autoGainCurve1536[size_t(2 * k)] = m.autoGainCurve768[size_t(k)];
    m.autoGainCurve1536[size_t(2 * k + 1)] = m.autoGainCurve768[size_t(k)];
  }
}

void InstallProcessingHooks() { SetM50PostReadHook(&ComputeAutoGainCurve); }

}  // namespace tq

#pragma once
// The automatic gain curve of an M50 measurement: the mean power of the traces (less the
// fixed surface wave) at every sample depth, smoothed along depth and compared with a
// target profile, becomes one amplitude factor per sample. Computed once per load.

#include <array>
#include <cstdint>

#include "measurement/measurement.h"

namespace tq {

using PowerProfile = std::array<double, kSamplesM50 + 1>;  // index 1..768; 0 unused
using GainCurve768 = std::array<double, kSamplesM50 + 1>;  // index 0..768

// Fills autoGainCurve768 and autoGainCurve1536 from raw768M50 (traces 1..n against
// reference row 0). Run by the M50 readers as their last step. Without traces, or when
// the raw matrix does not hold them, the 768 table keeps what it held; the 1536 table is
// always rebuilt from it.
void ComputeAutoGainCurve(Measurement& m);

// Steps of the computation, in order. False when the power profile cannot be formed
// (no traces, rows missing, a difference beyond 32 bits); curve is then untouched.
bool CalcGainFromPowerProfile(const Measurement& m, GainCurve768& curve);
// P(s) = 10 log10(mean over traces of (raw(t, s) - raw(0, s))^2), -100 where the mean is 0.
bool CalcMeanPowerDb(const TraceMatrix& raw768, int traces, PowerProfile& power);
// curve(s) = mean of P over the window s - 128 .. s + 128 clipped to 1..768, s = 1..768.
void ApplyMovingAverage257(const PowerProfile& power, GainCurve768& curve);
// curve(s) -= target(s): a quarter sine from 65 dB to 75 dB over s = 1..255, then 75 dB.
void SubtractTargetCurve(GainCurve768& curve);

}  // namespace tq

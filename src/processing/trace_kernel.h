#pragma once
// Arithmetic shared by the processing passes of both models.

#include <cstdint>
#include <optional>
#include <vector>

namespace tq {

class TraceMatrix;
class ProcessProgress;

namespace kernel {

// One sample size of a model (512/1024 or 768/1536): the matrices the mode step reads and
// writes, the depth factor per sample (factor[s] scales sample s, 1..samples) and the
// samples that the manual surface wave always subtracts.
struct Plane {
  const TraceMatrix* raw = nullptr;
  TraceMatrix* out = nullptr;
  int samples = 0;
  int alwaysSubtracted = 0;
  std::vector<double> factor;  // samples + 1 entries; entry 0 unused
};

// The mode step of a processing pass (modes 0..5; any other mode does nothing and
// succeeds): for each trace t = 1..traces, tell progress, copy the flag word of t into
// every plane's output, then scale its samples plane after plane against the mode's
// reference. centre is the trace's zero line (0 or 2048); reference rows from
// lowestReferenceRow on may be named by line. False at the first failure, with what was
// written before it kept.
bool RunModeStep(Plane* planes, int planeCount, int16_t mode, int traces, int32_t line,
                 int lowestReferenceRow, double gain, double centre, ProcessProgress* progress);

// Whether the display matrix of a plane holds rows 1..traces with all its samples.
bool HoldsDisplayRows(const TraceMatrix& out, int traces, int samples);

// One trace: out[s] = round(((raw[s] - ref[s]) x gain) x factor[s] + centre) for s = 1..n,
// every operation in double precision in that order, rounded half to even. Returns 0 when
// all samples were written, else the first sample whose difference or result does not fit
// in 32 bits (or is not finite); samples before it are written, the others untouched.
int ScaleTrace(const int32_t* raw, const int32_t* ref, const double* factor, double gain,
               double centre, int n, int32_t* out);

// Per-column mean of rows 1..rows of the matrix, columns 1..n: the 32-bit sum in row order
// divided by rows, truncated toward zero. Empty when rows < 1 or a sum leaves 32 bits.
// Element 0 of the result is unused.
std::optional<std::vector<int32_t>> AverageTrace(const TraceMatrix& raw, int rows, int n);

// The last sample (1..n) that the manual surface wave subtracts: samples 1..alwaysUpTo
// always; from alwaysUpTo + 1 on, up to and including the first sample s at which the
// reference reaches the level between s - 1 and s; n when it never does.
int ManualCutoff(const int32_t* ref, int n, int alwaysUpTo, int32_t level);

// Round half to even of a double whose magnitude is below 2^51.
inline double RoundHalfEven(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
  // Without fast-math the compiler keeps the two steps, and the addition rounds to a whole
  // number in the default rounding mode (ties to even).
  return (v + kShift) - kShift;
}

}  // namespace kernel
}  // namespace tq

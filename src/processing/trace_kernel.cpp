#include "processing/trace_kernel.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "measurement/measurement.h"
#include "measurement/trace_matrix.h"
#include "processing/processing.h"

namespace tq::kernel {

namespace {
constexpr double kInt32Lo = -2147483648.0;
constexpr double kInt32Hi = 2147483647.0;
constexpr int kMaxSamples = kSamplesM50x2;

// The sample loop, written without branches or floating-point conversions to integers so
// that the compiler can keep several samples in flight. Adding 1.5 x 2^52 rounds the value
// to a whole number (ties to even) and leaves it, for any magnitude below 2^51, in the low
// bits of the sum's representation: the low 32 bits are the 32-bit result, and the whole
// offset from the representation of 1.5 x 2^52 tells whether the result fits in 32 bits
// (a huge, infinite or NaN value lands far outside). Returns false when any difference or
// result does not fit.
template <int N>
bool ScaleSamples(const int32_t* __restrict raw, const int32_t* __restrict ref,
                  const double* __restrict factor, double gain, double centre,
                  int32_t* __restrict buffer, int n = N) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
  constexpr uint64_t kShiftBits = 0x4338000000000000ull;
  constexpr uint64_t kHalfRange = 0x80000000ull;
  const int count = N > 0 ? N : n;
  uint64_t bad = 0;
  for (int i = 0; i < count; ++i) {
    const int64_t diff = int64_t(raw[i]) - int64_t(ref[i]);
    const double d = double(raw[i]) - double(ref[i]);  // exact: both are 32-bit
    // One operation per statement: no compiler may fuse a product and a sum.
    const double scaled = d * gain;
    const double factored = scaled * factor[i];
    const double value = factored + centre;
    const double shifted = value + kShift;
    const uint64_t bits = std::bit_cast<uint64_t>(shifted);
    bad |= ((uint64_t(diff) + kHalfRange) | (bits - kShiftBits + kHalfRange)) >> 32;
    buffer[i] = int32_t(uint32_t(bits));
  }
  return bad == 0;
}

// Adds one row to the column sums and widens the range seen so far.
template <int N>
void AccumulateRow(const int32_t* __restrict p, int64_t* __restrict acc, int32_t& lowest,
                   int32_t& highest, int n = N) {
  const int count = N > 0 ? N : n;
  int32_t lo = lowest, hi = highest;
  for (int c = 0; c < count; ++c) {
    const int32_t v = p[c];
    acc[c] += v;
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  lowest = lo;
  highest = hi;
}

}  // namespace

int ScaleTrace(const int32_t* raw, const int32_t* ref, const double* factor, double gain,
               double centre, int n, int32_t* out) {
  if (n <= 0) return 0;
  if (n > kMaxSamples) return 1;
  // The trace is built in a small buffer first, so a failing sample leaves the samples
  // after it as they were.
  int32_t buffer[kMaxSamples + 1];
  bool allGood;
  switch (n) {
    case kSamplesM30:
      allGood = ScaleSamples<kSamplesM30>(raw + 1, ref + 1, factor + 1, gain, centre, buffer + 1);
      break;
    case kSamplesM50:
      allGood = ScaleSamples<kSamplesM50>(raw + 1, ref + 1, factor + 1, gain, centre, buffer + 1);
      break;
    case kSamplesM30x2:
      allGood =
          ScaleSamples<kSamplesM30x2>(raw + 1, ref + 1, factor + 1, gain, centre, buffer + 1);
      break;
    case kSamplesM50x2:
      allGood =
          ScaleSamples<kSamplesM50x2>(raw + 1, ref + 1, factor + 1, gain, centre, buffer + 1);
      break;
    default:
      allGood = ScaleSamples<0>(raw + 1, ref + 1, factor + 1, gain, centre, buffer + 1, n);
  }
  if (allGood) {
    std::memcpy(out + 1, buffer + 1, size_t(n) * sizeof(int32_t));
    return 0;
  }
  for (int s = 1; s <= n; ++s) {
    const double d = double(raw[s]) - double(ref[s]);
    const double scaled = d * gain;
    const double factored = scaled * factor[s];
    const double r = RoundHalfEven(factored + centre);
    if (!(d >= kInt32Lo && d <= kInt32Hi && r >= kInt32Lo && r <= kInt32Hi)) return s;
    out[s] = buffer[s];
  }
  return 0;  // not reached
}

std::optional<std::vector<int32_t>> AverageTrace(const TraceMatrix& raw, int rows, int n) {
  if (rows < 1 || n < 1 || !raw.hasRow(1) || !raw.hasRow(rows) || raw.lastCol() < n)
    return std::nullopt;
  std::vector<int64_t> sum(size_t(n) + 1, 0);
  int32_t lowest = std::numeric_limits<int32_t>::max();
  int32_t highest = std::numeric_limits<int32_t>::min();
  for (int r = 1; r <= rows; ++r) {
    const int32_t* p = raw.row(r) + 1;
    int64_t* acc = sum.data() + 1;
    switch (n) {
      case kSamplesM30: AccumulateRow<kSamplesM30>(p, acc, lowest, highest); break;
      case kSamplesM50: AccumulateRow<kSamplesM50>(p, acc, lowest, highest); break;
      case kSamplesM30x2: AccumulateRow<kSamplesM30x2>(p, acc, lowest, highest); break;
      case kSamplesM50x2: AccumulateRow<kSamplesM50x2>(p, acc, lowest, highest); break;
      default: AccumulateRow<0>(p, acc, lowest, highest, n);
    }
  }
  // When no partial sum can leave 32 bits the sums above are the 32-bit ones; otherwise
  // run them again and look at every partial sum.
  const int64_t largest = std::max(std::llabs(int64_t(lowest)), std::llabs(int64_t(highest)));
  if (largest * rows > int64_t(std::numeric_limits<int32_t>::max())) {
    std::fill(sum.begin(), sum.end(), 0);
    for (int r = 1; r <= rows; ++r) {
      const int32_t* p = raw.row(r);
      for (int c = 1; c <= n; ++c) {
        sum[c] += p[c];
        if (sum[c] < std::numeric_limits<int32_t>::min() ||
            sum[c] > std::numeric_limits<int32_t>::max())
          return std::nullopt;
      }
    }
  }
  std::vector<int32_t> mean(size_t(n) + 1, 0);
  for (int c = 1; c <= n; ++c) mean[c] = int32_t(sum[c] / rows);
  return mean;
}

int ManualCutoff(const int32_t* ref, int n, int alwaysUpTo, int32_t level) {
  for (int s = alwaysUpTo + 1; s <= n; ++s) {
    const int32_t a = ref[s - 1];
    const int32_t b = ref[s];
    if ((a <= level && b >= level) || (a >= level && b <= level)) return s;
  }
  return n;
}

}  // namespace tq::kernel

namespace tq::kernel {

bool HoldsDisplayRows(const TraceMatrix& out, int traces, int samples) {
  if (traces < 0) return false;
  if (traces == 0) return true;
  return out.hasRow(1) && out.hasRow(traces) && out.lastCol() >= samples;
}

namespace {

bool HoldsRawRows(const TraceMatrix& raw, int lowestRow, int traces, int samples) {
  return raw.hasRow(lowestRow) && raw.hasRow(std::max(traces, 0)) && raw.lastCol() >= samples;
}

// The reference R(s) of one plane, s = 1..samples; empty when the mode cannot run.
std::optional<std::vector<int32_t>> ReferenceFor(const Plane& p, int16_t mode, int traces,
                                                 int32_t line, double centre) {
  const int32_t level = int32_t(centre);
  std::vector<int32_t> ref(size_t(p.samples) + 1, level);
  auto copyRow = [&](int row, int upTo) {
    const int32_t* src = p.raw->row(row);
    std::copy(src + 1, src + upTo + 1, ref.begin() + 1);
  };
  switch (mode) {
    case kProcessingOriginal:
      break;
    case kProcessingFixedSurfaceWave:
      copyRow(0, p.samples);
      break;
    case kProcessingUserSurfaceWave:
      copyRow(-1, p.samples);
      break;
    case kProcessingSubtraction:
      copyRow(line, p.samples);
      break;
    case kProcessingManualSurfaceWave:
      copyRow(line, ManualCutoff(p.raw->row(line), p.samples, p.alwaysSubtracted, level));
      break;
    case kProcessingAverageWave: {
      auto mean = AverageTrace(*p.raw, traces, p.samples);
      if (!mean) return std::nullopt;
      ref = std::move(*mean);
      break;
    }
    default:
      return std::nullopt;
  }
  return ref;
}

}  // namespace

bool RunModeStep(Plane* planes, int planeCount, int16_t mode, int traces, int32_t line,
                 int lowestReferenceRow, double gain, double centre,
                 ProcessProgress* progress) {
  if (mode < kProcessingOriginal || mode > kProcessingUserSurfaceWave) return true;
  if (traces < 0) return false;
  for (int i = 0; i < planeCount; ++i) {
    const Plane& p = planes[i];
    if (!p.raw || !p.out || int(p.factor.size()) < p.samples + 1) return false;
    if (!HoldsRawRows(*p.raw, lowestReferenceRow, traces, p.samples)) return false;
    if (!HoldsDisplayRows(*p.out, traces, p.samples)) return false;
  }

  // Without traces no reference row is read; only the average cannot be formed.
  if (traces == 0) return mode != kProcessingAverageWave;

  const bool usesLine = mode == kProcessingManualSurfaceWave || mode == kProcessingSubtraction;
  if (usesLine && (line < lowestReferenceRow || line > traces)) {
    // The first trace gets as far as its flag words before the reference row is read.
    if (progress) progress->advanceProcess(1);
    for (int i = 0; i < planeCount; ++i) planes[i].out->at(1, 0) = planes[i].raw->at(1, 0);
    return false;
  }

  std::vector<std::vector<int32_t>> refs;
  refs.reserve(size_t(planeCount));
  for (int i = 0; i < planeCount; ++i) {
    auto ref = ReferenceFor(planes[i], mode, traces, line, centre);
    if (!ref) return false;
    refs.push_back(std::move(*ref));
  }

  for (int t = 1; t <= traces; ++t) {
    if (progress) progress->advanceProcess(t);
    for (int i = 0; i < planeCount; ++i) planes[i].out->at(t, 0) = planes[i].raw->at(t, 0);
    for (int i = 0; i < planeCount; ++i) {
      const Plane& p = planes[i];
      if (ScaleTrace(p.raw->row(t), refs[size_t(i)].data(), p.factor.data(), gain, centre,
                     p.samples, p.out->row(t)) != 0)
        return false;
    }
  }
  return true;
}

}  // namespace tq::kernel

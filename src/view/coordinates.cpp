/*
 * Converts between picture columns, traces, display rows, samples and half-samples, and turns a
 * column and a sample into distance, time and depth. Each map reads only ViewRange (valid 0..5;
 * base range = code % 3; wide from 3) and CoverMagnification (half height) from DataInfo. The
 * Measurement overloads pick the M30 or M50 twin through isM50(). Arithmetic runs in 64 bits and
 * is narrowed by Fit, so overflow becomes an empty optional, while an invalid range code mostly
 * yields 0. CalcPosition scales the column first, then TimeAndDepth converts the sample through a
 * DepthLookup over the global depth tables.
 */
#include "view/coordinates.h"

#include <cmath>

#include "systemdata/system_tables.h"
#include <limits>

namespace tq {

namespace {

using Result = std::optional<int32_t>;

Result Fit(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return int32_t(v);
}

// The negated test also rejects NaN. The cast then truncates toward zero.
Result FitDouble(double v) {
  if (!(v >= double(std::numeric_limits<int32_t>::min()) &&
        v <= double(std::numeric_limits<int32_t>::max()))) {
    return std::nullopt;
  }
  return int32_t(v);
}

// Any nonzero cover magnification means a picture of half height, in which each row stands for
// twice the samples.
bool IsHalfHeight(const DataInfo& info) { return info.CoverMagnification != 0; }

// Two rows for each group of three samples: 1, 2, 4, 5, 7, 8, ...
int64_t S(int64_t r) { return r + (r - 1) / 2; }
// 1, 2, 3, 5, 6, 8, 9, 11, ...
int64_t T(int64_t r) { return r + (r - 2) / 2; }
// 2s/3 rounded up: 1, 2, 2, 3, 4, 4, ...
int64_t U(int64_t s) { return (2 * s + 2) / 3; }
// 1, 2, 3, 3, 4, 5, 5, 6, ...
int64_t V(int64_t s) { return s - (s - 1) / 3; }

// Both bounds are inclusive.
bool Within(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

}  // namespace

double RoundHalfEven(double x) {
  // Adding and taking away 1.5 x 2^52 rounds in the default mode, ties to even; beyond
  // 2^51 every double is whole already (and NaN passes through).
  constexpr double kShift = 6755399441055744.0;
  // Infinities return unchanged here as well.
  if (!(std::fabs(x) < 2251799813685248.0)) return x;
  return (x + kShift) - kShift;
}

// ---- columns and traces -------------------------------------------------------------

Result GetXPosM30r(const DataInfo& info, int32_t column) {
  const int32_t code = info.ViewRange;
  // A code outside 0..5 gives column 0, not an empty optional.
  if (!IsValidViewRange(code)) return 0;
  if (!IsWideRange(code)) return column;
  // Wide ranges put two traces in each column: column 5 gives trace 9 here and trace 10 in the M50
  // form.
  return Fit(2 * int64_t(column) - 1);
}

Result GetXPosM50r(const DataInfo& info, int32_t column) {
  // There is no validity check here: codes below 3 return the column, and any code from 3 up
  // counts as wide.
  if (!IsWideRange(info.ViewRange)) return column;
  return Fit(2 * int64_t(column));
}

Result TraceToColumnM30(const DataInfo& info, int32_t trace) {
  const int32_t code = info.ViewRange;
  if (!IsValidViewRange(code)) return 0;
  if (!IsWideRange(code)) return trace;
  // Trace 9 gives 4.5, which rounds to 4; trace 11 gives 5.5, which rounds to 6. Traces 0 and 1
  // round to 0, which is raised to column 1.
  const double c = RoundHalfEven(double(trace) / 2.0);
  return c == 0.0 ? 1 : int32_t(c);
}

Result TraceToColumnM50(const DataInfo& info, int32_t trace) {
  if (!IsWideRange(info.ViewRange)) return Fit(int64_t(trace) + 1);
  // Trace 9 gives 4+1 = 5. A result of 0, which trace -2 produces, becomes 1.
  const int64_t c = int64_t(RoundHalfEven(double(trace) / 2.0)) + 1;
  return c == 0 ? 1 : int32_t(c);
}

// ---- rows and samples ---------------------------------------------------------------

Result RowToSampleM30(const DataInfo& info, int32_t row) {
  if (!IsValidViewRange(info.ViewRange)) return 0;
  const int64_t r = row;
  // Half height doubles every sample. The standard range maps rows 1..512 through S (row 3 →
  // sample 4, or 8 at half height). Rows outside that window pass through unscaled, and the deep
  // range takes 2·row.
  const int64_t factor = IsHalfHeight(info) ? 2 : 1;
  switch (BaseRange(info.ViewRange)) {
    case 0:
      return Fit(factor * r);
    case 1:
      return Fit(factor * (Within(r, 1, 512) ? S(r) : r));
    default:
      return Fit(2 * factor * r);
  }
}

Result RowToSampleM50(const DataInfo& info, int32_t row) {
  if (!IsValidViewRange(info.ViewRange)) return 0;
  const int64_t r = row;
  const int64_t factor = IsHalfHeight(info) ? 2 : 1;
  switch (BaseRange(info.ViewRange)) {
    case 0:
      return Fit(factor * r);
    case 1:
      // The M50 window is 768 rows and uses T, so row 4 gives sample 5.
      return Fit(factor * (Within(r, 1, 768) ? T(r) : r));
    default:
      return Fit(2 * factor * r);
  }
}

namespace {

// Display row -> half-sample; the twins differ only in their window sizes and in the
// fallback of the standard range at half height.
Result RowToHalfSample(const DataInfo& info, int32_t row, int64_t fullRows, bool m50) {
  if (!IsValidViewRange(info.ViewRange)) return 0;
  const int64_t r = row;
  const bool half = IsHalfHeight(info);
  switch (BaseRange(info.ViewRange)) {
    case 0:
      // Full height, base 0: rows up to fullRows halve (row 7 → 3), and later rows pass through.
      // At half height the split moves to fullRows/2, and later rows double.
      if (!half) return r <= fullRows ? Fit(r / 2) : Fit(r);
      return r <= fullRows / 2 ? Fit(r) : Fit(2 * r);
    case 1:
      // Row 3 gives S = 4: that is 4 at half height, or 2 at full height.
      if (Within(r, 1, fullRows)) return half ? Fit(S(r)) : Fit(S(r) / 2);
      // Beyond the window, full height scales by 0.75 (row 600 → 450). At half height, M30 doubles
      // that value while M50 doubles trunc(1.5·row).
      if (!half) return FitDouble(std::trunc(0.75 * double(r)));
      if (m50) {
        const Result t = FitDouble(std::trunc(1.5 * double(r)));
        return t ? Fit(2 * int64_t(*t)) : std::nullopt;
      } else {
        const Result t = FitDouble(std::trunc(0.75 * double(r)));
        return t ? Fit(2 * int64_t(*t)) : std::nullopt;
      }
    default:
      return Fit(half ? 2 * r : r);
  }
}

}  // namespace

Result RowToHalfSampleM30(const DataInfo& info, int32_t row) {
  return RowToHalfSample(info, row, 512, false);
}

Result RowToHalfSampleM50(const DataInfo& info, int32_t row) {
  return RowToHalfSample(info, row, 768, true);
}

Result SampleToRowM30(const DataInfo& info, int32_t sample) {
  if (!IsValidViewRange(info.ViewRange)) return 0;
  const int64_t s = sample;
  const bool half = IsHalfHeight(info);
  switch (BaseRange(info.ViewRange)) {
    case 0:
      // s is already 32-bit, so no Fit is needed.
      if (!half) return s;
      return s <= 512 ? Fit(s / 2) : Fit(s);
    case 1:
      // Inverse of RowToSampleM30: sample 4 gives U = 3, which is row 3. Samples outside 1..768
      // pass through.
      if (!Within(s, 1, 768)) return s;
      return half ? Fit(U(s) / 2) : Fit(U(s));
    default:
      return half ? Fit(s / 4) : Fit(s / 2);
  }
}

Result SampleToRowM50(const DataInfo& info, int32_t sample) {
  if (!IsValidViewRange(info.ViewRange)) return 0;
  const int64_t s = sample;
  const bool half = IsHalfHeight(info);
  switch (BaseRange(info.ViewRange)) {
    case 0:
      return half ? Fit(s / 2) : Fit(s);
    case 1:
      // Unlike M30, a sample outside the window gives row 0.
      if (!Within(s, 1, 1152)) return 0;
      // Sample 5 gives V = 4, the inverse of T(4) = 5. The half-height form is V/2 + 1.
      return half ? Fit(V(s) / 2 + 1) : Fit(V(s));
    default:
      return half ? Fit((s / 2) / 2) : Fit(s / 2);
  }
}

namespace {

Result HalfSampleToRow(const DataInfo& info, int32_t halfSample, int64_t fullHalfSamples) {
  if (!IsValidViewRange(info.ViewRange)) return 0;
  const int64_t h = halfSample;
  const bool half = IsHalfHeight(info);
  switch (BaseRange(info.ViewRange)) {
    case 0:
      if (!half) return Fit(2 * h);
      // At half height, half-samples up to the middle keep their value and later ones double.
      return h <= fullHalfSamples / 2 ? Fit(h) : Fit(2 * h);
    case 1:
      // The standard range maps three samples onto two rows over the first 3/4 of
      // the trace.
      if (!Within(h, 1, fullHalfSamples * 3 / 4)) return Fit(2 * h);
      // Half-sample 2 gives U(4) = 3 at full height, or 1 at half height. The window is 1..384 for
      // M30 and 1..576 for M50.
      return half ? Fit(U(2 * h) / 2) : Fit(U(2 * h));
    default:
      return half ? Fit(h / 2) : Fit(h);
  }
}

}  // namespace

Result HalfSampleToRowM30(const DataInfo& info, int32_t halfSample) {
  return HalfSampleToRow(info, halfSample, 512);
}

Result HalfSampleToRowM50(const DataInfo& info, int32_t halfSample) {
  return HalfSampleToRow(info, halfSample, 768);
}

// ---- model-chosen forms -------------------------------------------------------------

Result GetXPos(const Measurement& m, int32_t column) {
  // Each overload dispatches on the model alone; the twins read the same DataInfo fields.
  return m.isM50() ? GetXPosM50r(m.dataInfo, column) : GetXPosM30r(m.dataInfo, column);
}
Result TraceToColumn(const Measurement& m, int32_t trace) {
  return m.isM50() ? TraceToColumnM50(m.dataInfo, trace) : TraceToColumnM30(m.dataInfo, trace);
}
Result RowToSample(const Measurement& m, int32_t row) {
  return m.isM50() ? RowToSampleM50(m.dataInfo, row) : RowToSampleM30(m.dataInfo, row);
}
Result RowToHalfSample(const Measurement& m, int32_t row) {
  return m.isM50() ? RowToHalfSampleM50(m.dataInfo, row) : RowToHalfSampleM30(m.dataInfo, row);
}
Result SampleToRow(const Measurement& m, int32_t sample) {
  return m.isM50() ? SampleToRowM50(m.dataInfo, sample) : SampleToRowM30(m.dataInfo, sample);
}
Result HalfSampleToRow(const Measurement& m, int32_t halfSample) {
  return m.isM50() ? HalfSampleToRowM50(m.dataInfo, halfSample)
                   : HalfSampleToRowM30(m.dataInfo, halfSample);
}

// ---- positions ----------------------------------------------------------------------

namespace {

// Time of sample y in ns, truncated to 0.1 ns; then the depth in cm when the axis is a
// depth axis.
bool TimeAndDepth(const DataInfo& info, const DepthLookup& depthMm, int32_t lastSample, double& y,
                  double& n) {
  // 128 samples per ns, truncated to 0.1: sample 300 gives 2.34375, so n is 2.3.
  n = std::trunc(10.0 * (y / 128.0)) / 10.0;
  // Depth applies only with a positive sample and a nonzero Er. Er 8.0 gives table column k = 80.
  if (y > 0 && info.Er != 0) {
    const double k = RoundHalfEven(10.0 * info.Er);
    const double s = RoundHalfEven(y);
    // An empty lookup, k outside 20..200 or s outside 1..lastSample returns false. In that case n
    // is set and y keeps its value.
    if (!depthMm || !(k >= 20 && k <= 200) || !(s >= 1 && s <= lastSample)) return false;
    const std::optional<double> mm = depthMm(int32_t(k), int32_t(s));
    if (!mm) return false;
    // The table holds millimetres; the caller gets centimetres.
    y = *mm / 10.0;
  }
  return true;
}

}  // namespace

bool CalcPositionM30(const DataInfo& info, const DepthLookup& depthMm, double& x, double& y,
                     double& n) {
  // The column is clamped to 0..TraceCount before scaling.
  if (x > info.TraceCount) x = info.TraceCount;
  if (x < 0) x = 0;
  const bool wide = IsWideRange(info.ViewRange);
  if (info.XScale == 0) {
    // Distance at 0.0025 m per column (0.005 when wide), corrected by XAdjust percent. XAdjust 4
    // and column 100 give 1.04·100·0.0025 = 0.26 m. A nonzero XScale uses a fixed time step
    // instead.
    x = (1.0 + info.XAdjust / 100.0) * x * (wide ? 0.005 : 0.0025);
  } else {
    x = x * (wide ? 0.1 : 0.05);
  }
  return TimeAndDepth(info, depthMm, kSamplesM30x2, y, n);
}

bool CalcPositionM50(const DataInfo& info, int32_t traceCapacity, const DepthLookup& depthMm,
                     double& x, double& y, double& n) {
  // Column 1 maps to 0 before the clamp.
  x = x - 1;
  if (x > info.TraceCount) x = info.TraceCount;
  if (x < 0) x = 0;
  // Applied after the clamp, so x can exceed TraceCount. For example, capacity 1000, XDataSize
  // 1500 and x 10 give 510.
  if (traceCapacity < info.XDataSize) x = x + info.XDataSize - traceCapacity;
  if (info.XScale == 0) {
    x = (1.0 + info.XAdjust / 100.0) * x * 0.005;
  } else {
    x = x * 0.1;
  }
  // The halving applies on both axes, so a standard range counts 0.0025 m per trace.
  if (!IsWideRange(info.ViewRange)) x = x / 2;
  return TimeAndDepth(info, depthMm, kSamplesM50x2, y, n);
}

bool GetPos(const Measurement& m, const DepthLookup& depthMm, double& newX, double& newY,
            double& newN, int32_t& pFileType, int32_t& pRange) {
  // The file type and range are reported even when the position fails.
  pFileType = m.fileType;
  pRange = m.dataInfo.ViewRange;
  if (m.isM50()) {
    return CalcPositionM50(m.dataInfo, m.traceCapacity, depthMm, newX, newY, newN);
  }
  return CalcPositionM30(m.dataInfo, depthMm, newX, newY, newN);
}

const DepthLookup& DepthTableLookupM30() {
  // Built once per process. contains() is checked before every read, so an unknown k or sample
  // gives an empty optional.
  static const DepthLookup lookup = [](int32_t k, int32_t s) -> std::optional<double> {
    if (!gDepthTableM30.contains(k, s)) return std::nullopt;
    return double(gDepthTableM30(k, s));
  };
  return lookup;
}

const DepthLookup& DepthTableLookupM50() {
  static const DepthLookup lookup = [](int32_t k, int32_t s) -> std::optional<double> {
    if (!gDepthTableM50.contains(k, s)) return std::nullopt;
    return gDepthTableM50(k, s);
  };
  return lookup;
}

bool GetPos(const Measurement& m, double& newX, double& newY, double& newN, int32_t& pFileType,
            int32_t& pRange) {
  // The depth table is chosen by the same model test as the twin.
  return GetPos(m, m.isM50() ? DepthTableLookupM50() : DepthTableLookupM30(), newX, newY, newN,
                pFileType, pRange);
}

bool CalcPosition(const Measurement& m, double& x, double& y, double& n) {
  if (m.isM50()) {
    return CalcPositionM50(m.dataInfo, m.traceCapacity, DepthTableLookupM50(), x, y, n);
  }
  return CalcPositionM30(m.dataInfo, DepthTableLookupM30(), x, y, n);
}

}  // namespace tq

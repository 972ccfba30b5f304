/*
 * Finds the permittivity at which the depth table gives a measured depth at one sample. The
 * table's column for that sample's row is copied for indices 20 to 200, permittivity times 10, and
 * then scanned from the highest index down. M30 works in float and M50 in double. A sample out of
 * range or a non-finite depth gives an error result; a depth outside the table shows a message and
 * falls back to the measurement's own Er.
 */
#include "processing/permittivity.h"

#include <cmath>
#include <limits>

#include "systemdata/system_tables.h"
#include "measurement/measurement.h"
#include "view/coordinates.h"

namespace tq {

namespace {

constexpr int kLowestIndex = 20;    // permittivity 2.0
constexpr int kHighestIndex = 200;  // permittivity 20.0
const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");
const QString kOverflow = QStringLiteral("Overflow");

template <typename T, typename Column>
int FindIndex(T v, const Column& depths) {
  // Entry n of the table sits at column position n - 20, so a column holds 181 entries.
  auto depth = [&](int n) { return depths[size_t(n - kLowestIndex)]; };
  // Deeper than the table reaches at 2.0, or shallower than at 20.0.
  if (v > depth(kLowestIndex) || v < depth(kHighestIndex)) return 0;
  // The downward scan relies on depth growing as the index falls. Traced with depth 400 at 150 and
  // 410 at 149: v = 405 passes 150 and returns 150 at 149, while v = 410 returns 149 exactly.
  for (int n = kHighestIndex; n >= kLowestIndex; --n) {
    const T d = depth(n);
    if (d == v) return n;
    if (d > v) return n + 1;
  }
  // Reached when no entry compares true, as with a NaN value.
  return 0;
}

}  // namespace

int FindPermittivityIndexM30(float v, const DepthColumnM30& depths) {
  return FindIndex(v, depths);
}

int FindPermittivityIndexM50(double v, const DepthColumnM50& depths) {
  return FindIndex(v, depths);
}

PermittivityResult CalcPermittivityFromDepthAtSample(const Measurement& m, double depthCm,
                                                     int32_t halfSample,
                                                     const ShowMessageFn& showMessage) {
  PermittivityResult result;
  const double v = depthCm * 10.0;
  // Half-sample 5 reads table row 10.
  const int row = 2 * halfSample;
  int index = 0;
  if (!m.isM50()) {
    if (halfSample < 1 || halfSample > kSamplesM30) {
      result.error = true;
      result.errorText = kSubscriptOutOfRange;
      return result;
    }
    // A depth too large for float becomes infinite here and is reported as Overflow.
    const float vSingle = float(v);
    if (std::isinf(vSingle) || std::isnan(vSingle)) {
      result.error = true;
      result.errorText = kOverflow;
      return result;
    }
    DepthColumnM30 column;
    for (int n = kLowestIndex; n <= kHighestIndex; ++n)
      column[size_t(n - kLowestIndex)] = gDepthTableM30(n, row);
    index = FindPermittivityIndexM30(vSingle, column);
  } else {
    if (halfSample < 1 || halfSample > kSamplesM50) {
      result.error = true;
      result.errorText = kSubscriptOutOfRange;
      return result;
    }
    DepthColumnM50 column;
    for (int n = kLowestIndex; n <= kHighestIndex; ++n)
      column[size_t(n - kLowestIndex)] = gDepthTableM50(n, row);
    index = FindPermittivityIndexM50(v, column);
  }

  // An index of 153 gives 15.3.
  const float found = float(index / 10.0);
  if (index == 0 || found < 2.0f || found > 20.0f) {
    // This is not an error: error stays false and the value is the measurement's Er.
    if (showMessage) showMessage(kMessageDepthOutsideTable, m.fileName[0]);
    result.value = float(m.dataInfo.Er);
    return result;
  }
  result.value = found;
  return result;
}

PermittivityResult CalcPermittivityFromDepth(const Measurement& m, double depthCm,
                                             int32_t cursorRow,
                                             const ShowMessageFn& showMessage) {
  const std::optional<int32_t> halfSample = RowToHalfSample(m, cursorRow);
  // A cursor row that gives no half-sample is reported as Overflow.
  if (!halfSample) {
    PermittivityResult result;
    result.error = true;
    result.errorText = kOverflow;
    return result;
  }
  return CalcPermittivityFromDepthAtSample(m, depthCm, *halfSample, showMessage);
}

}  // namespace tq

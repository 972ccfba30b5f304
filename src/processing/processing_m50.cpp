// The M50 processing pass: raw768M50/raw1536M50 into processed768M50/processed1536M50.

#include <algorithm>
#include <cstring>

#include "systemdata/system_tables.h"
#include "measurement/measurement.h"
#include "processing/processing.h"
#include "processing/trace_kernel.h"

namespace tq {

namespace {

// A sample must exceed this to start the kept run of the peak filter.
constexpr int32_t kPeakThresholdM50 = 0x2E00;
// Samples that the manual surface wave always subtracts (three eighths of the trace).
constexpr int kAlwaysSubtracted768 = 287;
constexpr int kAlwaysSubtracted1536 = 575;
// Reference rows of the M50 matrices start here.
constexpr int kLowestReferenceRowM50 = -3;

// Depth factor per sample for one size; empty when a table is too short.
std::vector<double> DepthFactorsM50(const DataInfo& info, int samples,
                                    const double* curve, std::span<const double> stc) {
  std::vector<double> factor(size_t(samples) + 1, 1.0);
  if (info.Gain == 0) {
    for (int s = 1; s <= samples; ++s) factor[size_t(s)] = curve[s - 1];
  } else if (info.Stc >= 1) {
    if (stc.size() < size_t(samples)) return {};
    for (int s = 1; s <= samples; ++s) factor[size_t(s)] = stc[size_t(s) - 1];
  }
  return factor;
}

// Keeps, in every trace, only the unbroken run of positive samples around the first sample
// above the threshold; every other sample becomes 0 (all of them when none is above).
void PeakFilterM50(TraceMatrix& out, int traces, int samples) {
  for (int t = 1; t <= traces; ++t) {
    int32_t* p = out.row(t);
    int first = 1;
    while (first <= samples && p[first] <= kPeakThresholdM50) ++first;
    if (first > samples) {
      std::memset(p + 1, 0, size_t(samples) * sizeof(int32_t));
      continue;
    }
    int lo = first;
    while (lo > 1 && p[lo - 1] >= 1) --lo;
    int hi = first;
    while (hi < samples && p[hi + 1] >= 1) ++hi;
    std::memset(p + 1, 0, size_t(lo - 1) * sizeof(int32_t));
    std::memset(p + hi + 1, 0, size_t(samples - hi) * sizeof(int32_t));
  }
}

void PolarityClipM50(TraceMatrix& out, int traces, int samples, int32_t polarity) {
  for (int t = 1; t <= traces; ++t) {
    int32_t* p = out.row(t);
    if (polarity == kPolarityPlusOnly)
      for (int s = 1; s <= samples; ++s) p[s] = std::max(p[s], 0);
    else
      for (int s = 1; s <= samples; ++s) p[s] = std::min(p[s], 0);
  }
}

}  // namespace

double GainFactorM50(int16_t level) {
  switch (level) {
    case 0:
    case 1: return 1.0;
    case 2: return 1.414;
    case 3: return 2.0;
    case 4: return 2.828;
    case 5: return 4.0;
    case 6: return 5.656;
    case 7: return 8.0;
    default: return 0.0;
  }
}

StcTablesM50 SystemStcTablesM50() { return {gStcM50, gStcDoubledM50}; }

bool ProcessDataM50(Measurement& m, int32_t polarityApplied, const StcTablesM50& stc,
                    ProcessProgress* progress) {
  const DataInfo& info = m.dataInfo;
  const int traces = info.TraceCount;
  if (traces < 0) return false;
  if (!kernel::HoldsDisplayRows(m.processed768M50, traces, kSamplesM50) ||
      !kernel::HoldsDisplayRows(m.processed1536M50, traces, kSamplesM50x2))
    return false;

  kernel::Plane planes[2];
  planes[0].raw = &m.raw768M50;
  planes[0].out = &m.processed768M50;
  planes[0].samples = kSamplesM50;
  planes[0].alwaysSubtracted = kAlwaysSubtracted768;
  planes[0].factor = DepthFactorsM50(info, kSamplesM50, m.autoGainCurve768.data(), stc.stc768);
  planes[1].raw = &m.raw1536M50;
  planes[1].out = &m.processed1536M50;
  planes[1].samples = kSamplesM50x2;
  planes[1].alwaysSubtracted = kAlwaysSubtracted1536;
  planes[1].factor =
      DepthFactorsM50(info, kSamplesM50x2, m.autoGainCurve1536.data(), stc.stc1536);
  if (planes[0].factor.empty() || planes[1].factor.empty()) return false;

  // A measurement without traces has nothing to process, in every mode.
  if (traces == 0) return true;
  if (!kernel::RunModeStep(planes, 2, info.Processing, traces, info.ProcessingLine,
                           kLowestReferenceRowM50, GainFactorM50(info.Gain), 0.0, progress))
    return false;

  if (info.Peak == 1) {
    PeakFilterM50(m.processed768M50, traces, kSamplesM50);
    PeakFilterM50(m.processed1536M50, traces, kSamplesM50x2);
  }
  if (polarityApplied == kPolarityPlusOnly || polarityApplied == kPolarityMinusOnly) {
    PolarityClipM50(m.processed768M50, traces, kSamplesM50, polarityApplied);
    PolarityClipM50(m.processed1536M50, traces, kSamplesM50x2, polarityApplied);
  }
  return true;
}

bool ProcessDataM50(Measurement& m, int32_t polarityApplied, ProcessProgress* progress) {
  return ProcessDataM50(m, polarityApplied, SystemStcTablesM50(), progress);
}

}  // namespace tq

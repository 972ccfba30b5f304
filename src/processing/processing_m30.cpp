// The M30 processing pass: raw512M30/raw1024M30 into processed512M30/processed1024M30.
// M30 samples are 12-bit values centred on 2048.

#include <algorithm>
#include <climits>
#include <cstring>

#include "systemdata/system_tables.h"
#include "measurement/measurement.h"
#include "processing/processing.h"
#include "processing/trace_kernel.h"

namespace tq {

namespace {

constexpr int32_t kCentreM30 = 2048;
// A 5-trace mean this far above the centre starts the kept lobe of the peak filter.
constexpr int64_t kLobeThresholdM30 = 192;
constexpr int kAlwaysSubtracted512 = 191;
constexpr int kAlwaysSubtracted1024 = 383;
constexpr int kLowestReferenceRowM30 = -1;

std::vector<double> DepthFactorsM30(const DataInfo& info, int samples,
                                    std::span<const float> stc) {
  std::vector<double> factor(size_t(samples) + 1, 1.0);
  if (info.Stc >= 1) {
    if (stc.size() < size_t(samples)) return {};
    for (int s = 1; s <= samples; ++s) factor[size_t(s)] = double(stc[size_t(s) - 1]);
  }
  return factor;
}

// One trace of the peak filter: the 5-trace mean M around trace t of `before` (rows
// clamped into 1..traces), and of it only the lobe of positive M around the first M above
// the threshold, written as M + 2048 (2048 elsewhere). False when a sum leaves 32 bits.
bool PeakTraceM30(const TraceMatrix& before, TraceMatrix& out, int t, int traces, int samples,
                  std::vector<int64_t>& mean) {
  const int32_t* rows[5];
  for (int k = 0; k < 5; ++k) rows[k] = before.row(std::clamp(t - 2 + k, 1, traces));
  for (int s = 1; s <= samples; ++s) {
    int64_t sum = 0;
    for (int k = 0; k < 5; ++k) {
      sum += rows[k][s];
      if (sum < INT32_MIN || sum > INT32_MAX) return false;
    }
    mean[size_t(s)] = sum / 5 - kCentreM30;
  }
  int32_t* p = out.row(t);
  int first = 1;
  while (first <= samples && mean[size_t(first)] <= kLobeThresholdM30) ++first;
  int lo = samples + 1, hi = samples;  // empty lobe when nothing is above the threshold
  if (first <= samples) {
    lo = hi = first;
    while (lo > 1 && mean[size_t(lo) - 1] > 0) --lo;
    while (hi < samples && mean[size_t(hi) + 1] > 0) ++hi;
  }
  for (int s = 1; s <= samples; ++s)
    p[s] = int32_t((s >= lo && s <= hi ? mean[size_t(s)] : 0) + kCentreM30);
  return true;
}

// The means are taken from the display traces as the mode step left them; a sum that
// leaves 32 bits puts those traces back and fails.
bool PeakFilterM30(TraceMatrix& out512, TraceMatrix& out1024, int traces) {
  if (traces < 1) return true;
  const TraceMatrix before512 = out512;
  const TraceMatrix before1024 = out1024;
  if (before512.empty() || before1024.empty()) return false;
  struct Size {
    const TraceMatrix& before;
    TraceMatrix& out;
    int samples;
  } sizes[2] = {{before512, out512, kSamplesM30}, {before1024, out1024, kSamplesM30x2}};
  std::vector<int64_t> mean(kSamplesM30x2 + 1);
  for (int t = 1; t <= traces; ++t) {
    for (auto& size : sizes) {
      if (!PeakTraceM30(size.before, size.out, t, traces, size.samples, mean)) {
        std::memcpy(out512.data(), before512.data(), before512.byteSize());
        std::memcpy(out1024.data(), before1024.data(), before1024.byteSize());
        return false;
      }
    }
  }
  return true;
}

void PolarityClipM30(TraceMatrix& out, int traces, int samples, int32_t polarity) {
  for (int t = 1; t <= traces; ++t) {
    int32_t* p = out.row(t);
    if (polarity == kPolarityPlusOnly)
      for (int s = 1; s <= samples; ++s) p[s] = std::max(p[s], kCentreM30);
    else
      for (int s = 1; s <= samples; ++s) p[s] = std::min(p[s], kCentreM30);
  }
}

}  // namespace

double GainFactorM30(int16_t level) {
  switch (level) {
    case 1: return 1.0;
    case 3: return 2.0;
    case 4: return 2.828;
    case 5: return 4.0;
    default: return 1.4125;  // level 2 and every level the menu does not offer
  }
}

StcTablesM30 SystemStcTablesM30() { return {gStcHalfM30, gStcM30}; }

bool ProcessDataM30(Measurement& m, int32_t polarityApplied, const StcTablesM30& stc) {
  const DataInfo& info = m.dataInfo;
  const int traces = info.TraceCount;
  if (traces < 0) return false;
  if (!kernel::HoldsDisplayRows(m.processed512M30, traces, kSamplesM30) ||
      !kernel::HoldsDisplayRows(m.processed1024M30, traces, kSamplesM30x2))
    return false;

  kernel::Plane planes[2];
  planes[0].raw = &m.raw512M30;
  planes[0].out = &m.processed512M30;
  planes[0].samples = kSamplesM30;
  planes[0].alwaysSubtracted = kAlwaysSubtracted512;
  planes[0].factor = DepthFactorsM30(info, kSamplesM30, stc.stc512);
  planes[1].raw = &m.raw1024M30;
  planes[1].out = &m.processed1024M30;
  planes[1].samples = kSamplesM30x2;
  planes[1].alwaysSubtracted = kAlwaysSubtracted1024;
  planes[1].factor = DepthFactorsM30(info, kSamplesM30x2, stc.stc1024);
  if (planes[0].factor.empty() || planes[1].factor.empty()) return false;

  if (!kernel::RunModeStep(planes, 2, info.Processing, traces, info.ProcessingLine,
                           kLowestReferenceRowM30, GainFactorM30(info.Gain), kCentreM30,
                           nullptr))
    return false;

  if (info.Peak == 1 && !PeakFilterM30(m.processed512M30, m.processed1024M30, traces))
    return false;
  if (polarityApplied == kPolarityPlusOnly || polarityApplied == kPolarityMinusOnly) {
    PolarityClipM30(m.processed512M30, traces, kSamplesM30, polarityApplied);
    PolarityClipM30(m.processed1024M30, traces, kSamplesM30x2, polarityApplied);
  }
  return true;
}

bool ProcessDataM30(Measurement& m, int32_t polarityApplied) {
  return ProcessDataM30(m, polarityApplied, SystemStcTablesM30());
}

bool ProcessData(Measurement& m, int32_t polarityApplied, ProcessProgress* progress) {
  return m.isM50() ? ProcessDataM50(m, polarityApplied, progress)
                   : ProcessDataM30(m, polarityApplied);
}

}  // namespace tq

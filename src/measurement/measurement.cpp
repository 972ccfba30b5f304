/*
 * Members of Measurement that reset its marker and trace stores and copy its file view settings, a
 * process-wide hook run after M50 reads, and two routines that turn a trace into one with twice as
 * many samples.
 */
#include "measurement/measurement.h"

#include <cmath>

namespace tq {

void Measurement::clearMarkersM50() {
  for (auto& group : markersM50)
    for (auto& slot : group) slot = MarkerM50{};
}

void Measurement::snapshotFileViewSettings() {
  const DataInfo& d = dataInfo;
  fileEr = float(d.Er);
  fileColor = int16_t(d.Color);
  fileDirection = d.Direction;
  fileStc = d.Stc;
  fileGain = d.Gain;
  fileViewRange = d.ViewRange;
  fileProcessing = d.Processing;
  fileXUnit = d.XUnit;
  fileYUnit = d.YUnit;
}

void Measurement::clearM30Matrices() {
  for (TraceMatrix* t : {&raw512M30, &raw1024M30, &processed512M30, &processed1024M30}) t->clear();
}

void Measurement::clearM50Matrices() {
  for (TraceMatrix* t : {&raw768M50, &original768M50, &raw1536M50, &original1536M50, &processed768M50,
                         &processed1536M50})
    t->clear();
}

LoadObserver& NullLoadObserver() {
  static LoadObserver observer;
  return observer;
}

namespace {
// Shared by the whole process; while it is null, RunM50PostReadHook does nothing.
PostReadHook gM50PostReadHook = nullptr;
}

void SetM50PostReadHook(PostReadHook hook) { gM50PostReadHook = hook; }

void RunM50PostReadHook(Measurement& m) {
  if (gM50PostReadHook) gM50PostReadHook(m);
}

void UpsampleTrace(const int32_t* s, int32_t* dst, int n) {
  // Work row v: samples interleaved with the truncated means of their neighbours.
  // Stack buffer: 2 * 768 + 1 at most.
  int32_t v[2 * kSamplesM50 + 1];
  // Samples sit at s[1..n], with s[0] as a separate leading value; n outside 2..kSamplesM50 leaves
  // dst untouched.
  if (n <= 1 || n > kSamplesM50) return;
  v[0] = s[0];
  for (int k = 1; k <= n; ++k) {
    v[2 * k - 1] = s[k];
    // The last mean, v[2n], repeats the mean of s[n-1] and s[n].
    const int64_t a = (k < n) ? s[k] : s[n - 1];
    const int64_t b = (k < n) ? s[k + 1] : s[n];
    v[2 * k] = int32_t((a + b) / 2);
  }
  const int last = 2 * n;
  dst[0] = v[0];
  dst[1] = v[1];
  dst[2] = v[2];
  dst[3] = v[3];
  dst[last - 2] = v[last - 2];
  dst[last - 1] = v[last - 1];
  dst[last] = v[last];
  // With every v equal to 10, t4 = 40 + 20 + 60 + 40 = 160, t = 40, and dst[m] = 40 / 4 = 10.
  for (int m = 4; m <= last - 3; ++m) {
    // Weights 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25 scaled by 4 are exact integers, so the
    // sum is computed in integers as 4t and rounded half-to-even as t.
    const int64_t t4 = 2 * (int64_t(v[m - 2]) + v[m + 2]) + (int64_t(v[m - 3]) + v[m + 3]) +
                       3 * (int64_t(v[m - 1]) + v[m + 1]) + 4 * int64_t(v[m]);
    const double t = double(t4) / 4.0;
    const double r = std::nearbyint(t);  // default rounding mode: halves to even
    dst[m] = int32_t(int64_t(r) / 4);
  }
}

void StretchOriginalTrace(const int32_t* o, int32_t* p) {
  // Each sample k goes to 2k-1 and the next sample to 2k; the last two outputs both repeat
  // o[kSamplesM50], and p[0] is not written.
  for (int k = 1; k <= kSamplesM50 - 1; ++k) {
    p[2 * k - 1] = o[k];
    p[2 * k] = o[k + 1];
  }
  p[kSamplesM50x2 - 1] = o[kSamplesM50];
  p[kSamplesM50x2] = o[kSamplesM50];
}

}  // namespace tq

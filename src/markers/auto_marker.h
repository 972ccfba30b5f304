#pragma once
// Automatic marker detection: finds the apexes of the reflections in the unprocessed
// traces of a measurement and places markers on them.
//
// For each trace the row of the strongest reflection is found in a work image (the raw
// traces less an estimated background wave, amplified and smoothed down the trace);
// those rows are linked into runs across neighbouring traces, short runs are dropped,
// and an apex is a trace where the row is shallowest with both arms going deeper almost
// symmetrically. The search runs from the start of the measurement or from its end.
//
// The steps are separate functions over one work record so that each can be checked on
// its own; FindAutoMarkerApexes runs them in order and stops at the first that fails.
// Nothing here touches the markers until PlaceAutoMarkers is given a complete result.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

// An apex: the trace (1..n, in the measurement's own order) and the row (1..S).
struct AutoMarkerApex {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const AutoMarkerApex&) const = default;
};

// Progress of a detection run in percent (1, then 8 .. 85 in steps of 7 while the
// background is estimated, then 90, 95, 100). The data window shows it in the progress
// window; the default does nothing.
class AutoMarkerObserver {
 public:
  virtual ~AutoMarkerObserver() = default;
  virtual void setProgress(int /*percent*/) {}
};
AutoMarkerObserver& NullAutoMarkerObserver();

// Detection constants; thresholds in full-scale units become rows by S / 12000.
inline constexpr int kAutoMarkerFullScale = 12000;
inline constexpr double kAutoMarkerGainStep = 4.0;
inline constexpr int kAutoMarkerMinRow = 30;
inline constexpr int kAutoMarkerBlockTraces = 100;
inline constexpr int kAutoMarkerBlockValues = 2;
inline constexpr int kAutoMarkerBackgroundHalfWidth = 2;
inline constexpr int kAutoMarkerSmoothHalfWidth = 2;
inline constexpr int kAutoMarkerAmplitude = 55;
inline constexpr int kAutoMarkerJump = 300;
inline constexpr int kAutoMarkerArm = 13;
inline constexpr int kAutoMarkerSearchHalfWidth = 13;
inline constexpr double kAutoMarkerSymmetry = 9999.0;
inline constexpr double kAutoMarkerDescent = 30.0;
inline constexpr double kAutoMarkerAsymmetry = 50.0;
inline constexpr int kAutoMarkerMaxResults = 99;

// A vector whose resize leaves new elements uninitialised (the work image is written
// whole before it is read).
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// The work members of one run. Traces are 1..n and rows 1..S; element 0 of the per-trace
// and per-row arrays is unused (stays 0).
struct AutoMarkerWork {
  int32_t autoMarkerTraces = 0;     // n
  int32_t autoMarkerSamples = 0;    // S: 1024 (M30) or 768 (M50)
  int32_t autoMarkerEndTrace = 0;   // n, the last trace the steps visit
  int32_t autoMarkerFullScale = kAutoMarkerFullScale;
  double autoMarkerGainStep = kAutoMarkerGainStep;
  int32_t autoMarkerMinRow = kAutoMarkerMinRow;
  int32_t autoMarkerFromEnd = 0;
  int32_t autoMarkerProgress = 0;
  // Trace t, row r at (t - 1) * S + (r - 1).
  std::vector<int32_t, DefaultInitAllocator<int32_t>> autoMarkerImage;
  std::vector<int32_t> autoMarkerBackground;  // 0..S
  std::vector<int32_t> autoMarkerPeakRow;     // 0..n: P[t], 0 for none
  std::vector<int32_t> autoMarkerRunFlag;     // 0..n
  std::vector<AutoMarkerApex> autoMarkerResults;

  int32_t& image(int t, int r) { return autoMarkerImage[size_t(t - 1) * size_t(autoMarkerSamples) + size_t(r - 1)]; }
  int32_t image(int t, int r) const {
    return autoMarkerImage[size_t(t - 1) * size_t(autoMarkerSamples) + size_t(r - 1)];
  }
};

// The gain factor of a gain step: 1 -> 1.0, 2 -> 1.4125, 3 -> 1.995156, 4 -> 2.818158,
// 5 -> 3.980648, any other 1.414.
double AutoMarkerGain(double step);

// Sorts values[0..last] ascending; last 0 means the whole array.
void SortLongArray(std::vector<int32_t>& values, int last);

// Sets up the work record for a raw matrix of n traces and S samples (rows 0..n with
// columns 1..S must be there). False when the matrix does not hold them or the work
// arrays cannot be had. The work image is all zero unless zeroImage is false (the search
// itself writes every element before reading it).
bool PrepareAutoMarkerWork(const TraceMatrix& raw, int n, int S, int fromEnd, AutoMarkerWork& w,
                           bool zeroImage = true);

// The steps. Each returns false when it cannot run (work arrays of the wrong size, a
// value that leaves 32 bits); what it filled so far stays.
bool EstimateBackgroundWave(const TraceMatrix& raw, AutoMarkerWork& w,
                            AutoMarkerObserver& obs = NullAutoMarkerObserver());
bool ScaleTracesForAutoMarker(const TraceMatrix& raw, AutoMarkerWork& w);
bool TrackReflectionPeaks(AutoMarkerWork& w, AutoMarkerObserver& obs = NullAutoMarkerObserver());
// Reverses P for a search from the end: P[t] takes P[n - t + 1].
void ReversePeakRows(AutoMarkerWork& w);
bool DetectMarkerApexes(AutoMarkerWork& w);

// The whole search on the measurement's raw traces (raw1024M30 or raw768M50 by its
// model). True with the apexes in the order found (at most 99); false when a step
// failed, apexes then empty.
bool FindAutoMarkerApexes(const Measurement& m, int fromEnd, std::vector<AutoMarkerApex>& apexes,
                          AutoMarkerObserver& obs = NullAutoMarkerObserver());

// Replaces the markers with the apexes, numbered in their order: M30 gets a list of
// count + 1 entries (the last one empty); M50 frees slots 1..99 of markerGroup and fills
// slots 1..count. X is stored 0-based (apex trace - 1), Y is the apex row.
void PlaceAutoMarkers(Measurement& m, int markerGroup, const std::vector<AutoMarkerApex>& apexes);

// The texts of the run: the confirmation, the progress window's caption and task text.
QString AutoMarkerConfirmText(bool japanese, bool m50, int markerGroup);
QString AutoMarkerProgressCaption(bool japanese);
QString AutoMarkerProgressTask(bool japanese);

}  // namespace tq

/*
 * Runs the automatic marker search as a chain of steps over one AutoMarkerWork record.
 * PrepareAutoMarkerWork sizes the record, EstimateBackgroundWave fills autoMarkerBackground from
 * the raw matrix, and ScaleTracesForAutoMarker writes the amplified, background-free work image.
 * TrackReflectionPeaks smooths that image and fills autoMarkerPeakRow, and DetectMarkerApexes
 * reads only those peak rows to fill autoMarkerResults. FindAutoMarkerApexes calls the steps in
 * this order, reverses the peak rows before the last step for a search from the end, and hands out
 * results only when every step succeeded. PlaceAutoMarkers writes a result into the measurement's
 * markers, and the last three functions give the texts shown around a run.
 */
#include "markers/auto_marker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>


namespace tq {

namespace {

// Marks "no value yet" in the running minima. Being the largest int64_t, it loses every std::min
// against a real deviation.
constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

// Nearest whole number, halves to the even neighbour. Every value rounded here is far
// below 2^51 in magnitude (sums of 32-bit samples, or checked before).
inline double RoundHalfEven(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
  // Adding the shift puts the sum where doubles are spaced one apart, so the default
  // round-to-nearest mode does the rounding: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  return (v + kShift) - kShift;
}

bool FitsInt32(double v) {
  // Rejects NaN, infinities and anything outside the int32_t range, so every step's cast to
  // int32_t stays defined.
  return std::isfinite(v) && v >= double(std::numeric_limits<int32_t>::min()) &&
         v <= double(std::numeric_limits<int32_t>::max());
}

bool WorkFits(const AutoMarkerWork& w) {
  const int n = w.autoMarkerTraces, S = w.autoMarkerSamples;
  // Checks that each array matches n and S (the per-trace and per-row arrays carry the unused
  // element 0) and that the end trace is within 0..n.
  return n >= 0 && S >= 6 && w.autoMarkerImage.size() == size_t(n) * size_t(S) &&
         w.autoMarkerBackground.size() == size_t(S) + 1 && w.autoMarkerPeakRow.size() == size_t(n) + 1 &&
         w.autoMarkerRunFlag.size() == size_t(n) + 1 && w.autoMarkerEndTrace >= 0 && w.autoMarkerEndTrace <= n;
}

bool RawFits(const TraceMatrix& raw, const AutoMarkerWork& w) {
  // Row 0 is the reference trace, and traces 1..n need columns up to S.
  return raw.hasRow(0) && raw.hasRow(w.autoMarkerTraces) && raw.lastCol() >= w.autoMarkerSamples;
}

void Advance(AutoMarkerWork& w, AutoMarkerObserver& obs, int step) {
  w.autoMarkerProgress += step;
  // Progress accumulates in the work record, so each step's increments add onto what the earlier
  // steps reported.
  obs.setProgress(w.autoMarkerProgress);
}

}  // namespace

AutoMarkerObserver& NullAutoMarkerObserver() {
  // One shared instance whose setProgress does nothing, used as the default argument.
  static AutoMarkerObserver observer;
  return observer;
}

double AutoMarkerGain(double step) {
  // The gain step is compared exactly, so 4.0 gives 2.818158 but 4.5 falls through to 1.414.
  if (step == 1.0) return 1.0;
  if (step == 2.0) return 1.4125;
  if (step == 3.0) return 1.995156;
  if (step == 4.0) return 2.818158;
  if (step == 5.0) return 3.980648;
  return 1.414;
}

void SortLongArray(std::vector<int32_t>& values, int last) {
  if (values.empty()) return;
  // last 0 or past the end means the whole array. A negative last other than 0 then falls to the
  // return below and nothing is sorted.
  if (last == 0 || last >= int(values.size())) last = int(values.size()) - 1;
  if (last < 0) return;
  std::sort(values.begin(), values.begin() + last + 1);
}

bool PrepareAutoMarkerWork(const TraceMatrix& raw, int n, int S, int fromEnd, AutoMarkerWork& w,
                           bool zeroImage) {
  // Bounds are checked before anything is allocated, so a rejected call leaves w as it was.
  if (n < 0 || n > kMaxTracesM50 || S < 6 || S > kSamplesM50x2) return false;
  if (!raw.hasRow(0) || !raw.hasRow(n) || raw.lastCol() < S) return false;
  try {
    // Resetting first clears results and flags from any earlier run, and also restores the default
    // gain, full scale and minimum row.
    w = AutoMarkerWork();
    w.autoMarkerTraces = n;
    w.autoMarkerSamples = S;
    w.autoMarkerEndTrace = n;
    w.autoMarkerFromEnd = fromEnd;
    if (zeroImage) w.autoMarkerImage.assign(size_t(n) * size_t(S), 0);
    else w.autoMarkerImage.resize(size_t(n) * size_t(S));
    w.autoMarkerBackground.assign(size_t(S) + 1, 0);
    w.autoMarkerPeakRow.assign(size_t(n) + 1, 0);
    w.autoMarkerRunFlag.assign(size_t(n) + 1, 0);
    w.autoMarkerResults.clear();
  } catch (const std::bad_alloc&) {
    // On allocation failure, w is reset, so it is never left half-sized.
    w = AutoMarkerWork();
    return false;
  }
  return true;
}

// The background wave: reference trace 0 plus, per row, the mean over blocks of 100
// traces of the two smallest non-negative deviations from it, smoothed over 5 rows.
bool EstimateBackgroundWave(const TraceMatrix& raw, AutoMarkerWork& w, AutoMarkerObserver& obs) {
  if (!WorkFits(w) || !RawFits(raw, w)) return false;
  const int n = w.autoMarkerEndTrace;
  const int S = w.autoMarkerSamples;
  const int32_t* ref = raw.row(0);
  // Only whole blocks of 100 traces count: with n = 250 there are 2 blocks, and traces 201..250
  // play no part in the background.
  const int blocks = n / kAutoMarkerBlockTraces;
  std::vector<int64_t> off(size_t(S) + 1, 0);
  std::vector<int64_t> offSum(size_t(S) + 1, 0);
  std::vector<int64_t> min1(size_t(S) + 1), min2(size_t(S) + 1);
  // Rows go in twelve bands of Int(S / 12) rows (the progress rises by 7 after each),
  // then the rows left over. Inside a band the traces are walked in storage order, each
  // keeping the two smallest non-negative deviations of every row (what the first two
  // such values of the sorted deviations of a block are).
  const int band = S / 12;
  int first = 1;
  // With S = 1024 the band is 85 rows, so parts 0..11 cover rows 1..1020 and part 12 covers
  // 1021..1024. With S = 768 the band is 64, and part 12 is skipped because first is already past
  // S. The progress ends at 1 + 12 x 7 = 85 in both cases.
  for (int part = 0; part <= 12 && first <= S; ++part) {
    const int last = part < 12 ? std::min(S, first + band - 1) : S;
    for (int j = 0; j < blocks; ++j) {
      std::fill(min1.begin() + first, min1.begin() + last + 1, kNone);
      std::fill(min2.begin() + first, min2.begin() + last + 1, kNone);
      for (int t = kAutoMarkerBlockTraces * j + 1; t <= kAutoMarkerBlockTraces * (j + 1); ++t) {
        const int32_t* row = raw.row(t);
        int64_t* m1 = min1.data();
        int64_t* m2 = min2.data();
        for (int r = first; r <= last; ++r) {
          // Without branches: a negative deviation counts as none.
          int64_t d = int64_t(row[r]) - ref[r];
          d = d < 0 ? kNone : d;
          // Example with m1 = 5, m2 = 9 and d = 3: m2 becomes min(9, 5) = 5, then m1 becomes 3, so
          // the two smallest values are kept.
          m2[r] = std::min(m2[r], std::max(m1[r], d));
          m1[r] = std::min(m1[r], d);
        }
      }
      for (int r = first; r <= last; ++r) {
        int64_t sum = 0;
        if (min1[size_t(r)] != kNone) sum += min1[size_t(r)];
        if (min2[size_t(r)] != kNone) sum += min2[size_t(r)];
        // When a row has fewer than two non-negative deviations, only those found are summed, but
        // the sum is still divided by 2.
        offSum[size_t(r)] += int64_t(RoundHalfEven(double(sum) / kAutoMarkerBlockValues));
      }
    }
    for (int r = first; r <= last; ++r) {
      // No whole block (n < 100) gives a zero offset, and the background then equals the reference
      // trace.
      const double v = blocks > 0 ? RoundHalfEven(double(offSum[size_t(r)]) / blocks) : 0.0;
      if (!FitsInt32(v)) return false;
      off[size_t(r)] = int64_t(v);
    }
    if (part < 12) Advance(w, obs, 7);
    first = last + 1;
  }
  for (int r = 1; r <= S; ++r) {
    // At row 1, lo is 0, so off[0] (always 0) enters the sum; near row S the window is cut short
    // at S.
    const int lo = std::max(r - kAutoMarkerBackgroundHalfWidth, 0);
    const int hi = std::min(r + kAutoMarkerBackgroundHalfWidth, S);
    int64_t sum = 0;
    for (int i = lo; i <= hi; ++i) sum += off[size_t(i)];
    // The divisor is hi - lo, one less than the rows summed, as the device software has it.
    const double v = RoundHalfEven(double(ref[r]) + double(sum) / double(hi - lo));
    if (!FitsInt32(v)) return false;
    w.autoMarkerBackground[size_t(r)] = int32_t(v);
  }
  return true;
}

bool ScaleTracesForAutoMarker(const TraceMatrix& raw, AutoMarkerWork& w) {
  if (!WorkFits(w) || !RawFits(raw, w)) return false;
  const int n = w.autoMarkerEndTrace;
  const int S = w.autoMarkerSamples;
  const double g = AutoMarkerGain(w.autoMarkerGainStep);
  const int32_t* bg = w.autoMarkerBackground.data();
  // Only this step writes the work image, and it writes every row of every trace 1..n. This is
  // what lets FindAutoMarkerApexes skip zeroing it.
  for (int t = 1; t <= n; ++t) {
    const int32_t* row = raw.row(t);
    int32_t* out = &w.image(t, 1);
    for (int r = 1; r <= S; ++r) {
      // Example with the default gain 2.818158: raw 1100 over a background of 1000 gives 281.8158,
      // stored as 282.
      const double v = RoundHalfEven(g * double(int64_t(row[r]) - bg[r]));
      if (!FitsInt32(v)) return false;
      out[r - 1] = int32_t(v);
    }
  }
  return true;
}

bool TrackReflectionPeaks(AutoMarkerWork& w, AutoMarkerObserver& obs) {
  if (!WorkFits(w)) return false;
  const int n = w.autoMarkerEndTrace;
  const int S = w.autoMarkerSamples;
  const int h = kAutoMarkerSmoothHalfWidth;
  // 1. Vertical smoothing over 2h + 1 rows; the rows nearer than h + 1 to either end
  //    (and row S - 2) keep their values.
  std::vector<int32_t> copy(static_cast<size_t>(S));
  for (int t = 1; t <= n; ++t) {
    int32_t* col = &w.image(t, 1);
    std::copy(col, col + S, copy.begin());
    int64_t sum = 0;
    // With h = 2 this preloads rows 1..4. Row 3 then adds row 5 for its 5-row window, and row 1
    // drops out before row 4.
    for (int i = 3 - h; i <= 3 + h - 1; ++i) sum += copy[size_t(i - 1)];
    for (int r = 3; r <= S - 3; ++r) {
      sum += copy[size_t(r + h - 1)];
      col[r - 1] = int32_t(RoundHalfEven(double(sum) / double(2 * h + 1)));
      sum -= copy[size_t(r - h - 1)];
    }
  }
  Advance(w, obs, 5);
  // 2. The row of the strongest reflection of each trace.
  std::vector<int32_t>& P = w.autoMarkerPeakRow;
  for (int t = 1; t <= n; ++t) {
    const int32_t* col = &w.image(t, 1);
    int32_t best = 0;
    int row = 0;
    for (int r = 1; r <= S; ++r) {
      // best starts at 0, so only a positive sample can be a peak, and ties keep the first
      // (shallowest) row.
      if (col[r - 1] > best) {
        best = col[r - 1];
        row = r;
      }
    }
    // A trace with no peak of at least the amplitude threshold keeps P = 0, which the later steps
    // read as "no row".
    if (row == 0 || best < kAutoMarkerAmplitude) continue;
    int holders = 0;
    for (int r = row; r <= S; ++r) holders += col[r - 1] == best ? 1 : 0;
    if (holders == 1) {
      P[size_t(t)] = row;
      continue;
    }
    // Several rows hold the maximum: the middle of the first run of them (rows up to
    // S - 1 counted), the upper middle for an even run.
    int len = 0;
    for (int r = row; r <= S - 1 && col[r - 1] == best; ++r) ++len;
    // Even run example: a maximum held on rows 10..13 (len 4) gives 10 + 2 - 1 = 11.
    P[size_t(t)] = (len % 2 == 1) ? int32_t(RoundHalfEven(row + len / 2.0)) : row + len / 2 - 1;
  }
  Advance(w, obs, 5);
  // 3. Linking: neighbours whose rows differ by at most J form a run; a run that ends
  //    shorter than 2 x 13 - 1 traces is dropped. The run that reaches trace n stays.
  const int J = int(RoundHalfEven(double(kAutoMarkerJump) * S / w.autoMarkerFullScale));
  const int shortest = 2 * kAutoMarkerArm - 1;
  std::vector<int32_t>& flag = w.autoMarkerRunFlag;
  if (n >= 1) {
    int runStart = 1;
    flag[1] = 1;
    for (int t = 2; t <= n; ++t) {
      if (std::abs(int64_t(P[size_t(t)]) - P[size_t(t - 1)]) <= J) {
        flag[size_t(t)] = 1;
        continue;
      }
      // Every closed run loses its flags, but its P values are zeroed only when it is shorter than
      // 25 traces, so only the final run keeps flags of 1.
      if (t - runStart < shortest) std::fill(P.begin() + runStart, P.begin() + t, 0);
      std::fill(flag.begin() + runStart, flag.begin() + t, 0);
      runStart = t;
      flag[size_t(t)] = 1;
    }
  }
  Advance(w, obs, 5);
  return true;
}

void ReversePeakRows(AutoMarkerWork& w) {
  const int n = w.autoMarkerEndTrace;
  if (int(w.autoMarkerPeakRow.size()) < n + 1 || n < 1) return;
  // Only P is reversed. The work image and the flags keep the measurement's order.
  std::reverse(w.autoMarkerPeakRow.begin() + 1, w.autoMarkerPeakRow.begin() + n + 1);
}

bool DetectMarkerApexes(AutoMarkerWork& w) {
  if (!WorkFits(w)) return false;
  const int n = w.autoMarkerEndTrace;
  const int S = w.autoMarkerSamples;
  const std::vector<int32_t>& P = w.autoMarkerPeakRow;
  const int arm = kAutoMarkerArm;
  const double k = double(w.autoMarkerFullScale) / S;
  // Both thresholds are converted from full-scale units to rows; the descent is 2.56 rows for S =
  // 1024 and 1.92 rows for S = 768.
  const double symmetry = kAutoMarkerSymmetry * S / w.autoMarkerFullScale;
  const double descent = kAutoMarkerDescent * S / w.autoMarkerFullScale;
  // Scores a candidate apex D. It needs a full arm of 13 traces on each side inside 1..n with no
  // zero rows, each arm end deeper than D by the descent, and no pair exceeding the symmetry
  // limit. The score is the RMS left-right difference in full-scale units, divided by arm - 1, so
  // lower means more symmetric.
  auto score = [&](int D) -> double {
    if (D - arm < 1 || D + arm > n) return -1.0;
    for (int i = D - arm; i <= D + arm; ++i) {
      if (P[size_t(i)] == 0) return -1.0;
    }
    double q = 0.0;
    for (int j = 1; j <= arm; ++j) {
      const double diff = double(P[size_t(D - j)]) - P[size_t(D + j)];
      if (std::fabs(diff) > symmetry) return -1.0;
      q += (diff * k) * (diff * k);
    }
    if (double(P[size_t(D + arm)]) - P[size_t(D)] < descent) return -1.0;
    if (double(P[size_t(D - arm)]) - P[size_t(D)] < descent) return -1.0;
    return std::sqrt(q / (arm - 1));
  };
  w.autoMarkerResults.clear();
  int v = arm;
  while (v < n - arm) {
    // A candidate needs the row to go deeper over the next two traces.
    if (!(P[size_t(v)] < P[size_t(v + 1)] && P[size_t(v)] < P[size_t(v + 2)])) {
      ++v;
      continue;
    }
    double best = -1.0;
    int apex = 0;
    // Windows reaching before trace 1 score -1, so the search near the start silently narrows.
    for (int D = v - kAutoMarkerSearchHalfWidth; D <= v + kAutoMarkerSearchHalfWidth + 1; ++D) {
      const double s = score(D);
      if (s >= 0.0 && (best < 0.0 || s < best)) {
        best = s;
        apex = D;
      }
    }
    if (best < 0.0 || best >= kAutoMarkerAsymmetry || P[size_t(apex)] <= w.autoMarkerMinRow) {
      // After a rejection the scan jumps an arm plus one and skips traces with no peak row.
      v += arm + 1;
      while (v <= n - arm && P[size_t(v)] == 0) ++v;
      continue;
    }
    w.autoMarkerResults.push_back({apex, P[size_t(apex)]});
    if (int(w.autoMarkerResults.size()) >= kAutoMarkerMaxResults) break;
    // After a hit the scan resumes 25 traces past the apex, so neighbouring apexes cannot overlap.
    v = apex + 2 * arm - 1;
  }
  if (w.autoMarkerFromEnd == 1) {
    // Maps reversed traces back to the measurement's order: with n = 500, trace 10 becomes 491.
    for (AutoMarkerApex& a : w.autoMarkerResults) a.X = n - a.X + 1;
  }
  return true;
}

bool FindAutoMarkerApexes(const Measurement& m, int fromEnd, std::vector<AutoMarkerApex>& apexes,
                          AutoMarkerObserver& obs) {
  apexes.clear();
  const bool m50 = m.isM50();
  const TraceMatrix& raw = m50 ? m.raw768M50 : m.raw1024M30;
  const int S = m50 ? kSamplesM50 : kSamplesM30x2;
  AutoMarkerWork w;
  // zeroImage is false because ScaleTracesForAutoMarker writes every element before any read.
  if (!PrepareAutoMarkerWork(raw, m.dataInfo.TraceCount, S, fromEnd, w, false)) return false;
  w.autoMarkerProgress = 1;
  obs.setProgress(w.autoMarkerProgress);
  try {
    if (!EstimateBackgroundWave(raw, w, obs)) return false;
    if (!ScaleTracesForAutoMarker(raw, w)) return false;
    if (!TrackReflectionPeaks(w, obs)) return false;
    if (fromEnd == 1) ReversePeakRows(w);
    if (!DetectMarkerApexes(w)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // apexes was cleared on entry, so every false return leaves it empty.
  apexes = std::move(w.autoMarkerResults);
  return true;
}

void PlaceAutoMarkers(Measurement& m, int markerGroup, const std::vector<AutoMarkerApex>& apexes) {
  const size_t count = std::min(apexes.size(), size_t(kAutoMarkerMaxResults));
  if (m.isM50()) {
    if (markerGroup < 0 || markerGroup >= kMarkerGroupsM50) return;
    auto& group = m.markersM50[size_t(markerGroup)];
    // Every slot of the group is freed, even when there are fewer apexes than slots.
    for (int s = 1; s <= kMarkerSlotsM50; ++s) group[size_t(s)].Used = 0;
    for (size_t i = 0; i < count; ++i) {
      MarkerM50& mk = group[i + 1];
      mk.Used = -1;
      mk.X = apexes[i].X - 1;
      mk.Y = apexes[i].Y;
    }
    return;
  }
  std::vector<MarkerM30> list(count + 1);
  // The final entry of the count + 1 list stays default-constructed.
  for (size_t i = 0; i < count; ++i) list[i] = {apexes[i].X - 1, apexes[i].Y};
  m.markersM30 = std::move(list);
}

QString AutoMarkerConfirmText(bool japanese, bool m50, int markerGroup) {
  const QString secondLine = japanese ? QStringLiteral("実行すると現在のマーカは消去します")
                                      : QStringLiteral("If it performs, the present marker will eliminate.");
  QString first;
  if (!japanese) {
    // The English text always names the group, while the Japanese text names it only for M50.
    first = QStringLiteral("Group") + QString::number(markerGroup) + QStringLiteral("Is an automatic marker performed?");
  } else if (m50) {
    first = QStringLiteral("グループ") + QString::number(markerGroup) + QStringLiteral("自動マーカを実行しますか？");
  } else {
    first = QStringLiteral("自動マーカを実行しますか？");
  }
  return first + QStringLiteral("\r\n") + secondLine;
}

QString AutoMarkerProgressCaption(bool japanese) {
  return japanese ? QStringLiteral("自動マーカ") : QStringLiteral("Auto Marker");
}

QString AutoMarkerProgressTask(bool japanese) {
  return japanese ? QStringLiteral("マーカ位置検出処理中です、しばらくお待ちください")
                  : QStringLiteral("Is the marker position detection processing. Please wait.");
}

}  // namespace tq

/*
 * Implements the B-mode edit commands that need no window. It maps edit-menu items to processing
 * modes in both directions, finds the peaks of one processed trace, and moves an EditCursor.
 * Moving the cursor first turns its column and row into a trace and half sample with the
 * coordinate conversions. It then searches the processed matrix of the measurement's model
 * (processed768M50 or processed512M30) and converts the result back. StepCursorToPeak stores the
 * trace and half sample it leaves in the cursor, so the next call can tell a repeated press from a
 * first one.
 */
#include "markers/bmode_edit.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "view/coordinates.h"

namespace tq {

namespace {

// Both helpers choose by the model: the processed matrix to search and the highest sample index a
// search may reach.
const TraceMatrix& ProcessedOf(const Measurement& m) { return m.isM50() ? m.processed768M50 : m.processed512M30; }
int LimitOf(const Measurement& m) { return m.isM50() ? kSamplesM50 : kSamplesM30; }

// The value of sample s of processed trace t, or nothing outside the matrix.
std::optional<int32_t> Sample(const TraceMatrix& p, int32_t t, int32_t s) {
  if (!p.contains(t, s)) return std::nullopt;
  return p.at(t, s);
}

}  // namespace

int ProcessingModeOfItem(int item) {
  // Indexed by item minus kEditFirstProcessing; for example item 6 reads index 2 and gives mode 5.
  static constexpr int kModes[7] = {0, 1, 5, 2, 3, 4, 6};
  if (item < kEditFirstProcessing || item > kEditLastProcessing) return -1;
  return kModes[item - kEditFirstProcessing];
}

int ItemOfProcessingMode(int mode) {
  // Linear search over the seven items; each of 0..6 appears once in the table, so the first match
  // is the only one.
  for (int item = kEditFirstProcessing; item <= kEditLastProcessing; ++item) {
    if (ProcessingModeOfItem(item) == mode) return item;
  }
  return -1;
}

std::vector<int32_t> FindTracePeaks(const Measurement& m, int32_t trace) {
  std::vector<int32_t> peaks;
  const TraceMatrix& p = ProcessedOf(m);
  if (!p.hasRow(trace)) return peaks;
  // Capped at the matrix's last column, so row[s] stays inside the row.
  const int limit = std::min(LimitOf(m), p.lastCol());
  const int32_t* row = p.row(trace);
  int32_t runBest = 0, runPeak = 0;
  bool inRun = false;
  // Sample 0 is skipped. A value replaces the run's apex only when it is strictly greater, so
  // equal values keep the shallowest. For example, 3000, 3500, 3500, 100 at samples 1..4 gives one
  // peak at sample 2.
  for (int s = 1; s <= limit; ++s) {
    if (row[s] > 2048) {
      if (!inRun || row[s] > runBest) {
        runBest = row[s];
        runPeak = s;
      }
      inRun = true;
    } else if (inRun) {
      peaks.push_back(runPeak);
      inRun = false;
    }
  }
  // A run still open at the limit has no closing sample below 2048, so its apex is added here.
  if (inRun) peaks.push_back(runPeak);
  return peaks;
}

EditCursor SnapCursorToEcho(const Measurement& m, EditCursor c) {
  const bool m50 = m.isM50();
  const DataInfo& d = m.dataInfo;
  const std::optional<int32_t> t = m50 ? GetXPosM50r(d, c.cursorX) : GetXPosM30r(d, c.cursorX);
  const std::optional<int32_t> s = m50 ? RowToHalfSampleM50(d, c.cursorY) : RowToHalfSampleM30(d, c.cursorY);
  // A cursor that does not convert to a trace and half sample is returned unchanged.
  if (!t || !s) return c;
  const TraceMatrix& p = ProcessedOf(m);
  const int limit = LimitOf(m);
  const int n = d.TraceCount;
  // The starting best value for each trace. In M30 only values above 0 qualify; in M50 negative
  // values above the floor can still win. bestSample stays 0 when nothing beats the floor, and 0
  // is never a searched sample, so it marks a trace without a candidate.
  const int64_t floor = m50 ? -327680 : 0;
  struct Candidate {
    int32_t trace, sample;
    int64_t value;
  };
  std::vector<Candidate> candidates;
  for (int64_t tr = int64_t(*t) - 10; tr <= int64_t(*t) + 10; ++tr) {
    if (tr < 2 || tr > n - 1) continue;
    int64_t best = floor;
    int32_t bestSample = 0;
    for (int64_t sa = int64_t(*s) - 10; sa <= int64_t(*s) + 10; ++sa) {
      if (sa < 1 || sa > limit) continue;
      const std::optional<int32_t> v = Sample(p, int32_t(tr), int32_t(sa));
      // The strict comparison keeps the shallowest sample among equal values within one trace.
      if (v && *v > best) {
        best = *v;
        bestSample = int32_t(sa);
      }
    }
    if (bestSample != 0) candidates.push_back({int32_t(tr), bestSample, best});
  }
  if (candidates.empty()) return c;
  // Stable, so candidates of equal value keep their trace order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
  // M30 compares values by integer division into classes of 256. For example, 1000 at sample 40
  // and 800 at sample 30 are both class 3, so M30 picks sample 30 while M50 picks the 1000.
  auto classOf = [m50](int64_t v) { return m50 ? v : v / 256; };
  const int64_t strongest = classOf(candidates.front().value);
  const Candidate* chosen = &candidates.front();
  for (const Candidate& k : candidates) {
    if (classOf(k.value) != strongest) continue;
    // Strictly shallower only, so on equal samples the earlier and stronger candidate stays.
    if (k.sample < chosen->sample) chosen = &k;
  }
  // The column of the chosen trace, by the model's own conversion in every range.
  const std::optional<int32_t> column =
      m50 ? TraceToColumnM50(d, chosen->trace) : TraceToColumnM30(d, chosen->trace);
  // When a conversion fails, that coordinate of the cursor keeps its old value.
  if (column) c.cursorX = *column;
  const std::optional<int32_t> row =
      m50 ? HalfSampleToRowM50(d, chosen->sample) : HalfSampleToRowM30(d, chosen->sample);
  if (row && *row <= limit) c.cursorY = *row;
  return c;
}

EditCursor StepCursorToPeak(const Measurement& m, EditCursor c) {
  const bool m50 = m.isM50();
  const DataInfo& d = m.dataInfo;
  const int limit = LimitOf(m);
  const std::optional<int32_t> t = m50 ? GetXPosM50r(d, c.cursorX) : GetXPosM30r(d, c.cursorX);
  // Traces 1 and below and unconvertible columns leave the cursor as it is.
  if (!t || *t <= 1) return c;
  const std::optional<int32_t> s = m50 ? RowToHalfSampleM50(d, c.cursorY) : RowToHalfSampleM30(d, c.cursorY);
  if (!s) return c;
  const TraceMatrix& p = ProcessedOf(m);
  auto rowOf = [&](int32_t sample) {
    return m50 ? HalfSampleToRowM50(d, sample) : HalfSampleToRowM30(d, sample);
  };
  // A repeated press is recognised only when the cursor still sits at the trace and half sample
  // the last step stored.
  if (c.peakJumpTrace == *t && c.peakJumpRow == *s) {
    // v is the value under the cursor, or 0 outside the matrix. The loop keeps the strongest peak
    // strictly below v, and equal peaks keep the shallowest. When no peak is weaker, cursorY stays
    // where it was.
    const int64_t v = Sample(p, *t, *s).value_or(0);
    int64_t best = 0;
    for (int32_t peak : FindTracePeaks(m, *t)) {
      const int64_t value = Sample(p, *t, peak).value_or(0);
      if (value < v && value > best) {
        best = value;
        if (const auto row = rowOf(peak); row && *row <= limit) c.cursorY = *row;
      }
    }
  } else {
    int64_t best = 0;
    // Only values above 0 count, and the strict comparison keeps the shallowest of equal maxima.
    for (int32_t sample = 1; sample <= limit; ++sample) {
      const std::optional<int32_t> value = Sample(p, *t, sample);
      if (!value || *value <= best) continue;
      best = *value;
      if (const auto row = rowOf(sample); row && *row <= limit) c.cursorY = *row;
    }
  }
  // Records where this step left the cursor, so the next call continues the walk instead of
  // restarting at the strongest sample.
  c.peakJumpTrace = *t;
  const std::optional<int32_t> now = m50 ? RowToHalfSampleM50(d, c.cursorY) : RowToHalfSampleM30(d, c.cursorY);
  c.peakJumpRow = now.value_or(0);
  return c;
}

std::optional<double> BackCalculationDepthCm(const QString& answer, const QString& yUnit) {
  bool ok = false;
  // The C locale reads "." as the decimal sign whatever the system locale is; infinities and NaN
  // are rejected.
  const double number = QLocale::c().toDouble(answer.trimmed(), &ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  // For example, "4" with the inch unit gives 10.16 cm.
  const double depth = yUnit == QLatin1String("inch") ? number * 2.54 : number;
  if (!(depth > 0.0)) return std::nullopt;
  return depth;
}

}  // namespace tq

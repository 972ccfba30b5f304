// Automatic marker detection on a full-size scan (8000 traces, M50 768 samples and M30
// 1024 rows) with rebars every 240 traces, against a floor in the same binary: one pass
// that reads every raw sample once and writes the work image once.

#include <benchmark/benchmark.h>

#include <vector>

#include "fixtures/ztx_fixture.h"
#include "markers/auto_marker.h"
#include "measurement/measurement.h"

namespace {

using namespace tq;

constexpr int kTraces = kMaxTracesM50;

fixtures::ScanScene Scene() {
  fixtures::ScanScene scene;
  scene.traces = kTraces;
  for (int t = 120; t < kTraces; t += 240) scene.rebars.push_back({t, 100 + (t / 240) % 3 * 10});
  return scene;
}

// The scan as a reader leaves it; M30 takes the same samples, doubled, around its centre.
Measurement& BenchMeasurement(bool m50) {
  static Measurement m50m, m30m;
  static bool built = false;
  if (!built) {
    built = true;
    const fixtures::ScanScene scene = Scene();
    m50m.fileType = kFileTypeZtx;
    m50m.dataInfo.TraceCount = kTraces;
    m50m.raw768M50.resize(-3, kTraces, kSamplesM50);
    m30m.fileType = kFileTypeWqd;
    m30m.dataInfo.TraceCount = kTraces;
    m30m.raw1024M30.resize(-1, kTraces, kSamplesM30x2);
    for (int t = 0; t <= kTraces; ++t) {
      fixtures::ScanScene s = scene;
      if (t == 0) s.rebars.clear();
      const std::vector<int16_t> trace = fixtures::ScanTrace(s, t);
      int32_t* r50 = m50m.raw768M50.row(t);
      int32_t* r30 = m30m.raw1024M30.row(t);
      for (int i = 0; i < kSamplesM50; ++i) r50[i + 1] = trace[size_t(i)];
      for (int i = 1; i <= kSamplesM30x2; ++i) r30[i] = 2048 + trace[size_t((i - 1) * 3 / 4)] / 16;
    }
  }
  return m50 ? m50m : m30m;
}

void BM_DetectM50(benchmark::State& state) {
  const Measurement& m = BenchMeasurement(true);
  std::vector<AutoMarkerApex> apexes;
  for (auto _ : state) {
    if (!FindAutoMarkerApexes(m, int(state.range(0)), apexes)) state.SkipWithError("detection failed");
    benchmark::DoNotOptimize(apexes.data());
  }
  state.counters["apexes"] = double(apexes.size());
}
BENCHMARK(BM_DetectM50)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DetectM30(benchmark::State& state) {
  const Measurement& m = BenchMeasurement(false);
  std::vector<AutoMarkerApex> apexes;
  for (auto _ : state) {
    if (!FindAutoMarkerApexes(m, 0, apexes)) state.SkipWithError("detection failed");
    benchmark::DoNotOptimize(apexes.data());
  }
  state.counters["apexes"] = double(apexes.size());
}
BENCHMARK(BM_DetectM30)->Unit(benchmark::kMillisecond);

// The floor: read every raw sample once and write one scaled work image.
void BM_FloorM50(benchmark::State& state) {
  const Measurement& m = BenchMeasurement(true);
  std::vector<int32_t> image(size_t(kTraces) * kSamplesM50);
  for (auto _ : state) {
    const int32_t* ref = m.raw768M50.row(0);
    for (int t = 1; t <= kTraces; ++t) {
      const int32_t* r = m.raw768M50.row(t);
      int32_t* out = &image[size_t(t - 1) * kSamplesM50];
      for (int s = 1; s <= kSamplesM50; ++s) out[s - 1] = int32_t(2.818158 * (r[s] - ref[s]));
    }
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_FloorM50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

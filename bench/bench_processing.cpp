// Reprocessing a full-size M50 measurement (8000 traces, both sample sizes) in the
// average-wave mode with the STC table and the peak filter, against a floor in the same
// binary: one pass that reads the raw matrices twice and writes the display matrices once.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "measurement/measurement.h"
#include "processing/processing.h"

namespace {

using namespace tq;

constexpr int kTraces = kMaxTracesM50;

// A measurement as a reader leaves it: reflections at a few depths over noise.
Measurement& BenchMeasurement() {
  static Measurement m = [] {
    Measurement m;
    m.fileType = kFileTypeZtx;
    m.dataInfo.TraceCount = kTraces;
    m.dataInfo.Processing = kProcessingAverageWave;
    m.dataInfo.Gain = 3;
    m.dataInfo.Stc = 1;
    m.dataInfo.Peak = 1;
    m.raw768M50.resize(-3, kTraces, kSamplesM50);
    m.raw1536M50.resize(-3, kTraces, kSamplesM50x2);
    m.processed768M50.resize(1, kTraces, kSamplesM50);
    m.processed1536M50.resize(1, kTraces, kSamplesM50x2);
    uint32_t seed = 12345;
    auto noise = [&] {
      seed = seed * 1664525u + 1013904223u;
      return int32_t(seed >> 22) - 512;
    };
    for (int t = -3; t <= kTraces; ++t) {
      int32_t* r = m.raw768M50.row(t);
      for (int s = 1; s <= kSamplesM50; ++s) {
        int32_t v = noise();
        if (s > 100 && s < 130) v += 8000;
        if ((s + t / 40) % 200 == 0) v += 12000;
        r[s] = v;
      }
      UpsampleTrace(r, m.raw1536M50.row(t), kSamplesM50);
    }
    return m;
  }();
  return m;
}

struct Tables {
  std::vector<double> stc768 = std::vector<double>(kSamplesM50);
  std::vector<double> stc1536 = std::vector<double>(kSamplesM50x2);
  Tables() {
    for (int i = 0; i < kSamplesM50; ++i) stc768[size_t(i)] = 1.0 + i / 300.0;
    for (int i = 0; i < kSamplesM50x2; ++i) stc1536[size_t(i)] = 1.0 + i / 600.0;
  }
};

void BM_ProcessDataM50(benchmark::State& state) {
  Measurement& m = BenchMeasurement();
  static const Tables tables;
  for (auto _ : state) {
    const bool ok = ProcessDataM50(m, kPolarityNone, {tables.stc768, tables.stc1536});
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProcessDataM50)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: every raw sample read twice (a column sum, then a subtraction), every display
// sample written once.
void BM_FloorReadTwiceWriteOnce(benchmark::State& state) {
  Measurement& m = BenchMeasurement();
  for (auto _ : state) {
    for (auto [raw, out, n] : {std::tuple{&m.raw768M50, &m.processed768M50, kSamplesM50},
                               std::tuple{&m.raw1536M50, &m.processed1536M50, kSamplesM50x2}}) {
      std::vector<int32_t> sum(size_t(n) + 1, 0);
      for (int t = 1; t <= kTraces; ++t) {
        const int32_t* r = raw->row(t);
        for (int s = 1; s <= n; ++s) sum[size_t(s)] += r[s];
      }
      for (int t = 1; t <= kTraces; ++t) {
        const int32_t* r = raw->row(t);
        int32_t* o = out->row(t);
        for (int s = 0; s <= n; ++s) o[s] = r[s] - sum[size_t(s)] / kTraces;
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorReadTwiceWriteOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// Reading and writing 8000-trace M30 measurements (WQD, M30 text with raw and with
// hexadecimal traces) against a floor measured in the same binary: read the file's
// bytes, then one write pass over freshly allocated memory of the size of the model's
// four matrices.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "fixtures/m30_text_fixture.h"
#include "fixtures/wqd_fixture.h"
#include "measurement/m30_text_file.h"
#include "measurement/measurement.h"
#include "measurement/wqd_file.h"

namespace {

// All three fixture files use this trace count.
constexpr int kTraces = 8000;

std::vector<tq::fixtures::M30Rebar> Rebars() {
  std::vector<tq::fixtures::M30Rebar> rebars;
  // Rebars start at trace 100 and repeat every 180 traces. The 43-item cap stops the list before
  // kTraces does: the last rebar is at 100 + 42 * 180 = 7660. Every t here is a multiple of 5, so
  // t % 5 * 30 is always 0 and the second value is always 60.
  for (int t = 100; t < kTraces && rebars.size() < 43; t += 180) rebars.push_back({t, 60 + t % 5 * 30, 900});
  return rebars;
}

// Every file goes into one static temporary directory that lasts until the program exits. If a
// file cannot be written, the program aborts, because no benchmark can run without its file.
QString WriteOnce(const QString& name, const QByteArray& bytes) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(name);
  if (!tq::fixtures::WriteFixtureFile(path, bytes)) std::abort();
  return path;
}

// The file is built and written on the first call, and the same path is returned on every later
// call.
const QString& WqdPath() {
  static const QString p =
      WriteOnce("SCAN.WQD", tq::fixtures::MakeWqdFile(tq::fixtures::RealisticWqd(kTraces, Rebars())));
  return p;
}
const QString& TextPath() {
  static const QString p = WriteOnce(
      "M0001.001", tq::fixtures::MakeM30TextFile(tq::fixtures::RealisticM30Text(kTraces, Rebars(), false)));
  return p;
}
const QString& HexPath() {
  static const QString p = WriteOnce(
      "T0001.002", tq::fixtures::MakeM30TextFile(tq::fixtures::RealisticM30Text(kTraces, Rebars(), true)));
  return p;
}

// Bytes of the four M30 matrices of an n-trace measurement.
size_t MatrixBytes(int n) {
  const size_t narrow = tq::kSamplesM30 + 1, wide = tq::kSamplesM30x2 + 1;
  // Two of the matrices have n + 2 rows and two have n rows. Each row has one int32 column more
  // than its sample count.
  return sizeof(int32_t) * (size_t(n + 2) * (narrow + wide) + size_t(n) * (narrow + wide));
}

void Floor(benchmark::State& state, const QString& path) {
  const size_t bytes = MatrixBytes(kTraces);
  for (auto _ : state) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("open failed");
    const QByteArray data = f.readAll();
    // A fresh block is allocated on every iteration, and memset touches every byte so all its
    // pages are actually mapped. This mirrors a reader that allocates and fills new matrices.
    auto* p = static_cast<char*>(std::malloc(bytes));
    std::memset(p, 1, bytes);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(data.data());
    std::free(p);
  }
}

void BM_FloorWqd8000(benchmark::State& state) { Floor(state, WqdPath()); }
// Five repetitions, with only the aggregates (mean, median, deviation) reported.
BENCHMARK(BM_FloorWqd8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadWqd8000(benchmark::State& state) {
  for (auto _ : state) {
    // A new Measurement on each iteration makes the matrix allocation part of the read time.
    tq::Measurement m;
    if (!tq::ReadWqdFile(WqdPath(), m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.raw1024M30.data());
  }
}
BENCHMARK(BM_ReadWqd8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteWqd8000(benchmark::State& state) {
  tq::Measurement m;
  // The file is read once, outside the timed loop; the three file fields are then copied from the
  // data info that read filled in.
  if (!tq::ReadWqdFile(WqdPath(), m)) std::abort();
  m.fileEr = float(m.dataInfo.Er);
  m.fileXUnit = m.dataInfo.XUnit;
  m.fileYUnit = m.dataInfo.YUnit;
  QTemporaryDir dir;
  const QString out = dir.filePath("OUT.WQD");
  for (auto _ : state)
    if (!tq::WriteWqdFile(out, m)) state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteWqd8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FloorM30Text8000(benchmark::State& state) { Floor(state, TextPath()); }
BENCHMARK(BM_FloorM30Text8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadM30Text8000(benchmark::State& state) {
  for (auto _ : state) {
    tq::Measurement m;
    if (!tq::ReadM30TextFile(TextPath(), m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.raw1024M30.data());
  }
}
BENCHMARK(BM_ReadM30Text8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadM30Hex8000(benchmark::State& state) {
  for (auto _ : state) {
    tq::Measurement m;
    // The same reader as the text benchmark, applied to the file made with hexadecimal traces.
    if (!tq::ReadM30TextFile(HexPath(), m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.raw1024M30.data());
  }
}
BENCHMARK(BM_ReadM30Hex8000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// Peak resident memory of measurement-dump reading an 8000-trace M50 ZTX, against the
// bytes of the trace matrices the model holds after the read. The read runs in a child
// process (the program beside this one), so the figure is that program's own peak.
//
// Counters: peak_rss_MB (the child's maximum resident set), matrices_MB (the model's
// matrices), ratio (peak_rss / matrices; the goal is at most 1.1).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "child_process.h"
#include "fixtures/ztx_fixture.h"
#include "measurement/measurement.h"
#include "measurement/ztx_file.h"

namespace {

QString gProgramDir;

size_t MatrixBytes(const tq::Measurement& m) {
  const tq::TraceMatrix* all[] = {&m.raw512M30,      &m.raw1024M30,      &m.processed512M30,
                                  &m.processed1024M30, &m.raw768M50,     &m.original768M50,
                                  &m.raw1536M50,     &m.original1536M50, &m.processed768M50,
                                  &m.processed1536M50};
  size_t total = 0;
  for (const tq::TraceMatrix* t : all) total += t->byteSize();
  return total;
}

// Runs program with one argument, its output thrown away; the child's peak RSS in bytes.
long ChildPeakRss(const QString& program, const QString& arg) {
  const auto child = tq::bench::RunChild(program, {arg});
  return child ? child->peakBytes : -1;
}

void BM_DumpPeakMemory8000(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Z8000.ZTX"));
  tq::fixtures::ScanScene scene;
  scene.traces = tq::kMaxTracesM50;
  for (int t = 100; t < scene.traces; t += 400) scene.rebars.push_back({t, 150 + (t / 400) % 4 * 60});
  if (!tq::fixtures::WriteZtxFixture(file, tq::fixtures::RealisticZtx(scene))) {
    state.SkipWithError("cannot write the ZTX file");
    return;
  }
  const QString dump = gProgramDir + QStringLiteral("/measurement-dump");
  if (!QFileInfo(dump).isExecutable()) {
    state.SkipWithError("measurement-dump is not built beside this program");
    return;
  }
  tq::Measurement m;
  if (!tq::ReadZtxFile(file, m)) {
    state.SkipWithError("the ZTX file does not read");
    return;
  }
  const double matrices = double(MatrixBytes(m));
  m = tq::Measurement{};

  long peak = 0;
  for (auto _ : state) {
    peak = ChildPeakRss(dump, file);
    if (peak < 0) {
      state.SkipWithError("measurement-dump failed");
      return;
    }
  }
  state.counters["peak_rss_MB"] = double(peak) / (1 << 20);
  state.counters["matrices_MB"] = matrices / (1 << 20);
  state.counters["ratio"] = double(peak) / matrices;
}
BENCHMARK(BM_DumpPeakMemory8000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tq::bench::ChildBenchMain(argc, argv, gProgramDir); }

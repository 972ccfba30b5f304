// make-samples (beside this program, in a child process) for 2000 and 8000 traces: every
// format and variant it writes. The time should grow with the traces in proportion.
//
// Counters: traces; ms_per_1000_traces (about the same for both counts when the time
// grows linearly).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "child_process.h"

namespace {

QString gProgramDir;

void BM_MakeSamples(benchmark::State& state) {
  const QString tool = gProgramDir + QStringLiteral("/make-samples");
  if (!QFileInfo(tool).isExecutable()) {
    state.SkipWithError("make-samples is not built beside this program");
    return;
  }
  const int traces = int(state.range(0));
  double totalMs = 0;
  for (auto _ : state) {
    QTemporaryDir out;
    QElapsedTimer clock;
    clock.start();
    if (!tq::bench::RunChild(tool, {out.path(), QStringLiteral("--traces"), QString::number(traces)})) {
      state.SkipWithError("make-samples failed");
      return;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    totalMs += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["traces"] = traces;
  state.counters["ms_per_1000_traces"] = totalMs / double(state.iterations()) * 1000.0 / traces;
}
BENCHMARK(BM_MakeSamples)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tq::bench::ChildBenchMain(argc, argv, gProgramDir); }

// Start-up to the frame shown (settings and language file, report layout, system
// tables, menus, the frame window) against the floor of LoadSystemTables measured in
// the same binary. Target: at most 1.5 x that floor + 100 ms.

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include "program/frame_state.h"
#include "systemdata/system_tables.h"
#include "app/ui/frm_mdi.h"
#include "platform/messages.h"

namespace {

const QString kDir = QStringLiteral(TQ_SYSTEMDATA_DIR);

void BM_LoadSystemTablesFloor(benchmark::State& state) {
  for (auto _ : state) {
    QString why;
    if (!tq::LoadSystemTables(kDir, &why)) state.SkipWithError(qPrintable(why));
  }
}
BENCHMARK(BM_LoadSystemTablesFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartupToFrameShown(benchmark::State& state) {
  tq::SetSystemDataDir(kDir);
  for (auto _ : state) {
    tq::FrmMDI frame(tq::FrmMDI::Options{false});
    if (!frame.Startup({})) state.SkipWithError("start-up failed");
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(frame.isVisible());
    state.PauseTiming();
    frame.close();
    tq::gDataWindows.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFrameShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tq::ScriptedMessages boxes;  // a failed start-up is reported, never waited on
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

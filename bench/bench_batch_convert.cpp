// Batch conversion of 50 scans against the conversion of one, for both outputs: JPEG
// files, and one batch workbook. Each run is batch-convert (beside this program) in a
// child process, so the memory figure is that run's own peak; the scans come from
// make-samples (2000 traces, an M50 ZTX and an M30 WQD taking turns).
//
// Counters: peak_one_MB (the largest peak of converting one of the files alone),
// peak_50_MB, memory_ratio (goal at most 1.2); sum_single_ms (the conversions of the
// same files one by one, start-up aside), batch_ms, time_ratio (goal at most 1.2).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include "child_process.h"

namespace {

constexpr int kFiles = 50;
constexpr int kTraces = 2000;

QString gProgramDir;

struct ChildRun {
  long peakBytes = 0;
  double convertMs = 0;  // as batch-convert reports it
};

std::optional<ChildRun> RunConvert(const QString& program, const QStringList& args) {
  const auto child = tq::bench::RunChild(program, args);
  if (!child) return std::nullopt;
  ChildRun run;
  run.peakBytes = child->peakBytes;
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral(" in (\\d+) ms")).match(QString::fromStdString(child->output));
  if (m.hasMatch()) run.convertMs = m.captured(1).toDouble();
  return run;
}

// The 50 scans, made once.
struct Scans {
  QTemporaryDir dir;
  QStringList files;
  QString error;
};

const Scans& TheScans() {
  static Scans scans = [] {
    Scans s;
    const QString samples = s.dir.filePath(QStringLiteral("samples"));
    if (!tq::bench::RunChild(gProgramDir + QStringLiteral("/make-samples"),
                  {samples, QStringLiteral("--traces"), QString::number(kTraces)})) {
      s.error = QStringLiteral("make-samples failed (is it built beside this program?)");
      return s;
    }
    const QString sources[] = {samples + QStringLiteral("/Z0001.ZTX"), samples + QStringLiteral("/W0001.WQD")};
    for (int i = 0; i < kFiles; ++i) {
      const QString& from = sources[i % 2];
      const QString to = s.dir.filePath(QStringLiteral("S%1.%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(QFileInfo(from).suffix()));
      if (!QFile::copy(from, to)) {
        s.error = QStringLiteral("cannot copy the samples");
        return s;
      }
      s.files << to;
    }
    return s;
  }();
  return scans;
}

void RunBatch(benchmark::State& state, const char* form) {
  const Scans& scans = TheScans();
  if (!scans.error.isEmpty()) {
    state.SkipWithError(scans.error.toStdString().c_str());
    return;
  }
  const QString tool = gProgramDir + QStringLiteral("/batch-convert");
  if (!QFileInfo(tool).isExecutable()) {
    state.SkipWithError("batch-convert is not built beside this program");
    return;
  }
  const QString mode = QLatin1String(form);
  long peakOne = 0, peakAll = 0;
  double sumSingle = 0, batch = 0;
  for (auto _ : state) {
    QTemporaryDir out;
    for (int i = 0; i < scans.files.size(); ++i) {
      const QString folder = out.filePath(QStringLiteral("one%1").arg(i));
      QDir().mkpath(folder);
      const auto one = RunConvert(tool, {mode, folder, scans.files[i]});
      if (!one) {
        state.SkipWithError("a single conversion failed");
        return;
      }
      peakOne = std::max(peakOne, one->peakBytes);
      sumSingle += one->convertMs;
    }
    const QString folder = out.filePath(QStringLiteral("all"));
    QDir().mkpath(folder);
    const auto all = RunConvert(tool, QStringList{mode, folder} + scans.files);
    if (!all) {
      state.SkipWithError("the batch conversion failed");
      return;
    }
    peakAll = all->peakBytes;
    batch = all->convertMs;
  }
  state.counters["peak_one_MB"] = double(peakOne) / (1 << 20);
  state.counters["peak_50_MB"] = double(peakAll) / (1 << 20);
  state.counters["memory_ratio"] = double(peakAll) / double(std::max(1L, peakOne));
  state.counters["sum_single_ms"] = sumSingle;
  state.counters["batch_ms"] = batch;
  state.counters["time_ratio"] = batch / std::max(1.0, sumSingle);
}

void BM_BatchJpeg50(benchmark::State& state) { RunBatch(state, "--jpeg"); }
void BM_BatchWorkbook50(benchmark::State& state) { RunBatch(state, "--workbook"); }
BENCHMARK(BM_BatchJpeg50)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchWorkbook50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tq::bench::ChildBenchMain(argc, argv, gProgramDir); }

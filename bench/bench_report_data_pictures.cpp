// Reports of many long scans, built by report-build (beside this program) in a child
// process, as a user builds them: the workbook's size, the peak memory of the build and
// its time.
//
// The scans are those of make-samples (beside this program) with --traces 8000 and
// --seed 1 to 5: per seed Z0001.ZTX, W0001.WQD, M0001.001, T0001.002 (8000 traces) and
// B0001.TXD, T0001.TXD (6000, the TXD capacity), 30 different scans. make-samples takes
// a while for these; with TQ_BENCH_SCANS=DIR they are written into DIR once and taken
// from there on later runs (else into a temporary folder).
//
// BM_A3WReportOf30Scans: the 30 scans, one per data item, on A3 landscape. Counters:
// workbook_MB; peak_MB; one_scan_peak_MB, the peak of the same report holding only its
// largest scan (by file size); memory_ratio = peak_MB / one_scan_peak_MB (goal at most 2);
// build_s.
// BM_A4LReportOf10Scans: the 8000-trace scans of seeds 1 and 2 and two more of seed 3, one
// per data item, on A4 portrait. Counters: workbook_MB, peak_MB, build_s.
//
// With TQ_BASELINE_REPORT_BUILD=PROGRAM another report-build (an earlier build) makes the
// same reports too: baseline_MB, baseline_peak_MB and size_ratio = workbook_MB /
// baseline_MB (goals: at most 0.5 for the A3 report, 0.3 for the A4 one).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "child_process.h"

namespace {

QString gProgramDir;

// Per seed: the scans a report takes, in this order.
const char* const kScanNames[] = {"Z0001.ZTX", "W0001.WQD", "M0001.001", "T0001.002", "B0001.TXD", "T0001.TXD"};
constexpr int kSeeds = 5;

struct Scans {
  std::unique_ptr<QTemporaryDir> temporary;
  QString dir;
  QStringList files;  // 30: seed by seed, kScanNames within a seed
  QString error;
};

// The scans of seed 1 to 5, written by make-samples where they are not there yet.
const Scans& TheScans() {
  static Scans s;
  static bool made = false;
  if (made) return s;
  made = true;
  s.dir = qEnvironmentVariable("TQ_BENCH_SCANS");
  if (s.dir.isEmpty()) {
    s.temporary = std::make_unique<QTemporaryDir>();
    s.dir = s.temporary->path();
  }
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const QString folder = QDir(s.dir).filePath(QStringLiteral("seed%1").arg(seed));
    QStringList files;
    for (const char* name : kScanNames) files << QDir(folder).filePath(QString::fromLatin1(name));
    const bool there = std::all_of(files.begin(), files.end(), [](const QString& f) { return QFileInfo(f).size() > 0; });
    if (!there && !tq::bench::RunChild(gProgramDir + QStringLiteral("/make-samples"),
                                       {folder, QStringLiteral("--traces"), QStringLiteral("8000"),
                                        QStringLiteral("--seed"), QString::number(seed)})) {
      s.error = QStringLiteral("make-samples failed (is it built beside this program?)");
      return s;
    }
    s.files << files;
  }
  return s;
}

QString WriteLayout(const QString& path, const char* sheet, int dataItems) {
  QFile f(path);
  const QByteArray ini = QByteArrayLiteral("[Common]\r\nSheet=") + sheet + "\r\nPhotoNum=0\r\nDataNum=" +
                         QByteArray::number(dataItems) + "\r\nPageBreak=0\r\n";
  if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size()) return QString();
  return path;
}

struct Build {
  long peakBytes = 0;
  qint64 workbookBytes = 0;
  double seconds = 0;
};

// One report-build run: the scans into data slots 0, 1, ... on the layout's paper.
std::optional<Build> RunBuild(const QString& program, const QString& layout, const QStringList& scans,
                              const QString& out) {
  QStringList args{QStringLiteral("--language"), QStringLiteral("en"), QStringLiteral("--layout"), layout};
  for (int i = 0; i < scans.size(); ++i) args << QStringLiteral("--data") << QStringLiteral("%1=%2").arg(i).arg(scans[i]);
  args << out;
  QFile::remove(out);
  QElapsedTimer clock;
  clock.start();
  const auto child = tq::bench::RunChild(program, args);
  if (!child) return std::nullopt;
  Build b;
  b.seconds = double(clock.nsecsElapsed()) / 1e9;
  b.peakBytes = child->peakBytes;
  b.workbookBytes = QFileInfo(out).size();
  return b;
}

// The report of `scans` on `sheet` by this build (and by the baseline, when given), with
// the counters the file's head names; oneScan: also the report of its largest scan alone.
void MeasureReport(benchmark::State& state, const char* sheet, const QStringList& scans, bool oneScan) {
  const Scans& all = TheScans();
  if (!all.error.isEmpty()) {
    state.SkipWithError(all.error.toStdString().c_str());
    return;
  }
  QTemporaryDir dir;
  const QString layout = WriteLayout(dir.filePath(QStringLiteral("layout.ini")), sheet, int(scans.size()));
  const QString program = gProgramDir + QStringLiteral("/report-build");
  const QString baseline = qEnvironmentVariable("TQ_BASELINE_REPORT_BUILD");
  QString largest = scans.value(0);
  for (const QString& s : scans)
    if (QFileInfo(s).size() > QFileInfo(largest).size()) largest = s;
  for (auto _ : state) {
    const auto report = RunBuild(program, layout, scans, dir.filePath(QStringLiteral("report.xlsx")));
    if (!report) {
      state.SkipWithError("report-build failed (is it built beside this program?)");
      return;
    }
    state.SetIterationTime(report->seconds);
    state.counters["workbook_MB"] = double(report->workbookBytes) / 1e6;
    state.counters["peak_MB"] = double(report->peakBytes) / 1e6;
    state.counters["build_s"] = report->seconds;
    if (oneScan) {
      const auto one = RunBuild(program, layout, {largest}, dir.filePath(QStringLiteral("one.xlsx")));
      if (!one) {
        state.SkipWithError("report-build failed on the largest scan");
        return;
      }
      state.counters["one_scan_peak_MB"] = double(one->peakBytes) / 1e6;
      state.counters["memory_ratio"] = double(report->peakBytes) / double(one->peakBytes);
    }
    if (!baseline.isEmpty()) {
      const auto before = RunBuild(baseline, layout, scans, dir.filePath(QStringLiteral("baseline.xlsx")));
      if (!before) {
        state.SkipWithError("the baseline report-build failed");
        return;
      }
      state.counters["baseline_MB"] = double(before->workbookBytes) / 1e6;
      state.counters["baseline_peak_MB"] = double(before->peakBytes) / 1e6;
      state.counters["baseline_s"] = before->seconds;
      state.counters["size_ratio"] = double(report->workbookBytes) / double(before->workbookBytes);
    }
  }
}

void BM_A3WReportOf30Scans(benchmark::State& state) {
  MeasureReport(state, "A3W", TheScans().files, true);
}
BENCHMARK(BM_A3WReportOf30Scans)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_A4LReportOf10Scans(benchmark::State& state) {
  QStringList scans;
  const QStringList& all = TheScans().files;
  const int perSeed = int(std::size(kScanNames));
  for (int seed = 0; seed < 3; ++seed)
    for (int i = 0; i < (seed < 2 ? 4 : 2); ++i) scans << all.value(seed * perSeed + i);
  MeasureReport(state, "A4L", scans, false);
}
BENCHMARK(BM_A4LReportOf10Scans)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tq::bench::ChildBenchMain(argc, argv, gProgramDir); }

// Reading an 8000-trace M50 ZTX file (read, doubling, stretch, gain curve) against a floor measured
// in the same binary: read the file's bytes, then one write pass over freshly allocated
// memory of the size of the model's matrices. The read's median should stay within 2x
// the floor's. A child process also reports the read's peak resident memory against the
// bytes of the matrices.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QProcess>


#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fixtures/ztx_fixture.h"
#include "measurement/measurement.h"
#include "measurement/ztx_file.h"
#include "processing/processing.h"

namespace {

constexpr int kTraces = 8000;

const QString& ScanPath() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("scan8000.ztx"));
    tq::fixtures::ScanScene scene;
    scene.traces = kTraces;
    for (int t = 200; t < kTraces; t += 400) scene.rebars.push_back({t, 120 + (t / 400 % 5) * 60});
    if (!tq::fixtures::WriteZtxFixture(p, tq::fixtures::RealisticZtx(scene))) std::abort();
    return p;
  }();
  return path;
}

// Bytes of the six M50 matrices of an n-trace measurement.
size_t MatrixBytes(int n) {
  const size_t narrow = tq::kSamplesM50 + 1, wide = tq::kSamplesM50x2 + 1;
  return sizeof(int32_t) * (2 * size_t(n + 4) * narrow + 2 * size_t(n + 4) * wide +
                            size_t(n) * narrow + size_t(n) * wide);
}

void BM_ReadZtx8000(benchmark::State& state) {
  const QString& path = ScanPath();
  for (auto _ : state) {
    tq::Measurement m;
    if (!tq::ReadZtxFile(path, m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.raw1536M50.data());
  }
}
BENCHMARK(BM_ReadZtx8000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Floor8000(benchmark::State& state) {
  const QString& path = ScanPath();
  const size_t bytes = MatrixBytes(kTraces);
  for (auto _ : state) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("open failed");
    const QByteArray content = f.readAll();
    benchmark::DoNotOptimize(content.constData());
    auto* p = static_cast<char*>(std::malloc(bytes));
    std::memset(p, 1, bytes);
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
    std::free(p);
  }
}
BENCHMARK(BM_Floor8000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Peak resident memory of one read, in a fresh process of this program ("--read-once
// PATH"): its peak before and after the read.
void BM_ReadZtx8000PeakMemory(benchmark::State& state) {
  const QString& path = ScanPath();
  for (auto _ : state) {
    QProcess child;
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--read-once"), path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
      state.SkipWithError("child failed");
      break;
    }
    const QList<QByteArray> kb = child.readAllStandardOutput().trimmed().split(' ');
    if (kb.size() != 2) {
      state.SkipWithError("child output");
      break;
    }
    const double matricesMb = double(MatrixBytes(kTraces)) / 1048576.0;
    const double peakMb = double(kb[1].toLong() - kb[0].toLong()) / 1024.0;
    state.counters["matrices_MB"] = matricesMb;
    state.counters["read_peak_MB"] = peakMb;
    state.counters["ratio"] = peakMb / matricesMb;
  }
}
BENCHMARK(BM_ReadZtx8000PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Peak resident set of this process in KB (VmHWM: per address space, so an exec starts
// it afresh, unlike the rusage maximum).
long PeakResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

int ReadOnce(const char* path) {
  const long before = PeakResidentKb();
  tq::Measurement m;
  const bool ok = tq::ReadZtxFile(QString::fromLocal8Bit(path), m);
  const long after = PeakResidentKb();
  std::printf("%ld %ld\n", before, after);
  return ok && before > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  tq::InstallProcessingHooks();  // a read ends with the automatic gain curve, as in the program
  if (argc == 3 && std::strcmp(argv[1], "--read-once") == 0) return ReadOnce(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// LoadSystemTables against a floor in the same binary: reading the bytes of the same
// table files and splitting them into lines, with no parsing. Target: at most 3x the floor.

#include "systemdata/system_tables.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const QString kDir = QStringLiteral(TQ_SYSTEMDATA_DIR);

void BM_LoadSystemTables(benchmark::State& state) {
  for (auto _ : state) {
    QString why;
    if (!tq::LoadSystemTables(kDir, &why)) state.SkipWithError(qPrintable(why));
    benchmark::DoNotOptimize(tq::gColorTableM50(3, 17));
  }
}
BENCHMARK(BM_LoadSystemTables)->Unit(benchmark::kMillisecond);

void BM_ReadAndSplitFloor(benchmark::State& state) {
  QStringList files;
  for (const char* sub : {"/M30", "/M50"}) {
    QDirIterator it(kDir + QLatin1String(sub), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  }
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (const QString& path : files) {
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open a table file");
      const QByteArray bytes = f.readAll();
      const char* p = bytes.constData();
      const char* end = p + bytes.size();
      while (const void* nl = std::memchr(p, '\n', size_t(end - p))) {
        ++lines;
        p = static_cast<const char*>(nl) + 1;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = double(lines);
  state.counters["files"] = double(files.size());
}
BENCHMARK(BM_ReadAndSplitFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

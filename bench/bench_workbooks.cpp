// The image workbook of the largest M50 window (a picture 8000 traces wide, 99 markers):
// writing the whole .xlsx file, against the floor of encoding its picture as PNG, and
// the one-sheet batch workbook after 5 blocks (its sixth save rewrites them all).
#include <benchmark/benchmark.h>

#include "gui_bench_main.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "platform/messages.h"
#include "workbooks/batch_workbook.h"
#include "workbooks/image_workbook.h"

namespace {

using namespace tq;

struct Window {
  Measurement m;
  QImage pics;
  MarkerListSummary list;
};

Window& LargeWindow() {
  static Window w = [] {
    for (int k = 20; k <= 200; ++k) {
      for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s * 1000.0 / k;
    }
    for (size_t i = 0; i < gLanguageTexts.MarkerList.size(); ++i) gLanguageTexts.MarkerList[i] = QStringLiteral("項目");
    Window s;
    s.m.fileType = kFileTypeZtx;
    s.m.dataInfo.TraceCount = 8000;
    s.m.dataInfo.XDataSize = 8000;
    s.m.traceCapacity = 8000;
    s.m.dataInfo.Er = 8.0;
    for (int slot = 1; slot <= kMarkerSlotsM50; ++slot) s.m.markersM50[0][size_t(slot)] = {-1, slot * 80, 100 + slot};
    s.list.listCount = 100;
    // The composed picture: depth scale, data columns, A-scope and colour bar.
    s.pics = QImage(50 + 8000 + 150, 792 + 60, QImage::Format_RGB32);
    for (int y = 0; y < s.pics.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(s.pics.scanLine(y));
      for (int x = 0; x < s.pics.width(); ++x) line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return s;
  }();
  return w;
}

void BM_PngFloor(benchmark::State& state) {
  const Window& w = LargeWindow();
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    benchmark::DoNotOptimize(writer.write(w.pics));
  }
}
BENCHMARK(BM_PngFloor)->Unit(benchmark::kMillisecond);

void BM_WriteImageWorkbookM50(benchmark::State& state) {
  const Window& w = LargeWindow();
  QTemporaryDir dir;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        WriteImageWorkbookM50(dir.filePath(QStringLiteral("LINE01_ZTX")), w.m, w.pics, w.list, 1, 8000, 1));
  }
}
BENCHMARK(BM_WriteImageWorkbookM50)->Unit(benchmark::kMillisecond);

void BM_AppendSixthBlock(benchmark::State& state) {
  const Window& w = LargeWindow();
  QTemporaryDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 5; ++i) {
      AppendImageWorkbookM50(dir.filePath(QStringLiteral("F%1").arg(i)), w.m, w.pics, w.list, 1, 8000, 1, i == 0, false);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        AppendImageWorkbookM50(dir.filePath(QStringLiteral("F5")), w.m, w.pics, w.list, 1, 8000, 1, false, true));
  }
}
BENCHMARK(BM_AppendSixthBlock)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Message boxes answer themselves while the benchmarks run.
tq::ScriptedMessages* const gMessages = new tq::ScriptedMessages;
}  // namespace

TQ_GUI_BENCHMARK_MAIN()

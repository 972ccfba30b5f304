// The export of the largest M50 window (8000 traces, full range, A-scope, cursor and all
// three text lines): composing the picture, and composing plus writing the JPEG file,
// against the floor of encoding a picture of the same size at the same quality.
#include <benchmark/benchmark.h>

#include "gui_bench_main.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "export/compose.h"
#include "export/jpeg_file.h"
#include "measurement/measurement.h"
#include "view/bmode_image.h"
#include "view/depth_scale.h"

namespace {

using namespace tq;

// Holds the scan together with the B-mode picture and the depth-scale picture made from it;
// SourceOf passes both pictures and a pointer to the scan to composition.
struct Window {
  Measurement m;
  QImage markImage;
  QImage scaleImage;
};

// Built once, on the first call, by the static initialiser: the colour table and language texts
// are set first, then the processed matrices are filled, and the two pictures are made from the
// finished scan last.
Window& LargeWindow() {
  static Window w = [] {
    for (int c = 0; c <= 11; ++c) {
      // All 12 tables are filled for every value from -32768 to 32767; for example, v = 0 in table
      // 3 gives 32768 * 257 + 3 = 8421379.
      for (int v = -32768; v <= 32767; ++v) gColorTableM50(c, v) = (v + 32768) * 0x0101 + c;
    }
    for (auto& s : gLanguageTexts.PrcsCap) s = QStringLiteral("処理");
    for (auto& s : gLanguageTexts.Menu3) s = QStringLiteral("感度");
    for (auto& s : gLanguageTexts.Tire) s = QStringLiteral("タイヤ");
    for (auto& s : gLanguageTexts.Speed) s = QStringLiteral("速度");
    Window s;
    Measurement& m = s.m;
    m.fileType = kFileTypeZtx;
    m.fileName = {QStringLiteral("/tmp/LARGE.ZTX"), QStringLiteral("LARGE.ZTX")};
    m.traceCapacity = 8000;
    m.dataInfo.TraceCount = 8000;
    m.dataInfo.XDataSize = 8000;
    m.dataInfo.Direction = 1;
    m.dataInfo.Er = 0;  // time axis: no depth tables needed
    m.dataInfo.Date = QStringLiteral("2024/05/01");
    m.processed1536M50.resize(1, 8000, kSamplesM50x2);
    m.processed768M50.resize(1, 8000, kSamplesM50);
    // Traces run from 1 to 8000. Each sample of the 1536 row is ((t * 37 + i * 101) % 65536) -
    // 32768, so it stays within -32768..32767 (for t = 1, i = 1 it is -32630). The 768 row takes
    // every second sample, up[2i].
    for (int t = 1; t <= 8000; ++t) {
      int32_t* up = m.processed1536M50.row(t);
      for (int i = 1; i <= kSamplesM50x2; ++i) up[i] = ((t * 37 + i * 101) % 65536) - 32768;
      int32_t* st = m.processed768M50.row(t);
      for (int i = 1; i <= kSamplesM50; ++i) st[i] = up[2 * i];
      // On 16 of the traces (every 500th), column 0 of the 768 row is set to 48; this column lies
      // outside the sample columns 1..768.
      if (t % 500 == 0) st[0] = 48;
    }
    MakeBModeImageM50(m, s.markImage);
    std::vector<int32_t> depthOfRow;
    DrawDepthScaleM50(m.dataInfo, depthOfRow, s.scaleImage);
    return s;
  }();
  return w;
}

// A new options value is built on each call, so every benchmark composes with identical settings.
ExportOptions AllOptions() {
  ExportOptions o;
  o.AChk = 0;
  o.SL = 1;
  o.EL = 0;
  o.DChk = 0;
  o.MjDChk = 0;
  o.MkDChk = 0;
  o.MkD = QDate(2025, 1, 1);
  o.CursorPrint = 0;
  o.SensPrint = 0;
  o.UseModelPrint = 0;
  o.UseSpeedPrint = 0;
  return o;
}

ComposeSource SourceOf(const Window& w) {
  ComposeSource s;
  s.measurement = &w.m;
  s.markImage = w.markImage;
  s.scaleImage = w.scaleImage;
  // The cursor sits at trace 4000, the middle of the 8000 traces.
  s.cursorX = 4000;
  s.cursorY = 300;
  return s;
}

void BM_ComposeM50Full(benchmark::State& state) {
  const Window& w = LargeWindow();
  const ComposeSource source = SourceOf(w);
  for (auto _ : state) {
    auto r = MakeJPGM50(source, AllOptions());
    if (!r) state.SkipWithError("compose failed");
    benchmark::DoNotOptimize(r->image.constBits());
  }
}
BENCHMARK(BM_ComposeM50Full)->Unit(benchmark::kMillisecond);

void BM_ComposeAndJpegM50Full(benchmark::State& state) {
  Window& w = LargeWindow();
  const ComposeSource source = SourceOf(w);
  QTemporaryDir dir;
  MarkerListSummary list;
  for (auto _ : state) {
    // The window is composed again on each iteration, so the timing covers both composing and
    // saving; SL, EL and MjD are carried over from the compose result.
    auto r = MakeJPGM50(source, AllOptions());
    SaveJpgRequest req;
    req.SL = r->SL;
    req.EL = r->EL;
    req.MjD = r->MjD;
    req.MFChk = 2;
    req.fpath = dir.path();
    req.FName = QStringLiteral("large");
    // The same empty marker summary and the same file name in the temporary directory are used on
    // every iteration, so each save replaces the previous file.
    if (!SaveJPGFileM50(w.m, r->image, list, req).ok) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ComposeAndJpegM50Full)->Unit(benchmark::kMillisecond);

// Floor: encoding a picture of the composed size at quality 90 into memory.
void BM_JpegEncodeFloor(benchmark::State& state) {
  const Window& w = LargeWindow();
  // The picture is composed once, before the loop, so only the encoding is timed; the width and
  // height counters record its size.
  const QImage image = MakeJPGM50(SourceOf(w), AllOptions())->image;
  state.counters["width"] = image.width();
  state.counters["height"] = image.height();
  for (auto _ : state) {
    // Each encode gets a new in-memory buffer, so no file is written and no output builds up
    // between iterations.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(kJpegQuality);
    writer.write(image);
    benchmark::DoNotOptimize(buffer.data().constData());
  }
}
BENCHMARK(BM_JpegEncodeFloor)->Unit(benchmark::kMillisecond);

}  // namespace

TQ_GUI_BENCHMARK_MAIN()

namespace {
// This registers after the main macro; BENCHMARK registration happens in static initialisation, so
// it still runs. It times only writing the already composed picture to a fixed path.
void BM_SaveJpegImageOnly(benchmark::State& state) {
  const QImage image = MakeJPGM50(SourceOf(LargeWindow()), AllOptions())->image;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("only.jpg"));
  for (auto _ : state) {
    if (!SaveJpegImage(image, path)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveJpegImageOnly)->Unit(benchmark::kMillisecond);
}  // namespace

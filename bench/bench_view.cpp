// The B-mode picture of the largest M50 scan (8000 traces) against the floor of one
// write pass over the same picture's pixels; the depth scale and the cursor update.
#include <benchmark/benchmark.h>

#include "gui_bench_main.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "systemdata/system_tables.h"
#include "fixtures/ztx_fixture.h"
#include "measurement/measurement.h"
#include "measurement/ztx_file.h"
#include "processing/processing.h"
#include "view/bmode_image.h"
#include "view/cursor.h"
#include "view/depth_scale.h"

namespace tq {
// Declared in tq ahead of its definition so the anonymous-namespace LargeM50 below can forward to
// it, and BM_DistanceBandM50 at the end calls it directly.
Measurement& LargeM50Ref();
}

namespace {

using namespace tq;

// Every caller gets the same measurement, so a benchmark that sets ViewRange or Er leaves that
// value for the next one; each benchmark therefore sets the fields it relies on itself.
Measurement& LargeM50() { return LargeM50Ref(); }

}  // namespace

tq::Measurement& tq::LargeM50Ref() {
  // The static lambda runs once, on the first call, so the colour table fill and the 8000-trace
  // matrices are built only once per process and outside any timed loop.
  static Measurement m = [] {
    for (int c = 0; c <= 11; ++c) {
      // Fills every colour index 0 to 11 over the whole int16 range, so any sample value below can
      // be looked up; e.g. v = -32767, c = 2 gives 1 * 257 + 2 = 259.
      for (int v = -32768; v <= 32767; ++v) gColorTableM50(c, v) = (v + 32768) * 0x0101 + c;
    }
    Measurement s;
    s.fileType = kFileTypeZtx;
    s.traceCapacity = 8000;
    s.dataInfo.TraceCount = 8000;
    s.dataInfo.XDataSize = 8000;
    s.dataInfo.Direction = 1;
    s.processed1536M50.resize(1, 8000, kSamplesM50x2);
    s.processed768M50.resize(1, 8000, kSamplesM50);
    // Traces run 1 to 8000 and samples from 1, while element 0 of a narrow row is also written
    // below, so each row has an element 0.
    for (int t = 1; t <= 8000; ++t) {
      int32_t* up = s.processed1536M50.row(t);
      // The modulo keeps every value in -32768 to 32767, the range the colour table was filled
      // for; e.g. t = 1, i = 1 gives 138 - 32768 = -32630.
      for (int i = 1; i <= kSamplesM50x2; ++i) up[i] = ((t * 37 + i * 101) % 65536) - 32768;
      int32_t* st = s.processed768M50.row(t);
      // Each narrow sample is every second wide sample, so i up to kSamplesM50 reads up[2 *
      // kSamplesM50], which has to lie within the wide row.
      for (int i = 1; i <= kSamplesM50; ++i) st[i] = up[2 * i];
      // Sets element 0 to 1 on traces 500, 1000, ..., 8000, sixteen of them.
      if (t % 500 == 0) st[0] = 1;
    }
    return s;
  }();
  return m;
}

namespace {
using namespace tq;

void BM_MakeBModeImageM50(benchmark::State& state) {
  Measurement& m = LargeM50();
  // The argument comes from Arg(0) to Arg(3) below; the value stays in the shared measurement
  // after this benchmark.
  m.dataInfo.ViewRange = int16_t(state.range(0));
  QImage image;
  for (auto _ : state) {
    if (!MakeBModeImageM50(m, image)) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(image.constBits());
  }
  // The label shows the size of the last picture built for this argument.
  state.SetLabel(QString("%1x%2").arg(image.width()).arg(image.height()).toStdString());
}
BENCHMARK(BM_MakeBModeImageM50)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The floor: writing every pixel of an 8000 x 816 picture once, row by row.
void BM_WritePassOverPicture(benchmark::State& state) {
  QImage image(8000, kBModeHeightM50, QImage::Format_RGB32);
  uint32_t v = 0;
  for (auto _ : state) {
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = v + uint32_t(x);
    }
    // Changing v each pass makes every pass write new values, and with DoNotOptimize and
    // ClobberMemory the writes cannot be dropped as dead stores.
    ++v;
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WritePassOverPicture)->Unit(benchmark::kMillisecond);

void BM_DrawDepthScaleM50(benchmark::State& state) {
  for (int k = 20; k <= 200; ++k) {
    // Setup outside the timed loop: each depth entry is s * 0.4, e.g. s = 10 gives 4.0, for k 20
    // to 200.
    for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s * 0.4;
  }
  DataInfo d;
  d.Er = 8.0;
  d.ViewRange = 1;
  std::vector<int32_t> rows;
  QImage scale;
  for (auto _ : state) {
    DrawDepthScaleM50(d, rows, scale);
    benchmark::DoNotOptimize(scale.constBits());
  }
}
BENCHMARK(BM_DrawDepthScaleM50)->Unit(benchmark::kMicrosecond);

void BM_UpdateCursorM50(benchmark::State& state) {
  Measurement& m = LargeM50();
  m.dataInfo.ViewRange = 0;
  m.dataInfo.Er = 0;
  CursorControls c;
  c.picbWidth = 404 * 15;
  c.picbHeight = 792 * 15;
  c.picbInsideWidth = 400;
  c.picaHeight = 792 * 15;
  c.picaInsideWidth = 128;
  int x = 1;
  for (auto _ : state) {
    CursorUpdate u = UpdateCursorM50(m, c, x, 300, true, true);
    benchmark::DoNotOptimize(u);
    // Cycles x through 1 to 8000: at 8000, 8000 % 8000 + 1 gives 1 again.
    x = x % 8000 + 1;
  }
}
BENCHMARK(BM_UpdateCursorM50)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// ---- open to first picture ----------------------------------------------------------
// An 8000-trace ZTX read, processed and drawn (picture, depth scale, colour bar, cursor
// readout with its A-scope), against the sum of the floors of those steps measured in
// this binary: the file's bytes read and the matrices written once (reading), the raw
// matrices read twice and the display matrices written once (processing), one write
// pass over the picture's pixels (drawing).

constexpr int kOpenTraces = 8000;

const QString& OpenScanPath() {
  // Static so the file outlives this call and is written only once for both open benchmarks; the
  // folder goes at process exit.
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("open8000.ztx"));
    tq::fixtures::ScanScene scene;
    scene.traces = kOpenTraces;
    // One rebar every 400 traces from trace 200, twenty in all, at depths cycling 120, 180, 240,
    // 300, 360 (t = 2200 gives 5 % 5 = 0, back to 120).
    for (int t = 200; t < kOpenTraces; t += 400) scene.rebars.push_back({t, 120 + (t / 400 % 5) * 60});
    if (!tq::fixtures::WriteZtxFixture(p, tq::fixtures::RealisticZtx(scene))) std::abort();
    return p;
  }();
  return path;
}

void BM_OpenToFirstPictureM50(benchmark::State& state) {
  const QString& path = OpenScanPath();
  for (int k = 20; k <= 200; ++k) {
    for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s * 0.4;
  }
  CursorControls c;
  c.picbWidth = 404 * 15;
  c.picbHeight = 792 * 15;
  c.picbInsideWidth = 400;
  c.picaHeight = 792 * 15;
  c.picaInsideWidth = 128;
  for (auto _ : state) {
    // A fresh Measurement each pass, so the read, processing and drawing are all timed from
    // scratch.
    Measurement m;
    if (!ReadZtxFile(path, m)) state.SkipWithError("read failed");
    // Processing and Er are set after the read and before ProcessDataM50.
    m.dataInfo.Processing = kProcessingAverageWave;
    m.dataInfo.Er = 8.0;
    if (!ProcessDataM50(m, kPolarityNone, SystemStcTablesM50())) state.SkipWithError("processing");
    QImage picture, scale;
    std::vector<int32_t> rows;
    if (!MakeBModeImageM50(m, picture)) state.SkipWithError("picture failed");
    DrawDepthScaleM50(m.dataInfo, rows, scale);
    const ColourBar bar = DrawClrBarM50(m.dataInfo.Color);
    const CursorUpdate u = UpdateCursorM50(m, c, 1, 1, true, true);
    benchmark::DoNotOptimize(picture.constBits());
    benchmark::DoNotOptimize(scale.constBits());
    benchmark::DoNotOptimize(bar.image.constBits());
    benchmark::DoNotOptimize(u);
  }
}
BENCHMARK(BM_OpenToFirstPictureM50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenFloorM50(benchmark::State& state) {
  const QString& path = OpenScanPath();
  const size_t narrow = kSamplesM50 + 1, wide = kSamplesM50x2 + 1;
  // The +1 matches element 0 of each row; two raw matrices of rawCells plus display matrices of
  // 8000 traces, 4 bytes each.
  const size_t rawCells = size_t(kOpenTraces + 4) * (narrow + wide);
  const size_t matrixBytes =
      sizeof(int32_t) * (2 * rawCells + size_t(kOpenTraces) * (narrow + wide));
  for (auto _ : state) {
    // Reading.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("open failed");
    const QByteArray content = f.readAll();
    benchmark::DoNotOptimize(content.constData());
    auto* matrices = static_cast<int32_t*>(std::malloc(matrixBytes));
    // Writing every byte touches every page of the allocation, as filling the matrices on a read
    // does.
    std::memset(matrices, 1, matrixBytes);
    // Processing: the raw cells read twice, the display cells written once.
    const int32_t* raw = matrices;
    int32_t* display = matrices + 2 * rawCells;
    int64_t sum = 0;
    for (size_t i = 0; i < rawCells; ++i) sum += raw[i];
    for (size_t i = 0; i < size_t(kOpenTraces) * (narrow + wide); ++i) display[i] = raw[i] - int32_t(sum);
    benchmark::DoNotOptimize(display);
    // Drawing: one write pass over the picture.
    QImage image(kOpenTraces, kBModeHeightM50, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = QRgb(x + y);
    }
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
    // Freed inside the loop, so each pass pays for the allocation as a read does.
    std::free(matrices);
  }
}
BENCHMARK(BM_OpenFloorM50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

TQ_GUI_BENCHMARK_MAIN()

namespace {
void BM_DistanceBandM50(benchmark::State& state) {
  // Uses the shared measurement directly; a BENCHMARK at namespace scope registers during static
  // initialisation, so it runs even though it follows the main definition.
  Measurement& m = tq::LargeM50Ref();
  for (auto _ : state) {
    QImage band = tq::PaintDistanceBand(tq::PlanDistanceBandM50(m));
    benchmark::DoNotOptimize(band.constBits());
  }
}
BENCHMARK(BM_DistanceBandM50)->Unit(benchmark::kMillisecond);
}  // namespace

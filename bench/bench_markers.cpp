// A marker edit on a full-size M50 scan (8000 traces, all three groups full: 297
// markers): the marker picture rebuilt from the B-mode picture and the list rebuilt,
// against the floor of one plain copy of the picture's top rows.

#include <benchmark/benchmark.h>

#include "gui_bench_main.h"

#include <QGuiApplication>
#include <QImage>

#include "markers/marker_list.h"
#include "markers/marker_overlay.h"
#include "measurement/measurement.h"
#include "view/bmode_image.h"

namespace {

using namespace tq;

Measurement& Scan() {
  static Measurement m;
  static bool built = false;
  if (!built) {
    built = true;
    m.fileType = kFileTypeZtx;
    m.dataInfo.TraceCount = kMaxTracesM50;
    m.dataInfo.ViewRange = 1;
    m.traceCapacity = kMaxTracesM50;
    for (int g = 0; g < kMarkerGroupsM50; ++g)
      for (int s = 1; s <= kMarkerSlotsM50; ++s)
        m.markersM50[size_t(g)][size_t(s)] = MarkerM50{-1, (g * 99 + s) * 26, 50 + s * 5};
  }
  return m;
}

const QImage& Base() {
  static QImage base = [] {
    QImage image(kMaxTracesM50, kBModeHeightM50, QImage::Format_RGB32);
    image.fill(0xFF336699);
    return image;
  }();
  return base;
}

void BM_CopyFloor(benchmark::State& state) {
  for (auto _ : state) {
    QImage copy = Base().copy(0, 0, kMaxTracesM50, kMarkPictureRowsM50);
    benchmark::DoNotOptimize(copy.constBits());
  }
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);

void BM_DrawMarkersAllGroups(benchmark::State& state) {
  QImage mark;
  for (auto _ : state) {
    DrawMarkersM50(Scan(), 0, true, Base(), 15, mark);
    benchmark::DoNotOptimize(mark.constBits());
  }
}
BENCHMARK(BM_DrawMarkersAllGroups)->Unit(benchmark::kMillisecond);

void BM_MarkerListAllGroups(benchmark::State& state) {
  const DepthLookup depth = [](int32_t, int32_t s) -> std::optional<double> { return s * 0.5; };
  for (auto _ : state) {
    MarkerList list = BuildMarkerListM50(Scan(), 0, true, depth);
    benchmark::DoNotOptimize(list.rows.data());
  }
}
BENCHMARK(BM_MarkerListAllGroups)->Unit(benchmark::kMillisecond);

}  // namespace

TQ_GUI_BENCHMARK_MAIN()

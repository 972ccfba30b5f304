// The data window on screen: opening an 8000-trace M50 ZTX to its first picture (read,
// processed, drawn: picture, scale, colour bar, readout) in the offscreen platform; the
// same file delivered to a report slot through a data window opened for it (its load,
// the export image, the marker tables, the report window's boxes, the window closed); and
// one scroll step by the large change against the floor of drawing the same visible
// rectangle of a cached picture onto a widget; a page step of a report window of 1113
// pages of marker tables.
#include <algorithm>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "app/frame_samples.h"
#include "fixtures/wqd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "platform/messages.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/ui/frm_excel_form.h"
#include "view/bmode_image.h"
#include "view/cursor.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"

namespace {

using namespace tq;

constexpr int kTraces = 8000;

const QString& ScanPath() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("OPEN8000.ZTX"));
    fixtures::ScanScene scene;
    scene.traces = kTraces;
    for (int t = 200; t < kTraces; t += 400) scene.rebars.push_back({t, 120 + (t / 400 % 5) * 60});
    if (!fixtures::WriteZtxFixture(p, fixtures::RealisticZtx(scene))) std::abort();
    return p;
  }();
  return path;
}

QMdiArea& Area() {
  static QMdiArea* area = [] {
    auto* a = new QMdiArea;
    a->resize(1600, 1200);
    a->show();
    return a;
  }();
  return *area;
}

// Opens the scan in a fresh window hosted as the frame hosts it.
FrmMain* OpenWindow() {
  gDataWindows.assign(2, nullptr);
  auto* w = new FrmMain;
  Area().addSubWindow(w);
  w->Tag = QStringLiteral("1");
  gDataWindows[1] = w;
  if (!w->SetFile2(ScanPath())) return nullptr;
  return w;
}

void CloseWindow(FrmMain* w) {
  if (!w) return;
  w->modified = 0;
  delete w->parentWidget();
  gDataWindows.assign(2, nullptr);
}

void BM_OpenToFirstPictureUi(benchmark::State& state) {
  ScanPath();
  for (auto _ : state) {
    FrmMain* w = OpenWindow();
    if (!w) {
      state.SkipWithError("open failed");
      break;
    }
    benchmark::DoNotOptimize(w->markImage.constBits());
    state.PauseTiming();
    CloseWindow(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToFirstPictureUi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The report hand-off of the same file: a data window opened for slot 0 of the report
// window by a drop loads the file, delivers and closes.
void BM_DeliverToReportSlotUi(benchmark::State& state) {
  ScanPath();
  SetReportLayoutDefaults();
  InstallReportCommands();
  frmExcelForm* form = ShowExcelForm(&Area());
  for (auto _ : state) {
    gDataWindows.assign(1, nullptr);
    if (!form->OpenDataWindowForDrop(0, ScanPath()) || gSlotState[0] != 2) {
      state.SkipWithError("delivery failed");
      break;
    }
    benchmark::DoNotOptimize(form->pictures.dataImages[0].constBits());
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gSlotState[0] = 0;
    state.ResumeTiming();
  }
  delete form->parentWidget();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_DeliverToReportSlotUi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Paging a report of 1113 "A4L" pages: four M30 scans of 32767 markers, each table
// 16384 rows long, delivered to slots 0 to 3. One step is a next-page click (or, at the
// last page, a jump back to page 1) and the painting of both pages as they now stand.
void BM_ReportPageStepLongTables(benchmark::State& state) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("L0001.WQD"));
  fixtures::WqdDescription d = fixtures::RealisticWqd(200, {{60, 150}, {120, 170}});
  d.markers.clear();
  for (int i = 0; i < 32767; ++i) d.markers.push_back({5 + i % 190, 40 + i % 50});
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(fixtures::MakeWqdFile(d)) < 0) std::abort();
  file.close();
  SetReportLayoutDefaults();
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 0;
  gDataNum = 4;
  InstallReportCommands();
  frmExcelForm* form = ShowExcelForm(&Area());
  for (int16_t s = 0; s < 4; ++s) {
    gDataWindows.assign(1, nullptr);
    if (!form->OpenDataWindowForDrop(s, path)) {
      state.SkipWithError("delivery failed");
      return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  form->Activate();
  QImage surface(form->canvas->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    if (form->Command1[3]->isEnabled()) form->Command1Click(3);
    else form->ShowPreviewPages(1);
    form->canvas->render(&surface);
  }
  state.counters["pages"] = form->work.pageCount;
  delete form->parentWidget();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetReportLayoutDefaults();
}
BENCHMARK(BM_ReportPageStepLongTables)->Unit(benchmark::kMicrosecond);

// One step by the large change, painted: the blit rectangle, the cursor update and the
// repaint of the picture box.
void BM_ScrollStepLargeChange(benchmark::State& state) {
  FrmMain* w = OpenWindow();
  if (!w) {
    state.SkipWithError("open failed");
    return;
  }
  const int page = w->hsc->pageStep();
  int direction = 1;
  // The widget's surface as the window system's backing store holds it.
  QImage surface(w->picb->size(), QImage::Format_ARGB32_Premultiplied);
  const int low = std::min(w->ScrollMin(), w->ScrollMax()), high = std::max(w->ScrollMin(), w->ScrollMax());
  for (auto _ : state) {
    int v = w->hsc->Value() + direction * page;
    if (v > high || v < low) {
      direction = -direction;
      v = w->hsc->Value() + direction * page;
    }
    w->hsc->SetValue(v);
    w->picb->render(&surface);
  }
  state.counters["visible"] = w->picb->isVisible();
  CloseWindow(w);
}
BENCHMARK(BM_ScrollStepLargeChange)->Unit(benchmark::kMicrosecond);

// The floor: a widget of the picture box's inside size that paints the same visible
// rectangle of a cached picture.
class CachedRectWidget : public QWidget {
 public:
  QImage image;
  QRect src;
  int paints = 0;
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), image, src);
  }
};

void BM_ScrollFloorDrawCachedRect(benchmark::State& state) {
  FrmMain* w = OpenWindow();
  if (!w) {
    state.SkipWithError("open failed");
    return;
  }
  auto* host = new QWidget;
  auto* sub = Area().addSubWindow(host);
  auto& floor = *new CachedRectWidget;
  floor.setParent(host);
  floor.image = w->markImage;
  floor.setGeometry(0, 0, w->picb->insideWidth(), w->picb->insideHeight());
  floor.show();
  host->resize(floor.size());
  sub->show();
  sub->move(870, 0);  // beside the data window, not under it
  QCoreApplication::processEvents();
  const int width = w->picb->insideWidth();
  const int page = w->hsc->pageStep();
  int x = 0, direction = 1;
  QImage surface(floor.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    x += direction * page;
    if (x < 0 || x + width > floor.image.width()) {
      direction = -direction;
      x += 2 * direction * page;
    }
    floor.src = QRect(x, 0, width, kBModeHeightM50);
    floor.render(&surface);
  }
  state.counters["paints"] = floor.paints;
  state.counters["visible"] = floor.isVisible();
  delete sub;
  CloseWindow(w);
}
BENCHMARK(BM_ScrollFloorDrawCachedRect)->Unit(benchmark::kMicrosecond);

// Where a step's time goes: the cursor update on the same trace, and the blit of a new
// rectangle with the repaint of the picture box.
void BM_ScrollPartsCursorUpdate(benchmark::State& state) {
  FrmMain* w = OpenWindow();
  if (!w) return;
  for (auto _ : state) w->UpdateCursor();
  CloseWindow(w);
}
BENCHMARK(BM_ScrollPartsCursorUpdate)->Unit(benchmark::kMicrosecond);

void BM_ScrollPartsBlitRender(benchmark::State& state) {
  FrmMain* w = OpenWindow();
  if (!w) return;
  QImage surface(w->picb->size(), QImage::Format_ARGB32_Premultiplied);
  int v = 1;
  for (auto _ : state) {
    v = v == 1 ? 101 : 1;
    w->BlitBModeImage(v);
    w->picb->render(&surface);
  }
  CloseWindow(w);
}
BENCHMARK(BM_ScrollPartsBlitRender)->Unit(benchmark::kMicrosecond);

// Repainting the A-scope panel, as every cursor move onto another trace does.
void BM_AScopePaint(benchmark::State& state) {
  FrmMain* w = OpenWindow();
  if (!w) return;
  QImage panel(w->pica->insideWidth(), w->pica->insideHeight(), QImage::Format_RGB32);
  for (auto _ : state) PaintAScope(panel, w->aScopeShown, w->aScopeAxisShown, 0xffc0c0c0);
  state.counters["points"] = double(w->aScopeShown.size());
  CloseWindow(w);
}
BENCHMARK(BM_AScopePaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tq::testing::UseProgramSystemData();
  QString failure;
  if (!tq::LoadStartupFiles(&failure)) {
    fprintf(stderr, "start-up files: %s\n", qPrintable(failure));
    return 1;
  }
  tq::ScriptedMessages boxes;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

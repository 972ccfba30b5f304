// A report as a surveyor makes it: ten 12 MP camera JPEGs (made in code, with the noise
// of a camera, about 2 MB each) and ten data items delivered from measurement files
// (2000-trace M50 scans with markers), on A4 landscape.
//
// BM_ReportOfTenCameraPhotos: the report's save (pagination, sheet, photos encoded for
// their boxes, the .xlsx file) against the floor, the same writer storing the ten JPEG
// files' bytes with no cells. Counters: photos_MB (the ten files), workbook_MB,
// size_ratio (goal at most 1.2); save_ms (the benchmark's time), floor_ms, time_ratio
// (goal at most 2).
//
// BM_ReportBuildPeakMemory: report-build (beside this program) in a child process with one
// photo, 48 MP (8000 x 6000) and 1 MP (1152 x 864). Counters: peak_48MP_MB, peak_1MP_MB,
// memory_ratio (goal at most 1.5), bench_MB (this program's own memory meanwhile, below
// which a child's peak cannot be seen).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "child_process.h"
#include "fixtures/photo_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "processing/processing.h"
#include "program/frame_state.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "report/slot_delivery.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"

namespace {

using namespace tq;

constexpr int kPhotos = 10;
constexpr int kDataItems = 10;

QString gProgramDir;

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
  return path;
}

// The bench's own resident memory now (a child's peak counts it from the fork on, so
// the pictures are written by children and this runs first).
long ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong() * 1024L;
  return 0;
}

// A camera JPEG written by a child of this program (see main).
QString ChildCameraJpeg(const QString& path, int w, int h, int seed) {
  const auto done = tq::bench::RunChild(QCoreApplication::applicationFilePath(),
                                        {QStringLiteral("--write-camera-jpeg"), path, QString::number(w),
                                         QString::number(h), QString::number(seed)});
  return done ? path : QString();
}

void BM_ReportBuildPeakMemory(benchmark::State& state) {
  QTemporaryDir dir;
  const QString big = ChildCameraJpeg(dir.filePath(QStringLiteral("48MP.jpg")), 8000, 6000, 11);
  const QString small = ChildCameraJpeg(dir.filePath(QStringLiteral("1MP.jpg")), 1152, 864, 12);
  if (big.isEmpty() || small.isEmpty()) {
    state.SkipWithError("the photos could not be written");
    return;
  }
  const QString program = gProgramDir + QStringLiteral("/report-build");
  long peakBig = 0, peakSmall = 0;
  for (auto _ : state) {
    const auto b = tq::bench::RunChild(program, {QStringLiteral("--photo"), QStringLiteral("0=") + big,
                                                 dir.filePath(QStringLiteral("big.xlsx"))});
    const auto s = tq::bench::RunChild(program, {QStringLiteral("--photo"), QStringLiteral("0=") + small,
                                                 dir.filePath(QStringLiteral("small.xlsx"))});
    if (!b || !s) {
      state.SkipWithError("report-build failed (is it built beside this program?)");
      return;
    }
    peakBig = std::max(peakBig, b->peakBytes);
    peakSmall = std::max(peakSmall, s->peakBytes);
  }
  state.counters["bench_MB"] = double(ResidentBytes()) / 1e6;
  state.counters["peak_48MP_MB"] = double(peakBig) / 1e6;
  state.counters["peak_1MP_MB"] = double(peakSmall) / 1e6;
  state.counters["memory_ratio"] = double(peakBig) / double(peakSmall);
}
BENCHMARK(BM_ReportBuildPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

struct CameraReport {
  QTemporaryDir dir;
  QStringList photoFiles;
  QList<QByteArray> photoBytes;
  qint64 photoBytesTotal = 0;
  ReportWorkState w;
  ReportPictures pictures;
  QString error;
};

CameraReport& TheReport() {
  static CameraReport r;
  static bool made = false;
  if (made) return r;
  made = true;
  SetSystemDataDir(QStringLiteral(TQ_SYSTEMDATA_DIR));
  InstallProcessingHooks();
  ReadMessageFailure failure;
  QString why;
  if (ReadMessage(SystemDataDir(), &failure) == 0 || !LoadSystemTables(SystemDataDir(), &why)) {
    r.error = QStringLiteral("SystemData cannot be read: ") + SystemDataDir();
    return r;
  }
  SetReportLayoutDefaults();
  gSheet = QStringLiteral("A4W");
  gPhotoNum = kPhotos;
  gDataNum = kDataItems;
  LoadReportModel(r.w);
  for (int p = 0; p < kPhotos; ++p) {
    const QByteArray jpeg = fixtures::CameraJpeg(4000, 3000, uint32_t(p + 1));
    const QString file = WriteFile(r.dir.filePath(QStringLiteral("IMG_%1.JPG").arg(p + 1, 4, 10, QLatin1Char('0'))), jpeg);
    QString why;
    if (file.isEmpty() || !LoadReportPhoto(int16_t(p), file, r.pictures, &why)) {
      r.error = QStringLiteral("photo %1: ").arg(p) + why;
      return r;
    }
    r.photoFiles << file;
    r.photoBytes << jpeg;
    r.photoBytesTotal += jpeg.size();
  }
  for (int d = 0; d < kDataItems; ++d) {
    fixtures::ScanScene scene;
    scene.traces = 2000;
    scene.rebars = {{300, 200}, {700, 220}, {1100, 240}, {1500, 260}};
    fixtures::ZtxFixture f = fixtures::RealisticZtx(scene);
    f.markerSlots = {{fixtures::ZtxSlotOf(0, 1), 300, 400, 0}, {fixtures::ZtxSlotOf(0, 2), 700, 440, 0},
                     {fixtures::ZtxSlotOf(0, 3), 1100, 480, 0}, {fixtures::ZtxSlotOf(0, 4), 1500, 520, 0}};
    const QString path = r.dir.filePath(QStringLiteral("L%1.ZTX").arg(d + 1, 3, 10, QLatin1Char('0')));
    QString why;
    const auto loaded = fixtures::WriteZtxFixture(path, f) ? LoadForReport(path, &why) : nullptr;
    if (!loaded) {
      r.error = QStringLiteral("measurement %1: ").arg(d) + why;
      return r;
    }
    DeliverToReportSlot(int16_t(d), loaded->source(), r.pictures);
    TakeInDeliveredSlots(r.w);
  }
  PaginateReport(r.w);
  return r;
}

// The floor: the ten JPEG files' bytes at the photos' cells and sizes, no cells.
SheetContent FloorSheet(const CameraReport& r) {
  const std::optional<SheetContent> full = ReportWorkbookSheet(r.pictures);
  SheetContent sheet;
  int p = 0;
  for (const SheetPicture& at : full->pictures) {
    if (p == kPhotos) break;
    SheetPicture s = at;
    s.png = r.photoBytes[p++];
    s.format = PictureFormat::Jpeg;
    s.pixelWidth = 4000;
    s.pixelHeight = 3000;
    sheet.pictures.push_back(std::move(s));
  }
  return sheet;
}

void BM_ReportOfTenCameraPhotos(benchmark::State& state) {
  CameraReport& r = TheReport();
  if (!r.error.isEmpty()) {
    state.SkipWithError(r.error.toStdString().c_str());
    return;
  }
  const QString file = r.dir.filePath(QStringLiteral("report.xlsx"));
  const QString floorFile = r.dir.filePath(QStringLiteral("floor.xlsx"));
  const SheetContent floor = FloorSheet(r);
  std::vector<double> saves, floors;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const auto failed = SaveExcelReport(r.w, r.pictures, file);
    const double save = double(clock.nsecsElapsed()) / 1e6;
    state.SetIterationTime(save / 1e3);
    if (failed) {
      state.SkipWithError(failed->description.toStdString().c_str());
      return;
    }
    clock.restart();
    if (WriteXlsxFile(floorFile, floor)) {
      state.SkipWithError("the floor workbook could not be written");
      return;
    }
    floors.push_back(double(clock.nsecsElapsed()) / 1e6);
    saves.push_back(save);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double workbook = double(QFile(file).size()), photos = double(r.photoBytesTotal);
  state.counters["photos_MB"] = photos / 1e6;
  state.counters["workbook_MB"] = workbook / 1e6;
  state.counters["size_ratio"] = workbook / photos;
  state.counters["save_ms"] = median(saves);
  state.counters["floor_ms"] = median(floors);
  state.counters["time_ratio"] = median(saves) / median(floors);
}
BENCHMARK(BM_ReportOfTenCameraPhotos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);


}  // namespace

int main(int argc, char** argv) {
  // The measurement images are drawn: a GUI application without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 6 && std::strcmp(argv[1], "--write-camera-jpeg") == 0) {
    const QByteArray jpeg = tq::fixtures::CameraJpeg(std::atoi(argv[3]), std::atoi(argv[4]), uint32_t(std::atoi(argv[5])));
    return WriteFile(QString::fromLocal8Bit(argv[2]), jpeg).isEmpty() ? 1 : 0;
  }
  QGuiApplication app(argc, argv);
  gProgramDir = QCoreApplication::applicationDirPath();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

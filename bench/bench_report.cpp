// The report workbook of a full A4 landscape report (2 photos, 10 data items with
// 30-marker tables): the whole save (pagination, the sheet model, the .xlsx file),
// against the floor of the same xlsx writer writing the same pictures with no cells.
#include <benchmark/benchmark.h>

#include "gui_bench_main.h"

#include <QImage>
#include <QTemporaryDir>

#include "report/layout_engine.h"
#include "report/marker_grid.h"
#include "report/pagination.h"
#include "report/report_workbook.h"

namespace {

using namespace tq;

QImage Pattern(int w, int h, int seed) {
  QImage image(w, h, QImage::Format_RGB32);
  uint32_t noise = uint32_t(seed) * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int n = int(noise >> 28);
      line[x] = qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, (x + y + seed * 40) & 255);
    }
  }
  return image;
}

struct FullReport {
  ReportWorkState w;
  ReportPictures pictures;
};

// A4W, 2 landscape photos of 1600 x 1200 pixels, 10 data items of the standard height
// with a composed image of 1200 x 600 pixels and one M30 table of 30 markers each.
FullReport& Report() {
  static FullReport r = [] {
    FullReport s;
    gSheet = QStringLiteral("A4W");
    gPhotoNum = 2;
    gDataNum = 10;
    gPTitle = gPText1 = gPDir = 1;
    gDNo = gDTitle = gDMark = gDText1 = 1;
    gDSize = 1;
    gPageBreak = 0;
    for (HeaderItem& h : gHeaderItems) h.Show = 1;
    LoadReportModel(s.w);
    for (int i = 0; i < kHeaderItemCount; ++i) gHeaderItems[size_t(i)].Text = QStringLiteral("見出し %1").arg(i);
    for (int p = 0; p < 2; ++p) {
      s.pictures.photos[size_t(p)] = Pattern(1600, 1200, p);
      gPhotoItems[size_t(p)].PictureLoaded = 1;
      gPhotoItems[size_t(p)].TitleText = QStringLiteral("写真タイトル");
      gPhotoItems[size_t(p)].RemarkText = QStringLiteral("備考：");
    }
    const int perLine = gMarkersPerLine;
    for (int d = 0; d < 10; ++d) {
      s.pictures.dataImages[size_t(d)] = Pattern(1200, 600, 10 + d);
      DataItem& item = gDataItems[size_t(d)];
      item.HasImage = 1;
      item.Model = kReportModelM30;
      item.Table0Markers = 30;
      item.NoText = QStringLiteral("No.%1").arg(d + 1);
      item.TitleText = QStringLiteral("LINE%1.ZTX").arg(d + 1, 2, 10, QLatin1Char('0'));
      item.RemarkText = QStringLiteral("備考：");
      MarkerGrid& grid = gMarkerGrids[size_t(d)][0];
      grid.setCols(perLine + 1);
      grid.setRows(MarkerTableRows(30, perLine));
      for (int m = 0; m < 30; ++m) {
        const int g = m / perLine * 4, c = m % perLine + 1;
        grid.setText(g, c, QStringLiteral("%1").arg(m + 1, 3, 10, QLatin1Char('0')));
        grid.setText(g + 1, c, QString::number(0.25 * m, 'f', 4));
        grid.setText(g + 2, c, QString::number(10.0 + m * 0.1, 'f', 1));
        if (m > 0) grid.setText(g + 3, c, QStringLiteral("0.2500"));
      }
      SizeMarkerTables(int16_t(d));
    }
    PaginateReport(s.w);
    return s;
  }();
  return r;
}

void BM_SaveExcelReport(benchmark::State& state) {
  FullReport& r = Report();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("report.xlsx"));
  for (auto _ : state) benchmark::DoNotOptimize(SaveExcelReport(r.w, r.pictures, file));
}
BENCHMARK(BM_SaveExcelReport)->Unit(benchmark::kMillisecond);

// The floor: the same pictures at the same cells and sizes, encoded and written by the
// same writer, with no cells.
void BM_PicturesOnlyFloor(benchmark::State& state) {
  FullReport& r = Report();
  const std::optional<SheetContent> full = ReportWorkbookSheet(r.pictures);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pictures.xlsx"));
  std::vector<QImage> images;
  for (const QImage& p : r.pictures.photos)
    if (!p.isNull()) images.push_back(p);
  for (const QImage& d : r.pictures.dataImages)
    if (!d.isNull()) images.push_back(d);
  for (auto _ : state) {
    SheetContent sheet;
    for (size_t i = 0; i < images.size(); ++i) {
      SheetPicture p = *PlacePicture(images[i], 1, 1);
      const SheetPicture& at = full->pictures[i];
      p.firstRow = at.firstRow;
      p.column = at.column;
      p.widthPt = at.widthPt;
      p.heightPt = at.heightPt;
      sheet.pictures.push_back(std::move(p));
    }
    benchmark::DoNotOptimize(WriteXlsxFile(file, sheet));
  }
}
BENCHMARK(BM_PicturesOnlyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

TQ_GUI_BENCHMARK_MAIN()

#include "report/report_workbook.h"

#include <QColor>

#include <cmath>

#include "report/pagination.h"
#include "systemdata/settings.h"

namespace tq {

namespace {

// The font of the report's cells, the height of its rows and the width of its columns.
const QString kReportFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr double kReportRowHeightPt = 13.5;
constexpr double kReportColumnWidth = 2;

// Cell widths in columns.
constexpr int32_t kNoColumns = 6;
constexpr int32_t kTitleColumns = 24;
constexpr int32_t kRemarkColumns = 30;

// Run-time error numbers of a picture that cannot be made and of a report longer than a
// worksheet.
constexpr int32_t kErrorPicture = 481;
constexpr int32_t kErrorReportTooLong = 1004;

class SheetBuilder {
 public:
  explicit SheetBuilder(SheetContent& sheet) : sheet_(sheet) {}

  // One bordered merged block of rows x columns cells at (row, column).
  void block(int32_t column, int32_t row, int32_t columns, int32_t rows, const QString& text) {
    SheetBlock b;
    b.value = TextOrNumberCell(row, column, text);
    b.rows = rows;
    b.columns = columns;
    b.thinBorder = true;
    sheet_.blocks.push_back(std::move(b));
  }

  // The block of one of the window's text boxes: a text longer than the box is shrunk
  // into it, so it stays in its box as in the window (a delivered settings line, a typed
  // title or remark) instead of running over the boxes and the page edge beside it.
  void textBox(int32_t column, int32_t row, int32_t columns, const QString& text) {
    block(column, row, columns, 1, text);
    sheet_.blocks.back().shrinkToFit = true;
  }

  // The picture of a holder (a white picture of the box when empty) at (row, column);
  // `encoded` is the holder's picture when it was encoded ahead.
  bool picture(const QImage& holder, int32_t row, int32_t column, std::array<float, 2> box, bool moveAndSize,
               const EncodedPicture* encoded = nullptr) {
    QImage image = holder;
    if (image.isNull()) {
      // An empty holder: white, filling the box (96 pixels to 72 points).
      image = QImage(qMax(1, int(box[0] * 4.0f / 3.0f)), qMax(1, int(box[1] * 4.0f / 3.0f)), QImage::Format_RGB32);
      image.fill(Qt::white);
    }
    std::optional<SheetPicture> p =
        encoded && encoded->picture && encoded->imageKey == holder.cacheKey() && !holder.isNull()
            ? encoded->picture
            : PlacePicture(image, 1, 1);
    if (!p) return false;
    const QSize size = FitPictureSize(image.width() * kReportTwipsPerPixel, image.height() * kReportTwipsPerPixel,
                                      box[0], box[1]);
    p->firstRow = row;
    p->lastRow = row;
    p->column = column;
    p->widthPt = size.width();
    p->heightPt = size.height();
    p->moveAndSizeWithCells = moveAndSize;
    sheet_.pictures.push_back(std::move(*p));
    return true;
  }

  // A photo (its holder and its file) at (row, column): with no more pixels than its
  // placed size shows at 300 dpi, as JPEG when its file is one.
  bool photo(const QImage& holder, const PhotoSource& source, int32_t row, int32_t column, std::array<float, 2> box) {
    if (holder.isNull()) return picture(holder, row, column, box, false);
    const QSize size = FitPictureSize(holder.width() * kReportTwipsPerPixel, holder.height() * kReportTwipsPerPixel,
                                      box[0], box[1]);
    std::optional<SheetPicture> p = ReportPhotoPicture(holder, source, size.width(), size.height());
    if (!p) return false;
    p->firstRow = row;
    p->lastRow = row;
    p->column = column;
    sheet_.pictures.push_back(std::move(*p));
    return true;
  }

  // One marker table copied from its grid.
  void markerTable(const MarkerGrid& grid, int32_t column, int32_t row, int32_t markers, int32_t perLine, bool m50) {
    for (const MarkerTableBlock& b : MarkerTableBlocks(grid, markers, m50, perLine, column, row)) {
      block(b.column, b.row, b.columns, b.rows, b.text);
    }
  }

 private:
  SheetContent& sheet_;
};

// The left and right page margin in inches: room on every paper for one page's columns
// also where a reader sizes them by a font a few per cent wider than the workbook's.
constexpr double kReportSideMarginInches = 0.4;

// The top and bottom page margin in inches that leave the paper room for the sheet's
// rowsPerPage rows and half a row more, so printed pages break where the layout's do.
double PageMarginInches(const SheetGeometry& g) {
  const bool a3 = g.paperSize == 8;
  const double shortMm = a3 ? 297 : 210, longMm = a3 ? 420 : 297;
  const double paperHeightPt = (g.orientation == 2 ? shortMm : longMm) / 25.4 * 72;
  const double margin = (paperHeightPt - (g.rowsPerPage + 0.5) * kReportRowHeightPt) / 2 / 72;
  return std::round(margin * 1000) / 1000;
}

std::optional<SheetContent> PictureFailure(WorkbookError* error) {
  if (error) *error = WorkbookError{kErrorPicture, QStringLiteral("The picture could not be made.")};
  return std::nullopt;
}

// Why a report whose items reach row lastRow cannot be written, in the language of the
// settings.
WorkbookError ReportTooLongError(int32_t lastRow) {
  const bool japanese = gDefaultSettings.Language == QLatin1String("JP");
  const QString text =
      japanese ? QStringLiteral("レポートが %1 行目まで続き、ワークシートの最終行 (%2 行目) を超えます。"
                                "データ項目またはマーカー表を減らしてください。")
               : QStringLiteral("The report runs to row %1, past the last row of a worksheet (row %2). "
                                "Leave out some data items or their marker tables.");
  return WorkbookError{kErrorReportTooLong, text.arg(lastRow).arg(kReportLastRow)};
}

}  // namespace

void EncodeReportDataImage(ReportPictures& pictures, int16_t slot) {
  if (slot < 0 || slot >= kDataSlots) return;
  const QImage& image = pictures.dataImages[size_t(slot)];
  EncodedPicture& encoded = pictures.dataPictures[size_t(slot)];
  encoded.imageKey = image.cacheKey();
  encoded.picture = image.isNull() ? std::nullopt : PlacePicture(image, 1, 1);
}

float ReportDataImageWidthLimit(const QString& sheet) {
  const std::optional<SheetGeometry> g = SheetGeometryOf(sheet);
  return g ? float(std::floor(SheetColumnPoints(kReportColumnWidth) * g->dataCellWidth)) : 0.0f;
}

std::array<float, 2> ReportPhotoBox(int16_t direction) {
  if (direction != 0) return {kReportPhotoBoxLong, kReportPhotoBoxShort};
  return {kReportPhotoBoxShort, kReportPhotoBoxLong};
}

std::array<float, 2> ReportDataImageBox(const QString& sheet, int16_t imageRows) {
  return {ReportDataImageWidthLimit(sheet), float(imageRows) * kReportPointsPerImageRow};
}

std::optional<SheetContent> ReportWorkbookSheet(const ReportPictures& pictures, WorkbookError* error,
                                                const ReportProgress& progress) {
  const auto reached = [&progress](int percent) {
    if (progress) progress(percent);
  };
  SheetContent sheet;
  sheet.fontName = kReportFont;
  sheet.columnWidth = kReportColumnWidth;
  sheet.defaultRowHeightPt = kReportRowHeightPt;
  if (const std::optional<SheetGeometry> g = SheetGeometryOf(gSheet)) {
    sheet.orientation = g->orientation == 2 ? SheetOrientation::Landscape : SheetOrientation::Portrait;
    sheet.paperSize = g->paperSize;
    sheet.fitToPageWidth = true;
    sheet.marginTop = sheet.marginBottom = PageMarginInches(*g);
    sheet.marginLeft = sheet.marginRight = kReportSideMarginInches;
  }
  SheetBuilder out(sheet);
  if (gPageBreak == 2) StackBandsWithoutBreaks();
  // A report that does not fit the worksheet is refused whole, before any of it is made.
  if (const int32_t last = ReportLastRow(); last > kReportLastRow) {
    if (error) *error = ReportTooLongError(last);
    return std::nullopt;
  }

  for (const HeaderItem& h : gHeaderItems) {
    if (h.Show == 1) out.textBox(h.Column, h.Row, h.Width, h.Text);
  }
  reached(33);

  for (int32_t i = 0; i < kPhotoSlots; ++i) {
    const PhotoItem& p = gPhotoItems[size_t(i)];
    if (p.Used != 1) continue;
    if (p.ShowTitle == 1) out.textBox(p.Column, p.Row + p.TitleRow, p.PictureWidth, p.TitleText);
    if (!out.photo(pictures.photos[size_t(i)], pictures.photoSources[size_t(i)], p.Row + p.PictureRow, p.Column,
                   ReportPhotoBox(p.Direction))) {
      return PictureFailure(error);
    }
    if (p.ShowRemark == 1) out.textBox(p.Column, p.Row + p.RemarkRow, p.PictureWidth, p.RemarkText);
  }
  reached(66);

  for (int32_t i = 0; i < kDataSlots; ++i) {
    const DataItem& d = gDataItems[size_t(i)];
    if (d.Used != 1) continue;
    if (d.ShowNo == 1) out.textBox(d.Column, d.Row + d.NoRow, kNoColumns, d.NoText);
    if (d.ShowTitle == 1) out.textBox(d.Column + d.TitleColumn, d.Row + d.TitleRow, kTitleColumns, d.TitleText);
    if (!out.picture(pictures.dataImages[size_t(i)], d.Row + d.ImageRow, d.Column,
                     ReportDataImageBox(gSheet, d.ImageRows), true, &pictures.dataPictures[size_t(i)])) {
      return PictureFailure(error);
    }
    // Every table that holds markers and has its place in the item, also in an item
    // added after the window's load.
    if (d.ShowMarkers == 1) {
      const std::array<int16_t, 3> markers = {d.Table0Markers, d.Table1Markers, d.Table2Markers};
      const std::array<int16_t, 3> placed = {d.Table0, d.Table1, d.Table2};
      const std::array<int32_t, 3> rows = {d.Table0Row, d.Table1Row, d.Table2Row};
      for (size_t t = 0; t < 3; ++t) {
        if (markers[t] <= 0 || placed[t] != 1) continue;
        out.markerTable(gMarkerGrids[size_t(i)][t], d.Column, d.Row + rows[t], markers[t], gMarkersPerLine,
                        d.Model == kReportModelM50);
      }
    }
    if (d.ShowRemark == 1) out.textBox(d.Column, d.Row + d.RemarkRow, kRemarkColumns, d.RemarkText);
  }
  reached(100);

  return sheet;
}

std::optional<WorkbookError> SaveExcelReport(ReportWorkState& w, const ReportPictures& pictures,
                                             const QString& fileName, const ReportProgress& progress) {
  PaginateReport(w);
  WorkbookError error;
  const std::optional<SheetContent> sheet = ReportWorkbookSheet(pictures, &error, progress);
  if (!sheet) return error;
  return WriteXlsxFile(fileName, *sheet);
}

}  // namespace tq

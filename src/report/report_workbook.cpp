#include "report/report_workbook.h"

#include <QColor>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "report/pagination.h"
#include "systemdata/settings.h"
#include "workbooks/xlsx_package.h"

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

// The most pixels a data image keeps on a sheet: those of the sheet's largest data box at
// 300 dpi; none (the image as it is) for an unknown sheet.
std::optional<QSize> DataPicturePixels(const QString& sheet) {
  const std::array<float, 2> box = ReportDataImageLargestBox(sheet);
  if (box[0] <= 0) return std::nullopt;
  return PrintPixelBox(box[0], box[1]);
}

// A measurement image has a few hundred colours (its colour map, the anti-aliased text of
// its scales, its markers); one of more than this many is only shrunk.
constexpr qsizetype kOwnColoursAtMost = 4096;
// The colours of image (opaque), or none when it has more than kOwnColoursAtMost.
std::optional<std::vector<QRgb>> OwnColours(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  QSet<QRgb> seen;
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    QRgb last = 0;
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = line[x] | 0xFF000000u;
      if (c == last) continue;
      last = c;
      seen.insert(c);
      if (seen.size() > kOwnColoursAtMost) return std::nullopt;
    }
  }
  std::vector<QRgb> colours(seen.cbegin(), seen.cend());
  std::sort(colours.begin(), colours.end());  // the nearest of equals is the same in every run
  return colours;
}

// The nearest (in RGB) of a set of colours, ties to the smallest colour value (so the
// same in every run). The colours are sorted into a grid of 16 x 16 x 16 cells; a search
// looks at the cells in rings around the cell of the colour sought and stops once a ring
// further out cannot hold a nearer colour, so an image of thousands of colours shrunk into
// hundreds of thousands of new ones is matched in a few cells a colour. Where the rings
// would look at more cells than there are colours (a few colours far apart), it goes
// through the colours once instead.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<QRgb>& colours) : colours_(colours) {
    for (const QRgb c : colours_) cells_[size_t(Cell(qRed(c) >> 4, qGreen(c) >> 4, qBlue(c) >> 4))].push_back(c);
  }

  QRgb operator()(QRgb c) const {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const int cr = r >> 4, cg = g >> 4, cb = b >> 4;
    Best best{c};
    size_t looked = 0;
    for (int ring = 0; ring < 16; ++ring) {
      if (looked > colours_.size()) return Through(colours_, c);
      for (int i = std::max(cr - ring, 0); i <= std::min(cr + ring, 15); ++i)
        for (int j = std::max(cg - ring, 0); j <= std::min(cg + ring, 15); ++j)
          for (int k = std::max(cb - ring, 0); k <= std::min(cb + ring, 15); ++k) {
            if (std::max({std::abs(i - cr), std::abs(j - cg), std::abs(k - cb)}) != ring) continue;
            ++looked;
            for (const QRgb o : cells_[size_t(Cell(i, j, k))]) best.take(o, c);
          }
      // A colour in a cell of a ring further out differs from c by more than 16 x ring
      // in one component.
      const int further = 16 * ring + 1;
      if (best.distance < further * further) break;
    }
    return best.colour;
  }

 private:
  struct Best {
    QRgb colour;
    int distance = std::numeric_limits<int>::max();
    void take(QRgb o, QRgb c) {
      const int dr = qRed(o) - qRed(c), dg = qGreen(o) - qGreen(c), db = qBlue(o) - qBlue(c);
      const int d = dr * dr + dg * dg + db * db;
      if (d < distance || (d == distance && o < colour)) {
        distance = d;
        colour = o;
      }
    }
  };
  static QRgb Through(const std::vector<QRgb>& colours, QRgb c) {
    Best best{c};
    for (const QRgb o : colours) best.take(o, c);
    return best.colour;
  }
  static int Cell(int r, int g, int b) { return (r << 8) | (g << 4) | b; }

  std::vector<QRgb> colours_;
  std::array<std::vector<QRgb>, 4096> cells_;
};

// image with each pixel turned into the nearest (in RGB) of colours.
QImage InColours(const QImage& image, const std::vector<QRgb>& colours) {
  QImage out = image.convertToFormat(QImage::Format_RGB32);
  const NearestColour nearestOf(colours);
  QHash<QRgb, QRgb> nearest;
  for (int y = 0; y < out.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = line[x] | 0xFF000000u;
      auto it = nearest.constFind(c);
      if (it == nearest.cend()) it = nearest.insert(c, nearestOf(c));
      line[x] = *it;
    }
  }
  return out;
}

// A data image as the workbook stores it: a PNG of unfiltered rows (see UnfilteredPng).
std::optional<SheetPicture> DataPicture(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  SheetPicture p;
  p.pixelWidth = image.width();
  p.pixelHeight = image.height();
  p.png = UnfilteredPng(image);
  if (p.png.isEmpty()) return std::nullopt;
  return p;
}

// A data image as a sheet keeps it: shrunk to DataPicturePixels, and then in the colours
// of the image itself, so that the area averages of shrinking add no new colours (a
// measurement's noise would then take twice the bytes of the picture it was).
QImage ShrinkDataImage(const QImage& image, const QString& sheet) {
  const std::optional<QSize> most = DataPicturePixels(sheet);
  if (!most) return image;
  const QImage shrunk = ShrinkToFit(image, *most);
  if (shrunk.size() == image.size()) return image;
  const std::optional<std::vector<QRgb>> own = OwnColours(image);
  return own ? InColours(shrunk, *own) : shrunk;
}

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

  // The picture of a holder (a white picture of the box when empty) at (row, column).
  bool picture(const QImage& holder, int32_t row, int32_t column, std::array<float, 2> box, bool moveAndSize) {
    QImage image = holder;
    if (image.isNull()) {
      // An empty holder: white, filling the box (96 pixels to 72 points).
      image = QImage(qMax(1, int(box[0] * 4.0f / 3.0f)), qMax(1, int(box[1] * 4.0f / 3.0f)), QImage::Format_RGB32);
      image.fill(Qt::white);
    }
    std::optional<SheetPicture> p = PlacePicture(image, 1, 1);
    if (!p) return false;
    place(std::move(*p), image.size(), row, column, box, moveAndSize);
    return true;
  }

  // The delivered image of data slot `slot` (a white picture of the box when empty) at
  // (row, column): as encoded at its delivery while that is the slot's image and holds no
  // more pixels than the sheet's largest data box shows at 300 dpi, else shrunk to that
  // now. It is placed by the size it was delivered at.
  bool dataImage(const ReportPictures& pictures, int16_t slot, int32_t row, int32_t column, std::array<float, 2> box) {
    const QImage& holder = pictures.dataImages[size_t(slot)];
    if (holder.isNull()) return picture(holder, row, column, box, true);
    const EncodedPicture& encoded = pictures.dataPictures[size_t(slot)];
    const std::optional<QSize> most = DataPicturePixels(gReportSheet);
    const auto within = [&most](const SheetPicture& p) {
      return !most || (p.pixelWidth <= most->width() && p.pixelHeight <= most->height());
    };
    std::optional<SheetPicture> p = encoded.picture && encoded.imageKey == holder.cacheKey() && within(*encoded.picture)
                                        ? encoded.picture
                                        : DataPicture(ShrinkDataImage(holder, gReportSheet));
    if (!p) return false;
    place(std::move(*p), ReportDataImageSize(pictures, slot), row, column, box, true);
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
  // p at (row, column), sized as a holder of `holder` pixels is fitted into box.
  void place(SheetPicture p, const QSize& holder, int32_t row, int32_t column, std::array<float, 2> box,
             bool moveAndSize) {
    const QSize size =
        FitPictureSize(holder.width() * kReportTwipsPerPixel, holder.height() * kReportTwipsPerPixel, box[0], box[1]);
    p.firstRow = row;
    p.lastRow = row;
    p.column = column;
    p.widthPt = size.width();
    p.heightPt = size.height();
    p.moveAndSizeWithCells = moveAndSize;
    sheet_.pictures.push_back(std::move(p));
  }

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

// The most pages tall a sheet is fitted to. LibreOffice fits a sheet to at most 1000
// pages tall and shrinks a longer one to fit them, which moves every page break; a longer
// report is printed unfitted instead, at full size, where the margins hold exactly one
// layout page of rows and the paper's columns fit its width.
constexpr int64_t kFitPagesTallAtMost = 1000;

// The print area of the sheet: the paper's columns (and any used beyond them) and whole
// pages of the paper's rows, as many as the sheet's blocks and pictures reach and at least
// `rows`; the sheet is fitted one page wide and that many pages tall (up to
// kFitPagesTallAtMost; unfitted beyond). A reader that fits the sheet one page wide then
// measures the page's columns, not a shrunk text at its natural width, and prints at full
// size, one layout page a page.
void CoverPrintArea(SheetContent& sheet, int32_t rows) {
  const std::optional<SheetGeometry> g = SheetGeometryOf(gReportSheet);
  if (!g || g->rowsPerPage <= 0) return;
  int32_t lastRow = qMax(rows, 1), lastColumn = g->cellsAcross;
  for (const SheetBlock& b : sheet.blocks) {
    lastRow = qMax(lastRow, b.value.row + b.rows - 1);
    lastColumn = qMax(lastColumn, b.value.column + b.columns - 1);
  }
  const double columnPt = SheetColumnPoints(kReportColumnWidth);
  for (const SheetPicture& p : sheet.pictures) {
    lastRow = qMax(lastRow, p.firstRow + int32_t(std::ceil(p.heightPt / kReportRowHeightPt)) - 1);
    lastColumn = qMax(lastColumn, p.column + int32_t(std::ceil(p.widthPt / columnPt)) - 1);
  }
  const int64_t pages = (int64_t(lastRow) + g->rowsPerPage - 1) / g->rowsPerPage;
  sheet.printRows = int32_t(qMin<int64_t>(pages * g->rowsPerPage, INT32_MAX));
  sheet.printColumns = lastColumn;
  sheet.fitToPageWidth = pages <= kFitPagesTallAtMost;
  sheet.fitToPagesTall = sheet.fitToPageWidth ? int32_t(pages) : 0;
}

std::optional<SheetContent> PictureFailure(WorkbookError* error) {
  if (error) *error = WorkbookError{kErrorPicture, QStringLiteral("The picture could not be made.")};
  return std::nullopt;
}

// Why a report whose items reach row lastRow cannot be written, in the language of the
// settings.
WorkbookError ReportTooLongError(int32_t lastRow) {
  const bool japanese = SettingsLanguageIsJapanese();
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
  const QSize composed = ReportDataImageSize(pictures, slot);
  QImage& image = pictures.dataImages[size_t(slot)];
  // Three bytes a pixel: a measurement image is opaque.
  image = ShrinkDataImage(image, gReportSheet).convertToFormat(QImage::Format_RGB888);
  EncodedPicture& encoded = pictures.dataPictures[size_t(slot)];
  encoded.imageKey = image.cacheKey();
  encoded.composedSize = composed;
  encoded.picture = image.isNull() ? std::nullopt : DataPicture(image);
}

QSize ReportDataImageSize(const ReportPictures& pictures, int16_t slot) {
  if (slot < 0 || slot >= kDataSlots) return QSize();
  const QImage& image = pictures.dataImages[size_t(slot)];
  const EncodedPicture& encoded = pictures.dataPictures[size_t(slot)];
  const bool shrunk = !image.isNull() && encoded.imageKey == image.cacheKey() && encoded.composedSize.isValid();
  return shrunk ? encoded.composedSize : image.size();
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

std::array<float, 2> ReportDataImageLargestBox(const QString& sheet) {
  return ReportDataImageBox(sheet, DataImageRowsForSize(2));
}

std::optional<SheetContent> ReportWorkbookSheet(const ReportPictures& pictures, WorkbookError* error,
                                                const ReportProgress& progress, int32_t leastPrintRows) {
  const auto reached = [&progress](int percent) {
    if (progress) progress(percent);
  };
  SheetContent sheet;
  sheet.fontName = kReportFont;
  sheet.columnWidth = kReportColumnWidth;
  sheet.defaultRowHeightPt = kReportRowHeightPt;
  if (const std::optional<SheetGeometry> g = SheetGeometryOf(gReportSheet)) {
    sheet.orientation = g->orientation == 2 ? SheetOrientation::Landscape : SheetOrientation::Portrait;
    sheet.paperSize = g->paperSize;
    sheet.marginTop = sheet.marginBottom = PageMarginInches(*g);
    sheet.marginLeft = sheet.marginRight = kReportSideMarginInches;
  }
  SheetBuilder out(sheet);
  if (gReportPageBreak == 2) StackBandsWithoutBreaks();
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
    if (!out.dataImage(pictures, int16_t(i), d.Row + d.ImageRow, d.Column,
                       ReportDataImageBox(gReportSheet, d.ImageRows))) {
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
  CoverPrintArea(sheet, leastPrintRows);
  reached(100);

  return sheet;
}

std::optional<WorkbookError> SaveExcelReport(ReportWorkState& w, const ReportPictures& pictures,
                                             const QString& fileName, const ReportProgress& progress) {
  PaginateReport(w);
  WorkbookError error;
  // Every page the window shows is printed, also one its items leave empty; without page
  // breaks the stacked items print on as many pages as they fill.
  const int32_t windowRows = gReportPageBreak != 2 ? int32_t(w.pageCount) * w.rowsPerPage : 0;
  const std::optional<SheetContent> sheet = ReportWorkbookSheet(pictures, &error, progress, windowRows);
  if (!sheet) return error;
  return WriteXlsxFile(fileName, *sheet);
}

}  // namespace tq

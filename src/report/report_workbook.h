#pragma once
// The report as one worksheet: which text goes into which bordered merged block, which
// picture sits at which cell with which size, the page set-up of the sheet, and the
// save that writes it. Built from the records of the page model (their text fields hold
// the texts of the report window's boxes), the marker grids and the pictures of the
// window's hidden holders.
//
// Sheet: every column 2 characters wide (19 pixels, 14.25 points, in the workbook's
// standard font, so one page's columns fit its paper), rows of 13.5 points, the cells in
// ＭＳ Ｐゴシック, the paper and orientation the report was laid out on (gReportSheet,
// whatever the layout settings say now), top and bottom margins that leave room for
// exactly one layout page of rows (printed pages break where the layout's pages do),
// fitted one page wide and as many tall as it has (shrunk only by a reader whose columns
// come out wider; a report of more than 1000 pages, more than LibreOffice fits to, is
// printed unfitted at full size) and a print area of the page's columns and whole pages
// of rows, so a text shrunk into its block never counts at its natural width. Outside
// texts go in as text, a plain decimal number as a number, never as a formula; the text of
// a box of the window (header, titles, remarks, No.) shrinks to fit its block, as it stays
// in its box in the window; where two blocks share cells the earlier one keeps them (see
// SheetBlock).

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "report/marker_grid.h"
#include "report/page_model.h"
#include "report/report_photo.h"
#include "workbooks/xlsx_sheet.h"

namespace tq {

// A picture encoded for the workbook, the cache key of the image it was made from, and
// the size that image was composed at when it was shrunk from a larger one.
struct EncodedPicture {
  qint64 imageKey = 0;
  std::optional<SheetPicture> picture;
  QSize composedSize;
};

// The pictures of the report window's hidden holders: a photo as loaded (with what the
// workbook needs of its file), a data image as delivered. A null image is an empty holder.
struct ReportPictures {
  std::array<QImage, kPhotoSlots> photos;
  std::array<PhotoSource, kPhotoSlots> photoSources;
  // A delivered data image holds no more pixels than its largest box prints at 300 dpi
  // (see EncodeReportDataImage).
  std::array<QImage, kDataSlots> dataImages;
  // The data images as the workbook stores them, encoded when they were delivered; one
  // made from another image than its slot's (by cache key) is not used.
  std::array<EncodedPicture, kDataSlots> dataPictures;
};

// Takes the image now in data slot `slot` as the delivered one: shrinks it (aspect kept,
// never enlarged) to the pixels that the largest box of a data item on the report's paper
// (gReportSheet) shows at 300 dpi (ReportDataImageLargestBox: every image height of the
// item prints from it), so the slot keeps no more than that, and encodes it for the
// workbook, so that a save only copies it (the encoding is most of the time a save would
// take).
void EncodeReportDataImage(ReportPictures& pictures, int16_t slot);

// The size of the data image of slot as delivered (the holder's size, by which the window
// and the workbook fit it into its box): the size it was composed at, also when the image
// held was shrunk from it.
QSize ReportDataImageSize(const ReportPictures& pictures, int16_t slot);

// The holders measure in twips at a fixed 15 twips per pixel.
constexpr int32_t kReportTwipsPerPixel = 15;

// Boxes of the pictures in points.
constexpr float kReportPhotoBoxLong = 171.45f;
constexpr float kReportPhotoBoxShort = 120.15f;
constexpr float kReportPointsPerImageRow = 13.33f;
// The width limit of a data image on a sheet: the width of the data item's columns as the
// workbook makes them (a column 2 characters wide is 19 pixels, 14.25 points, in the
// workbook's standard font), in whole points: 427 "A4L", 684 "A4W", 1026 "A3W"; 0 for
// any other sheet text. So the image never reaches past its item's last column.
float ReportDataImageWidthLimit(const QString& sheet);

// The photo box of a direction (0 portrait, else landscape) and the data image box of
// an item on a sheet, width and height in points. A holder of w x h pixels goes in at
// FitPictureSize(w x 15, h x 15, box) points.
std::array<float, 2> ReportPhotoBox(int16_t direction);
std::array<float, 2> ReportDataImageBox(const QString& sheet, int16_t imageRows);
// The largest data image box on a sheet: that of the large image height (22 rows).
std::array<float, 2> ReportDataImageLargestBox(const QString& sheet);

// How far the worksheet has come, in percent: 33 once the header is written, 66 after
// the photos, 100 after the data items.
using ReportProgress = std::function<void(int percent)>;

// The worksheet of the report as the records, the grids and the pictures are now, on the
// report's paper; with the report's page-break mode (gReportPageBreak) 2 the data items
// are first stacked one after the other from the first one's row, the photo rows between
// them too (their new rows stay in the records). The print area covers the pages the
// items reach, and at least leastPrintRows rows. Empty when a picture cannot be encoded,
// or when the report runs past the last row of a worksheet (kReportLastRow; *error then
// names the row it needs).
std::optional<SheetContent> ReportWorkbookSheet(const ReportPictures& pictures, WorkbookError* error = nullptr,
                                                const ReportProgress& progress = {}, int32_t leastPrintRows = 0);

// The report's save: paginates the report, builds its worksheet (its print area at
// least the window's pages, except without page breaks) and writes it to fileName
// through a temporary file renamed over it. Empty when written; else why not
// (an older file of that name is left as it was).
std::optional<WorkbookError> SaveExcelReport(ReportWorkState& w, const ReportPictures& pictures,
                                             const QString& fileName, const ReportProgress& progress = {});

}  // namespace tq

// The report layout under any layout file and any stream of the window's edits: adding,
// deleting, turning, resizing, moves dropped anywhere on the two pages, the header,
// photo and data dialogs, deliveries of marker tables as long as the readers allow (an M30
// scan up to 32767 markers, an M50 scan up to 99 in each group; eight of the longest in
// one report) into the slots that ask for them, and page-break changes. After every edit the band table holds each used item
// exactly once with no empty band before a used one, the photos of a row stand side by
// side, the pagination stacks the bands without overlap, no band ends past the last page
// counted, and a photo row or a part of a data item that fits a page below its first row
// stays on one page.
//
// Each input ends with the worksheet the save would write (see CheckSheet): refused
// exactly when an item runs past the last row of a worksheet, otherwise everything lies
// on the paper's columns and inside the worksheet, and the print area is whole pages, at
// least the window's pages (in modes 0 and 1), holding every block and picture and no
// page more; without page breaks the bands are stacked one empty row apart.
//
// Input: the bytes of ReportLayout.ini up to the first NUL byte, then the edits, each
// one byte of kind followed by its arguments (see Apply). Missing bytes read as 0. A line
// "MarkersPerLine=n" (1..99) in the layout bytes, which the layout file ignores, sets the
// markers in one line of a marker table after the load: with few markers a line, the
// tables of the longest scans reach past the last row of a worksheet.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <optional>

#include "report_fuzz_input.h"
#include "report/handoff.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "workbooks/xlsx_sheet.h"

namespace {

using namespace tq;

using fuzz::Bytes;
using fuzz::Fail;

// The rows of a band: its top and the first row below it; false for an empty band.
bool BandRows(int b, int32_t& top, int32_t& bottom) {
  const BandRow& band = gBandTable[size_t(b)];
  if (IsDataBandValue(band[1])) {
    const DataItem& d = gDataItems[size_t(band[1] - kDataBandBase)];
    top = d.Row;
    bottom = d.Row + d.ItemHeight;
    return true;
  }
  bool any = false;
  for (int p = 1; p <= kPhotosPerBand; ++p) {
    const int v = band[size_t(p)];
    if (v < 1 || v > kPhotoSlots) continue;
    const PhotoItem& photo = gPhotoItems[size_t(v - 1)];
    if (!any || photo.Row + photo.ItemHeight > bottom) bottom = photo.Row + photo.ItemHeight;
    top = photo.Row;
    any = true;
  }
  return any;
}

// The page of a sheet row.
int32_t PageOf(const ReportWorkState& w, int32_t row) { return (row - 1) / w.rowsPerPage + 1; }

// Rows top..bottom - 1 lie on one page when they fit one below its first row (which stays
// empty above a band moved to a new page).
void CheckOnePage(const ReportWorkState& w, const char* after, const QString& what, int32_t top, int32_t bottom) {
  if (bottom > top && bottom - top < w.rowsPerPage && PageOf(w, top) != PageOf(w, bottom - 1))
    Fail(after, QStringLiteral("%1 of rows %2..%3 runs over a page end").arg(what).arg(top).arg(bottom - 1));
}

// A data item stays on one page when it fits one below its first row; in the normal mode,
// which splits an item at its part bounds, each of its parts does: No., title and image;
// each marker table that has its place; the remark.
void CheckDataParts(const ReportWorkState& w, const char* after, int slot) {
  const DataItem& d = gDataItems[size_t(slot)];
  const QString item = QStringLiteral("data item %1: ").arg(slot);
  if (gReportPageBreak == 1 || gReportPageBreak == 2) return CheckOnePage(w, after, item, d.Row, d.Row + d.ItemHeight);
  CheckOnePage(w, after, item + QStringLiteral("image"), d.Row, d.Row + d.ImageRow + d.ImageRows);
  const int32_t rows[3] = {d.Table0Row, d.Table1Row, d.Table2Row};
  const int32_t heights[3] = {d.Table0Rows, d.Table1Rows, d.Table2Rows};
  for (int k = 0; k < 3; ++k) {
    if (rows[k] == 0) continue;
    const int32_t height = heights[k] != 0 ? heights[k] : d.DefaultTableRows;
    CheckOnePage(w, after, item + QStringLiteral("table %1").arg(k), d.Row + rows[k], d.Row + rows[k] + height);
  }
  if (d.ShowRemark == 1 && d.RemarkRow != 0)
    CheckOnePage(w, after, item + QStringLiteral("remark"), d.Row + d.RemarkRow, d.Row + d.RemarkRow + 1);
}

void Check(const ReportWorkState& w, const char* after) {
  const QString fault = BandTableFault();
  if (!fault.isEmpty()) Fail(after, fault);
  // The photos of a row stand side by side on the page.
  for (int b = 1; b <= kBandCount; ++b) {
    int32_t right = 1;
    for (int p = 1; p <= kPhotosPerBand; ++p) {
      const int v = gBandTable[size_t(b)][size_t(p)];
      if (IsDataBandValue(gBandTable[size_t(b)][1]) || v < 1 || v > kPhotoSlots) break;
      const PhotoItem& photo = gPhotoItems[size_t(v - 1)];
      if (photo.Column <= right || photo.Column + photo.ItemWidth - 1 > w.cellsAcross)
        Fail(after, QStringLiteral("photo %1 at column %2 of band %3").arg(v - 1).arg(photo.Column).arg(b));
      right = photo.Column + photo.ItemWidth - 1;
    }
  }
  int32_t previous = gHeaderLastRow;
  for (int b = 1; b <= kBandCount; ++b) {
    int32_t top = 0, bottom = 0;
    if (!BandRows(b, top, bottom)) break;
    if (top <= previous)
      Fail(after, QStringLiteral("band %1 starts on row %2, inside the rows above it").arg(b).arg(top));
    if (PageOf(w, bottom - 1) > w.pageCount)
      Fail(after, QStringLiteral("band %1 ends on row %2, past page %3").arg(b).arg(bottom - 1).arg(w.pageCount));
    const int v = gBandTable[size_t(b)][1];
    if (IsDataBandValue(v)) CheckDataParts(w, after, v - kDataBandBase);
    else CheckOnePage(w, after, QStringLiteral("photo band %1").arg(b), top, bottom);
    previous = bottom;
  }
}

// The page-break mode the save lays the sheet out in.
int16_t SavedPageBreak() { return gReportPageBreak; }

// A sheet is fitted to exactly the pages of its print area; one of more pages than this
// is printed unfitted (fitToPagesTall 0), as LibreOffice shrinks a sheet fitted to more
// than 1000 pages tall.
constexpr int32_t kFittedPagesAtMost = 1000;

// The last sheet row an item of the report stands on as the records place it (1 for an
// empty report): a shown header item's row, the last row of a used photo or data item.
int32_t LastRowOfItems() {
  int32_t last = 1;
  for (const HeaderItem& h : gHeaderItems)
    if (h.Show == 1) last = std::max<int32_t>(last, h.Row);
  for (const PhotoItem& p : gPhotoItems)
    if (p.Used == 1) last = std::max<int32_t>(last, p.Row + p.ItemHeight - 1);
  for (const DataItem& d : gDataItems)
    if (d.Used == 1) last = std::max<int32_t>(last, d.Row + d.ItemHeight - 1);
  return last;
}

// Without page breaks the save stacks the bands from the first data item on, each after
// the one above it and one empty row.
void CheckStacked() {
  int32_t below = 0;  // the first row below the band before, once a data item was met
  for (int b = 1; b <= kBandCount; ++b) {
    int32_t top = 0, bottom = 0;
    if (!BandRows(b, top, bottom)) break;
    if (below == 0 && !IsDataBandValue(gBandTable[size_t(b)][1])) continue;
    if (below != 0 && top != below + 1)
      Fail("stacking", QStringLiteral("band %1 starts on row %2, not one row below row %3").arg(b).arg(top).arg(below - 1));
    below = bottom;
  }
}

// The worksheet the save writes of the report as it stands, built as the save builds it
// (paginated, with the window's pages as its least rows except without page breaks).
// A report whose items run past the worksheet's last row is refused with its cause, any
// other one is written inside the worksheet and on the paper's columns, with a print area
// of whole pages that holds every block, every picture and the window's pages, and no
// page more than those need.
void CheckSheet(ReportWorkState& w, const ReportPictures& pictures) {
  PaginateReport(w);
  const int32_t windowRows = SavedPageBreak() != 2 ? w.pageCount * w.rowsPerPage : 0;
  WorkbookError error;
  const std::optional<SheetContent> sheet = ReportWorkbookSheet(pictures, &error, {}, windowRows);
  if (SavedPageBreak() == 2) CheckStacked();
  // The records hold the rows the save wrote (the stacked ones without page breaks).
  const int32_t last = LastRowOfItems();
  if (std::getenv("TQ_FUZZ_TRACE"))
    std::fprintf(stderr, "sheet %s, mode %d, %d markers a line: items to row %d, %d window pages; %s\n",
                 qPrintable(gReportSheet), SavedPageBreak(), gMarkersPerLine, last, w.pageCount,
                 sheet ? qPrintable(QStringLiteral("written, %1 blocks, %2 pictures, print rows %3")
                                        .arg(sheet->blocks.size()).arg(sheet->pictures.size()).arg(sheet->printRows))
                       : qPrintable(QStringLiteral("refused: ") + error.description));
  if (!sheet) {
    if (last <= kReportLastRow)
      Fail("save", QStringLiteral("refused a report ending on row %1: %2").arg(last).arg(error.description));
    if (error.number != 1004 || !error.description.contains(QString::number(last)))
      Fail("save", QStringLiteral("refused a report ending on row %1 with %2 %3")
                       .arg(last).arg(error.number).arg(error.description));
    return;
  }
  if (last > kReportLastRow) Fail("save", QStringLiteral("wrote a report ending on row %1").arg(last));
  // The pages are those of the window's sheet, also the one it falls back to for an
  // unknown sheet text.
  const int32_t rowsPerPage = w.rowsPerPage, cellsAcross = w.cellsAcross;
  // What the blocks and pictures reach: rows and columns.
  int32_t lowest = 1, rightmost = 1;
  const auto reach = [&](const char* what, int32_t row, int32_t column, int32_t bottom, int32_t right) {
    if (row < 1 || column < 1 || bottom < row || right < column)
      Fail("save", QStringLiteral("%1 at row %2, column %3").arg(what).arg(row).arg(column));
    if (bottom > last || bottom > kReportLastRow)
      Fail("save", QStringLiteral("%1 at row %2 reaches row %3, below the last item row %4").arg(what).arg(row).arg(bottom).arg(last));
    if (right > cellsAcross)
      Fail("save", QStringLiteral("%1 at row %2 reaches column %3, past the paper's %4").arg(what).arg(row).arg(right).arg(cellsAcross));
    lowest = std::max(lowest, bottom);
    rightmost = std::max(rightmost, right);
  };
  for (const SheetBlock& b : sheet->blocks)
    reach("a block", b.value.row, b.value.column, b.value.row + b.rows - 1, b.value.column + b.columns - 1);
  const double columnPt = SheetColumnPoints(2);
  for (const SheetPicture& p : sheet->pictures) {
    if (p.widthPt <= 0 || p.heightPt <= 0) Fail("save", QStringLiteral("a picture of no size at row %1").arg(p.firstRow));
    reach("a picture", p.firstRow, p.column, p.firstRow + int32_t(std::ceil(p.heightPt / 13.5)) - 1,
          p.column + int32_t(std::ceil(p.widthPt / columnPt)) - 1);
  }
  const int32_t pages = (std::max({lowest, windowRows, 1}) + rowsPerPage - 1) / rowsPerPage;
  const bool fitted = sheet->fitToPagesTall == (pages > kFittedPagesAtMost ? 0 : pages);
  if (sheet->printRows != pages * rowsPerPage || !fitted || sheet->printColumns != cellsAcross)
    Fail("save", QStringLiteral("print area A1:%1 rows %2, %3 pages tall, where %4 pages of %5 rows and %6 columns hold "
                                "the sheet to row %7 and the window's %8 rows")
                     .arg(sheet->printColumns).arg(sheet->printRows).arg(sheet->fitToPagesTall).arg(pages)
                     .arg(rowsPerPage).arg(cellsAcross).arg(lowest).arg(windowRows));
}

// A mouse position on the two pages shown from a page: x, y in window twips.
void Drop(ReportWorkState& w, Bytes& in, bool photo) {
  const int16_t slot = int16_t(in.u8() % (photo ? kPhotoSlots : kDataSlots));
  const int32_t page = 1 + int32_t(in.u16()) % std::max<int32_t>(w.pageCount, 1);
  const int32_t x = in.u16() % std::max<int32_t>(w.windowWidth, 1), y = in.u16() % std::max<int32_t>(w.windowHeight, 1);
  // The window moves only used items, whose boxes can be clicked.
  if ((photo ? gPhotoItems[size_t(slot)].Used : gDataItems[size_t(slot)].Used) != 1) return;
  w.currentPage = page;
  if (photo) {
    w.photoMoveIndex = slot;
    w.photoMouseX = x;
    w.photoMouseY = y;
    DropPhoto(w);
  } else {
    w.dataMoveIndex = slot;
    w.dataMouseX = x;
    w.dataMouseY = y;
    DropData(w);
  }
}

// The markers of an M30 scan from two bytes: half of the values give up to 255 markers,
// a quarter up to 16383, a quarter 16384 to 32767 (0xFFFF the longest table a reader
// takes). A sheet of long tables takes seconds to build under the sanitizers; most scans
// are short.
int16_t M30Markers(int32_t v) {
  if ((v & 0x8000) == 0) return int16_t(v & 0xFF);
  if ((v & 0x4000) == 0) return int16_t(v & 0x3FFF);
  return int16_t(16384 + (v & 0x3FFF));
}

// The markers of all the report's tables together: enough for eight of the longest M30
// tables, which at one marker a line (4 rows) reach the last row of a worksheet, and few
// enough that the save of such a sheet takes a few seconds under the sanitizers (thirty
// of the longest tables, written at many markers a line, took half a minute).
constexpr int32_t kMostMarkersInReport = 8 * 32767;

// The markers of the tables of the used data items other than slot.
int32_t MarkersBesides(int16_t slot) {
  int32_t markers = 0;
  for (int i = 0; i < kDataSlots; ++i) {
    const DataItem& d = gDataItems[size_t(i)];
    if (i != slot && d.Used == 1) markers += d.Table0Markers + d.Table1Markers + d.Table2Markers;
  }
  return markers;
}

// What a delivery's marker grid fill leaves in the record: an M30 scan one table of up to
// 32767 markers (fewer once the report holds kMostMarkersInReport), an M50 scan one table
// of up to 99 markers per group; an M50 scan without markers no table at all (the counts
// stay as they were).
void Deliver(DataItem& d, int16_t slot, bool m50, const int32_t counts[3]) {
  d.HasImage = 1;
  d.Model = 0;
  if (!m50) {
    d.Model = kReportModelM30;
    d.Table0Markers = int16_t(std::min<int32_t>(M30Markers(counts[0]), std::max(0, kMostMarkersInReport - MarkersBesides(slot))));
    d.Table1Markers = d.Table2Markers = 0;
    return;
  }
  const int16_t groups[3] = {int16_t(counts[0] % 100), int16_t(counts[1] % 100), int16_t(counts[2] % 100)};
  if (groups[0] == 0 && groups[1] == 0 && groups[2] == 0) {
    d.ShowMarkers = d.Table0 = d.Table1 = d.Table2 = 0;
    return;
  }
  d.Model = kReportModelM50;
  d.Table0Markers = groups[0];
  d.Table1Markers = groups[1];
  d.Table2Markers = groups[2];
}

// The picture a delivery puts into the slot's holder: a small image of a few colours, as
// the delivery keeps it for the workbook (EncodeReportDataImage).
void DeliverImage(ReportPictures& pictures, int16_t slot, const int32_t counts[3]) {
  QImage image(8 + counts[1] % 200, 4 + counts[2] % 60, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 16) & 0xFF, (y * 8) & 0xFF, counts[0] & 0xFF));
  pictures.dataImages[size_t(slot)] = image;
  EncodeReportDataImage(pictures, slot);
}

void Apply(ReportWorkState& w, ReportPictures& pictures, Bytes& in) {
  switch (in.u8() % 11) {
    case 0: {  // add: kind, reference (-1 none)
      const int16_t kind = int16_t(in.u8() & 1);
      const int16_t reference = in.i8();
      if (kind == kReportPhoto ? gPhotoNum >= kPhotoSlots : gDataNum >= kDataSlots) return;
      AddReportItem(w, kind, reference);
      PaginateReport(w);
      return Check(w, "add");
    }
    case 1: {  // delete: kind, slot
      const int16_t kind = int16_t(in.u8() & 1);
      const int16_t slot = int16_t(in.u8() % (kind == kReportPhoto ? kPhotoSlots : kDataSlots));
      if (kind != kReportPhoto && gDataNum <= 1) return;  // the menu keeps one data item
      DeleteReportItem(w, kind, slot);
      PaginateReport(w);
      return Check(w, "delete");
    }
    case 2: {  // turn: slot, direction
      const int16_t slot = int16_t(in.u8() % kPhotoSlots);
      const int16_t direction = int16_t(in.u8() & 1);
      if (gPhotoItems[size_t(slot)].Used == 1) TurnPhoto(w, slot, direction);
      return Check(w, "turn");
    }
    case 3: {  // image size: slot, size
      const int16_t slot = int16_t(in.u8() % kDataSlots);
      const int16_t size = int16_t(in.u8() % 3);
      if (gDataItems[size_t(slot)].Used == 1) ResizeDataImage(w, slot, size);
      return Check(w, "resize");
    }
    case 4:  // photo move: slot, page, x, y
      Drop(w, in, true);
      return Check(w, "photo drop");
    case 5:  // data move: slot, page, x, y
      Drop(w, in, false);
      return Check(w, "data drop");
    case 6: {  // header dialog: shown and wide bits of the nine items
      const int32_t shown = in.u16(), wide = in.u16();
      for (int i = 0; i < kHeaderItemCount; ++i) {
        gHeaderItems[size_t(i)].Show = int16_t((shown >> i) & 1);
        gHeaderItems[size_t(i)].Wide = int16_t((wide >> i) & 1);
      }
      gHeaderSetupChanged = -1;
      ApplyHeaderSetup(w);
      return Check(w, "header dialog");
    }
    case 7: {  // photo dialog: title, remark, direction bits
      const uint8_t bits = in.u8();
      gPTitle = int16_t(bits & 1);
      gPText1 = int16_t((bits >> 1) & 1);
      gPDir = int16_t((bits >> 2) & 1);
      gPhotoSetupChanged = -1;
      ApplyPhotoSetup(w);
      return Check(w, "photo dialog");
    }
    case 8: {  // data dialog: No., title, markers, remark bits and the image size
      const uint8_t bits = in.u8();
      gDNo = int16_t(bits & 1);
      gDTitle = int16_t((bits >> 1) & 1);
      gDMark = int16_t((bits >> 2) & 1);
      gDText1 = int16_t((bits >> 3) & 1);
      gDSize = int16_t((bits >> 4) % 3);
      gDataSetupChanged = -1;
      ApplyDataSetup(w);
      return Check(w, "data dialog");
    }
    case 9: {  // delivery: slot, model, the three marker counts
      const int16_t slot = int16_t(in.u8() % kDataSlots);
      const bool m50 = in.u8() & 1;
      const int32_t counts[3] = {in.u16(), in.u16(), in.u16()};
      // A data window delivers only into a slot of the report that asked for it.
      if (!SlotStillAsks(RequestSlot(slot))) return;
      Deliver(gDataItems[size_t(slot)], slot, m50, counts);
      DeliverImage(pictures, slot, counts);
      gSlotState[size_t(slot)] = 2;
      TakeInDeliveredSlots(w);
      return Check(w, "delivery");
    }
    default:  // the format dialog's page breaks: stored for the next report, the open one keeps its own
      gPageBreak = in.i8();
      PaginateReport(w);
      return Check(w, "page breaks");
  }
}

// Edits taken from one input; the rest of it is left.
constexpr int kMostEdits = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  size_t layoutSize = 0;
  while (layoutSize < size && data[layoutSize] != 0) ++layoutSize;
  const QString path = dir.filePath(QStringLiteral("ReportLayout.ini"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(layoutSize));
  }
  ClearReportModel();
  SetReportLayoutDefaults();
  ReadReportLayout(path);  // a value it refuses leaves the defaults
  ReportWorkState w;
  LoadReportModel(w);
  if (const void* at = memmem(data, layoutSize, "MarkersPerLine=", 15)) {
    const char* digits = static_cast<const char*>(at) + 15;
    const size_t left = layoutSize - size_t(digits - reinterpret_cast<const char*>(data));
    int perLine = 0;
    for (size_t i = 0; i < left && i < 2 && digits[i] >= '0' && digits[i] <= '9'; ++i) perLine = perLine * 10 + (digits[i] - '0');
    if (perLine >= 1) gMarkersPerLine = int16_t(perLine);
  }
  PaginateReport(w);  // as the window shows it after its load
  Check(w, "load");
  // The window's holders: photos in half the photo slots, data images as delivered.
  ReportPictures pictures;
  for (int i = 0; i < kPhotoSlots; i += 2) {
    pictures.photos[size_t(i)] = QImage(12 + i, 9, QImage::Format_RGB32);
    pictures.photos[size_t(i)].fill(qRgb(20 * i, 90, 200));
  }
  const size_t edits = layoutSize < size ? layoutSize + 1 : size;
  Bytes in(data + edits, size - edits);
  for (int n = 0; n < kMostEdits && !in.done(); ++n) Apply(w, pictures, in);
  CheckSheet(w, pictures);
  return 0;
}

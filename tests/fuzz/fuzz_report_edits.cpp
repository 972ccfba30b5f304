// The report layout under any layout file and any stream of the window's edits: adding,
// deleting, turning, resizing, moves dropped anywhere on the two pages, the header,
// photo and data dialogs, deliveries and page-break changes. After every edit the band
// table holds each used item exactly once with no empty band before a used one, the
// photos of a row stand side by side, and the pagination stacks the bands without overlap.
//
// Input: the bytes of ReportLayout.ini up to the first NUL byte, then the edits, each
// one byte of kind followed by its arguments (see Apply). Missing bytes read as 0.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/pagination.h"

namespace {

using namespace tq;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t i8() { return int16_t(int8_t(u8())); }
  int32_t u16() {
    const int32_t lo = u8();
    return lo | (int32_t(u8()) << 8);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

[[noreturn]] void Fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
  __builtin_trap();
}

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
    previous = bottom;
  }
}

// A mouse position on the two pages shown from a page: x, y in window twips.
void Drop(ReportWorkState& w, Bytes& in, bool photo) {
  const int16_t slot = int16_t(in.u8() % (photo ? kPhotoSlots : kDataSlots));
  const int16_t page = int16_t(1 + in.u8() % std::max<int16_t>(w.pageCount, 1));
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

void Apply(ReportWorkState& w, Bytes& in) {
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
      DataItem& d = gDataItems[size_t(slot)];
      const bool m50 = in.u8() & 1;
      d.HasImage = 1;
      d.Model = m50 ? kReportModelM50 : kReportModelM30;
      d.Table0Markers = int16_t(in.u16() % 1000);
      d.Table1Markers = m50 ? int16_t(in.u16() % 1000) : 0;
      d.Table2Markers = m50 ? int16_t(in.u16() % 1000) : 0;
      gSlotState[size_t(slot)] = 2;
      TakeInDeliveredSlots(w);
      return Check(w, "delivery");
    }
    default:  // the format dialog's page breaks, taken at the next pagination
      gPageBreak = in.i8();
      PaginateReport(w);
      return Check(w, "page breaks");
  }
}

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
  PaginateReport(w);  // as the window shows it after its load
  Check(w, "load");
  const size_t edits = layoutSize < size ? layoutSize + 1 : size;
  Bytes in(data + edits, size - edits);
  for (int n = 0; n < 400 && !in.done(); ++n) Apply(w, in);
  return 0;
}

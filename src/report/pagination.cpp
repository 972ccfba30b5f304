#include "report/pagination.h"

#include <algorithm>

#include "report/layout_engine.h"

namespace tq {

namespace {

// The photo that sets a photo band's height: the first one with the greatest ItemHeight
// among positions 1..7; -1 when the band holds no photo.
int FirstTallestPhoto(const BandRow& band) {
  int best = -1;
  for (int p = 1; p <= kPhotosPerBand; ++p) {
    const int v = band[size_t(p)];
    if (v < 1 || v > kPhotoSlots) continue;
    if (best < 0 || gPhotoItems[size_t(v - 1)].ItemHeight > gPhotoItems[size_t(best)].ItemHeight) best = v - 1;
  }
  return best;
}

void SetPhotoBandRow(const BandRow& band, int32_t top) {
  for (int p = 1; p <= kPhotosPerBand; ++p) {
    const int v = band[size_t(p)];
    if (v >= 1 && v <= kPhotoSlots) gPhotoItems[size_t(v - 1)].Row = top;
  }
}

// The page of a sheet row.
int32_t PageOfRow(const ReportWorkState& w, int32_t row) {
  return w.rowsPerPage > 0 && row >= 1 ? (row - 1) / w.rowsPerPage + 1 : 1;
}

int DataSlotOf(const BandRow& band) {
  const int s = band[1] - kDataBandBase;
  return s >= 0 && s < kDataSlots ? s : -1;
}

// Moves the part `part` of a data item (0..3: table 0, 1, 2, remark), whose bottom is
// `bottom`, and everything below it to row 2 of the page after the one ending at pageEnd.
// Parts that are not placed (row 0) neither split nor move. A part that starts below that
// row already (after a part taller than a page) is measured against the page it starts
// on: it stays when it fits there, else it moves on to row 2 of the page after it.
void SplitDataItem(ReportWorkState& w, int16_t slot, int part, int32_t bottom, int32_t& page, int32_t& pageEnd) {
  DataItem& d = gDataItems[size_t(slot)];
  int32_t* rows[4] = {&d.Table0Row, &d.Table1Row, &d.Table2Row, &d.RemarkRow};
  if (*rows[part] == 0) return;
  ++page;
  pageEnd = page * w.rowsPerPage;
  int32_t shift = (page - 1) * w.rowsPerPage + 2 - d.Row - *rows[part];
  if (shift < 0) {
    page = PageOfRow(w, d.Row + *rows[part]);
    pageEnd = page * w.rowsPerPage;
    if (bottom <= pageEnd) return;
    ++page;
    pageEnd = page * w.rowsPerPage;
    shift = (page - 1) * w.rowsPerPage + 2 - d.Row - *rows[part];
  }
  for (int k = part; k < 4; ++k)
    if (*rows[k] != 0) *rows[k] += shift;
  d.ItemHeight += shift;
  GetDataPartBottoms(w, slot, d.Row);
}

}  // namespace

void PaginateReport(ReportWorkState& w) {
  if (gReportPageBreak == 1 || gReportPageBreak == 2) PaginateOneDataPerPage(w);
  else PaginateNormal(w);
}

void PaginateNormal(ReportWorkState& w) {
  int32_t page = 1;
  int32_t prevBottom = gHeaderLastRow + 1;
  for (int b = 1; b <= kBandCount; ++b) {
    const BandRow& band = gBandTable[size_t(b)];
    int32_t height = 0, bottom = 0;
    const bool photo = !IsDataBandValue(band[1]);
    int16_t slot = -1;
    if (photo) {
      const int best = FirstTallestPhoto(band);
      if (best < 0) continue;
      height = gPhotoItems[size_t(best)].ItemHeight;
    } else {
      slot = int16_t(DataSlotOf(band));
      if (slot < 0) continue;
      LayoutDataItem(slot);
      height = gDataItems[size_t(slot)].ItemHeight;
    }
    int32_t pageEnd = page * w.rowsPerPage;
    // Every band follows the one before it after one empty row, so no band starts inside
    // the rows of another, whatever rows it held before.
    int32_t top = prevBottom + 1;
    if (photo) {
      SetPhotoBandRow(band, top);
      bottom = top + height;
      if (bottom > pageEnd) {
        ++page;
        top = pageEnd + 2;
        SetPhotoBandRow(band, top);
        bottom = top + height;
      }
    } else {
      DataItem& d = gDataItems[size_t(slot)];
      d.Row = top;
      GetDataPartBottoms(w, slot, top);
      bottom = w.itemBottom;
      if (bottom > pageEnd) {
        if (w.imageBottom > pageEnd) {
          ++page;
          pageEnd = page * w.rowsPerPage;
          top = (page - 1) * w.rowsPerPage + 2;
          d.Row = top;
          GetDataPartBottoms(w, slot, top);
        }
        if (w.table0Bottom > pageEnd) SplitDataItem(w, slot, 0, w.table0Bottom, page, pageEnd);
        if (w.table1Bottom > pageEnd) SplitDataItem(w, slot, 1, w.table1Bottom, page, pageEnd);
        if (w.table2Bottom > pageEnd) SplitDataItem(w, slot, 2, w.table2Bottom, page, pageEnd);
        if (w.itemBottom > pageEnd) SplitDataItem(w, slot, 3, w.itemBottom, page, pageEnd);
        bottom = w.itemBottom;
      }
    }
    // A band taller than a page runs on over the pages below it; what follows starts
    // after it.
    page = std::max(page, PageOfRow(w, bottom - 1));
    prevBottom = bottom;
  }
  w.pageCount = page;
}

void PaginateOneDataPerPage(ReportWorkState& w) {
  int32_t page = 1;
  int32_t prevBottom = gHeaderLastRow + 1;
  for (int b = 1; b <= kBandCount; ++b) {
    const BandRow& band = gBandTable[size_t(b)];
    int32_t bottom = 0;
    if (!IsDataBandValue(band[1])) {
      // A photo row follows what stands above it and moves to the next page when it does
      // not fit the rest of this one.
      const int best = FirstTallestPhoto(band);
      if (best < 0) continue;
      const int32_t height = gPhotoItems[size_t(best)].ItemHeight;
      int32_t top = prevBottom + 1;
      if (top + height > page * w.rowsPerPage) {
        top = std::max(top, page * w.rowsPerPage + 2);
        ++page;
      }
      SetPhotoBandRow(band, top);
      bottom = top + height;
    } else {
      const int slot = DataSlotOf(band);
      if (slot < 0) continue;
      LayoutDataItem(int16_t(slot));
      ++page;
      gDataItems[size_t(slot)].Row = (page - 1) * w.rowsPerPage + 2;
      GetDataPartBottoms(w, int16_t(slot), gDataItems[size_t(slot)].Row);
      bottom = w.itemBottom;
    }
    // An item taller than a page: the next one starts on the first page after it ends.
    page = std::max(page, PageOfRow(w, bottom - 1));
    prevBottom = bottom;
  }
  w.pageCount = page;
}

void StackBandsWithoutBreaks() {
  int32_t prevBottom = -1;
  for (int b = 1; b <= kBandCount; ++b) {
    const BandRow& band = gBandTable[size_t(b)];
    if (IsDataBandValue(band[1])) {
      const int slot = DataSlotOf(band);
      if (slot < 0) continue;
      DataItem& d = gDataItems[size_t(slot)];
      if (prevBottom >= 0) d.Row = prevBottom + 1;
      prevBottom = d.Row + d.ItemHeight;
      continue;
    }
    const int best = FirstTallestPhoto(band);
    if (best < 0 || prevBottom < 0) continue;  // photo rows above the first data item stay
    SetPhotoBandRow(band, prevBottom + 1);
    prevBottom = prevBottom + 1 + gPhotoItems[size_t(best)].ItemHeight;
  }
}

int32_t ReportLastRow() {
  int32_t last = 1;
  for (const HeaderItem& h : gHeaderItems)
    if (h.Show == 1) last = std::max<int32_t>(last, h.Row);
  for (const PhotoItem& p : gPhotoItems)
    if (p.Used == 1) last = std::max(last, p.Row + p.ItemHeight - 1);
  for (const DataItem& d : gDataItems)
    if (d.Used == 1) last = std::max(last, d.Row + d.ItemHeight - 1);
  return last;
}

}  // namespace tq

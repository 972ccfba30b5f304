// Placement of the header and of every item at load, the relative layout of a data item,
// its marker table heights, and what the report window takes in when it is activated.

#include "report/layout_engine.h"

#include <algorithm>

#include "report/marker_grid.h"
#include "report/pagination.h"

namespace tq {

namespace {

// Narrows the 32-bit row and column arithmetic into the 16-bit fields of the item records.
int16_t I16(int32_t v) { return int16_t(v); }

// Height of marker table k of an item: its own computed height, else the default.
int32_t TableHeight(const DataItem& d, int k) {
  const int32_t own = k == 0 ? d.Table0Rows : k == 1 ? d.Table1Rows : d.Table2Rows;
  // A computed height of 0 means none yet, so the item's default is used: with Table1Rows 0 and
  // DefaultTableRows 4, table 1 is 4 rows high.
  return own != 0 ? own : d.DefaultTableRows;
}

}  // namespace

bool LoadReportModel(ReportWorkState& w) {
  // Pending dialogs, picks, setup changes and photo or data moves of an earlier report are all
  // cleared before the new one is built.
  gPhotoDialogBusy = 0;
  gReportPicking = 0;
  gHeaderSetupChanged = gPhotoSetupChanged = gDataSetupChanged = 0;
  w.photoMoveActive = w.photoMoveHasCopy = 0;
  w.dataMoveActive = w.dataMoveHasCopy = 0;
  // The report keeps the paper and page breaks it is laid out on.
  const bool known = ApplySheetGeometry(w, gSheet);
  gReportPageBreak = ReportPageBreakOf(gPageBreak);

  // Counts chosen for this report while the one before it was open.
  if (gNextPhotoNum >= 0 && gNextDataNum >= 0) {
    gPhotoNum = gNextPhotoNum;
    gDataNum = gNextDataNum;
  }
  // The waiting counts are used once; -1 in either means none wait.
  gNextPhotoNum = gNextDataNum = -1;
  // Counts outside their range (the file is not validated) are held to the slots there are.
  gPhotoNum = std::clamp<int16_t>(gPhotoNum, 0, kPhotoSlots);
  gDataNum = std::clamp<int16_t>(gDataNum, 0, kDataSlots);

  for (int i = 0; i < kPhotoSlots; ++i) {
    PhotoItem& p = gPhotoItems[size_t(i)];
    p.PictureLoaded = 0;
    if (i < gPhotoNum) {
      p.Used = 1;
      p.Direction = gPDir;
      p.ShowTitle = gPTitle;
      p.ShowRemark = gPText1;
    } else {
      // An unused photo slot keeps no position or size, so nothing of a prior report stays in it.
      p.Used = p.ShowTitle = p.ShowRemark = p.Column = p.Row = p.TitleRow = p.PictureRow = 0;
      p.RemarkRow = p.PictureWidth = p.PictureHeight = p.ItemWidth = p.ItemHeight = 0;
    }
  }
  for (int i = 0; i < kDataSlots; ++i) {
    DataItem& d = gDataItems[size_t(i)];
    gSlotState[size_t(i)] = 0;
    // The slot's use counter is raised on every load, used or not.
    ++gSlotUse[size_t(i)];
    d.HasImage = 0;
    d.Model = 0;
    // A new report holds no marker table of an earlier one.
    gMarkerGrids[size_t(i)] = {};
    if (i < gDataNum) {
      d.Used = 1;
      d.ImageRows = DataImageRowsForSize(gDSize);
      d.ShowNo = gDNo;
      d.ShowTitle = gDTitle;
      d.ShowMarkers = gDMark;
      // Only the first marker table follows the marker setting; tables 1 and 2 start off.
      d.Table0 = gDMark;
      d.Table1 = d.Table2 = 0;
      d.Table0Rows = d.Table1Rows = d.Table2Rows = 0;
      d.Table0Row = d.Table1Row = d.Table2Row = 0;
      d.ShowRemark = gDText1;
    } else {
      d.Used = 0;
      // Laying out a free slot resets its whole record, texts included.
      LayoutDataItem(int16_t(i));
    }
  }
  w.currentPage = 1;
  // Positions set here overwrite the per-slot values above; the header is placed first inside this
  // call.
  LayoutReportItems(w);
  return known;
}

void UnloadReportModel() {
  // The other fields of each record are left as they are.
  for (DataItem& d : gDataItems) d.Table0Markers = d.Table1Markers = d.Table2Markers = 0;
}

void LayoutReportHeader(ReportWorkState& w) {
  int32_t row = 1;
  gHeaderLastRow = 1;
  bool halfOpen = false;
  for (HeaderItem& h : gHeaderItems) {
    if (h.Show != 1) continue;
    // Two half-width items share a row, at columns 2 and 17; a wide item takes a row of its own
    // and closes any open half. Shown items half, half, wide, half land on rows 2, 2, 3, 4.
    if (h.Wide == 0) {
      h.Width = 15;
      if (halfOpen) {
        h.Column = 17;
        halfOpen = false;
      } else {
        ++row;
        h.Column = 2;
        halfOpen = true;
      }
    } else {
      h.Width = 30;
      ++row;
      h.Column = 2;
      halfOpen = false;
    }
    h.Row = I16(row);
    gHeaderLastRow = I16(row);
  }
  // With no shown item, row stays 1, which later steps read as "nothing above".
  w.layoutRow = row;
  w.headerEndRow = row;
}

void LayoutReportItems(ReportWorkState& w) {
  LayoutReportHeader(w);
  const int32_t pw = w.photoCellWidth, ph = w.photoCellHeight;
  // The box sizes are the cell sizes in twips less a margin.
  gPhotoBoxWidth = pw * kCellTwips - 65;
  gPhotoBoxHeight = ph * kCellTwips - 60;
  // A photo item's rows are the picture plus 2, plus one each for a title and a remark: ph 10 with
  // both gives 14.
  const int32_t e = ph + 2 + (gPTitle == 1 ? 1 : 0) + (gPText1 == 1 ? 1 : 0);

  for (BandRow& b : gBandTable)
    for (int p = 1; p <= kPhotosPerBand; ++p) b[size_t(p)] = 0;

  int32_t row = w.layoutRow;
  int32_t page = 1, position = 0, placed = 0, band = 0;
  for (int i = 0; i < kPhotoSlots; ++i) {
    PhotoItem& p = gPhotoItems[size_t(i)];
    // Until the first photo is placed, each slot passed adds a row while photos remain, leaving a
    // gap below a header.
    if (position == 0 && gPhotoNum > placed && row != 1) ++row;
    // Picture sizes are set on every slot, before the unused ones are skipped.
    p.PictureWidth = I16(pw);
    p.PictureHeight = I16(ph);
    if (p.Used != 1) continue;
    // A full line wraps: the row moves by the item height plus a gap row.
    if (position >= w.photosPerRow) {
      position = 0;
      row += e + 1;
      // A line that would reach the page end starts the next page: rowsPerPage 60, row 50, e 14
      // gives 60 <= 64, so page 2 at row 61.
      if (page * w.rowsPerPage <= row + e) {
        ++page;
        row = (page - 1) * w.rowsPerPage + 1;
      }
    }
    ++position;
    // Each new line of photos opens a band; its positions hold slot + 1.
    if (position == 1) ++band;
    if (band >= 1 && band <= kBandCount && position <= kBandPositions)
      gBandTable[size_t(band)][size_t(position)] = I16(i + 1);
    ++placed;
    p.Direction = gPDir;
    // With pw 12, positions 1, 2, 3 stand at columns 2, 15, 28.
    p.Column = I16((position - 1) * (pw + 1) + 2);
    p.Row = row + 1;
    p.ItemWidth = I16(pw);
    p.ItemHeight = I16(e);
    p.ShowTitle = gPTitle;
    p.ShowRemark = gPText1;
    p.TitleRow = 0;
    p.PictureRow = gPTitle == 1 ? 2 : 0;
    // The remark sits one row below the picture: 2 + 10 + 1 = 13 with a title.
    if (gPText1 == 1) p.RemarkRow = I16(p.PictureRow + ph + 1);
  }
  // Moves past the last line of photos.
  if (gPhotoNum > 0) row += e;

  const int16_t m = DataImageRowsForSize(gDSize);
  gDataBoxWidth = w.dataCellWidth * kCellTwips;
  gDataBoxHeight = m * kCellTwips;
  // A data item's rows: image m plus 1, plus 1 for No. or title, 4 for the marker table, 1 for the
  // remark; m 8 with all shown gives 15, its ItemHeight 14 leaving a spacing row.
  const int32_t a = m + 1 + (gDNo + gDTitle > 0 ? 1 : 0) + (gDMark == 1 ? 4 : 0) + (gDText1 == 1 ? 1 : 0);
  // Two gap rows separate the data items from anything above.
  if (row != 1) row += 2;

  for (int i = 0; i < kDataSlots; ++i) {
    DataItem& d = gDataItems[size_t(i)];
    // Only an item in use turns the page: a free slot behind the last item must not add
    // an empty page to the count.
    if (d.Used == 1 && page * w.rowsPerPage < row + a) {
      ++page;
      row = (page - 1) * w.rowsPerPage + 1;
    }
    d.ImageRows = m;
    d.Column = 2;
    d.Row = row + 1;
    d.Width = w.dataCellWidth;
    d.ItemHeight = a - 1;
    d.ShowNo = gDNo;
    d.ShowTitle = gDTitle;
    d.ShowMarkers = gDMark;
    d.ShowRemark = gDText1;
    d.ImageRow = 0;
    // No. and title take the first two rows; the title stands at column 6 beside the No.
    if (gDNo == 1) d.ImageRow = 2;
    if (gDTitle == 1) {
      d.TitleColumn = gDNo == 1 ? 6 : 0;
      d.ImageRow = 2;
    } else {
      d.TitleColumn = 0;
    }
    d.Table0Row = gDMark == 1 ? d.ImageRow + m + 1 : 0;
    // With ImageRow 2 and m 8, Table0Row is 11 and the remark row 16; without markers it is 11.
    d.RemarkRow = gDText1 == 1 ? (gDMark == 1 ? d.Table0Row + 4 : m + d.ImageRow) + 1 : 0;
    d.DefaultTableRows = 4;
    // A free slot takes the layout values but neither rows nor a band; each used item gets a band
    // of its own at position 1.
    if (d.Used == 1) {
      row += a;
      ++band;
      if (band >= 1 && band <= kBandCount) gBandTable[size_t(band)][1] = I16(i + kDataBandBase);
    }
  }
  w.layoutRow = row;
  // The page of the last placed item is the report's page count.
  w.pageCount = page;
}

void LayoutDataItem(int16_t slot) {
  if (slot < 0 || slot >= kDataSlots) return;
  DataItem& d = gDataItems[size_t(slot)];
  if (d.Used != 1) {
    d.HasImage = d.ShowNo = d.ShowTitle = d.ShowMarkers = 0;
    d.Table0 = d.Table1 = d.Table2 = 0;
    d.ShowRemark = 0;
    d.Table0Markers = d.Table1Markers = d.Table2Markers = 0;
    d.DefaultTableRows = 0;
    d.Table0Rows = d.Table1Rows = d.Table2Rows = 0;
    d.Model = d.Column = d.TitleColumn = 0;
    d.Row = d.NoRow = d.TitleRow = d.ImageRow = 0;
    d.Table0Row = d.Table1Row = d.Table2Row = d.RemarkRow = 0;
    // A free slot keeps the current image height rather than 0.
    d.ImageRows = DataImageRowsForSize(gDSize);
    d.NoText.clear();
    d.TitleText.clear();
    d.RemarkText.clear();
    return;
  }
  const int32_t head = d.ShowTitle + d.ShowNo > 0 ? 2 : 0;
  d.ImageRow = head;
  int32_t r = d.ImageRows + head;
  const int32_t afterImage = r;
  // A part that is not placed keeps row 0, so the split shifts of the pagination never
  // pile up in it.
  d.Table0Row = d.Table1Row = d.Table2Row = d.RemarkRow = 0;
  const bool markers = d.ShowMarkers == 1;
  // Table 0 has a blank row above it; tables 1 and 2 follow straight on.
  if (markers && d.Table0 == 1) {
    ++r;
    d.Table0Row = r;
    r += TableHeight(d, 0);
  }
  if (markers && d.Table1 == 1) {
    d.Table1Row = r;
    r += TableHeight(d, 1);
  }
  if (markers && d.Table2 == 1) {
    d.Table2Row = r;
    r += TableHeight(d, 2);
  }
  // Markers shown with no table flagged still place table 0, without the blank row.
  if (r == afterImage && markers) {
    d.Table0Row = r;
    r += TableHeight(d, 0);
  }
  if (d.ShowRemark == 1) {
    // ImageRows 8 with a head of 2 and table 0 of 4 rows: Table0Row 11, r 15, remark row 16,
    // ItemHeight 17.
    d.RemarkRow = r + 1;
    r += 2;
  }
  d.ItemHeight = r;
}

void GetDataPartBottoms(ReportWorkState& w, int16_t slot, int32_t top) {
  if (slot < 0 || slot >= kDataSlots) return;
  const DataItem& d = gDataItems[size_t(slot)];
  w.imageBottom = top + d.ImageRow + d.ImageRows;
  // Only table 0 falls back to the default height; tables 1 and 2 use their own rows as stored.
  w.table0Bottom = top + d.Table0Row + (d.Table0Rows != 0 ? d.Table0Rows : d.DefaultTableRows);
  w.table1Bottom = top + d.Table1Row + d.Table1Rows;
  w.table2Bottom = top + d.Table2Row + d.Table2Rows;
  w.itemBottom = top + d.ItemHeight;
}

int32_t MarkerTableRows(int32_t markers, int32_t perLine) {
  // Fewer markers than fit a line, or no line width, give the minimum of 4 rows.
  if (perLine <= 0 || markers < perLine) return 4;
  const int32_t lines = markers / perLine;
  // Each full line takes 4 rows plus 3 or 4 closing rows: 10 markers at 5 a line give 11, 7 give
  // 8.
  return 4 * lines + (markers % perLine == 0 ? 3 : 4);
}

int16_t SizeMarkerTables(int16_t slot) {
  if (slot < 0 || slot >= kDataSlots) return -1;
  DataItem& d = gDataItems[size_t(slot)];
  const int16_t counts[3] = {d.Table0Markers, d.Table1Markers, d.Table2Markers};
  int32_t heights[3] = {4, 4, 4};
  // Heights follow the counts only once the item has its image and shows markers; else every table
  // is 4 rows.
  if (d.HasImage == 1 && d.ShowMarkers == 1)
    for (int k = 0; k < 3; ++k) heights[k] = MarkerTableRows(counts[k], gMarkersPerLine);
  if (d.ShowMarkers == 1) {
    int16_t* flag[3] = {&d.Table0, &d.Table1, &d.Table2};
    int32_t* row[3] = {&d.Table0Row, &d.Table1Row, &d.Table2Row};
    int32_t* rows[3] = {&d.Table0Rows, &d.Table1Rows, &d.Table2Rows};
    // Tables stack directly under the image, with no blank row.
    int32_t at = d.ImageRows + d.ImageRow;
    for (int k = 0; k < 3; ++k) {
      // A table without markers is skipped and keeps its flag, row and height.
      if (counts[k] <= 0) continue;
      *flag[k] = 1;
      *row[k] = at;
      *rows[k] = heights[k];
      at += heights[k];
      // ImageRow 2, ImageRows 8, counts 7, 0, 3 at 5 a line: table 0 at 10 for 8 rows, table 2 at
      // 18 for 4, ItemHeight 22, and a remark makes it 23.
      d.ItemHeight = at;
    }
    if (d.ShowRemark == 1) {
      d.RemarkRow = d.ItemHeight;
      ++d.ItemHeight;
    }
  } else {
    d.Table0Row = d.Table1Row = d.Table2Row = 0;
    if (d.ShowRemark == 1) {
      // Without markers the remark stands right below the image.
      d.RemarkRow = d.ImageRows + d.ImageRow;
      d.ItemHeight = d.RemarkRow + 1;
    } else {
      d.RemarkRow = 0;
      d.ItemHeight = d.ImageRows + d.ImageRow;
    }
  }
  return -1;
}

bool TakeInDeliveredSlots(ReportWorkState& w) {
  bool any = false;
  for (int s = 0; s < kDataSlots; ++s) {
    // Only delivered slots (state 2) are taken in; each is paginated as it is sized, then set back
    // to 0.
    if (gSlotState[size_t(s)] != 2) continue;
    gDataItems[size_t(s)].HasImage = 1;
    SizeMarkerTables(int16_t(s));
    PaginateReport(w);
    gSlotState[size_t(s)] = 0;
    any = true;
  }
  return any;
}

bool ApplyHeaderSetup(ReportWorkState& w) {
  // -1 marks settings changed by the setup dialog; anything else leaves the layout alone.
  if (gHeaderSetupChanged != -1) return false;
  LayoutReportHeader(w);
  PaginateReport(w);
  gHeaderSetupChanged = 0;
  return true;
}

bool ApplyPhotoSetup(ReportWorkState& w, bool* directionChanged) {
  // Cleared first, so the caller reads false when nothing was applied.
  if (directionChanged) *directionChanged = false;
  if (gPhotoSetupChanged != -1) return false;
  bool turned = false;
  for (PhotoItem& p : gPhotoItems) {
    if (p.Used != 1) continue;
    if (p.ShowTitle != gPTitle) {
      p.ShowTitle = gPTitle;
      // Showing or hiding the title shifts the picture and the remark by one row.
      const int16_t d = gPTitle == 1 ? 1 : -1;
      p.ItemHeight = I16(p.ItemHeight + d);
      p.PictureRow = I16(p.PictureRow + d);
      p.RemarkRow = I16(p.RemarkRow + d);
    }
    if (p.ShowRemark != gPText1) {
      p.ShowRemark = gPText1;
      p.ItemHeight = I16(p.ItemHeight + (gPText1 == 1 ? 1 : -1));
      // The remark stays on the item's last row.
      p.RemarkRow = I16(p.ItemHeight - 1);
    }
    if (p.Direction != gPDir) {
      SetPhotoDirection(p, gPDir);
      turned = true;
    }
  }
  if (turned) {
    // Turned photos change their widths: each run of photo rows is packed again, or a
    // photo grown to 13 columns would stand over its neighbour.
    for (int b = 1; b <= kBandCount; ++b) {
      const int v = gBandTable[size_t(b)][1];
      // Only the first band of each run of photo bands is re-packed: band 1, or one after a band
      // whose first value is a data value.
      if (v < 1 || v > kPhotoSlots || (b > 1 && !IsDataBandValue(gBandTable[size_t(b - 1)][1]))) continue;
      ReflowPhotoRows(w, int16_t(b));
    }
  }
  if (directionChanged) *directionChanged = turned;
  // Paginates whenever the settings were applied, even if no item changed.
  PaginateReport(w);
  gPhotoSetupChanged = 0;
  return true;
}

bool ApplyDataSetup(ReportWorkState& w, std::array<bool, kDataSlots>* imageResized) {
  // Cleared before the early return, so no preview is refitted when nothing was applied.
  if (imageResized) imageResized->fill(false);
  if (gDataSetupChanged != -1) return false;
  const int16_t rows = DataImageRowsForSize(gDSize);
  for (int s = 0; s < kDataSlots; ++s) {
    DataItem& d = gDataItems[size_t(s)];
    if (d.Used != 1) continue;
    if (d.ShowNo != gDNo || d.ShowTitle != gDTitle) {
      d.ShowNo = gDNo;
      d.ShowTitle = gDTitle;
      d.TitleColumn = gDNo == 1 ? 6 : 0;
    }
    if (d.ImageRows != rows) {
      d.ImageRows = rows;
      if (imageResized) (*imageResized)[size_t(s)] = true;
    }
    if (d.ShowRemark != gDText1) d.ShowRemark = gDText1;
    if (d.ShowMarkers != gDMark) {
      d.ShowMarkers = gDMark;
      // The table rows, the remark and ItemHeight are worked out again for the new marker setting.
      SizeMarkerTables(int16_t(s));
    }
  }
  PaginateReport(w);
  gDataSetupChanged = 0;
  return true;
}

}  // namespace tq

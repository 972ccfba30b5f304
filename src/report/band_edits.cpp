// Edits of the band table: adding, deleting, re-packing photo rows, dropping a moved photo
// or data item, turning a photo and resizing a data image.

#include <algorithm>
#include <array>
#include <vector>

#include "report/layout_engine.h"
#include "report/marker_grid.h"
#include "report/pagination.h"

namespace tq {

namespace {

int16_t I16(int32_t v) { return int16_t(v); }

BandRow& Band(int b) { return gBandTable[size_t(b)]; }
bool ValidBand(int b) { return b >= 1 && b <= kBandCount; }
bool IsPhotoBand(int b) { return Band(b)[1] >= 1 && Band(b)[1] < 100; }
bool IsEmptyBand(int b) { return Band(b)[1] == 0; }

// Bands from..to-1 move down one place (band `to` is overwritten, band `from` keeps its
// content until the caller fills it).
void MoveBandsDown(int from, int to, int by = 1) {
  for (int b = to; b >= from + by; --b) Band(b) = Band(b - by);
}
// Bands from+by..kBandCount move up by `by` places into from..; the freed bands at the end
// are cleared (positions 1..7; position 8 stays 0 outside an insert).
void MoveBandsUp(int from, int by = 1) {
  for (int b = from; b <= kBandCount; ++b) {
    if (b + by <= kBandCount) {
      Band(b) = Band(b + by);
    } else {
      Band(b).fill(0);
    }
  }
}

// Closes the gaps that removing a photo can leave: the bands that hold anything keep
// their order from band 1 on, and the empty ones go to the end. Without this an empty
// band before a used one stops the data drop's search, and the bands pushed down by
// later inserts run off the end of the table, taking a used item with them.
void RemoveEmptyBands() {
  int to = 1;
  for (int b = 1; b <= kBandCount; ++b) {
    if (IsEmptyBand(b)) continue;
    if (to != b) Band(to) = Band(b);
    ++to;
  }
  for (; to <= kBandCount; ++to) Band(to).fill(0);
}

// The band's top row: the Row of its position-1 photo or of its data item; 0 for an
// empty band.
int32_t BandTop(int b) {
  const int v = Band(b)[1];
  if (v >= 1 && v <= kPhotoSlots) return gPhotoItems[size_t(v - 1)].Row;
  if (v >= kDataBandBase && v < kDataBandBase + kDataSlots) return gDataItems[size_t(v - kDataBandBase)].Row;
  return 0;
}

// Position (1..7) of value v in band b, or 0.
int PositionIn(int b, int v) {
  for (int p = 1; p <= kPhotosPerBand; ++p)
    if (Band(b)[size_t(p)] == v) return p;
  return 0;
}

// Puts v at position p of band b; the values from p on move one position right (up to 8).
void InsertAt(int b, int p, int16_t v) {
  for (int q = kBandPositions; q > p; --q) Band(b)[size_t(q)] = Band(b)[size_t(q - 1)];
  Band(b)[size_t(p)] = v;
}

// Removes position p of band b; the values behind move one position left, up to 8.
void RemoveAt(int b, int p) {
  for (int q = p; q < kBandPositions; ++q) Band(b)[size_t(q)] = Band(b)[size_t(q + 1)];
  Band(b)[kBandPositions] = 0;
}

int16_t CountUsedPhotos() {
  return I16(std::count_if(gPhotoItems.begin(), gPhotoItems.end(), [](const PhotoItem& p) { return p.Used == 1; }));
}
int16_t CountUsedData() {
  return I16(std::count_if(gDataItems.begin(), gDataItems.end(), [](const DataItem& d) { return d.Used == 1; }));
}

int FirstFreePhoto() {
  for (int i = 0; i < kPhotoSlots; ++i)
    if (gPhotoItems[size_t(i)].Used != 1) return i;
  return -1;
}
int FirstFreeData() {
  for (int i = 0; i < kDataSlots; ++i)
    if (gDataItems[size_t(i)].Used != 1) return i;
  return -1;
}

void CopyPhotoLayout(PhotoItem& to, const PhotoItem& from) {
  to.Used = from.Used;
  to.ShowTitle = from.ShowTitle;
  to.ShowRemark = from.ShowRemark;
  to.Direction = from.Direction;
  to.Column = from.Column;
  to.Row = from.Row;
  to.TitleRow = from.TitleRow;
  to.PictureRow = from.PictureRow;
  to.RemarkRow = from.RemarkRow;
  to.PictureWidth = from.PictureWidth;
  to.PictureHeight = from.PictureHeight;
  to.ItemWidth = from.ItemWidth;
  to.ItemHeight = from.ItemHeight;
  to.PictureLoaded = 0;
}

int16_t AddPhoto(ReportWorkState& w, int16_t reference) {
  const int i = FirstFreePhoto();
  if (i < 0) return -1;
  PhotoItem& p = gPhotoItems[size_t(i)];
  const bool hasReference = reference >= 0 && reference < kPhotoSlots && gPhotoItems[size_t(reference)].Used == 1;
  int band = 0, position = 0;
  if (hasReference) {
    for (int b = 1; b <= kBandCount && !band; ++b)
      if (!IsDataBandValue(Band(b)[1]) && (position = PositionIn(b, reference + 1)) != 0) band = b;
    if (!band) return -1;  // a reference outside the band table adds nothing
    CopyPhotoLayout(p, gPhotoItems[size_t(reference)]);
    InsertAt(band, position + 1, I16(i + 1));
  } else if (CountUsedPhotos() > 0) {
    // No reference while other photos are in the report: the new photo goes in front of
    // the first one, laid out like it.
    for (int b = 1; b <= kBandCount && !band; ++b)
      if (IsPhotoBand(b)) band = b;
    if (!band) return -1;
    CopyPhotoLayout(p, gPhotoItems[size_t(Band(band)[1] - 1)]);
    InsertAt(band, 1, I16(i + 1));
  } else {
    // The report's only photo, in the first empty band.
    for (int b = 1; b <= kBandCount && !band; ++b)
      if (IsEmptyBand(b)) band = b;
    if (!band) return -1;
    p = PhotoItem{};
    p.Used = 1;
    p.Direction = gPDir;
    p.ShowTitle = gPTitle;
    p.ShowRemark = gPText1;
    p.Column = 2;
    p.Row = w.headerEndRow;
    p.TitleRow = 0;
    p.PictureRow = gPTitle == 1 ? 1 : 0;
    if (gPText1 == 1) p.RemarkRow = I16(p.PictureRow + w.photoCellHeight);
    p.PictureWidth = p.ItemWidth = w.photoCellWidth;
    p.PictureHeight = w.photoCellHeight;
    p.ItemHeight = I16(w.photoCellHeight + (gPTitle == 1 ? 1 : 0) + (gPText1 == 1 ? 1 : 0));
    InsertAt(band, 1, I16(i + 1));
  }
  gPhotoNum = CountUsedPhotos();
  ReflowPhotoRows(w, I16(band));
  return I16(i);
}

// A data record as the initial layout makes it, for an item added to a report that has
// no other data item to copy.
void InitialDataLayout(const ReportWorkState& w, DataItem& d) {
  const int16_t m = DataImageRowsForSize(gDSize);
  d.ShowNo = gDNo;
  d.ShowTitle = gDTitle;
  d.ShowMarkers = gDMark;
  d.ShowRemark = gDText1;
  d.ImageRows = m;
  d.Column = 2;
  d.TitleColumn = gDNo == 1 && gDTitle == 1 ? 6 : 0;
  d.Row = gHeaderLastRow + 2;
  d.NoRow = d.TitleRow = 0;
  d.ImageRow = gDNo == 1 || gDTitle == 1 ? 2 : 0;
  d.Table0Row = gDMark == 1 ? d.ImageRow + m + 1 : 0;
  d.Width = w.dataCellWidth;
}

int16_t AddData(ReportWorkState& w, int16_t reference) {
  const int i = FirstFreeData();
  if (i < 0) return -1;
  int r = reference;
  if (r < 0 || r >= kDataSlots || gDataItems[size_t(r)].Used != 1 || BandOfData(I16(r)) == 0) {
    // No usable reference: the last used slot that stands in the band table.
    r = -1;
    for (int s = kDataSlots - 1; s >= 0 && r < 0; --s)
      if (gDataItems[size_t(s)].Used == 1 && BandOfData(I16(s)) != 0) r = s;
  }
  int band = 1;
  if (r >= 0) {
    band = BandOfData(I16(r)) + 1;
  } else {
    while (band <= kBandCount && !IsEmptyBand(band)) ++band;
  }
  if (band > kBandCount) return -1;
  DataItem& d = gDataItems[size_t(i)];
  ++gSlotUse[size_t(i)];  // a new use of the slot
  if (r >= 0) {
    const DataItem& from = gDataItems[size_t(r)];
    d.ShowNo = from.ShowNo;
    d.ShowTitle = from.ShowTitle;
    d.ShowMarkers = from.ShowMarkers;
    d.ShowRemark = from.ShowRemark;
    d.ImageRows = from.ImageRows;
    d.Column = from.Column;
    d.TitleColumn = from.TitleColumn;
    d.Row = from.Row;
    d.NoRow = from.NoRow;
    d.TitleRow = from.TitleRow;
    d.ImageRow = from.ImageRow;
    d.Table0Row = from.Table0Row;
    d.Width = from.Width;
  } else {
    InitialDataLayout(w, d);
  }
  d.Used = 1;
  d.RemarkRow = d.ShowMarkers != 0 ? d.Table0Row + 4 : d.ImageRows + d.ImageRow + 1;
  d.ItemHeight = d.RemarkRow + 1;
  d.HasImage = d.Model = d.DefaultTableRows = 0;
  d.Table0Markers = d.Table1Markers = d.Table2Markers = 0;
  MoveBandsDown(band, kBandCount);
  Band(band).fill(0);
  Band(band)[1] = I16(i + kDataBandBase);
  gDataNum = CountUsedData();
  return I16(i);
}

// The drop row of a mouse position in window twips, and its column.
void DropCell(const ReportWorkState& w, int32_t x, int32_t y, int32_t& column, int32_t& row) {
  int32_t page = w.currentPage;
  if (w.dividerX > x) {
    column = x / kCellTwips;
  } else {
    column = (x - w.dividerX) / kCellTwips;
    ++page;
  }
  row = (page - 1) * w.rowsPerPage + y / kCellTwips;
}

}  // namespace

int16_t BandOfPhoto(int16_t slot) {
  for (int b = 1; b <= kBandCount; ++b)
    if (!IsDataBandValue(Band(b)[1]) && PositionIn(b, slot + 1)) return I16(b);
  return 0;
}

int16_t BandOfData(int16_t slot) {
  for (int b = 1; b <= kBandCount; ++b)
    if (Band(b)[1] == slot + kDataBandBase) return I16(b);
  return 0;
}

QString BandTableFault() {
  std::array<int, kPhotoSlots> photoSeen{};
  std::array<int, kDataSlots> dataSeen{};
  // The first position from `from` on (up to 8) that holds anything in band b, or 0.
  const auto heldFrom = [](int b, int from) {
    for (int p = from; p <= kBandPositions; ++p)
      if (Band(b)[size_t(p)] != 0) return p;
    return 0;
  };
  int firstEmpty = 0;
  for (int b = 1; b <= kBandCount; ++b) {
    const BandRow& band = Band(b);
    if (band[kBandPositions] != 0) return QStringLiteral("band %1 holds a value at position 8").arg(b);
    if (IsEmptyBand(b) || IsDataBandValue(band[1])) {
      if (const int p = heldFrom(b, 2)) return QStringLiteral("band %1 holds a value at position %2").arg(b).arg(p);
    }
    if (IsEmptyBand(b)) {
      if (!firstEmpty) firstEmpty = b;
      continue;
    }
    if (firstEmpty) return QStringLiteral("band %1 is empty before used band %2").arg(firstEmpty).arg(b);
    if (IsDataBandValue(band[1])) {
      const int s = band[1] - kDataBandBase;
      if (s < 0 || s >= kDataSlots) return QStringLiteral("band %1 holds %2").arg(b).arg(band[1]);
      ++dataSeen[size_t(s)];
      continue;
    }
    for (int p = 1; p <= kPhotosPerBand; ++p) {
      const int v = band[size_t(p)];
      if (v == 0 && heldFrom(b, p)) return QStringLiteral("photo band %1 has a gap at position %2").arg(b).arg(p);
      if (v == 0) break;
      if (v < 1 || v > kPhotoSlots) return QStringLiteral("photo band %1 holds %2").arg(b).arg(v);
      ++photoSeen[size_t(v - 1)];
    }
  }
  const auto slotFault = [](const char* kind, int slot, bool used, int seen) {
    return QStringLiteral("%1 slot %2 (%3) stands %4 times in the table")
        .arg(QLatin1String(kind))
        .arg(slot)
        .arg(used ? QStringLiteral("used") : QStringLiteral("free"))
        .arg(seen);
  };
  for (int i = 0; i < kPhotoSlots; ++i) {
    const bool used = gPhotoItems[size_t(i)].Used == 1;
    if (photoSeen[size_t(i)] != (used ? 1 : 0)) return slotFault("photo", i, used, photoSeen[size_t(i)]);
  }
  for (int i = 0; i < kDataSlots; ++i) {
    const bool used = gDataItems[size_t(i)].Used == 1;
    if (dataSeen[size_t(i)] != (used ? 1 : 0)) return slotFault("data", i, used, dataSeen[size_t(i)]);
  }
  if (gPhotoNum != CountUsedPhotos() || gDataNum != CountUsedData())
    return QStringLiteral("the counts say %1 photos and %2 data items").arg(gPhotoNum).arg(gDataNum);
  return QString();
}

int16_t AddReportItem(ReportWorkState& w, int16_t kind, int16_t reference) {
  const int16_t added = kind == kReportPhoto ? AddPhoto(w, reference) : AddData(w, reference);
  RemoveEmptyBands();
  return added;
}

void DeleteReportItem(ReportWorkState& w, int16_t kind, int16_t slot) {
  if (kind == kReportPhoto) {
    if (slot < 0 || slot >= kPhotoSlots || gPhotoItems[size_t(slot)].Used != 1) return;
    // The freed slot is reset whole, its texts included: a photo added into it later
    // starts empty.
    gPhotoItems[size_t(slot)] = PhotoItem{};
    gPhotoNum = CountUsedPhotos();
    for (int b = 1; b <= kBandCount; ++b) {
      if (!IsPhotoBand(b)) continue;
      const int position = PositionIn(b, slot + 1);
      if (!position) continue;
      for (int q = position; q < kPhotosPerBand; ++q) Band(b)[size_t(q)] = Band(b)[size_t(q + 1)];
      Band(b)[kPhotosPerBand] = 0;
      ReflowPhotoRows(w, I16(b));
      break;
    }
    RemoveEmptyBands();
    return;
  }
  if (slot < 0 || slot >= kDataSlots || gDataItems[size_t(slot)].Used != 1) return;
  DataItem& d = gDataItems[size_t(slot)];
  d.Used = d.ShowNo = d.ShowTitle = d.ShowMarkers = d.ShowRemark = 0;
  // The free slot starts afresh: no image, texts or tables left over for a later add.
  LayoutDataItem(slot);
  gMarkerGrids[size_t(slot)] = {};
  // A data window still open for the slot's old use delivers nothing into it.
  gSlotState[size_t(slot)] = 0;
  ++gSlotUse[size_t(slot)];
  gDataNum = CountUsedData();
  const int band = BandOfData(slot);
  if (band) MoveBandsUp(band);
  RemoveEmptyBands();
}

void ReflowPhotoRows(ReportWorkState& w, int16_t firstBand) {
  const int f = firstBand;
  if (!ValidBand(f)) return;
  std::vector<int> photos;
  int last = 0;
  for (int b = f; b <= kBandCount && !IsDataBandValue(Band(b)[1]); ++b) {
    for (int p = 1; p <= kBandPositions; ++p) {
      const int v = Band(b)[size_t(p)];
      if (v < 1 || v > kPhotoSlots || photos.size() >= size_t(kPhotoSlots)) continue;
      photos.push_back(v - 1);
      last = b;
    }
  }
  if (photos.empty()) {
    MoveBandsUp(f);
    return;
  }
  // Lay the photos out in rows.
  std::vector<std::vector<int>> rows(1);
  int32_t rowTop = gPhotoItems[size_t(photos.front())].Row;
  int32_t column = 2, tallest = 0;
  for (int s : photos) {
    PhotoItem& p = gPhotoItems[size_t(s)];
    if (column + p.ItemWidth + 1 < w.cellsAcross && rows.back().size() < size_t(kPhotosPerBand)) {
      p.Column = I16(column);
      p.Row = rowTop;
      column += p.ItemWidth + 1;
      tallest = std::max<int32_t>(tallest, p.ItemHeight);
    } else {
      rowTop += tallest + 1;
      p.Column = 2;
      p.Row = rowTop;
      column = p.ItemWidth + 3;
      tallest = p.ItemHeight;
      rows.emplace_back();
    }
    rows.back().push_back(s);
  }
  // Write the rows back into bands f, f + 1, ...
  const int old = last - f + 1;
  const int now = int(rows.size());
  if (now > old) MoveBandsDown(last, kBandCount, now - old);
  else if (now < old) MoveBandsUp(f + now, old - now);
  for (int r = 0; r < now && ValidBand(f + r); ++r) {
    BandRow& band = Band(f + r);
    band.fill(0);
    for (size_t k = 0; k < rows[size_t(r)].size(); ++k) band[k + 1] = I16(rows[size_t(r)][k] + 1);
  }
}

void DropPhoto(ReportWorkState& w) {
  const int moved = w.photoMoveIndex;
  if (moved < 0 || moved >= kPhotoSlots) return;
  int32_t column = 0, dropRow = 0;
  DropCell(w, w.photoMouseX, w.photoMouseY, column, dropRow);

  int source = 0;
  for (int b = 1; b <= kBandCount && !source; ++b) {
    if (!IsPhotoBand(b)) continue;
    const int position = PositionIn(b, moved + 1);
    if (!position) continue;
    RemoveAt(b, position);
    source = b;
  }
  if (!source) return;

  int target = 0, targetPosition = 0;
  for (int b = 1; b <= kBandCount && !target; ++b) {
    if (!IsPhotoBand(b)) continue;
    const int32_t top = BandTop(b);
    int32_t bottom = top;
    for (int p = 1; p <= kPhotosPerBand; ++p) {
      const int v = Band(b)[size_t(p)];
      if (v >= 1 && v <= kPhotoSlots)
        bottom = std::max<int32_t>(bottom, gPhotoItems[size_t(v - 1)].Row + gPhotoItems[size_t(v - 1)].ItemHeight - 1);
    }
    if (dropRow < top || dropRow > bottom) continue;
    target = b;
    targetPosition = kBandPositions;
    for (int p = 1; p <= kPhotosPerBand; ++p) {
      const int v = Band(b)[size_t(p)];
      if (v == 0 || (v >= 1 && v <= kPhotoSlots && gPhotoItems[size_t(v - 1)].Column > column)) {
        targetPosition = p;
        break;
      }
    }
  }

  const int S = source;
  if (!target) {
    int T = 1;
    for (int b = 1; b <= kBandCount; ++b)
      if (!IsEmptyBand(b) && BandTop(b) < dropRow) T = b + 1;
    T = std::min(T, kBandCount);
    MoveBandsDown(T, kBandCount);
    Band(T).fill(0);
    Band(T)[1] = I16(moved + 1);
    if (S == T || S == T - 1) {
      ReflowPhotoRows(w, I16(S));
    } else if (S == T + 1) {
      ReflowPhotoRows(w, I16(T));
    } else if (S < T) {
      ReflowPhotoRows(w, I16(T));
      ReflowPhotoRows(w, I16(S));
    } else {
      ReflowPhotoRows(w, I16(S + 1));
      ReflowPhotoRows(w, I16(T));
    }
  } else {
    const int T = target;
    InsertAt(T, targetPosition, I16(moved + 1));
    if (S == T) {
      ReflowPhotoRows(w, I16(S));
    } else if (S < T) {
      ReflowPhotoRows(w, I16(T));
      ReflowPhotoRows(w, I16(S));
    } else {
      ReflowPhotoRows(w, I16(S));
      ReflowPhotoRows(w, I16(T));
    }
  }
  RemoveEmptyBands();
  PaginateReport(w);
  if (w.pageCount < w.currentPage) w.currentPage = w.pageCount;
}

void DropData(ReportWorkState& w) {
  const int moved = w.dataMoveIndex;
  if (moved < 0 || moved >= kDataSlots) return;
  int32_t column = 0, dropRow = 0;
  DropCell(w, w.dataMouseX, w.dataMouseY, column, dropRow);
  const int S = BandOfData(I16(moved));
  if (!S) return;
  int T = kBandCount;
  for (int b = 1; b <= kBandCount; ++b) {
    if (IsEmptyBand(b) || BandTop(b) > dropRow) {
      T = b - 1;
      break;
    }
  }
  if (S == T || S == T + 1) return;
  const BandRow item = Band(S);
  if (S < T) {
    for (int b = S; b < T; ++b) Band(b) = Band(b + 1);
    Band(T) = item;
  } else {
    MoveBandsDown(T + 1, S);
    Band(T + 1) = item;
  }
  PaginateReport(w);
}

bool TurnPhoto(ReportWorkState& w, int16_t slot, int16_t direction) {
  if (slot < 0 || slot >= kPhotoSlots) return false;
  PhotoItem& p = gPhotoItems[size_t(slot)];
  if (p.Direction == direction) return false;
  SetPhotoDirection(p, direction);
  const int16_t band = BandOfPhoto(slot);
  if (band) ReflowPhotoRows(w, band);
  RemoveEmptyBands();
  PaginateReport(w);
  return true;
}

bool ResizeDataImage(ReportWorkState& w, int16_t slot, int16_t size) {
  if (slot < 0 || slot >= kDataSlots) return false;
  DataItem& d = gDataItems[size_t(slot)];
  const int16_t rows = DataImageRowsForSize(size);
  if (rows == d.ImageRows) return false;
  const int32_t delta = rows - d.ImageRows;
  d.ItemHeight += delta;
  if (d.ShowMarkers == 1) {
    for (int32_t* r : {&d.Table0Row, &d.Table1Row, &d.Table2Row})
      if (*r != 0) *r += delta;
  }
  if (d.ShowRemark == 1) d.RemarkRow += delta;
  d.ImageRows = rows;
  PaginateReport(w);
  return true;
}

}  // namespace tq

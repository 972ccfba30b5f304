#pragma once
// The report's layout engine: where every header, photo and data item stands on the
// cell grid, and the band table kept in order while items are added, deleted, turned
// and moved. It works on the records of page_model.h and the report window's working
// values; it draws nothing. After each change the caller paginates (pagination.h) and
// refreshes the preview.

#include <QString>

#include <cstdint>

#include "report/page_model.h"

namespace tq {

// Kinds of AddReportItem and DeleteReportItem.
constexpr int16_t kReportPhoto = 0;
constexpr int16_t kReportData = 1;  // any value but 0

// The report window's load, headless: the sheet geometry of gSheet and the page-break
// mode of gPageBreak, which the report keeps (gReportSheet, gReportPageBreak), fresh
// photo and data slots from the layout settings (the first gPhotoNum photo and gDataNum data slots in
// use, after the counts chosen for it while the report before was open, gNextPhotoNum and
// gNextDataNum, are taken into them), slot states 0, empty marker grids, currentPage 1 and the initial layout. False
// when gSheet names no sheet ("A4L" geometry is used then).
bool LoadReportModel(ReportWorkState& w);
// The report window's unload: the marker counts of every data item become 0.
void UnloadReportModel();

// Places the shown header items; sets gHeaderLastRow, layoutRow and headerEndRow.
void LayoutReportHeader(ReportWorkState& w);
// The initial layout of all items with a fresh band table; sets pageCount.
void LayoutReportItems(ReportWorkState& w);
// The part rows and ItemHeight of a used data item from its flags and table heights
// (undoing any page-split shifts), or the reset of a free one.
void LayoutDataItem(int16_t slot);
// The absolute part bottoms of data item slot for top row `top` into w (imageBottom ..
// itemBottom: the first row below each part).
void GetDataPartBottoms(ReportWorkState& w, int16_t slot, int32_t top);
// Marker table heights and flags from the marker counts; always -1.
int16_t SizeMarkerTables(int16_t slot);
// The height in rows of a marker table of n markers with perLine markers in a line.
int32_t MarkerTableRows(int32_t markers, int32_t perLine);

// Fills a free slot like the reference slot (-1: none) and inserts it after the
// reference in the band table. Returns the new slot, whose preview box the caller
// prepares; -1 when nothing was added (every slot in use).
int16_t AddReportItem(ReportWorkState& w, int16_t kind, int16_t reference);
// Frees the slot, resetting its record whole (texts included; a data slot's marker
// grids, state and use too), and removes it from the band table. The caller clears its pictures and
// its boxes.
void DeleteReportItem(ReportWorkState& w, int16_t kind, int16_t slot);
// Re-packs the photos of the run of photo bands starting at firstBand into rows.
void ReflowPhotoRows(ReportWorkState& w, int16_t firstBand);
// Puts the moved photo (photoMoveIndex) or data item (dataMoveIndex) where the mouse was
// clicked (photoMouseX/Y, dataMouseX/Y) and paginates when anything moved.
void DropPhoto(ReportWorkState& w);
void DropData(ReportWorkState& w);

// The photo menu's direction command: turns photo slot to direction (0 portrait, 1
// landscape), keeping its item height consistent with its remark row, and re-packs its
// row, then paginates. False when the photo already had that direction (nothing
// changed). The caller refits the photo's preview and refreshes.
bool TurnPhoto(ReportWorkState& w, int16_t slot, int16_t direction);
// The data menu's image size command (0 small, 1 standard, 2 large): moves the tables and
// the remark with the image, then paginates. False when the size was already that one.
// The caller refits the preview and refreshes.
bool ResizeDataImage(ReportWorkState& w, int16_t slot, int16_t size);

// The first band (1..50) holding photo slot (value slot + 1 at positions 1..7), or 0.
int16_t BandOfPhoto(int16_t slot);
// The band holding data slot (value slot + 101 at position 1), or 0.
int16_t BandOfData(int16_t slot);

// What is wrong with the band table, or empty when it is sound: every used photo and
// data item stands in it exactly once (a photo at positions 1..7 of a photo band, a data
// item at position 1 of a band of its own), no free slot and no other value stands in
// it, and no empty band comes before a used one.
QString BandTableFault();

// What the report window's activation takes in (each paginates when it changed anything
// and returns whether it did; the caller then refreshes the preview):
// every delivered slot (state 2) gets HasImage 1, its table heights, and state 0;
bool TakeInDeliveredSlots(ReportWorkState& w);
// the header settings, when gHeaderSetupChanged is -1;
bool ApplyHeaderSetup(ReportWorkState& w);
// the photo settings, when gPhotoSetupChanged is -1 (photo rows whose photos turned are
// packed again); *directionChanged tells the caller to refit every photo preview;
bool ApplyPhotoSetup(ReportWorkState& w, bool* directionChanged = nullptr);
// the data settings, when gDataSetupChanged is -1; imageResized[slot] tells the caller
// which data previews to refit.
bool ApplyDataSetup(ReportWorkState& w, std::array<bool, kDataSlots>* imageResized = nullptr);

}  // namespace tq

#pragma once
// The one-sheet workbook of a batch conversion: every measurement of the run appends one
// block (its picture, its name and its marker table) below the blocks of the measurements
// before it. The first measurement of the run names the workbook after the moment of
// its first save; the later ones append and save it again.
//
// Block of a measurement at row offset o, base row b (M30 37, or 24 at half cover
// magnification; M50 51 or 30) and height h = b + 11:
//   picture   B(o+3) to column H of row o+b-2
//   o+b       column B: the export name
//   R = o+b+1 the marker table as in the per-file workbook, with numbers in the format
//             "000"; R+5 the list's marker count, R+7..R+9 the statistics as the
//             window's marker list shows them
//
// The cells of a run are kept in memory between its measurements and the whole file is
// written at every save (temporary name, then renamed over the workbook), so a failed
// save leaves the workbook as the last good save wrote it. A block's picture is encoded
// once; later saves copy it, as stored, out of the workbook the last save wrote.

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

#include "export/jpeg_file.h"
#include "measurement/measurement.h"
#include "workbooks/xlsx_sheet.h"

namespace tq {

// Full path of the run's workbook; set by the first save of a run and kept afterwards.
extern QString gExcelBookPath;
// Rows used by the blocks written so far in the current run.
extern int32_t gExcelRowOffset;

int32_t BatchBlockBaseRow(bool m50, int16_t coverMagnification);
inline int32_t BatchBlockHeight(bool m50, int16_t coverMagnification) {
  return BatchBlockBaseRow(m50, coverMagnification) + 11;
}

// The cells and picture of one measurement's block at row offset o.
std::optional<SheetContent> BatchBlock(const QString& path, const Measurement& m, const QImage& pics,
                                       const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk,
                                       int32_t o, WorkbookError* error = nullptr);

// Appends the block of one measurement and saves the workbook. TopFlg: the first
// measurement of the run (a new workbook, and the row offset starts again at 0);
// EndFlg: the last (the offset goes back to 0 after the save). 0 saved; 1 failed (the
// error box has been shown; the workbook file is as the last good save left it).
int32_t AppendImageWorkbookM30(const QString& path, const Measurement& m, const QImage& pics,
                               const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk, bool TopFlg,
                               bool EndFlg);
int32_t AppendImageWorkbookM50(const QString& path, const Measurement& m, const QImage& pics,
                               const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk, bool TopFlg,
                               bool EndFlg);

}  // namespace tq

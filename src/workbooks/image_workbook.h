#pragma once
// The image workbook of one measurement (output form 1 of the image export): the composed
// picture at the top of the first sheet and, below it, the table of the markers inside
// the exported range with their count and statistics.
//
// Layout (R = first table row: M30 38, or 25 at half cover magnification; M50 51 or 30):
//   picture  B3 to column H of row R - 3 (M30) or R - 2 (M50)
//   R..R+3   column B: number, distance, depth (or time), pitch labels; C, D, ...: one
//            column per marker
//   R+5..R+9 count, the two statistics headers, average, minimum, maximum
// Labels and formatted values are text; marker numbers and the count are numbers.

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "export/jpeg_file.h"
#include "measurement/measurement.h"
#include "workbooks/xlsx_sheet.h"

namespace tq {

// First table row of the per-file sheet.
int32_t ImageWorkbookTableRow(bool m50, int16_t coverMagnification);
// Last picture row of the per-file sheet (the picture starts in row 3).
int32_t ImageWorkbookPictureLastRow(bool m50, int16_t coverMagnification);

// The working values of one marker table: count, and the depth-or-time and pitch sums,
// minima and maxima in ten-thousandths.
struct MarkerTableStats {
  int16_t count = 0;
  int64_t vSum = 0, vMin = 0, vMax = 0;
  int64_t pSum = 0, pMin = 0, pMax = 0;
  MarkerTableStats();
};

// A marker to be written: its number and its trace and row.
struct WorkbookMarker {
  int32_t number = 0;
  int32_t X = 0, Y = 0;
};

// The candidates of the model in order: M30 every entry with X + Y > 0 (number index +
// 1 + numberBase); M50 the used slots of group (number group x 100 + slot).
std::vector<WorkbookMarker> CandidatesM30(const Measurement& m, int32_t numberBase = 0);
std::vector<WorkbookMarker> CandidatesM50(const Measurement& m, int32_t group);

// Writes the marker columns from column C into rows R..R+3 (markers outside SL..EL are
// skipped) and updates stats. numberFormat is given to the number cells. False when a
// position cannot be converted (no depth-table entry for it).
bool WriteMarkerColumns(SheetContent& sheet, const Measurement& m, const std::vector<WorkbookMarker>& markers,
                        int32_t R, int32_t SL, int32_t EL, int16_t DChk, const QString& numberFormat,
                        MarkerTableStats& stats);
// The labels of rows R..R+3 in column B.
void WriteTableLabels(SheetContent& sheet, const DataInfo& d, int32_t R);
// The statistics block of one table at rows R+5..R+9, its labels in column labelColumn.
void WriteStatisticsBlock(SheetContent& sheet, const DataInfo& d, const MarkerTableStats& stats, bool m50,
                          int32_t R, int32_t labelColumn);

// The statistics texts of a table (number and unit); empty when the unit text is not
// one of "m", "cm", "mm", "inch" where it matters. [0..2] depth or time average,
// minimum, maximum; [3..5] pitch.
std::array<std::optional<QString>, 6> StatisticsTexts(const DataInfo& d, const MarkerTableStats& stats, bool m50);

// The whole sheet of the per-file workbook. Empty optional when a marker position cannot
// be converted or the picture cannot be encoded (*error then says why).
std::optional<SheetContent> ImageWorkbookSheetM30(const Measurement& m, const QImage& pics,
                                                  const MarkerListSummary& list, int32_t SL, int32_t EL,
                                                  int16_t DChk, WorkbookError* error = nullptr);
std::optional<SheetContent> ImageWorkbookSheetM50(const Measurement& m, const QImage& pics,
                                                  const MarkerListSummary& list, int32_t SL, int32_t EL,
                                                  int16_t DChk, WorkbookError* error = nullptr);

// Writes the workbook path + ".xlsx". 0 saved; 1 failed (the error box has been shown,
// and no file was written).
int32_t WriteImageWorkbookM30(const QString& path, const Measurement& m, const QImage& pics,
                              const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk);
int32_t WriteImageWorkbookM50(const QString& path, const Measurement& m, const QImage& pics,
                              const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk);

// The font of M50 workbooks: the settings' Excel font when they ask for it, else empty
// (the standard font).
QString ImageWorkbookFontM50();

}  // namespace tq

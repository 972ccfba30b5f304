#pragma once
// One worksheet as the image workbooks fill it (cells and pictures), and writing it as an
// .xlsx file with libxlsxwriter. The file is written under a temporary name in the
// target folder and renamed over the target only when it is complete, so a failed write
// leaves no file (or the older file of that name) behind.
//
// Rows and columns count from 1 as the sheet shows them (A = 1). Unless the content says
// otherwise, rows keep the standard height of 15 points and columns their standard width
// of 48 points (64 pixels).

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "workbooks/xlsx_package.h"

namespace tq {

struct SheetCell {
  int32_t row = 0;
  int32_t column = 0;
  bool isNumber = false;
  QString text;          // the value when !isNumber
  double number = 0;     // the value when isNumber
  QString numberFormat;  // empty: general
  QString fontName;      // empty: the sheet's font
};

enum class PictureFormat { Png, Jpeg };

// A picture whose top-left corner is the top-left corner of cell B firstRow, as high as
// the rows firstRow..lastRow together (in whole points) and as wide as keeps its aspect.
struct SheetPicture {
  int32_t firstRow = 0;
  int32_t lastRow = 0;
  // The encoded picture: a PNG, or a JPEG when format says so. Pictures of a sheet with
  // the same bytes are stored once and shown at each place.
  QByteArray png;
  PictureFormat format = PictureFormat::Png;
  // When png is empty: where an earlier write of the same workbook stored it.
  std::optional<StoredPng> stored;
  int32_t pixelWidth = 0, pixelHeight = 0;  // of the image
  int32_t widthPt = 0, heightPt = 0;        // placed size
  int32_t column = 2;                       // the column of the top-left corner (B)
  bool moveAndSizeWithCells = false;        // else the default placement of pictures
};

// A block of rows x columns cells whose top-left cell holds the value (value.row and
// value.column). The block is merged unless `merge` is false; with `thinBorder` every
// cell edge of the block is drawn as a thin black line.
//
// A cell belongs to the first plain cell or block that stands on it; a later block never
// writes over it nor merges over it. Such a block is written unmerged on the cells left to
// it, its value in the first of them (in rows, then columns), or, when none is left, in
// the first free cell below it: every value stays in the sheet, visible, once.
struct SheetBlock {
  SheetCell value;
  int32_t rows = 1, columns = 1;
  bool merge = true;
  bool thinBorder = false;
  // The text is shrunk to the block's width instead of running past its right edge.
  bool shrinkToFit = false;
};

enum class SheetOrientation { Default, Portrait, Landscape };

struct SheetContent {
  std::vector<SheetCell> cells;
  std::vector<SheetPicture> pictures;
  QString fontName;  // empty: the standard font of the workbook
  std::vector<SheetBlock> blocks;
  double columnWidth = 0;          // every column's width in character units; 0: standard
  double defaultRowHeightPt = 0;   // every row's height; 0: standard
  SheetOrientation orientation = SheetOrientation::Default;
  int32_t paperSize = 0;           // the paper code of the page set-up (9 A4, 8 A3); 0: default
  // Printed one page wide: shrunk where the columns come out wider than the paper (a
  // reader that sizes columns by another font), never enlarged.
  bool fitToPageWidth = false;
  // With fitToPageWidth, also at most this many pages tall; 0: as many as it takes. A
  // bound the sheet meets at full size keeps it at full size, also in a reader that
  // otherwise shrinks a sheet fitted to the width alone a little to save a nearly empty
  // last page (and so moves every page break).
  int32_t fitToPagesTall = 0;
  // The page margins in inches; below 0: Excel's default (0.7 left and right, 0.75 top
  // and bottom).
  double marginLeft = -1, marginRight = -1, marginTop = -1, marginBottom = -1;
  // The print area, columns A..printColumns and rows 1..printRows; 0 (either): none, the
  // spreadsheet program prints what it counts as used (with a text that runs past its
  // shrink-to-fit block counted at its natural width).
  int32_t printColumns = 0, printRows = 0;
};

constexpr double kStandardRowHeightPt = 15.0;

// The standard font of the workbooks, that of their Normal style: Calibri 11, whose
// widest digit is 7 pixels. Excel sizes every column by it: a column of w characters
// (w >= 1) is w x 7 pixels, rounded, plus 5 pixels of padding, at 96 pixels per inch.
inline constexpr const char kSheetStandardFont[] = "Calibri";
inline constexpr double kSheetStandardFontSize = 11;
inline constexpr int32_t kSheetStandardDigitPixels = 7;

// The width of a column of `width` characters in pixels and in points (4 pixels are 3
// points), as the workbook's standard font makes it.
int32_t SheetColumnPixels(double width);
double SheetColumnPoints(double width);

// The picture of image over rows firstRow..lastRow (B..H): height = the rows' height
// rounded to whole points, width = height / image height x image width rounded halves
// to even. Empty optional when the image is empty or cannot be encoded.
std::optional<SheetPicture> PlacePicture(const QImage& image, int32_t firstRow, int32_t lastRow);

void AddText(SheetContent& c, int32_t row, int32_t column, const QString& text);
// The cell of an outside text: a plain decimal number ("12", "-0.50", "1.2500", blanks
// around it allowed) becomes that number, anything else stays text as it stands. Nothing
// is ever read as a formula.
SheetCell TextOrNumberCell(int32_t row, int32_t column, const QString& text);
void AddNumber(SheetContent& c, int32_t row, int32_t column, double value,
               const QString& numberFormat = QString());

// Why a workbook could not be written: an error number and its description.
struct WorkbookError {
  int32_t number = 0;
  QString description;
};

// Writes content as the first worksheet of a new workbook at fileName (replacing an
// existing file of that name without asking); blocks that share cells are written as
// SheetBlock says. The pictures are stored in the package as their
// PNGs are (see xlsx_package.h); a picture without bytes is copied from the file being
// replaced, where an earlier write put it. placed receives where each picture now lies,
// for the next write of the same workbook.
std::optional<WorkbookError> WriteXlsxFile(const QString& fileName, const SheetContent& content,
                                           std::vector<StoredPng>* placed = nullptr);

// The version the workbooks are written for (the .xlsx format and the font rules of
// Excel 16 and later); shown in the error box.
inline constexpr const char kExcelVersionText[] = "16.0";

// The critical error box of a failed workbook write.
QString ExcelSaveErrorText(const WorkbookError& error);
void ShowExcelSaveError(const WorkbookError& error);

}  // namespace tq

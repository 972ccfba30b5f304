#pragma once
// The report's page model: the geometry of the three sheets, the header, photo and data
// item records, the band table that orders photo rows and data items from top to
// bottom, the slot states of the data hand-off, the preview boxes and the layout
// settings. Everything here is program-wide state shared by the report window, its
// dialogs, the data windows opened for report slots and the report writer; there is one
// report at a time.
//
// Units: a position or size is counted in cells, one column by one row of the report
// sheet, numbered from 1. On screen a cell is 210 x 210 twips. A page is a block of
// rowsPerPage rows. Column 1 and row 1 stay empty. An item's Row is an absolute sheet
// row; the rows of its parts are offsets from it. Rows, item and table heights, part
// bottoms and page numbers are 32-bit: a report of long marker tables runs far past row
// 32767 (kReportLastRow bounds what the workbook can hold).
//
// Record flags are 1 (set) and 0; window-level and dialog-change flags are -1 and 0.

#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tq {

constexpr int kHeaderItemCount = 9;  // 0 title .. 8 remarks
constexpr int kPhotoSlots = 10;
constexpr int kDataSlots = 30;
constexpr int kBandCount = 50;      // bands 1..50
constexpr int kBandPositions = 8;   // positions 1..8; 8 only holds a photo pushed out by an insert
constexpr int kPhotosPerBand = 7;   // positions 1..7 hold a photo row
constexpr int kCellTwips = 210;
// The last row of a worksheet; a report that needs a row below it cannot be written.
constexpr int32_t kReportLastRow = 1048576;

// The codes stored in DataItem::Model once a data window has delivered.
constexpr int16_t kReportModelM30 = 1;
constexpr int16_t kReportModelM50 = 2;

// Band table values: a photo is slot + 1, a data item slot + 101.
constexpr int16_t kDataBandBase = 101;
inline bool IsDataBandValue(int v) { return v >= 100; }

// The image height of a data item in rows for a size code (0 small, 1 standard, 2 large).
int16_t DataImageRowsForSize(int16_t size);

// ---------------------------------------------------------------------------------
// Sheets.

struct SheetGeometry {
  const char* sheet = "";        // "A4L", "A4W", "A3W"
  int16_t cellsAcross = 0;       // cells across one page
  int32_t rowsPerPage = 0;
  int32_t windowWidth = 0;       // twips: twice the divider X
  int32_t windowHeight = 0;      // twips
  int32_t dividerX = 0;          // twips: cellsAcross x 210 + 45
  int32_t rightLabelLeft = 0;    // twips: left of the right page's label
  int16_t markersPerLine = 0;    // markers in one line of a marker table
  int16_t photosPerRowPortrait = 0;
  int16_t photosPerRowLandscape = 0;
  int16_t dataCellWidth = 0;     // 6 + 3 x markersPerLine
  int16_t paperSize = 0;         // workbook paper: 9 A4, 8 A3
  int16_t orientation = 0;       // workbook orientation: 1 portrait, 2 landscape
};

// The geometry of "A4L", "A4W" or "A3W" (compared exactly); nothing for any other text.
std::optional<SheetGeometry> SheetGeometryOf(const QString& sheet);

// Picture size of a photo in cells for a direction (0 portrait, else landscape).
inline int16_t PhotoCellWidthFor(int16_t direction) { return direction == 0 ? 9 : 13; }
inline int16_t PhotoCellHeightFor(int16_t direction) { return direction == 0 ? 13 : 9; }

// The size of a picture of width x height fitted into a box of boxWidth x boxHeight, as
// the preview (in twips) and the workbook (in points) fit pictures: shrunk, never
// enlarged, with its aspect kept. Each side is divided by the larger of the factors
// side / box side (1 where the side fits; held in single precision) and rounded to the
// nearest whole number, halves to even.
QSize FitPictureSize(int32_t width, int32_t height, double boxWidth, double boxHeight);

// ---------------------------------------------------------------------------------
// Item records.

// Header field i: 0 title, 1 project name, 2 site name, 3 measurement date, 4 measurer,
// 5 measurement position, 6 equipment, 7 measurement settings, 8 remarks.
struct HeaderItem {
  int16_t Show = 0;    // 1 = in the report
  int16_t Wide = 0;    // 0 = half width, else full width
  int16_t Width = 0;   // 15 half, 30 full
  int16_t Column = 0;  // 2 or 17
  int16_t Row = 0;
  QString Text;        // the text written to the workbook
};

struct PhotoItem {
  int16_t Used = 0;
  int16_t PictureLoaded = 0;
  int16_t Direction = 0;  // 0 portrait, else landscape
  int16_t Column = 0;
  int32_t Row = 0;
  int16_t PictureWidth = 0;
  int16_t PictureHeight = 0;
  int16_t ItemWidth = 0;
  int16_t ItemHeight = 0;
  int16_t ShowTitle = 0;
  int16_t TitleRow = 0;
  QString TitleText;
  int16_t PictureRow = 0;
  int16_t ShowRemark = 0;
  int16_t RemarkRow = 0;
  QString RemarkText;
};

struct DataItem {
  int16_t Used = 0;
  int16_t HasImage = 0;
  int16_t ImageRows = 0;  // 8, 14 or 22
  int16_t Column = 0;
  int32_t Row = 0;
  int16_t Width = 0;
  int32_t ItemHeight = 0;
  int16_t ShowNo = 0;
  int32_t NoRow = 0;
  QString NoText;
  int16_t ShowTitle = 0;
  int16_t TitleColumn = 0;  // 6 with the No. cell, else 0
  int32_t TitleRow = 0;
  QString TitleText;
  int32_t ImageRow = 0;
  int16_t ShowMarkers = 0;
  int16_t Table0 = 0;
  int16_t Table1 = 0;
  int16_t Table2 = 0;
  int32_t Table0Row = 0;
  int32_t Table1Row = 0;
  int32_t Table2Row = 0;
  int16_t Model = 0;  // 0, kReportModelM30 or kReportModelM50
  int16_t DefaultTableRows = 0;
  int32_t Table0Rows = 0;
  int32_t Table1Rows = 0;
  int32_t Table2Rows = 0;
  int16_t Table0Markers = 0;
  int16_t Table1Markers = 0;
  int16_t Table2Markers = 0;
  int16_t ShowRemark = 0;
  int32_t RemarkRow = 0;
  QString RemarkText;
};

// Turns a photo item to a direction (0 portrait, else landscape): its picture and item
// size, and its remark row and item height by the same four rows.
void SetPhotoDirection(PhotoItem& p, int16_t direction);

// The texts the report window's boxes show after its load, in Japanese or English.
struct ReportBoxTexts {
  std::array<QString, kHeaderItemCount> header;
  QString photoTitle, photoRemark;
  QString dataNo, dataTitle, dataRemark;
};
ReportBoxTexts ReportBoxDefaults(bool japanese);

extern std::array<HeaderItem, kHeaderItemCount> gHeaderItems;
extern std::array<PhotoItem, kPhotoSlots> gPhotoItems;
extern std::array<DataItem, kDataSlots> gDataItems;

// Row of the last header item placed; 1 when none is shown.
extern int16_t gHeaderLastRow;

// gBandTable[band][position], both counted from 1 (index 0 of each is unused).
using BandRow = std::array<int16_t, kBandPositions + 1>;
using BandTable = std::array<BandRow, kBandCount + 1>;
extern BandTable gBandTable;

// Data slot states: 0 idle, 1 a data window was opened for the slot by a drop and has not
// delivered, 2 delivered and not yet taken in by the report window.
extern std::array<int16_t, kDataSlots> gSlotState;

// The use of each data slot: it counts up whenever the slot is freed or taken by an added
// item and whenever the report is cleared or loaded, so a delivery asked for by an earlier use can be told
// apart (SlotStillAsks).
extern std::array<uint32_t, kDataSlots> gSlotUse;

// The box (twips) into which the last photo and data picture was fitted.
extern int32_t gPhotoBoxWidth, gPhotoBoxHeight, gDataBoxWidth, gDataBoxHeight;

// Markers in one line of a marker table (8, 14 or 22 by sheet).
extern int16_t gMarkersPerLine;

// The paper and the page-break mode the report was laid out on, resolved once by the
// report window's load from the layout settings (ApplySheetGeometry, LoadReportModel):
// "A4L", "A4W" or "A3W" (a sheet text that names none gives "A4L", as the window's
// geometry does) and 0, 1 or 2 (any other value 0, as the pagination reads it). The
// window, the pagination, the data pictures kept at delivery and the workbook's paper,
// margins, print area and pictures all follow these, never gSheet or gPageBreak: a report
// prints the pages its window shows, and settings changed while it is open apply to the
// next report.
extern QString gReportSheet;
extern int16_t gReportPageBreak;

// -1 while the photo file dialog is open; -1 while a data window picked for a slot is open.
extern int16_t gPhotoDialogBusy;
extern int16_t gReportPicking;

// ---------------------------------------------------------------------------------
// Layout settings (ReportLayout.ini; the header's Show and Wide are in gHeaderItems).

extern QString gSheet;       // "A4L", "A4W", "A3W"
extern int16_t gPhotoNum;    // photos in use, 0..10
extern int16_t gDataNum;     // data items in use, 1..30
// The photo and data counts the format window chose for the next report while a report
// was open, which keeps its own in gPhotoNum and gDataNum (its adds and deletes change
// them); -1 while no such choice waits. The layout file stores them and the next
// report's load takes them.
extern int16_t gNextPhotoNum;
extern int16_t gNextDataNum;
extern int16_t gPageBreak;   // 0 normal, 1 one data item per page, 2 no page breaks
extern int16_t gPTitle;      // photo title shown when 1
extern int16_t gPText1;      // photo remark shown when 1
extern int16_t gPDir;        // 0 portrait, else landscape
extern int16_t gDNo;         // data No. shown when 1
extern int16_t gDTitle;      // data title shown when 1
extern int16_t gDMark;       // data marker tables shown when 1
extern int16_t gDText1;      // data remark shown when 1
extern int16_t gDSize;       // data image height: 0 small, 1 standard, 2 large

// -1 when the header, photo or data dialog was closed with OK and the report window has
// still to apply the settings; else 0.
extern int16_t gHeaderSetupChanged;
extern int16_t gPhotoSetupChanged;
extern int16_t gDataSetupChanged;

// ---------------------------------------------------------------------------------
// The report window's working values. The window owns one; the layout engine and the
// pagination read and write it.

struct ReportWorkState {
  // Geometry of the sheet applied at load (sheet: gReportSheet).
  QString sheet;
  int16_t cellsAcross = 0;
  int32_t rowsPerPage = 0;
  int32_t windowWidth = 0, windowHeight = 0;  // twips
  int32_t dividerX = 0;                       // twips: X of the line between the pages
  int32_t rightLabelLeft = 0;                 // twips
  int16_t photosPerRow = 0;
  int16_t photoCellWidth = 0, photoCellHeight = 0;
  int16_t dataCellWidth = 0;

  int32_t currentPage = 0;  // left page shown
  int32_t pageCount = 0;
  int32_t layoutRow = 0;
  int32_t headerEndRow = 0;

  // Part bottoms of one data item, as GetDataPartBottoms computed them last.
  int32_t imageBottom = 0, table0Bottom = 0, table1Bottom = 0, table2Bottom = 0, itemBottom = 0;

  int16_t menuPhotoIndex = 0, menuDataIndex = 0;

  int16_t photoMoveActive = 0, photoMoveIndex = 0, photoMoveHasCopy = 0;
  int32_t photoMouseX = 0, photoMouseY = 0;  // window twips
  int16_t dataMoveActive = 0, dataMoveIndex = 0, dataMoveHasCopy = 0;
  int32_t dataMouseX = 0, dataMouseY = 0;    // window twips
};

// Applies a sheet's geometry and the photo direction gPDir to the working values, and
// sets gMarkersPerLine and gReportSheet. An unknown sheet text takes the geometry of
// "A4L" (the sheet the format dialog shows for it); false then.
bool ApplySheetGeometry(ReportWorkState& w, const QString& sheet);

// The page-break mode a report takes from a setting: 1 and 2 as they are, anything else
// the normal mode 0.
int16_t ReportPageBreakOf(int16_t pageBreak);

// Every record, the band table, the slot states and the preview boxes back to zero, and
// the dialog flags to 0 (the layout settings are left alone). For tests and tools.
void ClearReportModel();

}  // namespace tq

/*
 * Holds the program-wide report state and the sheet table, and turns a sheet name into working
 * geometry. ApplySheetGeometry looks the sheet up in kSheets, falls back to the first row, and
 * copies the values into the window's ReportWorkState and into gMarkersPerLine and gReportSheet.
 * Each table row keeps dividerX = cellsAcross x 210 + 45 and windowWidth = 2 x dividerX; for A4L
 * that is 6975 and 13950. The remaining helpers fit pictures, turn photos and reset the model,
 * while the layout settings stay untouched.
 */
#include "report/page_model.h"

#include <cmath>

namespace tq {

std::array<HeaderItem, kHeaderItemCount> gHeaderItems;
std::array<PhotoItem, kPhotoSlots> gPhotoItems;
std::array<DataItem, kDataSlots> gDataItems;
int16_t gHeaderLastRow = 1;
BandTable gBandTable{};
std::array<int16_t, kDataSlots> gSlotState{};
std::array<uint32_t, kDataSlots> gSlotUse{};
int32_t gPhotoBoxWidth = 0, gPhotoBoxHeight = 0, gDataBoxWidth = 0, gDataBoxHeight = 0;
int16_t gMarkersPerLine = 0;
QString gReportSheet = QStringLiteral("A4W");
int16_t gReportPageBreak = 0;
int16_t gPhotoDialogBusy = 0;
int16_t gReportPicking = 0;

// Starting values of the layout settings.
QString gSheet = QStringLiteral("A4W");
int16_t gPhotoNum = 2;
int16_t gDataNum = 10;
int16_t gNextPhotoNum = -1;
int16_t gNextDataNum = -1;
int16_t gPageBreak = 0;
int16_t gPTitle = 1;
int16_t gPText1 = 1;
int16_t gPDir = 0;
int16_t gDNo = 1;
int16_t gDTitle = 1;
int16_t gDMark = 1;
int16_t gDText1 = 1;
int16_t gDSize = 0;

int16_t gHeaderSetupChanged = 0;
int16_t gPhotoSetupChanged = 0;
int16_t gDataSetupChanged = 0;

namespace {

//                 sheet  across rows  width  height divider label  N  pp pl cells paper orient
const SheetGeometry kSheets[] = {
    {"A4L", 33, 59, 13950, 12795, 6975, 11250, 8, 3, 2, 30, 9, 1},
    {"A4W", 50, 39, 21090, 8595, 10545, 14820, 14, 4, 3, 48, 9, 2},
    {"A3W", 74, 59, 31170, 12795, 15585, 19860, 22, 7, 5, 72, 8, 2},
};

}  // namespace

int16_t DataImageRowsForSize(int16_t size) {
  // Any code other than 0 and 1, negatives included, gives the large height.
  switch (size) {
    case 0: return 8;
    case 1: return 14;
    default: return 22;
  }
}

std::optional<SheetGeometry> SheetGeometryOf(const QString& sheet) {
  for (const SheetGeometry& g : kSheets)
    if (sheet == QLatin1String(g.sheet)) return g;
  return std::nullopt;
}

bool ApplySheetGeometry(ReportWorkState& w, const QString& sheet) {
  const std::optional<SheetGeometry> found = SheetGeometryOf(sheet);
  // An unknown sheet takes the first table row, A4L. The false return tells the caller, and every
  // target field is written either way.
  const SheetGeometry g = found ? *found : kSheets[0];
  w.sheet = QLatin1String(g.sheet);
  w.cellsAcross = g.cellsAcross;
  w.rowsPerPage = g.rowsPerPage;
  w.windowWidth = g.windowWidth;
  w.windowHeight = g.windowHeight;
  w.dividerX = g.dividerX;
  w.rightLabelLeft = g.rightLabelLeft;
  gMarkersPerLine = g.markersPerLine;
  gReportSheet = w.sheet;
  // The photo fields follow the global gPDir, so it must hold the wanted direction before the
  // call.
  w.photosPerRow = gPDir == 0 ? g.photosPerRowPortrait : g.photosPerRowLandscape;
  w.photoCellWidth = PhotoCellWidthFor(gPDir);
  w.photoCellHeight = PhotoCellHeightFor(gPDir);
  w.dataCellWidth = g.dataCellWidth;
  return found.has_value();
}

int16_t ReportPageBreakOf(int16_t pageBreak) { return pageBreak == 1 || pageBreak == 2 ? pageBreak : 0; }

QSize FitPictureSize(int32_t width, int32_t height, double boxWidth, double boxHeight) {
  // Each factor is how far a side overruns its box, and a box side of 0 or less is ignored. For
  // example, 4000 x 3000 into 2000 x 2000 gives factors 1.5 and 2, scale 2, and a size of 2000 x
  // 1500.
  const float byHeight = boxHeight > 0 && height > boxHeight ? float(height / boxHeight) : 1.0f;
  const float byWidth = boxWidth > 0 && width > boxWidth ? float(width / boxWidth) : 1.0f;
  const double scale = byHeight >= byWidth ? byHeight : byWidth;
  return QSize(int(std::nearbyint(width / scale)), int(std::nearbyint(height / scale)));
}

void SetPhotoDirection(PhotoItem& p, int16_t direction) {
  p.Direction = direction;
  // The picture grows or shrinks by four rows; the remark and the item's bottom move by
  // the same step, so the item keeps its title, empty rows and remark.
  const int16_t step = direction == 0 ? 4 : -4;
  p.PictureWidth = p.ItemWidth = PhotoCellWidthFor(direction);
  p.PictureHeight = PhotoCellHeightFor(direction);
  p.RemarkRow = int16_t(p.RemarkRow + step);
  p.ItemHeight = int16_t(p.ItemHeight + step);
}

ReportBoxTexts ReportBoxDefaults(bool japanese) {
  static const char* const kHeader[kHeaderItemCount][2] = {
      {"タイトル", "TiTle:"},       {"工事件名：", "Name:"},   {"現場名：", "Site name:"},
      {"測定日：", "Date:"},         {"測定者：", "Measurer:"}, {"測定位置：", "Position:"},
      {"使用機器：", "Equipment:"}, {"測定設定：", "Setting:"}, {"備考：", "Remarks:"},
  };
  const auto pick = [japanese](const char* ja, const char* en) { return QString::fromUtf8(japanese ? ja : en); };
  ReportBoxTexts t;
  for (int i = 0; i < kHeaderItemCount; ++i) t.header[size_t(i)] = pick(kHeader[i][0], kHeader[i][1]);
  t.photoTitle = pick("写真タイトル", "Photo Title");
  t.photoRemark = t.dataRemark = pick("備考：", "Remarks：");
  t.dataNo = QStringLiteral("No.");
  t.dataTitle = pick("データタイトル", "Data Title");
  return t;
}

void ClearReportModel() {
  for (HeaderItem& h : gHeaderItems) {
    // Show and Wide are layout settings, so they survive the reset of the header records.
    const int16_t show = h.Show, wide = h.Wide;
    h = HeaderItem{};
    h.Show = show;
    h.Wide = wide;
  }
  gPhotoItems.fill(PhotoItem{});
  gDataItems.fill(DataItem{});
  gHeaderLastRow = 1;
  for (BandRow& b : gBandTable) b.fill(0);
  gSlotState.fill(0);
  // The use counters count up rather than returning to zero, so a delivery asked for before the
  // clear no longer matches its slot.
  for (uint32_t& use : gSlotUse) ++use;
  gPhotoBoxWidth = gPhotoBoxHeight = gDataBoxWidth = gDataBoxHeight = 0;
  gPhotoDialogBusy = 0;
  gReportPicking = 0;
  // gMarkersPerLine, gReportSheet and gReportPageBreak keep their values.
  gHeaderSetupChanged = gPhotoSetupChanged = gDataSetupChanged = 0;
}

}  // namespace tq

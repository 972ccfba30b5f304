/*
 * Builds one sheet block per data file (picture, file name, label table and the current marker
 * group's columns) and appends it to a batch workbook that is rewritten whole on every save. The
 * run's state persists across calls. gExcelBookPath names the workbook, gExcelRowOffset gives the
 * row where the next block starts, and RunSheet holds the blocks saved so far. A run begins with
 * TopFlg, which starts an empty sheet under a new time-stamped name, and ends with EndFlg, which
 * resets the offset.
 */
#include "workbooks/batch_workbook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include "systemdata/language_texts.h"
#include "workbooks/image_workbook.h"

namespace tq {

// The workbook of the current run; it takes a new name only when a TopFlg block is appended.
QString gExcelBookPath;
// The first row of the next block; it advances by one block height after each good save.
int32_t gExcelRowOffset = 0;

namespace {

// The blocks of the current run, as its last good save wrote them; their pictures are
// referred to where that save stored them, not held in memory.
SheetContent& RunSheet() {
  static SheetContent sheet;
  return sheet;
}

constexpr int32_t kColumnB = 2;
constexpr int32_t kColumnC = 3;
constexpr int32_t kColumnD = 4;
// The error code reported when a continuing block finds no saved run or no workbook file.
constexpr int32_t kErrorCannotOpen = 1004;

// For example, "dir/a.dat" gives "a.dat"; a path without a slash is returned whole.
QString NameAfterLastSlash(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

// Keeps the trailing slash so that a file name can be appended; with no slash the workbook name
// has no folder.
QString FolderWithSlash(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

int32_t Append(const QString& path, const Measurement& m, const QImage& pics, const MarkerListSummary& list,
               int32_t SL, int32_t EL, int16_t DChk, bool TopFlg, bool EndFlg) {
  const bool m50 = m.isM50();
  const int32_t h = BatchBlockHeight(m50, m.dataInfo.CoverMagnification);
  // A new run starts at the top of a new sheet, whatever an earlier run left behind.
  if (TopFlg) gExcelRowOffset = 0;
  WorkbookError error;
  std::optional<SheetContent> block;
  // A continuing block is refused when no earlier save of this run left pictures or when the run's
  // file is gone.
  if (!TopFlg && (RunSheet().pictures.empty() || !QFileInfo::exists(gExcelBookPath))) {
    error = WorkbookError{kErrorCannotOpen, QStringLiteral("The workbook could not be opened: ") + gExcelBookPath};
  } else {
    block = BatchBlock(path, m, pics, list, SL, EL, DChk, gExcelRowOffset, &error);
  }
  if (block) {
    // Only this copy is extended, so a failed write below leaves RunSheet as the last good save.
    SheetContent sheet = TopFlg ? SheetContent() : RunSheet();
    sheet.cells.insert(sheet.cells.end(), block->cells.begin(), block->cells.end());
    sheet.pictures.insert(sheet.pictures.end(), block->pictures.begin(), block->pictures.end());
    block.reset();
    if (TopFlg) {
      gExcelBookPath = FolderWithSlash(path) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
                       QStringLiteral(".xlsx");
    }
    std::vector<StoredPng> placed;
    const std::optional<WorkbookError> failed = WriteXlsxFile(gExcelBookPath, sheet, &placed);
    if (!failed) {
      QCoreApplication::processEvents();
      // The next save copies the pictures out of this file.
      for (size_t i = 0; i < sheet.pictures.size() && i < placed.size(); ++i) {
        sheet.pictures[i].png = QByteArray();
        sheet.pictures[i].stored = placed[i];
      }
      RunSheet() = std::move(sheet);
      gExcelRowOffset += h;
      if (EndFlg) gExcelRowOffset = 0;
      return 0;
    }
    error = *failed;
  }
  ShowExcelSaveError(error);
  return 1;
}

}  // namespace

int32_t BatchBlockBaseRow(bool m50, int16_t coverMagnification) {
  // The number of rows from a block's top to its file-name row. With o at 0, an M30 block without
  // magnification gives its picture rows 3 to 35 and puts its name on row 37.
  if (m50) return coverMagnification != 0 ? 30 : 51;
  return coverMagnification != 0 ? 24 : 37;
}

std::optional<SheetContent> BatchBlock(const QString& path, const Measurement& m, const QImage& pics,
                                       const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk,
                                       int32_t o, WorkbookError* error) {
  const DataInfo& d = m.dataInfo;
  const bool m50 = m.isM50();
  const int32_t b = BatchBlockBaseRow(m50, d.CoverMagnification);
  SheetContent sheet;
  const std::optional<SheetPicture> picture = PlacePicture(pics, o + 3, o + b - 2);
  if (!picture) {
    if (error) *error = WorkbookError{481, QStringLiteral("The picture could not be made.")};
    return std::nullopt;
  }
  sheet.pictures.push_back(*picture);
  AddText(sheet, o + b, kColumnB, NameAfterLastSlash(path));

  const auto& E = gLanguageTexts.MarkerList;
  const int32_t R = o + b + 1;
  WriteTableLabels(sheet, d, R);
  AddText(sheet, R + 5, kColumnB, E[13]);
  AddNumber(sheet, R + 5, kColumnC, list.listCount - 1);
  for (int row = 0; row < 3; ++row) {
    AddText(sheet, R + 7 + row, kColumnB, E[size_t(10 + row)]);
    AddText(sheet, R + 7 + row, kColumnC, list.lblMaker[size_t(4 + row)]);
    AddText(sheet, R + 7 + row, kColumnD, list.lblMaker[size_t(7 + row)]);
  }
  AddText(sheet, R + 6, kColumnC, d.Er > 0 ? E[2] : E[4]);
  AddText(sheet, R + 6, kColumnD, E[9]);

  if (list.listCount > 1) {
    // The current group only, whatever the window shows.
    const std::vector<WorkbookMarker> markers =
        m50 ? CandidatesM50(m, list.markerGroup) : CandidatesM30(m, int32_t(list.markerGroup) * 100);
    MarkerTableStats unused;
    // On M50 the group is checked before WriteMarkerColumns runs; on M30 the candidates take the
    // group times 100.
    if ((m50 && (list.markerGroup < 0 || list.markerGroup >= kMarkerGroupsM50)) ||
        !WriteMarkerColumns(sheet, m, markers, R, SL, EL, DChk, QStringLiteral("000"), unused)) {
      if (error) *error = WorkbookError{9, QStringLiteral("Subscript out of range")};
      return std::nullopt;
    }
  }
  // Each block keeps the font of its own model, whatever the blocks around it use.
  if (m50) {
    const QString font = ImageWorkbookFontM50();
    for (SheetCell& cell : sheet.cells) cell.fontName = font;
  }
  return sheet;
}

// Both entries run Append, where the model is read from m, and both share one run state.
int32_t AppendImageWorkbookM30(const QString& path, const Measurement& m, const QImage& pics,
                               const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk, bool TopFlg,
                               bool EndFlg) {
  return Append(path, m, pics, list, SL, EL, DChk, TopFlg, EndFlg);
}

int32_t AppendImageWorkbookM50(const QString& path, const Measurement& m, const QImage& pics,
                               const MarkerListSummary& list, int32_t SL, int32_t EL, int16_t DChk, bool TopFlg,
                               bool EndFlg) {
  return Append(path, m, pics, list, SL, EL, DChk, TopFlg, EndFlg);
}

}  // namespace tq

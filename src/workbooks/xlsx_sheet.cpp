#include "workbooks/xlsx_sheet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QRegularExpression>
#include <QScopeGuard>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_set>

#include "platform/messages.h"
#include "platform/temp_files.h"
#include "view/coordinates.h"

namespace tq {

namespace {

// Pixels per point on the sheet (96 pixels per inch).
constexpr double kPixelsPerPoint = 96.0 / 72.0;

WorkbookError XlsxFailure(lxw_error e) {
  return WorkbookError{int32_t(e), QString::fromUtf8(lxw_strerror(e))};
}

// A failure of libxlsxwriter's own file writing: the system's cause first (no space
// left on device, permission denied, ...), then libxlsxwriter's text.
WorkbookError XlsxFileFailure(lxw_error e, int errorNumber) {
  const bool fileError = e >= LXW_ERROR_CREATING_XLSX_FILE && e <= LXW_ERROR_ZIP_CLOSE;
  if (!fileError || errorNumber == 0) return XlsxFailure(e);
  return WorkbookError{int32_t(e), ErrorNumberText(errorNumber) + QStringLiteral(" (") +
                                       QString::fromUtf8(lxw_strerror(e)) + QLatin1Char(')')};
}

bool InSheet(int32_t row, int32_t column) {
  return row >= 1 && row <= int32_t(LXW_ROW_MAX) && column >= 1 && column <= int32_t(LXW_COL_MAX);
}

int64_t CellKey(int32_t row, int32_t column) { return (int64_t(row) << 16) | int64_t(column); }

// Where a block goes once the cells before it are taken: merged over all its cells when
// none is taken, else cell by cell over its free cells only, its value in the first free
// one (or, when every cell of the block is taken, in the first free cell below it).
struct BlockCells {
  bool merge = false;
  int32_t valueRow = 0, valueColumn = 0;
  std::vector<std::pair<int32_t, int32_t>> cells;  // (row, column), the value's first
};

// The cells of block that `taken` leaves free, taken for it. Empty when the block has no
// room left on the sheet.
std::optional<BlockCells> ClaimBlock(std::unordered_set<int64_t>& taken, const SheetBlock& block) {
  BlockCells out;
  const int32_t top = block.value.row, left = block.value.column;
  for (int32_t r = top; r < top + block.rows; ++r) {
    for (int32_t c = left; c < left + block.columns; ++c) {
      if (!taken.count(CellKey(r, c))) out.cells.emplace_back(r, c);
    }
  }
  out.merge = block.merge && int64_t(out.cells.size()) == int64_t(block.rows) * block.columns;
  if (out.cells.empty()) {
    // Every cell belongs to an earlier block: the value goes below, where nothing stands.
    for (int32_t r = top + block.rows; r <= int32_t(LXW_ROW_MAX) && out.cells.empty(); ++r) {
      for (int32_t c = left; c < left + block.columns; ++c) {
        if (!taken.count(CellKey(r, c))) {
          out.cells.emplace_back(r, c);
          break;
        }
      }
    }
    if (out.cells.empty()) return std::nullopt;
  }
  out.valueRow = out.cells.front().first;
  out.valueColumn = out.cells.front().second;
  for (const auto& [r, c] : out.cells) taken.insert(CellKey(r, c));
  return out;
}

// The page set-up, the column widths and the row height of the content.
void SetUpSheet(lxw_worksheet* sheet, const SheetContent& content) {
  if (content.orientation == SheetOrientation::Portrait) worksheet_set_portrait(sheet);
  if (content.orientation == SheetOrientation::Landscape) worksheet_set_landscape(sheet);
  if (content.paperSize > 0) worksheet_set_paper(sheet, uint8_t(content.paperSize));
  if (content.fitToPageWidth) worksheet_fit_to_pages(sheet, 1, uint16_t(qBound(0, content.fitToPagesTall, 0xFFFF)));
  if (content.marginLeft >= 0 || content.marginRight >= 0 || content.marginTop >= 0 || content.marginBottom >= 0)
    worksheet_set_margins(sheet, content.marginLeft, content.marginRight, content.marginTop, content.marginBottom);
  if (content.columnWidth > 0) worksheet_set_column(sheet, 0, LXW_COL_MAX - 1, content.columnWidth, nullptr);
  if (content.defaultRowHeightPt > 0) worksheet_set_default_row(sheet, content.defaultRowHeightPt, LXW_FALSE);
  if (content.printColumns > 0 && content.printRows > 0) {
    worksheet_print_area(sheet, 0, 0, lxw_row_t(qMin(content.printRows, int32_t(LXW_ROW_MAX))) - 1,
                         lxw_col_t(qMin(content.printColumns, int32_t(LXW_COL_MAX))) - 1);
  }
}

// Writes one block on the cells it was given: merged (its value in the top-left cell) or
// cell by cell, each cell with the block's format.
lxw_error WriteBlock(lxw_worksheet* sheet, const SheetBlock& block, const BlockCells& cells, lxw_format* format) {
  const SheetCell& v = block.value;
  const QByteArray text = v.text.toUtf8();
  if (cells.merge && (block.rows > 1 || block.columns > 1)) {
    const lxw_row_t top = lxw_row_t(v.row - 1), bottom = lxw_row_t(v.row + block.rows - 2);
    const lxw_col_t left = lxw_col_t(v.column - 1), right = lxw_col_t(v.column + block.columns - 2);
    lxw_error e = worksheet_merge_range(sheet, top, left, bottom, right, v.isNumber ? "" : text.constData(), format);
    if (e == LXW_NO_ERROR && v.isNumber) e = worksheet_write_number(sheet, top, left, v.number, format);
    return e;
  }
  for (const auto& [row, column] : cells.cells) {
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    const bool value = row == cells.valueRow && column == cells.valueColumn;
    lxw_error e;
    if (value && v.isNumber) {
      e = worksheet_write_number(sheet, r, c, v.number, format);
    } else if (value && !v.text.isEmpty()) {
      e = worksheet_write_string(sheet, r, c, text.constData(), format);
    } else {
      e = format ? worksheet_write_blank(sheet, r, c, format) : LXW_NO_ERROR;
    }
    if (e != LXW_NO_ERROR) return e;
  }
  return LXW_NO_ERROR;
}

}  // namespace

int32_t SheetColumnPixels(double width) {
  constexpr int32_t kPadding = 5;
  if (width <= 0) return 0;
  if (width < 1) return int32_t(width * (kSheetStandardDigitPixels + kPadding) + 0.5);
  return int32_t(width * kSheetStandardDigitPixels + 0.5) + kPadding;
}

double SheetColumnPoints(double width) { return SheetColumnPixels(width) / kPixelsPerPoint; }

std::optional<SheetPicture> PlacePicture(const QImage& image, int32_t firstRow, int32_t lastRow) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0 || lastRow < firstRow) return std::nullopt;
  SheetPicture p;
  p.firstRow = firstRow;
  p.lastRow = lastRow;
  p.pixelWidth = image.width();
  p.pixelHeight = image.height();
  const double height = RoundHalfEven(double(lastRow - firstRow + 1) * kStandardRowHeightPt);
  p.heightPt = int32_t(height);
  p.widthPt = int32_t(RoundHalfEven(height / double(image.height()) * double(image.width())));
  // The picture goes in lossless: the sheet shows the exported pixels.
  QImage copy = image.convertToFormat(QImage::Format_RGB32);
  copy.setDotsPerMeterX(3780);
  copy.setDotsPerMeterY(3780);
  QBuffer buffer(&p.png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // A light compression level: the encoding is most of the time a workbook takes, and
  // the zip around the picture deflates it once more.
  writer.setQuality(80);
  if (!writer.write(copy)) return std::nullopt;
  return p;
}

void AddText(SheetContent& c, int32_t row, int32_t column, const QString& text) {
  SheetCell cell;
  cell.row = row;
  cell.column = column;
  cell.text = text;
  c.cells.push_back(std::move(cell));
}

SheetCell TextOrNumberCell(int32_t row, int32_t column, const QString& text) {
  static const QRegularExpression plainNumber(QStringLiteral("^ *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *$"));
  SheetCell cell;
  cell.row = row;
  cell.column = column;
  bool ok = false;
  const double value = plainNumber.match(text).hasMatch() ? text.trimmed().toDouble(&ok) : 0.0;
  if (ok && std::isfinite(value)) {
    cell.isNumber = true;
    cell.number = value;
  } else {
    cell.text = text;
  }
  return cell;
}

void AddNumber(SheetContent& c, int32_t row, int32_t column, double value, const QString& numberFormat) {
  SheetCell cell;
  cell.row = row;
  cell.column = column;
  cell.isNumber = true;
  cell.number = value;
  cell.numberFormat = numberFormat;
  c.cells.push_back(std::move(cell));
}

std::optional<WorkbookError> WriteXlsxFile(const QString& fileName, const SheetContent& content,
                                           std::vector<StoredPng>* placed) {
  const QFileInfo target(fileName);
  const QDir folder = target.absoluteDir();
  if (!folder.exists()) return WorkbookError{int32_t(LXW_ERROR_CREATING_XLSX_FILE),
                                             QStringLiteral("The folder does not exist: ") + folder.path()};
  // Names of our own beside the target: the package as libxlsxwriter writes it, and the
  // file that becomes the workbook.
  QString reserveError;
  const QString skeleton = ReserveTempBeside(fileName, &reserveError);
  if (skeleton.isEmpty()) return WorkbookError{int32_t(LXW_ERROR_CREATING_XLSX_FILE), reserveError};
  const QString temp = ReserveTempBeside(fileName, &reserveError);
  if (temp.isEmpty()) {
    QFile::remove(skeleton);
    return WorkbookError{int32_t(LXW_ERROR_CREATING_XLSX_FILE), reserveError};
  }
  bool committed = false;
  const auto removeTemp = qScopeGuard([&] {
    QFile::remove(skeleton);
    if (!committed) QFile::remove(temp);
  });

  const QByteArray skeletonName = QFile::encodeName(skeleton);
  lxw_workbook* workbook = workbook_new(skeletonName.constData());
  if (!workbook) return XlsxFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  if (!sheet) {
    workbook_close(workbook);
    return XlsxFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }

  SetUpSheet(sheet, content);

  // Formats by number format, font, border (thin black lines around the cell) and
  // shrinking to fit.
  std::map<std::tuple<QString, QString, bool, bool>, lxw_format*> formats;
  auto formatFor = [&](const QString& numberFormat, const QString& cellFont, bool border = false,
                       bool shrink = false) -> lxw_format* {
    const QString& font = cellFont.isEmpty() ? content.fontName : cellFont;
    if (numberFormat.isEmpty() && font.isEmpty() && !border && !shrink) return nullptr;
    auto it = formats.find({numberFormat, font, border, shrink});
    if (it != formats.end()) return it->second;
    lxw_format* f = workbook_add_format(workbook);
    if (!font.isEmpty()) format_set_font_name(f, font.toUtf8().constData());
    if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
    if (border) {
      format_set_border(f, LXW_BORDER_THIN);
      format_set_border_color(f, LXW_COLOR_BLACK);
    }
    if (shrink) format_set_shrink(f);
    formats.emplace(std::make_tuple(numberFormat, font, border, shrink), f);
    return f;
  };

  lxw_error error = LXW_NO_ERROR;
  for (const SheetCell& cell : content.cells) {
    if (cell.row < 1 || cell.row > int32_t(LXW_ROW_MAX) || cell.column < 1 || cell.column > int32_t(LXW_COL_MAX)) {
      error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      break;
    }
    const lxw_row_t row = lxw_row_t(cell.row - 1);
    const lxw_col_t column = lxw_col_t(cell.column - 1);
    lxw_format* format = formatFor(cell.numberFormat, cell.fontName);
    if (cell.isNumber) {
      error = worksheet_write_number(sheet, row, column, cell.number, format);
    } else if (!cell.text.isEmpty()) {
      error = worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), format);
    }
    if (error != LXW_NO_ERROR) break;
  }
  // Blocks inside the sheet, each cell owned by the first cell or block that stands on it:
  // a later block neither writes over nor merges over a cell taken before it.
  std::unordered_set<int64_t> taken;
  for (const SheetCell& cell : content.cells) taken.insert(CellKey(cell.row, cell.column));
  std::vector<BlockCells> blockCells;
  blockCells.reserve(content.blocks.size());
  for (const SheetBlock& block : content.blocks) {
    if (error != LXW_NO_ERROR) break;
    if (block.rows < 1 || block.columns < 1 || !InSheet(block.value.row, block.value.column) ||
        !InSheet(block.value.row + block.rows - 1, block.value.column + block.columns - 1)) {
      error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      break;
    }
    std::optional<BlockCells> cells = ClaimBlock(taken, block);
    if (!cells) {
      error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      break;
    }
    blockCells.push_back(std::move(*cells));
  }
  for (size_t i = 0; i < blockCells.size() && error == LXW_NO_ERROR; ++i) {
    const SheetBlock& block = content.blocks[i];
    error = WriteBlock(sheet, block, blockCells[i],
                       formatFor(block.value.numberFormat, block.value.fontName, block.thinBorder, block.shrinkToFit));
  }
  // libxlsxwriter places each picture by a stand-in of its size; the package step puts
  // the picture in. Pictures with the same bytes share one stand-in, which libxlsxwriter
  // stores once.
  std::vector<PackagePicture> packaged;
  std::vector<QByteArray> standIns;  // alive until the workbook is closed, one per packaged picture
  std::vector<size_t> packagedOf;    // for each picture of the content
  QHash<QByteArray, size_t> sameBytes;
  QHash<int64_t, size_t> sameStored;  // by where an earlier write put it
  packaged.reserve(content.pictures.size());
  for (const SheetPicture& picture : content.pictures) {
    if (error != LXW_NO_ERROR) break;
    if (picture.firstRow < 1 || picture.firstRow > int32_t(LXW_ROW_MAX) || picture.pixelWidth <= 0 ||
        picture.pixelHeight <= 0 || picture.column < 1 || picture.column > int32_t(LXW_COL_MAX) ||
        (picture.png.isEmpty() && !picture.stored) ||
        (picture.format == PictureFormat::Jpeg && (picture.pixelWidth > 0xFFFF || picture.pixelHeight > 0xFFFF))) {
      error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      break;
    }
    lxw_image_options options{};
    options.x_scale = picture.widthPt * kPixelsPerPoint / picture.pixelWidth;
    options.y_scale = picture.heightPt * kPixelsPerPoint / picture.pixelHeight;
    options.description = const_cast<char*>("");
    if (picture.moveAndSizeWithCells) options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    size_t index = packaged.size();
    if (!picture.png.isEmpty() && sameBytes.contains(picture.png)) {
      index = sameBytes.value(picture.png);
    } else if (picture.png.isEmpty() && sameStored.contains(picture.stored->headerOffset)) {
      index = sameStored.value(picture.stored->headerOffset);
    } else {
      const int32_t number = int32_t(index);
      standIns.push_back(picture.format == PictureFormat::Jpeg
                             ? PlaceholderJpeg(picture.pixelWidth, picture.pixelHeight, number)
                             : PlaceholderPng(picture.pixelWidth, picture.pixelHeight, number));
      packaged.push_back(PackagePicture{picture.png, picture.stored});
      if (!picture.png.isEmpty()) sameBytes.insert(picture.png, index);
      else sameStored.insert(picture.stored->headerOffset, index);
    }
    packagedOf.push_back(index);
    error = worksheet_insert_image_buffer_opt(sheet, lxw_row_t(picture.firstRow - 1), lxw_col_t(picture.column - 1),
                                              reinterpret_cast<const unsigned char*>(standIns[index].constData()),
                                              size_t(standIns[index].size()), &options);
  }
  errno = 0;
  const lxw_error closed = workbook_close(workbook);
  const int closeErrno = errno;
  if (error != LXW_NO_ERROR) return XlsxFailure(error);
  if (closed != LXW_NO_ERROR) return XlsxFileFailure(closed, closeErrno);
  std::vector<StoredPng> where;
  if (const auto failed = PackagePictures(skeleton, fileName, temp, packaged, placed ? &where : nullptr)) return failed;

  if (int e = 0; !ReplaceWithTemp(temp, target.absoluteFilePath(), &e))
    return WorkbookError{int32_t(e), ErrorNumberText(e)};
  committed = true;
  if (placed) {
    placed->clear();
    for (const size_t index : packagedOf) placed->push_back(where[index]);
  }
  return std::nullopt;
}

QString ExcelSaveErrorText(const WorkbookError& error) {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("エクセル保存に失敗しました。") + crlf + error.description + crlf +
         QStringLiteral("エラー番号 : ") + QString::number(error.number) + crlf + QStringLiteral("ExcelVer：") +
         QString::fromLatin1(kExcelVersionText) + crlf +
         QStringLiteral("お手数ですが、上記メッセージ内容を弊社までお知らせくださいますよう、宜しくお願い致します。");
}

void ShowExcelSaveError(const WorkbookError& error) {
  ShowMessage(ExcelSaveErrorText(error), QString(), MsgIcon::Critical, MsgButtons::Ok);
}

}  // namespace tq

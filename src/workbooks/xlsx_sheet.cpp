#include "workbooks/xlsx_sheet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/messages.h"
#include "view/coordinates.h"

namespace tq {

namespace {

// Pixels per point on the sheet (96 pixels per inch).
constexpr double kPixelsPerPoint = 96.0 / 72.0;

WorkbookError XlsxFailure(lxw_error e) {
  return WorkbookError{int32_t(e), QString::fromUtf8(lxw_strerror(e))};
}

}  // namespace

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
  QString skeleton, temp;
  for (QString* name : {&skeleton, &temp}) {
    QTemporaryFile reserve(folder.filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
      if (!skeleton.isEmpty()) QFile::remove(skeleton);
      return WorkbookError{int32_t(LXW_ERROR_CREATING_XLSX_FILE), reserve.errorString()};
    }
    *name = reserve.fileName();
  }
  bool committed = false;
  const auto removeTemp = qScopeGuard([&] {
    QFile::remove(skeleton);
    if (!committed) QFile::remove(temp);
  });
  // The new file gets the permissions of the one it replaces, or the usual ones.
  QFile::setPermissions(temp, target.exists() ? QFile::permissions(fileName)
                                              : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));

  const QByteArray skeletonName = QFile::encodeName(skeleton);
  lxw_workbook* workbook = workbook_new(skeletonName.constData());
  if (!workbook) return XlsxFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  if (!sheet) {
    workbook_close(workbook);
    return XlsxFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }

  std::map<std::pair<QString, QString>, lxw_format*> formats;  // by number format and font
  auto formatFor = [&](const QString& numberFormat, const QString& cellFont) -> lxw_format* {
    const QString& font = cellFont.isEmpty() ? content.fontName : cellFont;
    if (numberFormat.isEmpty() && font.isEmpty()) return nullptr;
    auto it = formats.find({numberFormat, font});
    if (it != formats.end()) return it->second;
    lxw_format* f = workbook_add_format(workbook);
    if (!font.isEmpty()) format_set_font_name(f, font.toUtf8().constData());
    if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
    formats.emplace(std::make_pair(numberFormat, font), f);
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
  // libxlsxwriter places each picture by a stand-in of its size; the package step puts
  // the PNG in.
  std::vector<PackagePicture> packaged;
  std::vector<QByteArray> standIns;  // alive until the workbook is closed
  packaged.reserve(content.pictures.size());
  for (const SheetPicture& picture : content.pictures) {
    if (error != LXW_NO_ERROR) break;
    if (picture.firstRow < 1 || picture.firstRow > int32_t(LXW_ROW_MAX) || picture.pixelWidth <= 0 ||
        picture.pixelHeight <= 0 || (picture.png.isEmpty() && !picture.stored)) {
      error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      break;
    }
    lxw_image_options options{};
    options.x_scale = picture.widthPt * kPixelsPerPoint / picture.pixelWidth;
    options.y_scale = picture.heightPt * kPixelsPerPoint / picture.pixelHeight;
    options.description = const_cast<char*>("");
    standIns.push_back(PlaceholderPng(picture.pixelWidth, picture.pixelHeight, int32_t(packaged.size())));
    error = worksheet_insert_image_buffer_opt(sheet, lxw_row_t(picture.firstRow - 1), 1,
                                              reinterpret_cast<const unsigned char*>(standIns.back().constData()),
                                              size_t(standIns.back().size()), &options);
    packaged.push_back(PackagePicture{picture.png, picture.stored});
  }
  const lxw_error closed = workbook_close(workbook);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) return XlsxFailure(error);
  if (const auto failed = PackagePictures(skeleton, fileName, temp, packaged, placed)) return failed;

  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
    const int e = errno;
    return WorkbookError{int32_t(e), QString::fromLocal8Bit(std::strerror(e))};
  }
  committed = true;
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

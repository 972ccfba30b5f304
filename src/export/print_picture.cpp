/*
 * Places and prints a picture on one page. The screen print takes its orientation from the
 * picture's aspect and places the picture with FitPictureToPage. The measurement print asks for A4
 * landscape and places the picture's size in twips with FitComposedPicture. In both,
 * PreparePrinter runs only after the setup is filled, since the printable area it returns depends
 * on paper and orientation. An empty target stops the print.
 */
#include "export/print_picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "export/jpeg_file.h"

namespace tq {

// Both date checks are 1, so neither date line is drawn; CursorPrint, SensPrint, UseModelPrint,
// UsedCom and UseSpeedPrint are 0, so cursor and full caption are.
ExportOptions MeasurementPrintOptions(const QDate& today) {
  ExportOptions o;
  o.AChk = 0;
  o.SL = 1;
  o.EL = 0;
  o.DChk = 1;
  o.MjDChk = 1;
  o.MjD = today;
  o.MkDChk = 1;
  o.CursorPrint = 0;
  o.SensPrint = 0;
  o.UseModelPrint = 0;
  o.UsedCom = 0;
  o.UseSpeedPrint = 0;
  return o;
}

PaperOrientation OrientationForPicture(const QSizeF& picture) {
  return picture.height() >= picture.width() ? PaperOrientation::Portrait : PaperOrientation::Landscape;
}

QRectF FitPictureToPage(const QSizeF& picture, const QRectF& printable) {
  if (picture.width() <= 0 || picture.height() <= 0 || printable.width() <= 0 || printable.height() <= 0)
    return QRectF();
  const double r = picture.width() / picture.height();
  const double q = printable.width() / printable.height();
  QSizeF size;
  // A picture of 800x400 (r 2) on an area of 600x800 (q 0.75) takes the full width: 600x300.
  if (r >= q) size = QSizeF(printable.width(), printable.width() / r);
  else size = QSizeF(printable.height() * r, printable.height());
  // Floating error must not carry a side past the area.
  size = size.boundedTo(printable.size());
  return QRectF(printable.topLeft(), size);
}

QRectF FitComposedPicture(const QSizeF& pictureTwips, const QRectF& printable) {
  // Fractional twips are dropped before the ratios are taken.
  const double w = std::floor(pictureTwips.width());
  const double h = std::floor(pictureTwips.height());
  if (w <= 0 || h <= 0 || printable.width() <= 0 || printable.height() <= 0) return QRectF();
  const double ry = printable.height() / h;
  const double rx = printable.width() / w;
  // The smaller ratio makes both sides fit: 1000x500 twips on 15000x10000 give rx 15 and ry 20, so
  // 15000x7500.
  const double s = ry >= rx ? rx : ry;
  // Whole twips, halves to even (the default rounding mode); a printable area of
  // fractional twips must not lose its last fraction to the rounding.
  const double tw = std::min(std::nearbyint(s * w), printable.width());
  const double th = std::min(std::nearbyint(s * h), printable.height());
  return QRectF(printable.topLeft(), QSizeF(tw, th));
}

QString PrintFileName(const QString& title) {
  const std::optional<QString> name = DefaultExportName(title);
  // A title too short for DefaultExportName gives an empty name.
  return name ? *name + QStringLiteral(".pdf") : QString();
}

bool PrintPictureToFitPage(const QImage& picture, const QString& fileFolder, const QString& fileName) {
  if (picture.isNull()) return false;
  PrintSetup setup;
  setup.fileFolder = fileFolder;
  setup.fileName = fileName;
  setup.orientation = OrientationForPicture(QSizeF(picture.size()));
  // The area is read after the orientation is set.
  const std::optional<PrintGeometry> g = PreparePrinter(setup);
  if (!g) return false;
  const QRectF target = FitPictureToPage(QSizeF(picture.size()), g->printable);
  if (target.isEmpty()) return false;
  return PrintPage(picture, target);
}

bool PrintComposedPicture(const QImage& pics, int32_t twipsPerPixelX, int32_t twipsPerPixelY,
                          const QString& fileFolder, const QString& fileName) {
  if (pics.isNull()) return false;
  PrintSetup setup;
  setup.fileFolder = fileFolder;
  setup.fileName = fileName;
  setup.paperA4 = true;
  setup.orientation = PaperOrientation::Landscape;
  const std::optional<PrintGeometry> g = PreparePrinter(setup);
  if (!g) return false;
  // A scale of zero or below counts as one twip per pixel, so the size never collapses to zero.
  const QSizeF twips(double(pics.width()) * std::max(1, twipsPerPixelX),
                     double(pics.height()) * std::max(1, twipsPerPixelY));
  const QRectF target = FitComposedPicture(twips, g->printable);
  if (target.isEmpty()) return false;
  return PrintPage(pics, target);
}

}  // namespace tq

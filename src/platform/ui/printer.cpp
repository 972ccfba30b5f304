#include "platform/ui/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tq {

namespace {
constexpr double kTwipsPerPoint = 20.0;
}  // namespace

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() = default;

std::optional<PrintGeometry> QtPrinter::prepare(const PrintSetup& setup) {
  // A fresh printer each time: the system's current default, with its own paper unless
  // A4 is asked for.
  printer_.reset();
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return std::nullopt;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return std::nullopt;
  if (setup.paperA4 && !printer->setPageSize(QPageSize(QPageSize::A4))) return std::nullopt;
  if (!printer->setPageOrientation(setup.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                       : QPageLayout::Portrait))
    return std::nullopt;
  // Painter coordinates from the sheet's corner, so targets are in sheet terms.
  printer->setFullPage(true);
  const QPageLayout layout = printer->pageLayout();
  PrintGeometry g;
  const QRectF full = layout.fullRect(QPageLayout::Point);
  const QRectF paint = layout.paintRect(QPageLayout::Point);
  g.paper = full.size() * kTwipsPerPoint;
  g.printable = QRectF(paint.topLeft() * kTwipsPerPoint, paint.size() * kTwipsPerPoint);
  if (g.paper.isEmpty() || g.printable.isEmpty()) return std::nullopt;
  printer_ = std::move(printer);
  return g;
}

bool QtPrinter::printPage(const QImage& picture, const QRectF& target) {
  if (!printer_ || picture.isNull()) return false;
  std::unique_ptr<QPrinter> printer = std::move(printer_);
  QPainter painter;
  if (!painter.begin(printer.get())) return false;
  const double dotsPerTwip = printer->resolution() / 1440.0;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(target.topLeft() * dotsPerTwip, target.size() * dotsPerTwip), picture);
  // Ending the painter ends the document: the page goes to the printer.
  return painter.end();
}

void InstallQtPrinter() {
  static QtPrinter printer;
  InstallPrinter(&printer);
}

}  // namespace tq

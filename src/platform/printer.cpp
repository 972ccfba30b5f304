/*
 * Forwards prepare, the cancel query and page printing to one installed PrinterSink, and acts as
 * if there were no printer when none is installed. RecordingPrinter turns a setup into a sheet
 * geometry in prepare. In printPage it paints the picture onto a white sheet image at 20 twips per
 * pixel, and each prepare holds for one page only.
 */
#include "platform/printer.h"

#include <QPainter>

#include <cmath>

namespace tq {

namespace {
PrinterSink* gPrinter = nullptr;
// 1440 twips per inch over 25.4 mm per inch is about 56.69 twips per mm, so 210 mm is about
// 11905.5 twips.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kTwipsPerSheetPixel = 20.0;
}  // namespace

std::optional<PrintGeometry> PreparePrinter(const PrintSetup& setup) {
  if (!gPrinter) return std::nullopt;
  return gPrinter->prepare(setup);
}

bool PrintCancelled() { return gPrinter && gPrinter->cancelled(); }

bool PrintPage(const QImage& picture, const QRectF& target) {
  return gPrinter && gPrinter->printPage(picture, target);
}

PrinterSink* InstallPrinter(PrinterSink* printer) {
  PrinterSink* previous = gPrinter;
  gPrinter = printer;
  return previous;
}

QSizeF MillimetresToTwips(const QSizeF& mm) { return mm * kTwipsPerMm; }

RecordingPrinter::RecordingPrinter(double marginLeft, double marginTop, double marginRight, double marginBottom)
    : ownPaper_(MillimetresToTwips(QSizeF(210, 297))), margins_{marginLeft, marginTop, marginRight, marginBottom} {
  previous_ = InstallPrinter(this);
}

RecordingPrinter::~RecordingPrinter() { InstallPrinter(previous_); }

std::optional<PrintGeometry> RecordingPrinter::prepare(const PrintSetup& setup) {
  ++prepares_;
  setup_.reset();
  geometry_.reset();
  if (failing_) return std::nullopt;
  QSizeF paper = setup.paperA4 ? MillimetresToTwips(QSizeF(210, 297)) : ownPaper_;
  if (setup.orientation == PaperOrientation::Landscape) paper.transpose();
  // The margins turn with the sheet: its left margin is the portrait sheet's bottom one.
  const bool land = setup.orientation == PaperOrientation::Landscape;
  // Landscape turns the margins: portrait margins (L, T, R, B) = (100, 200, 300, 400) become left
  // 400, top 100, right 200 and bottom 300.
  const double left = land ? margins_[3] : margins_[0];
  const double top = land ? margins_[0] : margins_[1];
  const double right = land ? margins_[1] : margins_[2];
  const double bottom = land ? margins_[2] : margins_[3];
  PrintGeometry g;
  g.paper = paper;
  // A4 portrait with 360-twip margins gives a printable width of about 11905.5 - 720 = 11185.5
  // twips.
  g.printable = QRectF(left, top, paper.width() - left - right, paper.height() - top - bottom);
  setup_ = setup;
  geometry_ = g;
  return g;
}

bool RecordingPrinter::printPage(const QImage& picture, const QRectF& target) {
  // A page needs a prepare before it. Both are cleared after each page, so a second printPage
  // without a new prepare fails.
  if (failing_ || !geometry_ || picture.isNull()) return false;
  Page page;
  page.setup = *setup_;
  page.geometry = *geometry_;
  page.picture = picture;
  page.target = target;
  // Rounds up so the whole sheet fits: 11905.5 / 20 = 595.3 gives 596 pixels.
  const QSize sheetSize(int(std::ceil(geometry_->paper.width() / kTwipsPerSheetPixel)),
                        int(std::ceil(geometry_->paper.height() / kTwipsPerSheetPixel)));
  page.sheet = QImage(sheetSize, QImage::Format_RGB32);
  page.sheet.fill(Qt::white);
  {
    QPainter p(&page.sheet);
    // Scaling the painter lets the clip and the target stay in twips.
    p.scale(1.0 / kTwipsPerSheetPixel, 1.0 / kTwipsPerSheetPixel);
    p.setClipRect(geometry_->printable);
    p.drawImage(target, picture);
  }
  pages_.push_back(std::move(page));
  setup_.reset();
  geometry_.reset();
  return true;
}

}  // namespace tq

/*
 * Runs one print job per prepare and printPage pair on the system's default printer, or on a PDF
 * file when no printer is installed. prepare discards any earlier job and its temporary file,
 * builds a printer, applies paper and orientation, and reports the sheet and printable area in
 * twips. printPage paints one image, which ends the document. PDF output is written under a
 * reserved temporary name and renamed to the chosen path only after the page is complete.
 */
#include "platform/ui/printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui_language.h"
#include "platform/temp_files.h"

namespace tq {

namespace {
// Layouts are read in points: an A4 width of 595.28 points becomes about 11906 twips.
constexpr double kTwipsPerPoint = 20.0;
}  // namespace

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() {
  // Removes the temporary PDF of a prepare whose page was never printed.
  if (!pdfTemp_.isEmpty()) QFile::remove(pdfTemp_);
}

std::unique_ptr<QPrinter> QtPrinter::PdfPrinter(const PrintSetup& setup) {
  // The user is told that no printer exists before the save dialog opens.
  ShowMessage(NoPrinterText(), ApplicationTitle(), MsgIcon::Information);
  FileDialogRequest req;
  req.kind = FileDialogRequest::Save;
  req.title = PrintToFileTitle();
  req.filters = {QStringLiteral("PDF|*.pdf")};
  req.defaultSuffix = QStringLiteral("pdf");
  req.confirmOverwrite = true;
  req.startFolder = setup.fileFolder;
  req.initialPath = setup.fileName;
  const std::optional<QStringList> chosen = RunFileDialog(req);
  // A dismissed dialog, an empty list or an empty name counts as a cancel, which cancelled()
  // reports. A failed temporary reservation returns null without marking a cancel.
  if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) {
    cancelled_ = true;
    return nullptr;
  }
  const QString temp = ReserveTempBeside(chosen->first());
  if (temp.isEmpty()) return nullptr;
  pdfFile_ = chosen->first();
  pdfTemp_ = temp;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdfTemp_);
  return printer;
}

std::optional<PrintGeometry> QtPrinter::prepare(const PrintSetup& setup) {
  // A fresh printer each time: the system's current default, with its own paper unless
  // A4 is asked for.
  printer_.reset();
  cancelled_ = false;
  if (!pdfTemp_.isEmpty()) QFile::remove(pdfTemp_);
  pdfTemp_.clear();
  pdfFile_.clear();
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  std::unique_ptr<QPrinter> printer;
  if (!info.isNull()) printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  else if (QPrinterInfo::availablePrinters().isEmpty()) printer = PdfPrinter(setup);
  if (!printer || !printer->isValid()) return std::nullopt;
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
  // A sheet or printable area of zero size makes prepare fail.
  if (g.paper.isEmpty() || g.printable.isEmpty()) return std::nullopt;
  printer_ = std::move(printer);
  return g;
}

bool QtPrinter::printPage(const QImage& picture, const QRectF& target) {
  if (!printer_ || picture.isNull()) return false;
  // Moved out first, so a printer serves one page only: whatever the outcome, printPage fails
  // until the next prepare.
  std::unique_ptr<QPrinter> printer = std::move(printer_);
  QPainter painter;
  if (!painter.begin(printer.get())) return false;
  // Converts twips to device dots. Example: at 1200 dpi there are 1200/1440 ≈ 0.833 dots per twip,
  // so a 1440-twip target is 1200 dots.
  const double dotsPerTwip = printer->resolution() / 1440.0;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(target.topLeft() * dotsPerTwip, target.size() * dotsPerTwip), picture);
  // Ending the painter ends the document: the page goes to the printer.
  if (!painter.end()) return false;
  // A real printer is finished here; only the PDF path still has to move its temporary file.
  if (pdfTemp_.isEmpty()) return true;
  // The finished PDF takes the chosen name.
  const bool renamed = ReplaceWithTemp(pdfTemp_, pdfFile_);
  if (renamed) RememberDialogFolder(pdfFile_);
  else QFile::remove(pdfTemp_);
  pdfTemp_.clear();
  return renamed;
}

void InstallQtPrinter() {
  // One function-local printer lives for the rest of the run, so the installed pointer stays
  // valid.
  static QtPrinter printer;
  InstallPrinter(&printer);
}

}  // namespace tq

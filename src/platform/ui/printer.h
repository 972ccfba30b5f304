#pragma once
// The system's default printer (QPrinter, no print dialog) behind platform/printer.h.
// Where no printer is installed at all, a PDF file chosen in a save dialog stands in
// for one (as the print-to-file printer of other desktops does); the file appears only
// once its page is complete.

#include <QString>

#include <memory>

#include "platform/printer.h"

class QPrinter;

namespace tq {

class QtPrinter : public PrinterSink {
 public:
  QtPrinter();
  ~QtPrinter() override;
  std::optional<PrintGeometry> prepare(const PrintSetup& setup) override;
  bool printPage(const QImage& picture, const QRectF& target) override;
  bool cancelled() const override { return cancelled_; }

 private:
  // The PDF printer of a file chosen in the save dialog, which starts in the setup's
  // folder with its name offered; empty when cancelled.
  std::unique_ptr<QPrinter> PdfPrinter(const PrintSetup& setup);

  std::unique_ptr<QPrinter> printer_;
  QString pdfFile_, pdfTemp_;  // the chosen file and the name it is written under first
  bool cancelled_ = false;
};

// Installs the default printer for the rest of the run.
void InstallQtPrinter();

}  // namespace tq

#pragma once
// The system's default printer (QPrinter, no print dialog) behind platform/printer.h.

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

 private:
  std::unique_ptr<QPrinter> printer_;
};

// Installs the default printer for the rest of the run.
void InstallQtPrinter();

}  // namespace tq

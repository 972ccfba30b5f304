#pragma once
// The system printer without a print dialog, seen from code that must not depend on
// widgets. The program installs the default printer (platform/ui/printer.h); tests
// install a RecordingPrinter, which keeps every page as a picture. Without either there
// is no printer and nothing is printed.
//
// Lengths are in twips (1/1440 inch), measured from the sheet's top-left corner.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace tq {

enum class PaperOrientation { Portrait, Landscape };

struct PrintSetup {
  PaperOrientation orientation = PaperOrientation::Portrait;
  bool paperA4 = false;  // false: the printer's own paper
  // Where the choice of a file that stands in for a missing printer starts (the folder
  // of the document printed); empty: the folder last used.
  QString fileFolder;
  // The name that choice offers (the document's, as a PDF file); empty: none.
  QString fileName;
};

// The sheet as the printer has it for a setup.
struct PrintGeometry {
  QSizeF paper;       // the whole sheet
  QRectF printable;   // the part the printer can print on, inside the sheet
};

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Sets paper and orientation up for the next page; empty when there is no printer or
  // it refuses the setup.
  virtual std::optional<PrintGeometry> prepare(const PrintSetup& setup) = 0;
  // Paints the picture scaled into target (in the geometry of the last prepare) and ends
  // the document, so the page goes to the printer. False when it could not.
  virtual bool printPage(const QImage& picture, const QRectF& target) = 0;
  // True when the last prepare came to nothing because the user cancelled (the choice of
  // the file that stands in for a missing printer).
  virtual bool cancelled() const { return false; }
};

std::optional<PrintGeometry> PreparePrinter(const PrintSetup& setup);
// Whether the installed printer's last prepare was cancelled by the user.
bool PrintCancelled();
bool PrintPage(const QImage& picture, const QRectF& target);
// Installs a printer (nullptr: none). Returns the previous one.
PrinterSink* InstallPrinter(PrinterSink* printer);

// Twips of a sheet size given in millimetres.
QSizeF MillimetresToTwips(const QSizeF& mm);

// Test double: a printer with a given sheet and margins that keeps every page; installs
// itself while it lives.
class RecordingPrinter : public PrinterSink {
 public:
  struct Page {
    PrintSetup setup;
    PrintGeometry geometry;
    QImage picture;   // what was handed to the printer
    QRectF target;    // where it was to go, in twips
    QImage sheet;     // the printed sheet, one pixel per 20 twips (a point), white
                      // paper, only the printable area inked
  };

  // A4 (210 x 297 mm) with the given margins in twips.
  explicit RecordingPrinter(double marginLeft = 360, double marginTop = 360, double marginRight = 360,
                            double marginBottom = 360);
  ~RecordingPrinter() override;
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  std::optional<PrintGeometry> prepare(const PrintSetup& setup) override;
  bool printPage(const QImage& picture, const QRectF& target) override;

  // The printer's own paper in portrait (default A4).
  void setOwnPaper(const QSizeF& portraitTwips) { ownPaper_ = portraitTwips; }
  // A printer that is absent or fails.
  void setFailing(bool failing) { failing_ = failing; }

  const std::vector<Page>& pages() const { return pages_; }
  int prepares() const { return prepares_; }

 private:
  PrinterSink* previous_ = nullptr;
  QSizeF ownPaper_;
  double margins_[4];
  bool failing_ = false;
  std::optional<PrintSetup> setup_;
  std::optional<PrintGeometry> geometry_;
  std::vector<Page> pages_;
  int prepares_ = 0;
};

}  // namespace tq

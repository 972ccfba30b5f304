#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/printer.h"

namespace tq {
namespace {

// The default printer: its A4 landscape sheet in twips with the printable area inside
// it; without a printer the setup is refused and no page can be printed.
TEST(QtPrinterAdapter, A4LandscapeGeometryOrRefusalWithoutAPrinter) {
  QtPrinter printer;
  PrintSetup setup;
  setup.paperA4 = true;
  setup.orientation = PaperOrientation::Landscape;
  const std::optional<PrintGeometry> g = printer.prepare(setup);
  if (!g) {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    EXPECT_FALSE(printer.printPage(picture, QRectF(0, 0, 100, 100)));
    return;
  }
  EXPECT_NEAR(g->paper.width(), 16838, 2);
  EXPECT_NEAR(g->paper.height(), 11906, 2);
  EXPECT_TRUE(QRectF(QPointF(0, 0), g->paper).contains(g->printable));
}

}  // namespace
}  // namespace tq

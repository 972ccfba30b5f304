#include <gtest/gtest.h>

#include <QPainter>

#include "export/print_picture.h"
#include "platform/printer.h"

namespace tq {
namespace {

// A picture of one colour with a black frame one pixel wide.
QImage Picture(int w, int h, QRgb fill = 0xFFD02020) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.drawRect(0, 0, w - 1, h - 1);
  return img;
}

// The target lies inside the printable area, and the printed sheet carries no ink
// outside it while showing the picture's colour near each of the target's corners.
void ExpectWholeAndInside(const RecordingPrinter::Page& page, QRgb fill) {
  const QRectF& a = page.geometry.printable;
  const QRectF& t = page.target;
  EXPECT_GE(t.left(), a.left() - 1e-6);
  EXPECT_GE(t.top(), a.top() - 1e-6);
  EXPECT_LE(t.right(), a.right() + 1e-6);
  EXPECT_LE(t.bottom(), a.bottom() + 1e-6);
  const QImage& s = page.sheet;
  const QRect in((t.topLeft() / 20).toPoint(), (t.bottomRight() / 20).toPoint());
  for (const QPoint& c : {in.topLeft() + QPoint(3, 3), in.topRight() + QPoint(-3, 3), in.bottomLeft() + QPoint(3, -3),
                          in.bottomRight() + QPoint(-3, -3)}) {
    EXPECT_EQ(s.pixel(c), fill) << c.x() << "," << c.y();
  }
  const QRect area((a.topLeft() / 20).toPoint(), (a.bottomRight() / 20).toPoint());
  for (int y = 0; y < s.height(); y += 2)
    for (int x = 0; x < s.width(); x += 2) {
      if (!area.adjusted(-1, -1, 1, 1).contains(x, y)) {
        ASSERT_EQ(s.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
      }
    }
}

struct ScreenCase {
  int w, h;
  double marginTopBottom;  // of the portrait sheet; the others are 360 twips
  PaperOrientation orientation;
  bool fillsWidth;
};

TEST(ScreenPrint, OrientationByAspectAndFitTouchingTwoEdges) {
  // A4 with 360-twip margins: portrait area 11186 x 16118, landscape 16118 x 11186 (wider
  // than 4:3). With 2000-twip top and bottom margins of the portrait sheet the landscape
  // area is 12838 x 11186 (narrower than 4:3).
  const ScreenCase cases[] = {
      {800, 600, 360, PaperOrientation::Landscape, false},
      {800, 600, 2000, PaperOrientation::Landscape, true},
      {600, 800, 360, PaperOrientation::Portrait, true},
      {500, 500, 360, PaperOrientation::Portrait, true},
      {1600, 200, 360, PaperOrientation::Landscape, true},
      {30, 2000, 360, PaperOrientation::Portrait, false},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " margins " << c.marginTopBottom);
    RecordingPrinter printer(360, c.marginTopBottom, 360, c.marginTopBottom);
    const QImage picture = Picture(c.w, c.h);
    ASSERT_TRUE(PrintPictureToFitPage(picture));
    ASSERT_EQ(printer.pages().size(), 1u);
    const RecordingPrinter::Page& page = printer.pages()[0];
    EXPECT_EQ(page.setup.orientation, c.orientation);
    EXPECT_FALSE(page.setup.paperA4);  // the printer's own paper
    EXPECT_EQ(page.picture, picture);
    const QRectF& a = page.geometry.printable;
    const QRectF& t = page.target;
    // Placed at the area's corner, keeping its aspect, touching two opposite edges.
    EXPECT_EQ(t.topLeft(), a.topLeft());
    EXPECT_NEAR(t.width() / t.height(), double(c.w) / c.h, 1e-9);
    if (c.fillsWidth) {
      EXPECT_DOUBLE_EQ(t.width(), a.width());
      EXPECT_LE(t.height(), a.height());
    } else {
      EXPECT_DOUBLE_EQ(t.height(), a.height());
      EXPECT_LE(t.width(), a.width());
    }
    ExpectWholeAndInside(page, 0xFFD02020);
  }
}

TEST(ScreenPrint, UsesThePrintersOwnPaper) {
  RecordingPrinter printer;
  printer.setOwnPaper(QSizeF(12240, 15840));  // Letter
  ASSERT_TRUE(PrintPictureToFitPage(Picture(800, 600)));
  ASSERT_EQ(printer.pages().size(), 1u);
  EXPECT_EQ(printer.pages()[0].geometry.paper, QSizeF(15840, 12240));
  ExpectWholeAndInside(printer.pages()[0], 0xFFD02020);
}

TEST(MeasurementPrint, A4LandscapeScaledByTheSmallerRatioIntoThePrintableArea) {
  RecordingPrinter printer;
  printer.setOwnPaper(QSizeF(12240, 15840));  // not used: the measurement goes on A4
  // 1000 x 600 pixels at 15 twips per pixel: 15000 x 9000 twips. The area of A4
  // landscape (16838 x 11906 less 360 all round) is 16118 x 11186: the width ratio
  // 1.07453 is the smaller, so the width fills the area and the height is 9000 x that
  // ratio, to the nearest twip.
  const QImage pics = Picture(1000, 600, 0xFF20A040);
  ASSERT_TRUE(PrintComposedPicture(pics, 15, 15));
  ASSERT_EQ(printer.pages().size(), 1u);
  const RecordingPrinter::Page& page = printer.pages()[0];
  EXPECT_TRUE(page.setup.paperA4);
  EXPECT_EQ(page.setup.orientation, PaperOrientation::Landscape);
  EXPECT_NEAR(page.geometry.paper.width(), 16838, 1);
  const QRectF& a = page.geometry.printable;
  EXPECT_EQ(page.target.topLeft(), a.topLeft());
  EXPECT_DOUBLE_EQ(page.target.width(), a.width());
  EXPECT_DOUBLE_EQ(page.target.height(), std::nearbyint(9000.0 * a.width() / 15000.0));
  // Scaled to the sheet and painted from the area's corner, it would run off the area.
  EXPECT_GT(a.left() + 15000.0 * std::min(page.geometry.paper.width() / 15000.0,
                                          page.geometry.paper.height() / 9000.0),
            a.right());
  ExpectWholeAndInside(page, 0xFF20A040);
}

TEST(MeasurementPrint, WholeTwipsWithHalvesToEvenNeverPastTheArea) {
  // 4 x 3 into 2 x 1: scale min(2/4, 1/3) = 1/3 gives 1.333 x 1 -> 1 x 1, at the corner.
  EXPECT_EQ(FitComposedPicture(QSizeF(4, 3), QRectF(10, 20, 2, 1)), QRectF(10, 20, 1, 1));
  // 5 x 2 into 3 x 3: 3 x 1.2 -> 3 x 1; 4 x 10 into 5 x 5: 2 x 5.
  EXPECT_EQ(FitComposedPicture(QSizeF(5, 2), QRectF(0, 0, 3, 3)), QRectF(0, 0, 3, 1));
  EXPECT_EQ(FitComposedPicture(QSizeF(4, 10), QRectF(0, 0, 5, 5)), QRectF(0, 0, 2, 5));
  // Halves to even: 8 x 5 into 4 x 4 gives 4 x 2.5 -> 2; 8 x 7 gives 4 x 3.5 -> 4.
  EXPECT_EQ(FitComposedPicture(QSizeF(8, 5), QRectF(0, 0, 4, 4)), QRectF(0, 0, 4, 2));
  EXPECT_EQ(FitComposedPicture(QSizeF(8, 7), QRectF(0, 0, 4, 4)), QRectF(0, 0, 4, 4));
  // A side rounded up never passes an area of fractional twips.
  const QRectF f = FitComposedPicture(QSizeF(1000, 1000), QRectF(0, 0, 500.4, 900));
  EXPECT_LE(f.width(), 500.4);
  // Nothing to print: an empty picture, or one that rounds to no height.
  EXPECT_TRUE(FitComposedPicture(QSizeF(0, 3), QRectF(0, 0, 2, 1)).isEmpty());
  EXPECT_TRUE(FitComposedPicture(QSizeF(4, 1), QRectF(0, 0, 2, 1)).isEmpty());
}

TEST(Printing, NoPrinterOrAFailingOnePrintsNothing) {
  const QImage picture = Picture(100, 50);
  {
    // Nothing installed.
    EXPECT_FALSE(PrintPictureToFitPage(picture));
    EXPECT_FALSE(PrintComposedPicture(picture, 15, 15));
  }
  RecordingPrinter printer;
  printer.setFailing(true);
  EXPECT_FALSE(PrintPictureToFitPage(picture));
  EXPECT_FALSE(PrintComposedPicture(picture, 15, 15));
  printer.setFailing(false);
  EXPECT_FALSE(PrintPictureToFitPage(QImage()));
  EXPECT_FALSE(PrintComposedPicture(QImage(), 15, 15));
  EXPECT_TRUE(printer.pages().empty());
}

}  // namespace
}  // namespace tq

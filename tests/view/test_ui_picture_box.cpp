// The picture box: its hand-drawn sunken edge and the composition of its copies.

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include "view/ui/picture_box.h"

namespace tq {
namespace {

TEST(PictureBoxUi, SunkenEdgeFramesTheCopiesAndTheBackgroundFillsTheRest) {
  PictureBox box(nullptr, true);
  box.resize(40, 30);
  box.setBackground(QColor(10, 20, 30));
  QImage picture(100, 100, QImage::Format_RGB32);
  picture.fill(QColor(200, 0, 0));
  picture.setPixel(50, 0, qRgb(0, 200, 0));
  // Columns 50.. of the picture at x 5 of the inside; left of it stays background.
  box.blit(picture, QPoint(5, 0), QRect(50, 0, 20, 100));
  const QImage shot = box.grab().toImage();
  ASSERT_EQ(shot.size(), QSize(40, 30));
  const QPalette& pal = box.palette();
  struct Expect {
    int x, y;
    QColor colour;
  };
  const Expect cases[] = {
      {0, 0, pal.color(QPalette::Dark)},       {0, 29, pal.color(QPalette::Dark)},
      {39, 0, pal.color(QPalette::Dark)},      {39, 29, pal.color(QPalette::Light)},
      {20, 29, pal.color(QPalette::Light)},    {39, 15, pal.color(QPalette::Light)},
      {1, 1, pal.color(QPalette::Shadow)},     {38, 28, pal.color(QPalette::Midlight)},
      {2, 2, QColor(10, 20, 30)},              {2 + 5, 2, QColor(0, 200, 0)},
      {2 + 6, 10, QColor(200, 0, 0)},          {2 + 25, 10, QColor(10, 20, 30)},
  };
  for (const Expect& e : cases) {
    EXPECT_EQ(shot.pixel(e.x, e.y) & 0xffffff, e.colour.rgb() & 0xffffff) << e.x << "," << e.y;
  }
  EXPECT_EQ(box.surfaceImage().size(), QSize(36, 26));
}

}  // namespace
}  // namespace tq

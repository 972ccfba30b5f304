#pragma once
// The picture boxes of the data window: a sunken 3-D frame around a persistent surface
// that keeps what was copied onto it until it is cleared. Copies are kept as references
// to cached pictures (implicitly shared QImages) and composed at paint time, so a scroll
// step costs one rectangle drawn from the cache, not a copy into a second buffer.
//
// The box reports presses, moves and keys in pixels of its inside area.

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

namespace tq {

class PictureBox : public QFrame {
  Q_OBJECT
 public:
  // sunken: the 2-pixel sunken frame of the picture boxes; false: a plain box.
  explicit PictureBox(QWidget* parent = nullptr, bool sunken = true);

  // Fills the surface with the background colour (drops every copy).
  void clearSurface();
  // Copies source rectangle src of image to (dest) of the inside area; what falls
  // outside the inside area is clipped.
  void blit(const QImage& image, QPoint dest, QRect src);
  // Replaces the surface with one picture at (0, 0).
  void setPicture(const QImage& image);

  QColor background() const { return background_; }
  void setBackground(QColor c);
  // Inside size in pixels (outer size less the frame).
  int insideWidth() const { return contentsRect().width(); }
  int insideHeight() const { return contentsRect().height(); }

  // What the surface holds (for tests and exports): the composition of the copies.
  QImage surfaceImage() const;
  struct Copy {
    QImage image;
    QPoint dest;
    QRect src;
  };
  const std::vector<Copy>& copies() const { return copies_; }

 signals:
  void mousePressed(int button, int shift, double x, double y);
  void mouseMoved(int button, int shift, double x, double y);
  void keyDown(int key, int shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void compose(QPainter& p) const;
  QColor background_;
  std::vector<Copy> copies_;
};

// Mouse-button mask of an event's buttons (1 left, 2 right, 4 middle).
int ButtonMask(Qt::MouseButtons buttons);
// Shift mask of modifiers (1 Shift, 2 Ctrl, 4 Alt).
int ShiftMask(Qt::KeyboardModifiers modifiers);

}  // namespace tq

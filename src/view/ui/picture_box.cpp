/*
 * Keeps a picture box's surface as an ordered list of image copies rather than pixels. blit and
 * setPicture add copies, and a copy covering the whole inside drops the earlier ones. compose
 * fills whatever no copy covers with the background, then draws the copies in order; it serves
 * both painting and surfaceImage. Mouse and key events are re-sent as signals, with bit masks and
 * with positions relative to the contents rectangle.
 */
#include "view/ui/picture_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "view/bmode_image.h"

namespace tq {

PictureBox::PictureBox(QWidget* parent, bool sunken) : QFrame(parent), background_(QColor::fromRgb(kPictureBoxBackground)) {
  if (sunken) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setBackground(QColor c) {
  background_ = c;
  update();
}

void PictureBox::clearSurface() {
  copies_.clear();
  update();
}

void PictureBox::blit(const QImage& image, QPoint dest, QRect src) {
  if (image.isNull()) return;
  // A source lying partly off the image is clipped, and dest moves by the cut. For example, src at
  // (-5,-5) of size 20x20 on an image at the origin becomes (0,0) of size 15x15, with dest moved 5
  // right and 5 down.
  const QRect clipped = src.intersected(image.rect());
  if (clipped.isEmpty()) return;
  dest += clipped.topLeft() - src.topLeft();
  src = clipped;
  // A copy that covers everything earlier copies showed replaces them.
  const QRect inside(QPoint(0, 0), contentsRect().size());
  const QRect target(dest, src.size());
  // Without this clear, the list would grow with every full redraw.
  if (target.contains(inside)) copies_.clear();
  copies_.push_back({image, dest, src});
  update();
}

void PictureBox::setPicture(const QImage& image) {
  copies_.clear();
  if (!image.isNull()) copies_.push_back({image, QPoint(0, 0), image.rect()});
  update();
}

void PictureBox::compose(QPainter& p) const {
  const QRect inside(QPoint(0, 0), contentsRect().size());
  // Only what no copy covers shows the background.
  QRegion uncovered(inside);
  for (const Copy& c : copies_) uncovered -= QRect(c.dest, c.src.size());
  for (const QRect& r : uncovered) p.fillRect(r, background_);
  // Source mode writes the image pixels as they are, alpha included, instead of blending them over
  // the background.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (const Copy& c : copies_) p.drawImage(c.dest, c.image, c.src);
}

QImage PictureBox::surfaceImage() const {
  QImage out(contentsRect().size(), QImage::Format_RGB32);
  QPainter p(&out);
  compose(p);
  return out;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect cr = contentsRect();
  // The sunken edge is drawn by hand: four lines of two shades on each side cost far less
  // than the style's panel, and the box repaints on every scroll step.
  if (frameWidth() == 2 && !cr.contains(event->rect())) {
    const QPalette& pal = palette();
    const int w = width(), h = height();
    auto edge = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
      p.fillRect(inset, inset, w - 2 * inset, 1, topLeft);
      p.fillRect(inset, inset + 1, 1, h - 2 * inset - 1, topLeft);
      p.fillRect(inset + 1, h - 1 - inset, w - 2 * inset - 1, 1, bottomRight);
      p.fillRect(w - 1 - inset, inset + 1, 1, h - 2 * inset - 2, bottomRight);
    };
    // The outer ring is dark at top-left and light at bottom-right, and the inner ring uses shadow
    // and midlight; together they give the sunken look.
    edge(0, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    edge(1, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
  }
  // Clipping to the contents part of the update and moving the origin there lets the copies use
  // contents coordinates.
  p.setClipRect(cr.intersected(event->rect()));
  p.translate(cr.topLeft());
  compose(p);
}

// Left, right and middle map to bits 1, 2 and 4; ShiftMask maps shift, control and alt the same
// way.
int ButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= 1;
  if (buttons & Qt::RightButton) mask |= 2;
  if (buttons & Qt::MiddleButton) mask |= 4;
  return mask;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= 1;
  if (modifiers & Qt::ControlModifier) mask |= 2;
  if (modifiers & Qt::AltModifier) mask |= 4;
  return mask;
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  const QPointF pos = event->position() - QPointF(contentsRect().topLeft());
  // A press reports the one button that caused it, while a move reports every button held.
  emit mousePressed(ButtonMask(event->button()), ShiftMask(event->modifiers()), pos.x(), pos.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position() - QPointF(contentsRect().topLeft());
  emit mouseMoved(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), pos.x(), pos.y());
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event->key(), ShiftMask(event->modifiers()));
  // Accepting keeps the key from passing on to the parent widget.
  event->accept();
}

}  // namespace tq

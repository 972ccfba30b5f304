/*
 * Paints a label's single text line itself, with the baseline from BaselineRow and any underline
 * drawn as a filled row, so that both stay inside the contents rectangle.
 */
#include "view/ui/form_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tq {

// Centring the ink, from 0.88 em above the baseline to 0.12 em below it, gives a baseline at
// (height + 0.76 em) / 2; a height of 15 and an em of 12 give 24.12 / 2, truncated to 12.
int FormLabel::BaselineRow(int height, int emPixels) {
  return int((height + 0.76 * emPixels) / 2.0);
}

void FormLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QString shown = text();
  if (shown.isEmpty()) return;
  QFont font = this->font();
  const bool underline = font.underline();
  // The font's own underline is turned off and drawn by hand one row below the baseline, so it
  // falls inside the clip.
  font.setUnderline(false);
  painter.setFont(font);
  painter.setPen(palette().color(foregroundRole()));
  const QFontMetrics fm(font);
  const QRect inside = contentsRect();
  const int advance = fm.horizontalAdvance(shown);
  int x = inside.left();
  if (alignment() & Qt::AlignHCenter) x += (inside.width() - advance) / 2;
  else if (alignment() & Qt::AlignRight) x += inside.width() - advance;
  const int baseline = inside.top() + BaselineRow(inside.height(), QFontInfo(font).pixelSize());
  painter.setClipRect(inside);
  painter.drawText(x, baseline, shown);
  if (underline) {
    // The underline's width is cut at the contents' right edge, and it is at least one pixel
    // thick.
    painter.fillRect(x, baseline + 1, std::min(advance, inside.right() + 1 - x), std::max(1, fm.lineWidth()),
                     painter.pen().color());
  }
}

}  // namespace tq

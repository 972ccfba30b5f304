/*
 * Paints the label itself: first the text, with the underline removed from the font, then, when
 * the font was underlined, a filled line one row below the baseline.
 */
#include "view/ui/link_label.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tq {

void LinkLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QFont font = this->font();
  const bool underline = font.underline();
  font.setUnderline(false);
  painter.setFont(font);
  painter.setPen(palette().color(foregroundRole()));
  const QFontMetrics fm(font);
  const QRect inside = contentsRect();
  // The baseline is the font's ascent, but never more than three rows above the contents bottom,
  // so the line stays inside the label.
  const int baseline = inside.top() + std::min(fm.ascent(), inside.height() - 3);
  const QString shown = text();
  painter.drawText(inside.left(), baseline, shown);
  if (underline && !shown.isEmpty()) {
    const int width = std::min(fm.horizontalAdvance(shown), inside.width());
    painter.fillRect(inside.left(), baseline + 1, width, std::max(1, fm.lineWidth()),
                     painter.pen().color());
  }
}

}  // namespace tq

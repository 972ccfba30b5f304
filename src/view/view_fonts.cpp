#include "view/view_fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace tq {

QFont ArialCellFont(int cellHeight) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  // Arial's cell is 1.149 em (ascent 0.905 + descent 0.212 + rounding).
  font.setPixelSize(std::max(1, int(std::lround(cellHeight / 1.149))));
  return font;
}

void DrawOpaqueText(QPainter& painter, int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  const QFontMetrics fm(painter.font());
  const QRect cell(x, y, fm.horizontalAdvance(text), fm.height());
  painter.fillRect(cell, Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(x, y + fm.ascent(), text);
}

}  // namespace tq

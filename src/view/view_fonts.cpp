#include "view/view_fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

// Arial's (and Liberation Sans') ascent and descent in em: 1854 and 434 of 2048 units.
// A cell height asks for the em size whose ascent and descent, each rounded to whole
// pixels, add up to it; the text's top-left corner is its cell's, the baseline lies the
// rounded ascent below it.
constexpr double kAscentEm = 1854.0 / 2048.0;
constexpr double kDescentEm = 434.0 / 2048.0;

int EmPixelsOfCell(int cellHeight) {
  return std::max(1, int(std::lround(cellHeight / (kAscentEm + kDescentEm))));
}

}  // namespace

QFont ArialCellFont(int cellHeight) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(EmPixelsOfCell(cellHeight));
  return font;
}

int CellHeightOf(const QFont& font) {
  if (font.pixelSize() <= 0) return QFontMetrics(font).height();
  return int(std::lround(kAscentEm * font.pixelSize())) + int(std::lround(kDescentEm * font.pixelSize()));
}

void DrawOpaqueText(QPainter& painter, int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  const QFont& font = painter.font();
  const QFontMetrics fm(font);
  int ascent = fm.ascent();
  const int height = CellHeightOf(font);
  if (font.pixelSize() > 0) ascent = int(std::lround(kAscentEm * font.pixelSize()));
  const QRect cell(x, y, fm.horizontalAdvance(text), height);
  painter.fillRect(cell, Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(x, y + ascent, text);
}

}  // namespace tq

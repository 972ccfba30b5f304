#pragma once
// Fonts of the drawn pictures. The device program's pictures use "Arial" sized by its
// character cell height in pixels; we draw with the metric-compatible Liberation Sans
// and a CJK-capable fallback.

#include <QFont>
#include <QString>

class QPainter;

namespace tq {

// "Arial" whose character cell (ascent + descent) is cellHeight pixels.
QFont ArialCellFont(int cellHeight);

// The height of the character cell DrawOpaqueText paints for a font of ArialCellFont.
int CellHeightOf(const QFont& font);

// Draws text with its cell's top-left corner at (x, y), black on an opaque white cell,
// as a fresh device context draws text.
void DrawOpaqueText(QPainter& painter, int x, int y, const QString& text);

}  // namespace tq

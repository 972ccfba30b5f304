#include "view/line_rule.h"

#include <cstdlib>

namespace tq {

void AppendLinePixels(QPoint a, QPoint b, QPolygon& pixels) {
  // Bresenham's walk: one pixel per step along the longer axis, starting on a.
  const int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
  const int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
  int err = dx + dy;
  int x = a.x(), y = a.y();
  while (x != b.x() || y != b.y()) {
    pixels << QPoint(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

QPolygon PolylinePixels(const QPolygon& points) {
  QPolygon pixels;
  for (qsizetype i = 1; i < points.size(); ++i) AppendLinePixels(points[i - 1], points[i], pixels);
  return pixels;
}

}  // namespace tq

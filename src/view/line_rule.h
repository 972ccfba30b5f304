#pragma once
// Lines on pictures as the program draws them from point to point: the pixels of a line
// from its start point up to, not including, its end point. A polyline is its segments
// one after the other, so each inner point is drawn once, as the start of the next
// segment, and the last point is left out.

#include <QPoint>
#include <QPolygon>

namespace tq {

// Appends the pixels of the line from a to b (b left out; nothing when a equals b).
void AppendLinePixels(QPoint a, QPoint b, QPolygon& pixels);

// The pixels of the polyline through points, by the rule above.
QPolygon PolylinePixels(const QPolygon& points);

}  // namespace tq

/*
 * Rounds marker values into ten-thousandth counts and back, and truncates them to a given number
 * of decimals.
 */
#include "markers/marker_values.h"

#include <algorithm>
#include <cmath>

#include "view/coordinates.h"

namespace tq {

MarkerFixed ToMarkerFixed(double v) { return MarkerFixed(RoundHalfEven(v * 10000.0)); }
double FromMarkerFixed(MarkerFixed f) { return double(f) / 10000.0; }

double TruncateMarkerValue(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double t = v * scale;
  // Negatives truncate by magnitude; 1e-9 lifts near-whole products first.
  return (t < 0 ? -std::trunc(-t + 1e-9) : std::trunc(t + 1e-9)) / scale;
}

}  // namespace tq

#pragma once
// The fixed-point sums and truncated averages of the marker statistics. Their texts are
// written by FormatFixed (view/view_text.h) and DistanceInUnit/DepthInUnit
// (markers/marker_list.h).

#include <QString>

#include <cstdint>
#include <optional>

namespace tq {

// A number with four decimals held as a count of ten-thousandths; a value is rounded
// into it, halves to the even neighbour.
using MarkerFixed = int64_t;
MarkerFixed ToMarkerFixed(double v);
double FromMarkerFixed(MarkerFixed f);

// Drops the decimals beyond `decimals` (toward zero), allowing for binary fractions just
// below the decimal value (2.3 is held as 2.2999...).
double TruncateMarkerValue(double v, int decimals);

}  // namespace tq

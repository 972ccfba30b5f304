#pragma once
// How marker values are written in tables and files: distances, depths and times rounded
// as a "0.00" pattern rounds them, and the fixed-point sums and truncated averages of
// the marker statistics.

#include <QString>

#include <cstdint>
#include <optional>

namespace tq {

// v rounded to `decimals` places, halves away from zero, with "." as the decimal sign.
// A value whose decimal form ends in 5 at the cut rounds up even when its binary form
// lies a hair below it (2.345 gives 2.35).
QString FormatRounded(double v, int decimals);

// A distance (or pitch) in metres in the unit "m", "cm", "mm" or "inch" with its
// decimals (4, 2, 1, 2); empty optional for another unit.
std::optional<QString> MarkerDistanceText(const QString& unit, double metres);
// A depth in centimetres in the unit "m", "cm", "mm" or "inch" with its decimals (3, 1,
// 0, 2); empty optional for another unit.
std::optional<QString> MarkerDepthText(const QString& unit, double centimetres);

// A number with four decimals held as a count of ten-thousandths; a value is rounded
// into it, halves to the even neighbour.
using MarkerFixed = int64_t;
MarkerFixed ToMarkerFixed(double v);
double FromMarkerFixed(MarkerFixed f);

// Drops the decimals beyond `decimals` (toward zero), allowing for binary fractions just
// below the decimal value (2.3 is held as 2.2999...).
double TruncateMarkerValue(double v, int decimals);

}  // namespace tq

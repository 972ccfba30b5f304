#include "markers/marker_values.h"

#include <algorithm>
#include <cmath>

#include "view/coordinates.h"

namespace tq {

QString FormatRounded(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::abs(v) * scale;
  const double r = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled));
  const double out = std::copysign(r / scale, v);
  return QString::number(r == 0 ? 0.0 : out, 'f', decimals);
}

std::optional<QString> MarkerDistanceText(const QString& unit, double metres) {
  if (unit == QLatin1String("m")) return FormatRounded(metres, 4);
  if (unit == QLatin1String("cm")) return FormatRounded(metres * 100, 2);
  if (unit == QLatin1String("mm")) return FormatRounded(metres * 1000, 1);
  if (unit == QLatin1String("inch")) return FormatRounded(metres / 0.0254, 2);
  return std::nullopt;
}

std::optional<QString> MarkerDepthText(const QString& unit, double centimetres) {
  if (unit == QLatin1String("m")) return FormatRounded(centimetres / 100, 3);
  if (unit == QLatin1String("cm")) return FormatRounded(centimetres, 1);
  if (unit == QLatin1String("mm")) return FormatRounded(centimetres * 10, 0);
  if (unit == QLatin1String("inch")) return FormatRounded(centimetres / 2.54, 2);
  return std::nullopt;
}

MarkerFixed ToMarkerFixed(double v) { return MarkerFixed(RoundHalfEven(v * 10000.0)); }
double FromMarkerFixed(MarkerFixed f) { return double(f) / 10000.0; }

double TruncateMarkerValue(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double t = v * scale;
  return (t < 0 ? -std::trunc(-t + 1e-9) : std::trunc(t + 1e-9)) / scale;
}

}  // namespace tq

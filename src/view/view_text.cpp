#include "view/view_text.h"

#include <cmath>

namespace tq {

// Every number pattern of the marker list, the marker CSV and the workbooks is written
// here: a value halfway between two written decimals goes away from zero.
QString FormatFixed(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::abs(v) * scale;
  // Far beyond any shown value (and not a number): the plain conversion.
  if (decimals < 0 || decimals > 15 || !(scaled < 1e12)) return QString::number(v, 'f', decimals < 0 ? 0 : decimals);
  // Halves away from zero, judged on the decimal value: 0.00505 is held as 0.0050499...
  // in binary and still rounds up to 0.0051 (a slack of a few hundred units in the last
  // place, far below the last written decimal).
  const double r = std::floor(scaled + 0.5 + 1e-13 * scaled);
  QString text = QString::number(qint64(r)).rightJustified(decimals + 1, QLatin1Char('0'));
  if (decimals > 0) text.insert(text.size() - decimals, QLatin1Char('.'));
  if (v < 0 && r != 0) text.prepend(QLatin1Char('-'));
  return text;
}

QString FormatGeneralSigned(double v) {
  QString text = QString::number(v, 'g', 15);
  if (text.contains(QLatin1Char('e'))) text = text.toUpper();
  return v < 0 ? text : QLatin1Char(' ') + text;
}

}  // namespace tq

#include "view/view_text.h"

#include <cmath>

namespace tq {

QString FormatFixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

QString FormatGeneralSigned(double v) {
  QString text = QString::number(v, 'g', 15);
  if (text.contains(QLatin1Char('e'))) text = text.toUpper();
  return v < 0 ? text : QLatin1Char(' ') + text;
}

}  // namespace tq

#include "view/view_text.h"

#include <QRegularExpression>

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

std::optional<QDateTime> ParseDateText(const QString& text) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(\d{4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  const QRegularExpressionMatch match = re.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                   match.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0, 0);
  if (match.hasCaptured(4) && !match.captured(4).isEmpty()) {
    time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                 match.captured(6).isEmpty() ? 0 : match.captured(6).toInt());
    if (!time.isValid()) return std::nullopt;
  }
  // The text is only shown again, never converted: UTC spares a time-zone lookup.
  return QDateTime(date, time, Qt::UTC);
}

QString GeneralDateText(const QDateTime& dateTime) {
  const QString date = dateTime.date().toString(QStringLiteral("yyyy/MM/dd"));
  if (dateTime.time() == QTime(0, 0, 0)) return date;
  return date + QLatin1Char(' ') + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace tq

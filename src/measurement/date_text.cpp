/*
 * Parses measurement date texts into UTC date-times and formats them back in the short or general
 * form; a text that is no date is shown as it stands, with its trailing blanks removed.
 */
#include "measurement/date_text.h"

#include <QRegularExpression>

namespace tq {

std::optional<QDateTime> ParseDateText(const QString& text) {
  // Accepts /, - or . between year, month and day, and an optional time after blanks or T; the
  // seconds may be left out.
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(\d{4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  const QRegularExpressionMatch match = re.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0, 0);
  // Without a time part the time stays midnight, which FormatDate later leaves out; an invalid
  // time such as 25:00 makes the whole text no date.
  if (match.hasCaptured(4) && !match.captured(4).isEmpty()) {
    time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                 match.captured(6).isEmpty() ? 0 : match.captured(6).toInt());
    if (!time.isValid()) return std::nullopt;
  }
  // The text is only shown again, never converted: UTC spares a time-zone lookup.
  return QDateTime(date, time, Qt::UTC);
}

QString FormatDate(const QDateTime& dateTime, DateForm form) {
  const QString date = ShortDateText(dateTime.date());
  // A parsed 12:00:00 keeps its time, while 00:00:00 shows the date alone even in the general
  // form.
  if (form == DateForm::Short || dateTime.time() == QTime(0, 0, 0)) return date;
  return date + QLatin1Char(' ') + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

QString ShortDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

QString GeneralDateText(const QDateTime& dateTime) { return FormatDate(dateTime, DateForm::General); }

QString MeasurementDateText(const QString& dateText, DateForm form) {
  const std::optional<QDateTime> date = ParseDateText(dateText);
  if (date) return FormatDate(*date, form);
  // Only U+0020 blanks at the end are removed.
  qsizetype end = dateText.size();
  while (end > 0 && dateText[end - 1] == QLatin1Char(' ')) --end;
  return dateText.left(end);
}

QDate MeasurementDate(const DataInfo& info) {
  const std::optional<QDateTime> date = ParseDateText(info.Date);
  return date ? date->date() : QDate();
}

}  // namespace tq

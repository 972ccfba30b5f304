#pragma once
// Measurement dates. A measurement keeps its date as the text its file gave
// (DataInfo::Date): the readers store a text that reads as a date in the standard form
// ("yyyy/MM/dd", then " HH:mm:ss" unless the time is midnight) and keep any other text as
// it stands, so a file whose date is no date still opens and saves its text back
// unchanged. Everything that shows the measurement date (window caption, GPS readout,
// export date lines, clipboard copy, JPEG dialog, report) goes through
// MeasurementDateText, so such a text is shown as it stands everywhere.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "measurement/measurement.h"

namespace tq {

// The two forms a date is shown in.
enum class DateForm {
  Short,    // "yyyy/MM/dd"
  General,  // "yyyy/MM/dd HH:mm:ss", the time left out at midnight
};

// A date text ("2024/05/01 12:34:56", "2024/5/1", "2024-05-01 12:34", blanks around
// allowed); empty when the text is no date.
std::optional<QDateTime> ParseDateText(const QString& text);

// A date and time in the short or general form.
QString FormatDate(const QDateTime& dateTime, DateForm form);
// A calendar date in the short form ("yyyy/MM/dd").
QString ShortDateText(const QDate& date);
// A date and time in the general form.
QString GeneralDateText(const QDateTime& dateTime);

// The measurement date text as it is shown: a text that reads as a date in the given
// form, any other text (empty, "NO DATE", "2024/13/45" ...) as it stands, only without
// the blanks that pad it at its end (a device file's fixed-length field).
QString MeasurementDateText(const QString& dateText, DateForm form);

// The calendar date of the measurement's date text; null when the text is no date.
QDate MeasurementDate(const DataInfo& info);

}  // namespace tq

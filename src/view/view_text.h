#pragma once
// Number and date texts of the view: fixed patterns ("0.000" and the like, "." as the
// decimal sign), the general number form, and measurement dates.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tq {

// v with exactly `decimals` decimals, "." as decimal sign, no group separators.
QString FormatFixed(double v, int decimals);

// The general number form with a leading blank for a value that is not negative
// (" 35.5", "-3.25"): up to 15 significant digits, no trailing zeros.
QString FormatGeneralSigned(double v);

// A measurement date text ("2024/05/01 12:34:56", "2024/5/1", "2024-05-01 12:34" ...);
// empty when the text is no date.
std::optional<QDateTime> ParseDateText(const QString& text);
// The general date form: "yyyy/MM/dd HH:mm:ss", the time left out at midnight.
QString GeneralDateText(const QDateTime& dateTime);

}  // namespace tq

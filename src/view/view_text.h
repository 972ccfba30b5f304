#pragma once
// Number and date texts of the view: fixed patterns ("0.000" and the like, "." as the
// decimal sign) and the general number form here; the dates (the measurement date as it
// is shown, MeasurementDateText) come from measurement/date_text.h.

#include <QString>

#include "measurement/date_text.h"

namespace tq {

// v with exactly `decimals` decimals, "." as decimal sign, no group separators.
QString FormatFixed(double v, int decimals);

// The general number form with a leading blank for a value that is not negative
// (" 35.5", "-3.25"): up to 15 significant digits, no trailing zeros.
QString FormatGeneralSigned(double v);

}  // namespace tq

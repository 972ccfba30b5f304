#include <gtest/gtest.h>

#include "measurement/date_text.h"
#include "measurement/txd_file.h"

namespace tq {
namespace {

// Every text, the short and general forms shown for it, and whether it is a date.
TEST(DateText, DatesAreShownInTheirFormAndOtherTextsAsTheyStand) {
  struct Case {
    const char* text;
    const char* shortForm;
    const char* generalForm;
  } cases[] = {
      {"2024/05/01 09:30:00", "2024/05/01", "2024/05/01 09:30:00"},
      {"2024/5/1", "2024/05/01", "2024/05/01"},
      {"2024-05-01 00:00", "2024/05/01", "2024/05/01"},
      {"2024.05.01 7:08", "2024/05/01", "2024/05/01 07:08:00"},
      {"2026/12/14 10:20:30 ", "2026/12/14", "2026/12/14 10:20:30"},  // a device field's padding
      // No dates: shown exactly as they stand.
      {"", "", ""},
      {"NO DATE", "NO DATE", "NO DATE"},
      {"2024/13/45", "2024/13/45", "2024/13/45"},
      {"2024/02/30", "2024/02/30", "2024/02/30"},
      {"2024/05/01 25:00", "2024/05/01 25:00", "2024/05/01 25:00"},
      {"NO DATE             ", "NO DATE", "NO DATE"},  // the padding of a device field
      {"  NO DATE", "  NO DATE", "  NO DATE"},
      {"測定日不明", "測定日不明", "測定日不明"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(MeasurementDateText(text, DateForm::Short), QString::fromUtf8(c.shortForm));
    EXPECT_EQ(MeasurementDateText(text, DateForm::General), QString::fromUtf8(c.generalForm));
    const bool isDate = ParseDateText(text).has_value();
    DataInfo info;
    info.Date = text;
    EXPECT_EQ(MeasurementDate(info).isValid(), isDate);
    // The readers store a date in the general form and keep any other text.
    EXPECT_EQ(TxdDateText(text), isDate ? QString::fromUtf8(c.generalForm) : QString());
  }
}

}  // namespace
}  // namespace tq

// The number patterns ("0.0000", "0.0", "0" ...) that the marker list, the marker CSV and
// the workbooks write their values with.

#include <gtest/gtest.h>

#include "view/view_text.h"

namespace tq {
namespace {

TEST(NumberPatterns, ValuesRoundToThePatternsDecimalsWithHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.00505, 4, "0.0051"},  // a tie in decimal, held as 0.0050499... in binary
      {2.345, 2, "2.35"},      // the same, held as 2.34499...
      {0.25, 1, "0.3"},        // an exact binary tie
      {-0.25, 1, "-0.3"},
      {2.5, 0, "3"},
      {12.34, 1, "12.3"},
      {0.0050499, 4, "0.0050"},
      {-0.00004, 4, "0.0000"},  // no negative zero
      {0, 2, "0.00"},
      {1234.5678, 2, "1234.57"},
      {123456.75, 1, "123456.8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
  }
}

}  // namespace
}  // namespace tq

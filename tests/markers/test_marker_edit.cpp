// The marker list's commands on the store and the cursor labels of a row.

#include <gtest/gtest.h>

#include "systemdata/language_texts.h"
#include "markers/marker_edit.h"

namespace tq {
namespace {

// Lists X and Y of every M30 entry in stored order, empty {0, 0} entries included, so the checks
// also see whether empties were dropped.
std::vector<std::pair<int, int>> PositionsM30(const Measurement& m) {
  std::vector<std::pair<int, int>> out;
  for (const auto& e : m.markersM30) out.emplace_back(e.X, e.Y);
  return out;
}
// Only slots 1 to 99 of group g whose Used is non-zero count, in slot order; slot 0 is never read.
std::vector<std::pair<int, int>> PositionsM50(const Measurement& m, int g) {
  std::vector<std::pair<int, int>> out;
  for (int s = 1; s <= 99; ++s)
    if (m.markersM50[size_t(g)][size_t(s)].Used) out.emplace_back(m.markersM50[size_t(g)][size_t(s)].X, m.markersM50[size_t(g)][size_t(s)].Y);
  return out;
}

// Both orders are by X, then Y. M30 descending flips X only and keeps ties on Y ascending ({10,
// 20} before {10, 40}), while M50 descending reverses fully. In both models the sort drops the
// empty entry.
TEST(MarkerEdit, SortOrdersOfBothModels) {
  using P = std::vector<std::pair<int, int>>;
  for (bool descending : {false, true}) {
    Measurement a;
    a.fileType = kFileTypeWqd;
    a.markersM30 = {{10, 40}, {0, 0}, {5, 30}, {10, 20}};
    // Any selection comes back as 0 after a sort.
    int32_t selected = 3;
    SortMarkersM30(a, descending, selected);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(PositionsM30(a), descending ? P({{10, 20}, {10, 40}, {5, 30}}) : P({{5, 30}, {10, 20}, {10, 40}}));

    Measurement b;
    b.fileType = kFileTypeZtx;
    b.markersM50[1][2] = {-1, 10, 40};
    b.markersM50[1][5] = {-1, 5, 30};
    b.markersM50[1][9] = {-1, 10, 20};
    b.markersM50[0][3] = {-1, 99, 1};
    SortMarkersM50(b, 1, descending);
    EXPECT_EQ(PositionsM50(b, 1), descending ? P({{10, 40}, {10, 20}, {5, 30}}) : P({{5, 30}, {10, 20}, {10, 40}}));
    EXPECT_EQ(b.markersM50[1][4].Used, 0);  // packed into slots 1..3
    EXPECT_EQ(b.markersM50[0][3].Used, -1);  // other groups untouched
  }
}

TEST(MarkerEdit, DeleteAndCompactByListedRows) {
  Measurement a;
  a.fileType = kFileTypeWqd;
  a.markersM30 = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  int32_t selected = 5;
  // List row 3 is marker index 2, because row 0 is the header.
  ASSERT_TRUE(DeleteListedMarker(a, 3, selected));
  EXPECT_TRUE(a.markersM30[2].isEmpty());
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(DeleteListedMarker(a, 0, selected));  // the header row
  // Returns the number of markers left after the empty ones are removed: 5 - 1 = 4.
  EXPECT_EQ(CompactMarkersM30(a, selected), 4);
  EXPECT_EQ(PositionsM30(a), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {4, 4}, {5, 5}}));

  Measurement b;
  b.fileType = kFileTypeTxd;
  b.markersM50[1][7] = {-1, 7, 7};
  b.markersM50[2][99] = {-1, 9, 9};
  selected = 107;
  // With the header row taken off, row r is group r / 100, slot r % 100: 107 gives group 1, slot
  // 7, and 299 gives group 2, slot 99.
  ASSERT_TRUE(DeleteListedMarker(b, 108, selected));  // row 107 while all groups are listed
  EXPECT_EQ(b.markersM50[1][7].Used, 0);
  EXPECT_EQ(b.markersM50[1][7].X, 7);
  // Unlike the M30 delete, the selection is kept here.
  EXPECT_EQ(selected, 107);
  ASSERT_TRUE(DeleteListedMarker(b, 300, selected));  // row 299: slot 99 of group 2
  EXPECT_EQ(b.markersM50[2][99].Used, 0);
}

TEST(MarkerEdit, RowValuesGoToTheCursorLabels) {
  // ReadoutOfRow takes its captions from the global texts, so they are saved here and restored at
  // the end for the other tests.
  const auto saved = gLanguageTexts;
  gLanguageTexts.MarkerList[1] = QStringLiteral("D");
  gLanguageTexts.MarkerList[2] = QStringLiteral("H");
  gLanguageTexts.MarkerList[4] = QStringLiteral("T");
  gLanguageTexts.Cursor[3] = QStringLiteral("E");
  DataInfo info;
  info.Er = 8.0;
  RowReadout r = ReadoutOfRow(info, QStringLiteral(" 004   1.2345m    12.3cm   0.0050m"));
  EXPECT_EQ(r.distance.value, QStringLiteral("1.2345m"));
  EXPECT_EQ(r.depth.value, QStringLiteral("12.3cm"));
  EXPECT_EQ(r.permittivity.value, QStringLiteral("8.0εr [+0]"));
  info.Er = 7.0;
  info.XUnit = QStringLiteral("inch");
  r = ReadoutOfRow(info, QStringLiteral(" 004    0.10in    4.86in    0.00in"));
  EXPECT_EQ(r.distance.value, QStringLiteral("0.10inch"));
  EXPECT_EQ(r.permittivity.value, QStringLiteral("7.0εr"));
  // With Er 0 and feet, the row gives no distance and an empty permittivity, and its ns value
  // takes caption MarkerList[4].
  info.Er = 0;
  info.XUnit = QStringLiteral("ft");
  r = ReadoutOfRow(info, QStringLiteral(" 001    2.30ns"));
  EXPECT_FALSE(r.distance.value.has_value());
  EXPECT_EQ(r.depth.caption, QStringLiteral("T"));
  EXPECT_EQ(r.depth.value, QStringLiteral("0.0ns"));  // the third piece is missing
  EXPECT_EQ(r.permittivity.value, QString());
  EXPECT_EQ(LeadingNumber(QStringLiteral("12.5cm")), 12.5);
  EXPECT_EQ(LeadingNumber(QStringLiteral("cm")), 0);
  gLanguageTexts = saved;
}

}  // namespace
}  // namespace tq

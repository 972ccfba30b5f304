/*
 * Checks TraceMatrix, a grid addressed by row whose rows may start below zero. resize(first, last,
 * maxColumn) gives last − first + 1 zero-filled rows of maxColumn + 1 columns, stored one after
 * another. value() returns 0 outside the grid. Reversed or huge ranges are refused and leave it
 * empty, and a copy is deep.
 */
#include <gtest/gtest.h>

#include "measurement/trace_matrix.h"

namespace tq {
namespace {

TEST(TraceMatrix, NegativeRowsAreAddressableAndZero) {
  TraceMatrix m;
  ASSERT_TRUE(m.resize(-3, 5, 768));
  EXPECT_EQ(m.rowCount(), 9);
  EXPECT_EQ(m.width(), 769);
  EXPECT_EQ(m.at(-3, 0), 0);
  EXPECT_EQ(m.at(5, 768), 0);
  m.at(-3, 768) = 7;
  m.at(-2, 0) = 9;
  // Rows are contiguous: the end of row -3 is followed by the start of row -2.
  EXPECT_EQ(m.row(-3) + 769, m.row(-2));
  EXPECT_EQ(m.value(-3, 768), 7);
  EXPECT_EQ(m.value(-4, 0), 0);
  EXPECT_EQ(m.value(6, 0), 0);
  EXPECT_EQ(m.value(0, 769), 0);
}

TEST(TraceMatrix, RefusesSizesBeyondReason) {
  TraceMatrix m;
  EXPECT_FALSE(m.resize(1, 0, 10));
  EXPECT_FALSE(m.resize(0, 0x7fffffff, 1536));
  EXPECT_TRUE(m.empty());
}

TEST(TraceMatrix, CopyIsDeep) {
  TraceMatrix a;
  ASSERT_TRUE(a.resize(-1, 2, 4));
  a.at(2, 4) = 42;
  TraceMatrix b = a;
  a.at(2, 4) = 1;
  EXPECT_EQ(b.at(2, 4), 42);
  EXPECT_EQ(b.firstRow(), -1);
}

}  // namespace
}  // namespace tq

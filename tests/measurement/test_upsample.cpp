/*
 * Checks the two trace-doubling routines and the model test. UpsampleTrace turns n samples with a
 * flag word at index 0 into 2n columns, built from truncated means and rounded smoothed sums.
 * StretchOriginalTrace doubles a trace by repeating samples. The tests pin the copy of the flag
 * word, the integer rounding at each step, the last columns, freedom from overflow, and what
 * IsModelM50 returns for each file type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "measurement/measurement.h"

namespace tq {
namespace {

// Fills the output with -999 first, so a column UpsampleTrace leaves unwritten shows up as a
// mismatch; src holds n + 1 words, the flag word and n samples.
std::vector<int32_t> Doubled(const std::vector<int32_t>& src, int n) {
  std::vector<int32_t> dst(size_t(2 * n + 1), -999);
  UpsampleTrace(src.data(), dst.data(), n);
  return dst;
}

TEST(UpsampleTrace, ConstantTraceStaysConstantAndKeepsFlagWord) {
  for (int n : {kSamplesM30, kSamplesM50}) {
    for (int32_t c : {0, 2048, -32768, 32767, 4095}) {
      std::vector<int32_t> src(size_t(n + 1), c);
      src[0] = 0x5A5A;
      const auto dst = Doubled(src, n);
      EXPECT_EQ(dst[0], 0x5A5A);
      for (int m = 1; m <= 2 * n; ++m) ASSERT_EQ(dst[size_t(m)], c) << "n " << n << " m " << m;
    }
  }
}

TEST(UpsampleTrace, MeansTruncateTowardZero) {
  // Columns 1..3 are copied, so the work row's means show there directly.
  std::vector<int32_t> src(kSamplesM50 + 1, 0);
  src[2] = 1;
  // A lone 1 beside zeros gives a mean of 0.5 and -1 gives -0.5; both come out as 0, so the mean
  // truncates toward zero rather than flooring.
  EXPECT_EQ(Doubled(src, kSamplesM50)[2], 0);
  src[2] = -1;
  EXPECT_EQ(Doubled(src, kSamplesM50)[2], 0);
  src[1] = -3;
  src[2] = -4;
  // (-3 + -4) / 2 = -3.5 comes out as -3.
  EXPECT_EQ(Doubled(src, kSamplesM50)[2], -3);
}

TEST(UpsampleTrace, LastColumnsMeanTheLastTwoSamples) {
  for (int n : {kSamplesM30, kSamplesM50}) {
    std::vector<int32_t> src(size_t(n + 1), 0);
    src[size_t(n - 1)] = 100;
    src[size_t(n)] = 140;
    const auto dst = Doubled(src, n);
    // Column 2n - 1 holds sample n itself, and columns 2n - 2 and 2n both hold (100 + 140) / 2 =
    // 120, so the final column repeats the last mean.
    EXPECT_EQ(dst[size_t(2 * n - 2)], 120);
    EXPECT_EQ(dst[size_t(2 * n - 1)], 140);
    EXPECT_EQ(dst[size_t(2 * n)], 120);
  }
}

TEST(UpsampleTrace, SmoothedSumRoundsHalfToEvenThenTruncates) {
  // One sample a at k: around column 2k-1 the smoothed sums are a + 1.5h, 1.5h + 0.75a
  // and h + 0.5a with h = a / 2 truncated.
  struct Case {
    int32_t a;
    int32_t at2kMinus1, at2k, at2kPlus1;
  } cases[] = {
      {2, 1, 0, 0},     // 3.5 -> 4 -> 1 (truncating 3.5 would give 0)
      {7, 3, 2, 1},     // 11.5 -> 12 -> 3 (11.5 / 4 would give 2); 9.75; 6.5 -> 6 -> 1
      {-2, -1, 0, 0},   // -3.5 -> -4 -> -1
      {-7, -3, -2, -1}, // -11.5 -> -12 -> -3; -9.75 -> -10 -> -2; -6.5 -> -6 -> -1
      {10, 4, 3, 2},    // 17.5 -> 18 -> 4
  };
  // Column 600 lies far from the copied first columns and the final ones, so only the smoothing
  // shows there. For a = 10, h = 5: 17.5 rounds to 18 and 18 / 4 gives 4, 15 / 4 gives 3, and 10 /
  // 4 gives 2.
  const int k = 300;
  for (const Case& c : cases) {
    std::vector<int32_t> src(kSamplesM50 + 1, 0);
    src[k] = c.a;
    const auto dst = Doubled(src, kSamplesM50);
    EXPECT_EQ(dst[2 * k - 1], c.at2kMinus1) << c.a;
    EXPECT_EQ(dst[2 * k], c.at2k) << c.a;
    EXPECT_EQ(dst[2 * k + 1], c.at2kPlus1) << c.a;
  }
}

TEST(UpsampleTrace, ExtremeSamplesDoNotOverflow) {
  std::vector<int32_t> src(kSamplesM50 + 1, 0);
  // Sums of neighbouring samples this close to INT32_MAX exceed 32 bits; every output staying at
  // or above INT32_MAX - 1 shows that no step wraps around.
  for (int k = 1; k <= kSamplesM50; ++k) src[size_t(k)] = (k % 2) ? INT32_MAX : INT32_MAX - 1;
  const auto dst = Doubled(src, kSamplesM50);
  for (int m = 1; m <= 2 * kSamplesM50; ++m) {
    ASSERT_GE(dst[size_t(m)], INT32_MAX - 1);
  }
}

TEST(StretchOriginalTrace, RepeatsTheFollowingSample) {
  std::vector<int32_t> src(kSamplesM50 + 1);
  for (int k = 0; k <= kSamplesM50; ++k) src[size_t(k)] = k;
  src[0] = 77;
  std::vector<int32_t> dst(kSamplesM50x2 + 1, 0);
  StretchOriginalTrace(src.data(), dst.data());
  // Column 0 ends as 0, not the source flag 77.
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[1], 1);
  EXPECT_EQ(dst[2], 2);
  EXPECT_EQ(dst[3], 2);
  EXPECT_EQ(dst[4], 3);
  // Column 2k - 1 takes sample k and column 2k takes sample k + 1, so each sample after the first
  // appears twice.
  for (int k = 1; k <= kSamplesM50 - 1; ++k) {
    ASSERT_EQ(dst[size_t(2 * k - 1)], k);
    ASSERT_EQ(dst[size_t(2 * k)], k + 1);
  }
  // Sample 768 is the last one; with no sample 769 after it, column 1536 repeats it.
  EXPECT_EQ(dst[1534], 768);
  EXPECT_EQ(dst[1535], 768);
  EXPECT_EQ(dst[1536], 768);
}

TEST(Measurement, ModelFamilyIsAComparisonWithTxd) {
  // Of the four types, Txd and Ztx report true, while Wqd and the M30 text type report false.
  EXPECT_FALSE(IsModelM50(kFileTypeWqd));
  EXPECT_TRUE(IsModelM50(kFileTypeTxd));
  EXPECT_TRUE(IsModelM50(kFileTypeZtx));
  EXPECT_FALSE(IsModelM50(kFileTypeM30Text));
}

}  // namespace
}  // namespace tq

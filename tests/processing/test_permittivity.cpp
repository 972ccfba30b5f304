// Permittivity from a depth the user knows at the cursor's row.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "systemdata/system_tables.h"
#include "measurement_builder.h"
#include "processing/permittivity.h"

namespace tq {
namespace {

// Depth in mm of doubled-trace row r at permittivity n / 10: c t / (2 sqrt(er)), t = r/128 ns.
double PhysicalDepth(int n, int row) {
  return 299.792458 * (row / 128.0) / (2.0 * std::sqrt(n / 10.0));
}

template <typename Column>
Column MakeColumn(int row) {
  Column c{};
  for (int n = 20; n <= 200; ++n)
    c[size_t(n - 20)] = typename Column::value_type(PhysicalDepth(n, row));
  return c;
}

TEST(Permittivity, ScanFindsTheSmallestPermittivityNotDeeperThanTheDepth) {
  const auto m50 = MakeColumn<DepthColumnM50>(400);
  const auto m30 = MakeColumn<DepthColumnM30>(400);
  auto d50 = [&](int n) { return m50[size_t(n - 20)]; };
  auto d30 = [&](int n) { return m30[size_t(n - 20)]; };
  EXPECT_EQ(FindPermittivityIndexM50(d50(200), m50), 200);
  EXPECT_EQ(FindPermittivityIndexM50(d50(20), m50), 20);
  EXPECT_EQ(FindPermittivityIndexM50(d50(83), m50), 83);
  EXPECT_EQ(FindPermittivityIndexM50((d50(83) + d50(84)) / 2, m50), 84);
  EXPECT_EQ(FindPermittivityIndexM50(std::nextafter(d50(20), 1e9), m50), 0);
  EXPECT_EQ(FindPermittivityIndexM50(std::nextafter(d50(200), 0.0), m50), 0);
  EXPECT_EQ(FindPermittivityIndexM30(d30(150), m30), 150);
  EXPECT_EQ(FindPermittivityIndexM30((d30(150) + d30(151)) / 2, m30), 151);
  EXPECT_EQ(FindPermittivityIndexM30(std::nextafter(d30(20), 1e9f), m30), 0);
}

// Fills rows of the program's depth tables for a test and puts them back afterwards.
class PermittivityTables : public ::testing::Test {
 protected:
  void SetUp() override {
    saved30_ = gDepthTableM30.cells;
    saved50_ = gDepthTableM50.cells;
    gDepthTableM30.cells.fill(0.0f);
    gDepthTableM50.cells.fill(0.0);
  }
  void TearDown() override {
    gDepthTableM30.cells = saved30_;
    gDepthTableM50.cells = saved50_;
  }
  // Sets row `row` of both tables to the physical depths, with the entry of
  // permittivity 8.3 replaced by 123.4 read in single precision.
  static void FillRow(int row) {
    for (int n = 20; n <= 200; ++n) {
      gDepthTableM30(n, row) = float(PhysicalDepth(n, row) * 123.4 / PhysicalDepth(83, row));
      gDepthTableM50(n, row) = double(gDepthTableM30(n, row));
    }
    gDepthTableM30(83, row) = 123.4f;
    gDepthTableM50(83, row) = double(123.4f);
  }

  struct Shown {
    std::vector<std::pair<int, QString>> messages;
    ShowMessageFn fn() {
      return [this](int number, const QString& title) { messages.emplace_back(number, title); };
    }
  };

 private:
  decltype(gDepthTableM30.cells) saved30_;
  decltype(gDepthTableM50.cells) saved50_;
};

TEST_F(PermittivityTables, SinglePrecisionTableValueStepsTheM50ResultUp) {
  FillRow(100);  // sample 50 of both models reads table row 100
  Shown shown;
  const Measurement m50 = test::MakeM50(1);
  const Measurement m30 = test::MakeM30(1);
  // 12.34 cm = 123.4 mm: below the single 123.4000015 of the M50 table, equal in M30.
  PermittivityResult r50 = CalcPermittivityFromDepthAtSample(m50, 12.34, 50, shown.fn());
  EXPECT_FALSE(r50.error);
  EXPECT_EQ(r50.value, 8.4f);
  PermittivityResult r30 = CalcPermittivityFromDepthAtSample(m30, 12.34, 50, shown.fn());
  EXPECT_FALSE(r30.error);
  EXPECT_EQ(r30.value, 8.3f);
  EXPECT_TRUE(shown.messages.empty());
}

TEST_F(PermittivityTables, DepthOutsideTheTableShowsMessage22AndKeepsThePermittivity) {
  FillRow(100);
  Measurement m = test::MakeM50(1);
  m.dataInfo.Er = 6.123456789;
  const double deepest = gDepthTableM50(20, 100);
  const double shallowest = gDepthTableM50(200, 100);
  for (double mm : {std::nextafter(deepest, 1e9), std::nextafter(shallowest, 0.0)}) {
    Shown shown;
    PermittivityResult r = CalcPermittivityFromDepthAtSample(m, mm / 10.0, 50, shown.fn());
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.value, float(6.123456789));
    ASSERT_EQ(shown.messages.size(), 1u) << mm;
    EXPECT_EQ(shown.messages[0].first, 22);
    EXPECT_EQ(shown.messages[0].second, m.fileName[0]);
  }
  // The bounds themselves are inside.
  Shown shown;
  EXPECT_EQ(CalcPermittivityFromDepthAtSample(m, deepest / 10.0, 50, shown.fn()).value, 2.0f);
  EXPECT_EQ(CalcPermittivityFromDepthAtSample(m, shallowest / 10.0, 50, shown.fn()).value,
            20.0f);
  // Sample 51 reads row 102, left empty here: every depth is too deep there.
  CalcPermittivityFromDepthAtSample(m, 12.34, 51, shown.fn());
  EXPECT_EQ(shown.messages.size(), 1u);
}

TEST_F(PermittivityTables, SamplesOutsideTheTablesAreErrorsWithoutMessage) {
  FillRow(100);
  struct Case {
    bool m50;
    int32_t sample;
    double depthCm;
  } cases[] = {{true, 0, 12.34}, {true, 769, 12.34}, {false, 0, 12.34},
               {false, 513, 12.34}, {false, 50, 1e300}};
  for (const Case& c : cases) {
    const Measurement m = c.m50 ? test::MakeM50(1) : test::MakeM30(1);
    Shown shown;
    PermittivityResult r = CalcPermittivityFromDepthAtSample(m, c.depthCm, c.sample, shown.fn());
    EXPECT_TRUE(r.error) << c.sample;
    EXPECT_FALSE(r.errorText.isEmpty());
    EXPECT_TRUE(shown.messages.empty());
  }
}

TEST_F(PermittivityTables, CursorRowIsMappedByTheDisplayRange) {
  FillRow(100);
  Measurement m = test::MakeM50(1);
  Shown shown;
  // Deep range, full height: row 50 shows half-sample 50.
  m.dataInfo.ViewRange = 2;
  m.dataInfo.CoverMagnification = 0;
  EXPECT_EQ(CalcPermittivityFromDepth(m, 12.34, 50, shown.fn()).value, 8.4f);
  // Shallow range, full height: the first row shows sample 0, outside the tables.
  m.dataInfo.ViewRange = 0;
  PermittivityResult r = CalcPermittivityFromDepth(m, 12.34, 1, shown.fn());
  EXPECT_TRUE(r.error);
  EXPECT_TRUE(shown.messages.empty());
  // Shallow range: row 100 shows half-sample 50.
  EXPECT_EQ(CalcPermittivityFromDepth(m, 12.34, 100, shown.fn()).value, 8.4f);
}

}  // namespace
}  // namespace tq

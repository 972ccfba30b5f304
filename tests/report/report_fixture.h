#pragma once
// A report model at the layout file's defaults ("A4W", 2 photos, 10 data items), fresh
// for every test.

#include <gtest/gtest.h>

#include <vector>

#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/pagination.h"

namespace tq::test {

class ReportModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearReportModel();
    SetReportLayoutDefaults();
    w = ReportWorkState{};
  }
  void TearDown() override {
    ClearReportModel();
    SetReportLayoutDefaults();
  }

  // The values of positions 1..7 of band b, up to the last non-zero one.
  static std::vector<int> BandValues(int b) {
    std::vector<int> v;
    for (int p = 1; p <= kBandPositions; ++p) v.push_back(gBandTable[size_t(b)][size_t(p)]);
    while (!v.empty() && v.back() == 0) v.pop_back();
    return v;
  }
  // Position 1 of bands 1..n.
  static std::vector<int> BandHeads(int n) {
    std::vector<int> v;
    for (int b = 1; b <= n; ++b) v.push_back(gBandTable[size_t(b)][1]);
    return v;
  }
  static std::vector<int32_t> DataRows(int n) {
    std::vector<int32_t> v;
    for (int s = 0; s < n; ++s) v.push_back(gDataItems[size_t(s)].Row);
    return v;
  }

  ReportWorkState w;
};

}  // namespace tq::test

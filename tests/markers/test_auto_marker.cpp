// Automatic marker detection: the search on realistic scans with known rebars, its steps
// on hand-made work images and peak rows, the placement of the result and the failures.

#include <QBuffer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixtures/wqd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "markers/auto_marker.h"
#include "measurement/wqd_file.h"
#include "measurement/ztx_file.h"

namespace tq {
namespace {

Measurement ReadScene(const fixtures::ScanScene& scene) {
  QByteArray bytes = fixtures::ZtxBytes(fixtures::RealisticZtx(scene));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  Measurement m;
  EXPECT_TRUE(ReadZtxDevice(buffer, m));
  return m;
}

Measurement ReadWqdScene(int traces, const std::vector<fixtures::M30Rebar>& rebars) {
  Measurement m;
  EXPECT_TRUE(ReadWqdBytes(fixtures::MakeWqdFile(fixtures::RealisticWqd(traces, rebars)), m));
  return m;
}

class Progress : public AutoMarkerObserver {
 public:
  void setProgress(int percent) override { shown.push_back(percent); }
  std::vector<int> shown;
};

// An M50 scan of 800 traces with three rebars, apexes at rows 100, 125, 110 of the 768.
const fixtures::ScanScene& ThreeRebars() {
  static const fixtures::ScanScene scene{800, {{120, 100}, {360, 125}, {600, 110}}};
  return scene;
}

TEST(AutoMarkerSearch, FindsTheRebarApexesOfBothModelsFromEitherEnd) {
  struct Case {
    const char* name;
    bool m50;
    int fromEnd;
    std::vector<AutoMarkerApex> near;  // trace, row of each rebar's apex, in the order found
  };
  // M50 rows are samples of the 768 (the wavelet peaks one sample below the bar's depth);
  // M30 rows are samples of the doubled 1024 (2 x the depth of the 512).
  const std::vector<Case> cases = {
      {"M50 from the start", true, 0, {{120, 101}, {360, 126}, {600, 111}}},
      {"M50 from the end", true, 1, {{600, 111}, {360, 126}, {120, 101}}},
      {"M30 from the start", false, 0, {{50, 120}, {120, 180}, {200, 240}}},
      {"M30 from the end", false, 1, {{200, 240}, {120, 180}, {50, 120}}},
  };
  const Measurement m50 = ReadScene(ThreeRebars());
  const Measurement m30 = ReadWqdScene(300, {{50, 60}, {120, 90}, {200, 120}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AutoMarkerApex> found;
    Progress progress;
    ASSERT_TRUE(FindAutoMarkerApexes(c.m50 ? m50 : m30, c.fromEnd, found, progress));
    ASSERT_EQ(found.size(), c.near.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_LE(std::abs(found[i].X - c.near[i].X), 1) << "apex " << i;
      EXPECT_LE(std::abs(found[i].Y - c.near[i].Y), 2) << "apex " << i;
    }
    const std::vector<int> expected = {1, 8, 15, 22, 29, 36, 43, 50, 57, 64, 71, 78, 85, 90, 95, 100};
    EXPECT_EQ(progress.shown, expected);
  }
}

TEST(AutoMarkerSearch, ViewSettingsDoNotChangeTheResult) {
  Measurement m = ReadScene(ThreeRebars());
  std::vector<AutoMarkerApex> before, after;
  ASSERT_TRUE(FindAutoMarkerApexes(m, 0, before));
  m.dataInfo.Gain = 1;
  m.dataInfo.ViewRange = 5;
  m.dataInfo.Processing = 3;
  m.dataInfo.Peak = 1;
  ASSERT_TRUE(FindAutoMarkerApexes(m, 0, after));
  EXPECT_EQ(before, after);
}

TEST(AutoMarkerSearch, FailsWhenTheRawTracesDoNotHoldTheTraceCount) {
  Measurement m = ReadScene(fixtures::ScanScene{60, {{30, 100}}});
  std::vector<AutoMarkerApex> found{{1, 2}};
  m.dataInfo.TraceCount = 61;
  EXPECT_FALSE(FindAutoMarkerApexes(m, 0, found));
  EXPECT_TRUE(found.empty());
  m.dataInfo.TraceCount = -1;
  EXPECT_FALSE(FindAutoMarkerApexes(m, 0, found));
  m.dataInfo.TraceCount = 60;
  m.raw768M50.clear();
  EXPECT_FALSE(FindAutoMarkerApexes(m, 0, found));
  Measurement empty;
  empty.fileType = kFileTypeWqd;
  EXPECT_FALSE(FindAutoMarkerApexes(empty, 0, found));
}

// ---- the steps ---------------------------------------------------------------------

// A work record of n traces of S rows over a zero raw matrix.
struct Work {
  Work(int n, int S) {
    raw.resize(0, n, S);
    EXPECT_TRUE(PrepareAutoMarkerWork(raw, n, S, 0, w));
  }
  TraceMatrix raw;
  AutoMarkerWork w;
};

// A peak whose smoothed maximum is at row p alone: a triangle 5000, 4000, 3000, ...
void PutPeak(AutoMarkerWork& w, int t, int p) {
  for (int d = -4; d <= 4; ++d) {
    const int r = p + d;
    if (r >= 1 && r <= w.autoMarkerSamples) w.image(t, r) = 5000 - 1000 * std::abs(d);
  }
}

TEST(AutoMarkerSteps, PeakRowOfAPlateauIsItsMiddleRoundedToEven) {
  struct Case {
    int first, rows, expected;
  };
  // Plateaus of the smoothed image: the image holds 2 more rows on each side.
  for (const Case c : {Case{120, 4, 121}, Case{120, 3, 122}, Case{121, 3, 122}, Case{200, 1, 200},
                       Case{200, 2, 200}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows from " << c.first);
    Work k(1, 768);
    for (int r = c.first - 2; r <= c.first + c.rows + 1; ++r) k.w.image(1, r) = 1000;
    ASSERT_TRUE(TrackReflectionPeaks(k.w));
    EXPECT_EQ(k.w.autoMarkerPeakRow[1], c.expected);
  }
}

TEST(AutoMarkerSteps, WeakTracesHaveNoPeakAndTheSmoothingSkipsTheEndRows) {
  // One trace each, so that linking (a run of one trace is the final run) keeps P.
  auto peakOf = [](const std::function<void(AutoMarkerWork&)>& fill, int32_t* row3 = nullptr) {
    Work k(1, 768);
    fill(k.w);
    EXPECT_TRUE(TrackReflectionPeaks(k.w));
    if (row3) *row3 = k.w.image(1, 3);
    return k.w.autoMarkerPeakRow[1];
  };
  EXPECT_EQ(peakOf([](AutoMarkerWork& w) { for (int r = 300; r <= 304; ++r) w.image(1, r) = 54; }), 0);
  EXPECT_EQ(peakOf([](AutoMarkerWork& w) { for (int r = 300; r <= 304; ++r) w.image(1, r) = 55; }), 302);
  int32_t row3 = 0;
  // Rows S - 2 .. S keep their values; row 3 is smoothed.
  EXPECT_EQ(peakOf(
                [](AutoMarkerWork& w) {
                  w.image(1, 766) = 900;
                  w.image(1, 3) = 800;
                },
                &row3),
            766);
  EXPECT_EQ(row3, 160);
}

TEST(AutoMarkerSteps, RunsShorterThanTwentyFiveTracesAreDropped) {
  struct Case {
    const char* name;
    int jump;  // M50 jump limit 19 rows, M30 26
    int S;
    int middleRun;
    bool kept;
  };
  for (const Case c : {Case{"24 traces", 40, 768, 24, false}, Case{"25 traces", 40, 768, 25, true},
                       Case{"M50 step of 19 joins", 19, 768, 10, true},
                       Case{"M30 step of 26 joins", 26, 1024, 10, true},
                       Case{"M30 step of 27 splits", 27, 1024, 10, false}}) {
    SCOPED_TRACE(c.name);
    // 30 traces at row 200, the middle run at 200 + jump, then 5 traces back at 200.
    const int n = 30 + c.middleRun + 5;
    Work k(n, c.S);
    for (int t = 1; t <= n; ++t) PutPeak(k.w, t, t > 30 && t <= 30 + c.middleRun ? 200 + c.jump : 200);
    ASSERT_TRUE(TrackReflectionPeaks(k.w));
    const auto& P = k.w.autoMarkerPeakRow;
    EXPECT_EQ(P[31], c.kept ? 200 + c.jump : 0);
    EXPECT_EQ(P[30 + c.middleRun], c.kept ? 200 + c.jump : 0);
    EXPECT_EQ(P[1], 200);
    EXPECT_EQ(P[n], 200);  // the final run stays whatever its length
  }
}

TEST(AutoMarkerSteps, BackgroundIsTheReferencePlusTheSmallestNonNegativeDeviations) {
  // Fewer than 100 traces: no block, the background is reference trace 0.
  {
    Work k(99, 768);
    for (int r = 1; r <= 768; ++r) k.raw.at(0, r) = r * 3 - 700;
    for (int t = 1; t <= 99; ++t) k.raw.at(t, 5) = 9999;
    ASSERT_TRUE(EstimateBackgroundWave(k.raw, k.w));
    for (int r : {1, 5, 400, 768}) EXPECT_EQ(k.w.autoMarkerBackground[size_t(r)], k.raw.at(0, r));
    EXPECT_EQ(k.w.autoMarkerBackground[0], 0);
  }
  // One block: deviations -5, 7, 3, 1, 9, ... give (1 + 3) / 2 = 2 on every row; the
  // smoothing sums 5 rows (4 at the edges) and divides by one less.
  {
    Work k(150, 768);
    for (int t = 1; t <= 150; ++t) {
      const int dev = t == 1 ? -5 : t == 2 ? 7 : t == 3 ? 3 : t == 4 ? 1 : 9;
      for (int r = 1; r <= 768; ++r) k.raw.at(t, r) = 1000 + dev;
    }
    for (int r = 1; r <= 768; ++r) k.raw.at(0, r) = 1000;
    Progress progress;
    k.w.autoMarkerProgress = 1;
    ASSERT_TRUE(EstimateBackgroundWave(k.raw, k.w, progress));
    EXPECT_EQ(k.w.autoMarkerBackground[1], 1000 + 2);      // rows 0..3: 6 / 3
    EXPECT_EQ(k.w.autoMarkerBackground[2], 1000 + 2);      // rows 0..4: 8 / 4
    EXPECT_EQ(k.w.autoMarkerBackground[100], 1000 + 2);    // 10 / 4 = 2.5, to even
    EXPECT_EQ(k.w.autoMarkerBackground[768], 1000 + 3);    // rows 766..768: 6 / 2
    EXPECT_EQ(progress.shown.size(), 12u);
    EXPECT_EQ(progress.shown.back(), 85);
    ASSERT_TRUE(ScaleTracesForAutoMarker(k.raw, k.w));
    EXPECT_EQ(k.w.image(2, 100), int(std::nearbyint(2.818158 * 5)));  // 7 - 2
    EXPECT_EQ(k.w.image(1, 100), int(std::nearbyint(2.818158 * -7)));
  }
}

// Peak rows set by hand: V shapes of slope 2 rows per trace with their apex at each centre.
AutoMarkerWork PeakRows(int n, const std::vector<std::pair<int, int>>& apexes, int fromEnd = 0) {
  AutoMarkerWork w;
  TraceMatrix raw;
  raw.resize(0, n, 768);
  EXPECT_TRUE(PrepareAutoMarkerWork(raw, n, 768, fromEnd, w));
  for (int t = 1; t <= n; ++t) {
    int best = 0;
    for (const auto& [centre, row] : apexes) {
      const int p = row + 2 * std::abs(t - centre);
      if (best == 0 || p < best) best = p;
    }
    w.autoMarkerPeakRow[size_t(t)] = best;
  }
  return w;
}

TEST(AutoMarkerSteps, ApexesNeedTwoDescendingSymmetricArmsBelowRowThirty) {
  {
    AutoMarkerWork w = PeakRows(80, {{40, 100}});
    ASSERT_TRUE(DetectMarkerApexes(w));
    EXPECT_EQ(w.autoMarkerResults, (std::vector<AutoMarkerApex>{{40, 100}}));
  }
  {
    AutoMarkerWork w = PeakRows(80, {{40, 30}});  // not below row 30
    ASSERT_TRUE(DetectMarkerApexes(w));
    EXPECT_TRUE(w.autoMarkerResults.empty());
  }
  {
    AutoMarkerWork w = PeakRows(80, {{40, 100}});
    w.autoMarkerPeakRow[30] = 0;  // a gap inside an arm
    ASSERT_TRUE(DetectMarkerApexes(w));
    EXPECT_TRUE(w.autoMarkerResults.empty());
  }
  {
    AutoMarkerWork w = PeakRows(80, {{40, 100}});
    for (int t = 41; t <= 80; ++t) w.autoMarkerPeakRow[size_t(t)] = 100 + 6 * (t - 40);  // steep right arm
    ASSERT_TRUE(DetectMarkerApexes(w));
    EXPECT_TRUE(w.autoMarkerResults.empty());  // asymmetry 13 x 4 rows x 15.625 is far above 50
  }
  {
    AutoMarkerWork w = PeakRows(26, {{13, 100}});  // fewer than 27 traces: no scan
    ASSERT_TRUE(DetectMarkerApexes(w));
    EXPECT_TRUE(w.autoMarkerResults.empty());
  }
}

TEST(AutoMarkerSteps, TheNinetyNinthApexEndsTheScanAndTheEndRunNamesTracesInFileOrder) {
  std::vector<std::pair<int, int>> apexes;
  for (int c = 20; c < 3200; c += 30) apexes.push_back({c, 100});
  AutoMarkerWork w = PeakRows(3200, apexes);
  ASSERT_TRUE(DetectMarkerApexes(w));
  ASSERT_EQ(w.autoMarkerResults.size(), 99u);
  EXPECT_EQ(w.autoMarkerResults.front(), (AutoMarkerApex{20, 100}));
  EXPECT_EQ(w.autoMarkerResults.back(), (AutoMarkerApex{20 + 98 * 30, 100}));

  // From the end: the rows reversed, the scan from the last trace, X back in file order.
  AutoMarkerWork e = PeakRows(200, {{50, 100}, {150, 120}}, 1);
  ReversePeakRows(e);
  ASSERT_TRUE(DetectMarkerApexes(e));
  EXPECT_EQ(e.autoMarkerResults, (std::vector<AutoMarkerApex>{{150, 120}, {50, 100}}));
}

TEST(AutoMarkerSteps, SortLongArraySortsUpToLast) {
  std::vector<int32_t> v = {5, -1, 3, 9, 0};
  SortLongArray(v, 2);
  EXPECT_EQ(v, (std::vector<int32_t>{-1, 3, 5, 9, 0}));
  SortLongArray(v, 0);
  EXPECT_EQ(v, (std::vector<int32_t>{-1, 0, 3, 5, 9}));
}

// ---- placement and texts -----------------------------------------------------------

TEST(AutoMarkerPlacement, ReplacesTheM30ListAndOnlyTheCurrentM50Group) {
  const std::vector<AutoMarkerApex> apexes = {{120, 101}, {360, 126}};
  Measurement m30;
  m30.fileType = kFileTypeWqd;
  m30.markersM30.assign(43, MarkerM30{5, 5});
  PlaceAutoMarkers(m30, 0, apexes);
  ASSERT_EQ(m30.markersM30.size(), 3u);
  EXPECT_EQ(m30.markersM30[0].X, 119);
  EXPECT_EQ(m30.markersM30[0].Y, 101);
  EXPECT_EQ(m30.markersM30[1].X, 359);
  EXPECT_TRUE(m30.markersM30[2].isEmpty());
  PlaceAutoMarkers(m30, 0, {});
  EXPECT_EQ(m30.markersM30.size(), 1u);

  Measurement m50;
  m50.fileType = kFileTypeZtx;
  for (auto& group : m50.markersM50)
    for (int s = 1; s <= 99; ++s) group[size_t(s)] = {-1, 7, 8};
  PlaceAutoMarkers(m50, 1, apexes);
  EXPECT_EQ(m50.markersM50[1][1].Used, -1);
  EXPECT_EQ(m50.markersM50[1][1].X, 119);
  EXPECT_EQ(m50.markersM50[1][2].Y, 126);
  EXPECT_EQ(m50.markersM50[1][3].Used, 0);
  EXPECT_EQ(m50.markersM50[1][3].X, 7);  // a freed slot keeps its position
  EXPECT_EQ(m50.markersM50[1][99].Used, 0);
  EXPECT_EQ(m50.markersM50[0][50].Used, -1);
  EXPECT_EQ(m50.markersM50[2][99].Used, -1);
}

TEST(AutoMarkerPlacement, ConfirmationNamesTheGroup) {
  EXPECT_EQ(AutoMarkerConfirmText(false, false, 0),
            QStringLiteral("Group0Is an automatic marker performed?\r\nIf it performs, the present marker will "
                           "eliminate."));
  EXPECT_EQ(AutoMarkerConfirmText(true, true, 2),
            QStringLiteral("グループ2自動マーカを実行しますか？\r\n実行すると現在のマーカは消去します"));
  EXPECT_EQ(AutoMarkerConfirmText(true, false, 2),
            QStringLiteral("自動マーカを実行しますか？\r\n実行すると現在のマーカは消去します"));
}

}  // namespace
}  // namespace tq

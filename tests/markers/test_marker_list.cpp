// The marker list rows, the selected row and the statistics captions of both models.

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "systemdata/language_texts.h"
#include "markers/marker_list.h"
#include "systemdata/settings.h"

namespace tq {
namespace {

// Each helper builds from the one fixture-owned Measurement. A test that changes m.dataInfo or
// m.markersM50 therefore carries that change into every later build in the same test. SetUp saves
// the global captions before overwriting them, and TearDown puts them back.
class MarkerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gLanguageTexts;
    auto& t = gLanguageTexts.MarkerList;
    t[0] = QStringLiteral("No.");
    t[1] = QStringLiteral("距離");
    t[2] = QStringLiteral("深さ");
    t[3] = QStringLiteral("時間");
    t[4] = QStringLiteral("時間");
    t[9] = QStringLiteral("ピッチ");
    m.dataInfo.TraceCount = 2000;
    m.dataInfo.Er = 8.0;
    m.dataInfo.XUnit = QStringLiteral("m");
    m.dataInfo.YUnit = QStringLiteral("cm");
    m.traceCapacity = 8000;
  }
  void TearDown() override { gLanguageTexts = saved_; }

  // The whole entry vector is replaced, so a build sees only the given entries. selected is a
  // marker number, not a row: with entry 3 empty, selecting marker 4 gives row 3.
  MarkerList M30(std::vector<MarkerM30> entries, int32_t selected = 0) {
    m.fileType = kFileTypeWqd;
    m.markersM30 = std::move(entries);
    return BuildMarkerListM30(m, selected, depth);
  }
  // Slots set earlier with SetM50 are never cleared here. With all set, every group is listed;
  // otherwise only the given group is.
  MarkerList M50(int group = 0, bool all = false) {
    m.fileType = kFileTypeZtx;
    return BuildMarkerListM50(m, group, all, depth);
  }
  // Used = -1 marks the slot as taken. g and s are the 0-based group and the slot. Slot 2 of group
  // 1 is listed as " 102" and gets item code 103, that is g * 100 + s + 1.
  void SetM50(int g, int s, int x, int y) { m.markersM50[size_t(g)][size_t(s)] = MarkerM50{-1, x, y}; }
  // Row 0, the header, is included, so tests drop it with mid(1).
  static QStringList Texts(const MarkerList& l) {
    QStringList out;
    for (const auto& r : l.rows) out << r.text;
    return out;
  }
  // Starts at 1 because the header row carries itemData 0.
  static std::vector<int> Codes(const MarkerList& l) {
    std::vector<int> out;
    for (size_t i = 1; i < l.rows.size(); ++i) out.push_back(l.rows[i].itemData);
    return out;
  }
  // "<unset>" makes a missing label fail comparisons visibly instead of comparing as an empty
  // caption.
  static QString Label(const MarkerList& l, int i) { return l.labels[size_t(i)].value_or(QStringLiteral("<unset>")); }

  LanguageTexts saved_;
  Measurement m;
  // Depth in mm of a sample: samples 100 and 200 (M50: 2Y + 1 = 201, 401) lie at 123.4
  // and 123.7 mm, the others at the sample's number in mm.
  DepthLookup depth = [](int32_t, int32_t s) -> std::optional<double> {
    if (s == 100 || s == 201) return 123.4;
    if (s == 200 || s == 401) return 123.7;
    return double(s);
  };
};

// 43 empty M30 entries and an M50 with no used slot give the same result: header only, header
// selected, count "0", and zero depth (labels 4-6) and pitch (labels 7-9) statistics.
TEST_F(MarkerListTest, EmptyListShowsHeaderZeroStatisticsAndSelectsHeader) {
  for (const MarkerList& l : {M30(std::vector<MarkerM30>(43)), M50()}) {
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.rows.size(), 1u);
    // The captions take their units from XUnit and YUnit, here m and cm.
    EXPECT_EQ(l.rows[0].text, QStringLiteral(" No. 距離(m)   深さ(cm)  ピッチ(m) "));
    EXPECT_EQ(l.rows[0].itemData, 0);
    EXPECT_EQ(l.selectedRow, 0);
    EXPECT_EQ(Label(l, 10), QStringLiteral("0"));
    for (int i : {4, 5, 6}) EXPECT_EQ(Label(l, i), QStringLiteral("0.0cm"));
    for (int i : {7, 8, 9}) EXPECT_EQ(Label(l, i), QStringLiteral("0.0000m"));
    EXPECT_EQ(Label(l, 12), QStringLiteral("深さ(cm)"));
    EXPECT_EQ(Label(l, 13), QStringLiteral("ピッチ(m)"));
  }
}

TEST_F(MarkerListTest, M30RowsKeepNumbersOfEntriesAndSelectTheSelectedMarker) {
  // The all-zero third entry is empty and is skipped. The rows are numbered 001, 002, 004 by
  // entry. Distances are 0.0025 m per column step from X 0, 1 and 3. Depths are samples 100 and
  // 200 at 12.34 and 12.37 cm, shown rounded, and sample 300 at 30.0 cm. Each pitch is the
  // distance from the previous row. Marker 4 sits on row 3.
  const MarkerList l = M30({{0, 100}, {1, 200}, {0, 0}, {3, 300}}, 4);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(Texts(l).mid(1), QStringList({QStringLiteral(" 001   0.0025m    12.3cm   0.0000m"),
                                          QStringLiteral(" 002   0.0050m    12.4cm   0.0025m"),
                                          QStringLiteral(" 004   0.0100m    30.0cm   0.0050m")}));
  EXPECT_EQ(Codes(l), std::vector<int>({1, 2, 4}));
  EXPECT_EQ(l.selectedRow, 3);
  EXPECT_EQ(Label(l, 10), QStringLiteral("3"));
  // A selection past the list's end stops the run with all rows and no labels.
  const MarkerList bad = M30({{0, 100}}, 5);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.rows.size(), 2u);
  EXPECT_EQ(bad.selectedRow, -1);
  EXPECT_FALSE(bad.labels[10].has_value());
}

// Each case puts the same two positions into both models' stores. Only the model under test reads
// its own store.
TEST_F(MarkerListTest, ADepthOutsideTheTableStopsTheListAfterTheRowsBeforeIt) {
  struct Case {
    const char* what;
    bool m50;
    double er;
    int firstY, secondY;
    size_t rows;  // rows built before the stop, the header included
  };
  const Case cases[] = {
      {"M30 permittivity outside 2.0..20.0", false, 25.0, 100, 200, 1},
      {"M30 sample past 1024", false, 8.0, 100, 1025, 2},
      {"M50 permittivity below 2.0", true, 1.5, 100, 200, 1},
      {"M50 sample past 1536 (2Y + 1)", true, 8.0, 100, 768, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.dataInfo.Er = c.er;
    SetM50(0, 1, 10, c.firstY);
    SetM50(0, 2, 20, c.secondY);
    const MarkerList l = c.m50 ? M50() : M30({{10, c.firstY}, {20, c.secondY}});
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.rows.size(), c.rows);
    EXPECT_EQ(l.selectedRow, -1);
    // On a stop, no statistic is filled in: depths, pitches and the count (labels 4-10) all stay
    // unset.
    for (int i = 4; i <= 10; ++i) EXPECT_FALSE(l.labels[size_t(i)].has_value()) << i;
  }
  // On a time axis no depth is looked up.
  m.dataInfo.Er = 0;
  EXPECT_TRUE(M30({{10, 100}, {20, 1025}}).ok);
}

// In view range 4, X 0 to 4 give distances in 0.0050 m steps rather than one 0.0025 m step per
// column as in range 0.
TEST_F(MarkerListTest, M30DistanceFollowsPictureColumnsInWideRanges) {
  m.dataInfo.ViewRange = 4;
  const MarkerList l = M30({{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}});
  QStringList distances;
  // Characters 4-13 of a row are the distance column, for example "   0.0025m" in " 001
  // 0.0025m".
  for (const QString& t : Texts(l).mid(1)) distances << t.mid(4, 10).trimmed();
  EXPECT_EQ(distances, QStringList({"0.0050m", "0.0050m", "0.0100m", "0.0100m", "0.0100m"}));
}

TEST_F(MarkerListTest, DepthAveragesTruncatedInM30AndRoundedInM50) {
  // Depths 12.34 and 12.37 cm average 12.355. M30 truncates this to 12.3 for label 4, while M50
  // rounds it to 12.4. The minimum and maximum are 12.3 and 12.4 in both models.
  const MarkerList a = M30({{0, 100}, {1, 200}});
  EXPECT_EQ(Label(a, 4), QStringLiteral("12.3cm"));
  EXPECT_EQ(Label(a, 5), QStringLiteral("12.3cm"));
  EXPECT_EQ(Label(a, 6), QStringLiteral("12.4cm"));
  SetM50(0, 1, 10, 100);
  SetM50(0, 2, 20, 200);
  // M50 rows 100 and 200 read samples 201 and 401 (2Y + 1), the same depths as the M30 case.
  const MarkerList b = M50();
  EXPECT_EQ(Label(b, 4), QStringLiteral("12.4cm"));
  EXPECT_EQ(Label(b, 5), QStringLiteral("12.3cm"));
  EXPECT_EQ(Label(b, 6), QStringLiteral("12.4cm"));
  // Built without a selection, this M50 list selects its last row, here row 2.
  EXPECT_EQ(b.selectedRow, 2);
}

TEST_F(MarkerListTest, TruncatedAverageOfExactDecimalIsNotOneStepLow) {
  m.dataInfo.Er = 0;  // times: sample 295 is 2.3 ns
  // The average is 2.3 ns. Truncating a binary value just under 2.3 would show 2.2, and the label
  // must still read 2.3.
  const MarkerList l = M30({{0, 295}, {1, 295}});
  EXPECT_EQ(Label(l, 4), QStringLiteral("2.30ns"));
  EXPECT_EQ(Label(l, 5), QStringLiteral("2.3ns"));
  EXPECT_EQ(Label(l, 12), QStringLiteral("時間(ns)"));
  EXPECT_TRUE(l.rows[1].text.endsWith(QStringLiteral("    2.30ns   0.0000m")));
}

TEST_F(MarkerListTest, PitchesBetweenRows) {
  // At 0.0025 m per column, X 400, 480 and 600 give 1.0000 m and pitches of 0.2000 and 0.3000 m.
  // These average 0.2500 m.
  SetM50(0, 1, 400, 5);
  SetM50(0, 2, 480, 5);
  SetM50(0, 3, 600, 5);
  const MarkerList l = M50();
  EXPECT_TRUE(l.rows[1].text.contains(QStringLiteral("1.0000m")));
  EXPECT_TRUE(l.rows[2].text.endsWith(QStringLiteral("0.2000m")));
  EXPECT_TRUE(l.rows[3].text.endsWith(QStringLiteral("0.3000m")));
  EXPECT_EQ(Label(l, 7), QStringLiteral("0.2500m"));
  EXPECT_EQ(Label(l, 8), QStringLiteral("0.2000m"));
  EXPECT_EQ(Label(l, 9), QStringLiteral("0.3000m"));
  // The listed M50 distance does not depend on the display range.
  for (int16_t range : {0, 3, 5}) {
    m.dataInfo.ViewRange = range;
    EXPECT_TRUE(M50().rows[1].text.contains(QStringLiteral("1.0000m")));
  }
}

TEST_F(MarkerListTest, M50GroupCodesAndAllGroups) {
  SetM50(0, 99, 400, 5);
  SetM50(1, 2, 400, 100);
  SetM50(1, 7, 480, 200);
  SetM50(2, 1, 600, 5);
  // Slots 2 and 7 of group 1 get codes 103 and 108. Slot 99 of group 0 gets code 100.
  const MarkerList one = M50(1);
  EXPECT_EQ(Codes(one), std::vector<int>({103, 108}));
  EXPECT_TRUE(one.rows[1].text.startsWith(QStringLiteral(" 102")));
  EXPECT_EQ(Codes(M50(0)), std::vector<int>({100}));

  // With all groups listed, groups follow in order (0, 1, 2), and the count label covers all four
  // markers.
  const MarkerList all = M50(0, true);
  EXPECT_EQ(Codes(all), std::vector<int>({100, 103, 108, 202}));
  EXPECT_EQ(Label(all, 10), QStringLiteral("4"));
  // Each group's pitches start again at its first row.
  EXPECT_TRUE(all.rows[2].text.endsWith(QStringLiteral("0.0000m")));
  EXPECT_TRUE(all.rows[4].text.endsWith(QStringLiteral("0.0000m")));
  // The statistics cover every listed marker: depths 1.1 (x2), 12.34, 12.37 cm, one pitch.
  EXPECT_EQ(Label(all, 4), QStringLiteral("6.7cm"));
  EXPECT_EQ(Label(all, 5), QStringLiteral("1.1cm"));
  EXPECT_EQ(Label(all, 6), QStringLiteral("12.4cm"));
  EXPECT_EQ(Label(all, 7), QStringLiteral("0.2000m"));
  EXPECT_EQ(all.selectedRow, 4);
}

TEST_F(MarkerListTest, UnitsInchTimeAxisAndUnknownUnits) {
  m.dataInfo.XUnit = QStringLiteral("inch");
  m.dataInfo.YUnit = QStringLiteral("inch");
  // Column 0 is 0.0025 m, about 0.098 in, shown as 0.10 in. Depth 12.34 cm is about 4.858 in,
  // rounded to 4.86 in the row.
  MarkerList l = M30({{0, 100}});
  EXPECT_EQ(l.rows[0].text, QStringLiteral(" No. 距離(in)  深さ(in)  ピッチ(in)"));
  EXPECT_EQ(l.rows[1].text, QStringLiteral(" 001    0.10in    4.86in    0.00in"));
  EXPECT_EQ(Label(l, 4), QStringLiteral("4.85in"));  // truncated to 0.01 in
  // Pitches 0.1275 and 0.3 m: average 0.21375 m, truncated by M30 to 0.2137 m (8.413 in)
  // and kept by M50 (8.415 in); minimum 5.020 in, maximum 11.811 in.
  l = M30({{0, 100}, {51, 100}, {171, 100}});
  EXPECT_TRUE(l.rows[2].text.endsWith(QStringLiteral("    5.02in"))) << l.rows[2].text.toStdString();
  EXPECT_TRUE(l.rows[3].text.endsWith(QStringLiteral("   11.81in"))) << l.rows[3].text.toStdString();
  EXPECT_EQ(Label(l, 7), QStringLiteral("8.41in"));
  EXPECT_EQ(Label(l, 8), QStringLiteral("5.02in"));
  EXPECT_EQ(Label(l, 9), QStringLiteral("11.81in"));
  SetM50(0, 1, 0, 100);
  SetM50(0, 2, 51, 100);
  SetM50(0, 3, 171, 100);
  l = M50();
  EXPECT_EQ(Label(l, 7), QStringLiteral("8.42in"));
  EXPECT_EQ(Label(l, 8), QStringLiteral("5.02in"));
  EXPECT_EQ(Label(l, 9), QStringLiteral("11.81in"));
  // XScale 1 switches the distance column to seconds and the pitch caption to the time caption.
  m.dataInfo.XScale = 1;
  l = M30({{0, 100}});
  EXPECT_EQ(l.rows[1].text.mid(4, 10), QStringLiteral("     0.05s"));
  EXPECT_EQ(Label(l, 13), QStringLiteral("時間(s)"));
  // With the unrecognised X unit "ft", the distance and pitch columns drop out of the rows and the
  // pitch statistics stay unset, but caption 13 still carries the unit.
  m.dataInfo.XScale = 0;
  m.dataInfo.XUnit = QStringLiteral("ft");
  m.dataInfo.YUnit = QStringLiteral("cm");
  l = M30({{0, 100}});
  EXPECT_EQ(l.rows[1].text, QStringLiteral(" 001    12.3cm"));
  EXPECT_FALSE(l.labels[7].has_value());
  EXPECT_EQ(Label(l, 13), QStringLiteral("ピッチ(ft)"));
}

TEST_F(MarkerListTest, EnglishColumnHeadersFitTheirColumns) {
  // The program's English texts: each column's caption with its unit stands whole and
  // apart from the next, whatever the units and axes.
  const auto messages = gMessageTexts;
  QFile english(QStringLiteral(TQ_SYSTEMDATA_DIR "/Laini/EN.ini"));
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  ASSERT_NE(ReadLanguageTexts(english.readAll()), 0);
  for (const char* x : {"m", "cm", "mm", "inch"}) {
    for (const char* y : {"m", "cm", "mm", "inch"}) {
      for (int32_t timeAxis : {0, 1}) {
        for (double er : {8.0, 0.0}) {
          m.dataInfo.XUnit = QLatin1String(x);
          m.dataInfo.YUnit = QLatin1String(y);
          m.dataInfo.XScale = timeAxis;
          m.dataInfo.Er = er;
          // An empty entry list builds the header alone. Split on blanks, it must give exactly
          // "No." and three captions, each ending in its ")".
          const QString header = M30({}).rows[0].text;
          const QStringList columns = header.split(QLatin1Char(' '), Qt::SkipEmptyParts);
          ASSERT_EQ(columns.size(), 4) << header.toStdString();
          for (int i = 1; i < 4; ++i) EXPECT_TRUE(columns[i].endsWith(QLatin1Char(')'))) << header.toStdString();
        }
      }
    }
  }
  gMessageTexts = messages;
}

TEST(MarkerCode, DecodesEntriesAndSlots) {
  Measurement m;
  m.fileType = kFileTypeWqd;
  m.markersM30.resize(150);
  // M30 codes are entry numbers 1-based, so code 150 is index 149. Code 0 and codes past the
  // vector's size give no result.
  EXPECT_EQ(DecodeMarkerCode(m, 150)->index, 149);
  EXPECT_FALSE(DecodeMarkerCode(m, 151));
  EXPECT_FALSE(DecodeMarkerCode(m, 0));
  m.fileType = kFileTypeTxd;
  // M50 codes decode as code - 1 = group * 100 + slot. So 108 is group 1, slot 7, and 100 is group
  // 0, slot 99.
  for (auto [code, group, slot] : {std::tuple{100, 0, 99}, {200, 1, 99}, {300, 2, 99}, {108, 1, 7}}) {
    const auto r = DecodeMarkerCode(m, code);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->group, group);
    EXPECT_EQ(r->index, slot);
  }
  EXPECT_FALSE(DecodeMarkerCode(m, 101));  // number 100: no slot
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Positions at the ends of the int32 range must not crash the builders. The test pins only the row
// counts: three extreme M30 entries list one marker row, and a fourth at X INT32_MAX adds another.
TEST(MarkerListRobustness, ExtremePositionsAreListedWithoutCrashing) {
  Measurement m;
  m.dataInfo.TraceCount = 50;
  const DepthLookup depth = [](int32_t, int32_t s) -> std::optional<double> { return double(s); };
  for (int16_t range : {0, 1, 2, 3, 4, 5}) {
    m.dataInfo.ViewRange = range;
    m.fileType = kFileTypeWqd;
    m.markersM30 = {{INT32_MIN, INT32_MAX}, {INT32_MAX - 1, 5}, {5, INT32_MIN + 10}};
    EXPECT_EQ(BuildMarkerListM30(m, 0, depth).rows.size(), 2u);
    m.markersM30.push_back({INT32_MAX, 1});
    EXPECT_EQ(BuildMarkerListM30(m, 0, depth).rows.size(), 3u);
    m.fileType = kFileTypeZtx;
    m.markersM50[0][1] = {-1, INT32_MIN, 5};
    m.markersM50[0][2] = {-1, INT32_MAX - 1, INT32_MIN};
    m.markersM50[0][3] = {-1, 5, INT32_MAX};  // no depth down there: the list stops
    const MarkerList l = BuildMarkerListM50(m, 0, false, depth);
    // The header and slots 1 and 2 are built before slot 3 stops the list.
    EXPECT_EQ(l.rows.size(), 3u);
    EXPECT_FALSE(l.ok);
  }
}

}  // namespace
}  // namespace tq

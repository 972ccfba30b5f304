// Adding and deleting markers of both models, headless: the store, the numbers, the
// selection, the prompts and the redraw hooks.

#include <gtest/gtest.h>

#include "systemdata/language_texts.h"
#include "markers/marker_store.h"
#include "platform/input_box.h"
#include "platform/messages.h"

namespace tq {
namespace {

// The message texts are global. SetUp saves them and replaces 12, 18, 27 and 28 with "M12" and so
// on, so boxes.texts() tells which message appeared. fileName[0] becomes the box title.
class MarkerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gMessageTexts;
    for (int n : {12, 18, 27, 28}) gMessageTexts[size_t(n)] = QStringLiteral("M%1").arg(n);
    m.fileName[0] = QStringLiteral("/data/a.wqd");
    m.dataInfo.TraceCount = 500;
    m.dataInfo.ViewRange = 0;
  }
  void TearDown() override { gMessageTexts = saved_; }

  void UseM30(int entries) {
    m.fileType = kFileTypeWqd;
    // Default entries are empty per isEmpty, so every entry is free.
    m.markersM30.assign(size_t(entries), MarkerM30{});
  }
  void UseM50() { m.fileType = kFileTypeZtx; }
  void SetM30(std::initializer_list<int> numbers) {
    // Marker k goes to entry k - 1 with X 10k and Y k.
    for (int k : numbers) m.markersM30[size_t(k - 1)] = MarkerM30{k * 10, k};
  }
  void SetM50(int group, std::initializer_list<int> used) {
    // Used -1 marks a taken slot. X is 10s, so a freed slot's position can be checked afterwards.
    for (int s : used) m.markersM50[size_t(group)][size_t(s)] = MarkerM50{-1, s * 10, s};
  }
  std::vector<int> NumbersM30() const {
    std::vector<int> out;
    for (size_t i = 0; i < m.markersM30.size(); ++i)
      if (!m.markersM30[i].isEmpty()) out.push_back(int(i + 1));
    return out;
  }
  std::vector<int> NumbersM50() const {
    std::vector<int> out;
    // Numbers are group * 100 + slot, as listed in the rows. These differ from the list's item
    // codes, which add 1.
    for (int g = 0; g < 3; ++g)
      for (int s = 1; s <= 99; ++s)
        if (m.markersM50[size_t(g)][size_t(s)].Used) out.push_back(g * 100 + s);
    return out;
  }
  MarkerWindow Window() {
    // The tests read markerGroup, selectedMarker and deleteWithoutPrompt after each call, so the
    // store functions write back to these fixture fields. The hooks count list refreshes and
    // blits, and report listOk and drawOk as the redraw results.
    MarkerWindow w{m, markerGroup, selectedMarker, deleteWithoutPrompt};
    w.cursorX = cursorX;
    w.cursorY = cursorY;
    w.refreshMarkerList = [this] {
      ++refreshes;
      return listOk;
    };
    w.drawMarkers = [this] { return drawOk; };
    w.blit = [this] { ++blits; };
    // last stands for the number the list's last row shows. 999 is also what MarkerNoOfRow returns
    // for a row without a number.
    w.lastMarkerNo = [this] { return last; };
    return w;
  }
  bool Add() {
    MarkerWindow w = Window();
    return m.isM50() ? AddMarkerM50(w) : AddMarkerM30(w);
  }
  bool Delete(const QString& answer) {
    // The answer is queued before the window is built, so the delete prompt reads it.
    inputs.answerNext(answer);
    MarkerWindow w = Window();
    return m.isM50() ? DeleteMarkersM50(w) : DeleteMarkersM30(w);
  }

  std::array<QString, 101> saved_;
  Measurement m;
  int32_t markerGroup = 0, selectedMarker = 0, deleteWithoutPrompt = 0;
  // In view range 0, cursor 11/40 stores X 10 (cursorX - 1) and Y 40.
  int32_t cursorX = 11, cursorY = 40, last = 999;
  bool listOk = true, drawOk = true;
  int refreshes = 0, blits = 0;
  ScriptedMessages boxes;
  ScriptedInputs inputs;
};

TEST_F(MarkerStoreTest, M30AddReusesFirstEmptyEntryThenGrows) {
  UseM30(5);
  // Entry 2 is the first empty one, so the first add takes it. The second add finds none free and
  // appends entry 6.
  SetM30({1, 3, 4, 5});
  ASSERT_TRUE(Add());
  EXPECT_EQ(selectedMarker, 2);
  EXPECT_EQ(m.markersM30[1].X, 10);  // column cursorX - 1 in ranges 0..2
  EXPECT_EQ(m.markersM30[1].Y, 40);
  ASSERT_TRUE(Add());
  EXPECT_EQ(m.markersM30.size(), 6u);
  EXPECT_EQ(selectedMarker, 6);
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(blits, 2);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarkerStoreTest, AddConvertsColumnAndRowPerModelInWideRanges) {
  m.dataInfo.ViewRange = 4;  // W standard
  UseM30(1);
  ASSERT_TRUE(Add());
  // In view range 4, cursorX 11 gives M30 X 21 but M50 X 20.
  EXPECT_EQ(m.markersM30[0].X, 2 * cursorX - 1);
  UseM50();
  ASSERT_TRUE(Add());
  EXPECT_EQ(m.markersM50[0][1].X, 2 * cursorX - 2);
  EXPECT_EQ(selectedMarker, 1);
}

TEST_F(MarkerStoreTest, M30FailedRedrawUndoesAddAndKeepsSelection) {
  UseM30(2);
  SetM30({1});
  selectedMarker = 1;
  listOk = false;
  // Entry 2 is filled and then cleared again when the list refresh fails. The selection stays 1.
  EXPECT_FALSE(Add());  // reuses entry 1
  EXPECT_EQ(NumbersM30(), std::vector<int>({1}));
  EXPECT_EQ(selectedMarker, 1);
  SetM30({2});
  // The add appends a third entry, and the failure shrinks the vector back to 2.
  EXPECT_FALSE(Add());  // grows
  EXPECT_EQ(m.markersM30.size(), 2u);
  EXPECT_EQ(selectedMarker, 1);
  EXPECT_EQ(boxes.texts(), QStringList({"M18", "M18"}));
  EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("/data/a.wqd"));
  EXPECT_EQ(blits, 0);
}

TEST_F(MarkerStoreTest, M50AddInCurrentGroupFullGroupAndFailedRedraw) {
  UseM50();
  markerGroup = 1;
  SetM50(1, {1, 2});
  ASSERT_TRUE(Add());
  // Group 1 already holds slots 1 and 2, so slot 3 is taken and numbered 1 * 100 + 3.
  EXPECT_EQ(selectedMarker, 103);
  EXPECT_EQ(m.markersM50[1][3].X, 10);
  for (int s = 1; s <= 99; ++s) m.markersM50[1][size_t(s)].Used = -1;
  // A full group gives message 12. The add does not spill into another group.
  EXPECT_FALSE(Add());
  EXPECT_EQ(boxes.texts(), QStringList({"M12"}));
  EXPECT_EQ(NumbersM50().size(), 99u);  // groups 0 and 2 not used instead
  drawOk = false;
  markerGroup = 2;
  EXPECT_FALSE(Add());
  // Unlike M30, a failed M50 redraw keeps the new marker.
  EXPECT_EQ(m.markersM50[2][1].Used, -1);  // the marker stays
  EXPECT_EQ(boxes.texts().last(), QStringLiteral("M18"));
}

TEST_F(MarkerStoreTest, M50MarkerOnTopRowIsStoredAtFirstSample) {
  UseM50();
  cursorY = 1;
  ASSERT_TRUE(Add());
  EXPECT_GE(m.markersM50[0][1].Y, 1);
}

struct DeleteCase {
  const char* answer;
  std::vector<int> left;  // of markers 1..5
  int message;            // 0: none
  bool result;
};

TEST_F(MarkerStoreTest, M30DeleteAnswers) {
  // "a-b" deletes the range in either order, "a+b" deletes both, and "all" matches without regard
  // to case. Bad syntax gives message 27, and numbers outside 1..last give message 28. An empty or
  // blank answer returns false without a message.
  const DeleteCase cases[] = {
      {"3-1", {4, 5}, 0, true},
      {"2+5", {1, 3, 4}, 0, true},
      {"2+", {1, 3, 4, 5}, 0, true},
      {" 005 ", {1, 2, 3, 4}, 0, true},
      {"004", {1, 2, 3, 5}, 0, true},
      {"all", {}, 0, true},
      {"  All ", {}, 0, true},
      {"+2", {1, 2, 3, 4, 5}, 27, false},
      {"1-2+3", {1, 2, 3, 4, 5}, 27, false},
      {"1 2", {1, 2, 3, 4, 5}, 27, false},
      {"x", {1, 2, 3, 4, 5}, 27, false},
      {"3-", {1, 2, 3, 4, 5}, 27, false},
      {"0", {1, 2, 3, 4, 5}, 28, false},
      {"6", {1, 2, 3, 4, 5}, 28, false},
      {"99999999999999999999", {1, 2, 3, 4, 5}, 28, false},
      {"1+9", {2, 3, 4, 5}, 28, false},
      {"", {1, 2, 3, 4, 5}, 0, false},
      {"   ", {1, 2, 3, 4, 5}, 0, false},
      // Only U+0020 blanks are trimmed: a TAB or a full-width space is no digit.
      {"\t5", {1, 2, 3, 4, 5}, 27, false},
      {"5\t", {1, 2, 3, 4, 5}, 27, false},
      {"\xe3\x80\x80" "5", {1, 2, 3, 4, 5}, 27, false},
      {"\xe3\x80\x80", {1, 2, 3, 4, 5}, 27, false},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.answer);
    UseM30(7);
    SetM30({1, 2, 3, 4, 5});
    // Entries 6 and 7 exist, but last is 5, so "6" is out of range.
    last = 5;
    boxes.clear();
    refreshes = 0;
    EXPECT_EQ(Delete(QString::fromUtf8(c.answer)), c.result);
    EXPECT_EQ(NumbersM30(), c.left);
    EXPECT_EQ(boxes.texts(), c.message ? QStringList{QStringLiteral("M%1").arg(c.message)} : QStringList{});
    EXPECT_EQ(refreshes, c.result ? 1 : 0);
  }
  EXPECT_EQ(inputs.prompts().first(), QStringLiteral("M27"));
}

TEST_F(MarkerStoreTest, M30DeleteAllGives43EmptyEntriesAndNextAddIsOne) {
  UseM30(50);
  SetM30({1, 44});
  selectedMarker = 44;
  last = 44;
  // Deleting all leaves 43 empty entries and clears the selection, so the next add takes entry 1.
  ASSERT_TRUE(Delete(QStringLiteral("ALL")));
  EXPECT_EQ(m.markersM30.size(), 43u);
  EXPECT_EQ(selectedMarker, 0);
  ASSERT_TRUE(Add());
  EXPECT_EQ(selectedMarker, 1);
}

TEST_F(MarkerStoreTest, NoPromptFormDeletesSelectedMarker) {
  UseM30(5);
  SetM30({1, 2, 3});
  last = 3;
  selectedMarker = 2;
  // The no-prompt form deletes the selected marker and then clears both the flag and the
  // selection.
  deleteWithoutPrompt = 1;
  MarkerWindow w = Window();
  ASSERT_TRUE(DeleteMarkersM30(w));
  EXPECT_EQ(NumbersM30(), std::vector<int>({1, 3}));
  EXPECT_EQ(selectedMarker, 0);
  EXPECT_EQ(deleteWithoutPrompt, 0);
  EXPECT_TRUE(inputs.prompts().isEmpty());
  deleteWithoutPrompt = 1;  // selectedMarker 0
  MarkerWindow w2 = Window();
  // With no marker selected, it shows message 28 and fails.
  EXPECT_FALSE(DeleteMarkersM30(w2));
  EXPECT_EQ(boxes.texts(), QStringList({"M28"}));
}

TEST_F(MarkerStoreTest, M30FailedRedrawAfterDeletePutsMarkersBack) {
  UseM30(5);
  SetM30({1, 2, 3});
  last = 3;
  drawOk = false;
  // M30 puts the deleted markers back and restores the vector's size when the redraw fails.
  EXPECT_FALSE(Delete(QStringLiteral("ALL")));
  EXPECT_EQ(NumbersM30(), std::vector<int>({1, 2, 3}));
  EXPECT_EQ(m.markersM30.size(), 5u);
  EXPECT_EQ(boxes.texts(), QStringList({"M18"}));
}

TEST_F(MarkerStoreTest, M50DeleteActsOnCurrentGroupOnly) {
  UseM50();
  SetM50(0, {5});
  SetM50(1, {1, 2, 3, 4});
  SetM50(2, {1});
  markerGroup = 1;
  last = 104;
  selectedMarker = 103;
  // "103" names slot 3 of the current group 1. The other groups are untouched.
  ASSERT_TRUE(Delete(QStringLiteral("103")));
  EXPECT_EQ(NumbersM50(), std::vector<int>({5, 101, 102, 104, 201}));
  EXPECT_EQ(selectedMarker, 0);
  ASSERT_TRUE(Delete(QStringLiteral("5")));  // passes the range check, names no slot of group 1
  EXPECT_EQ(NumbersM50(), std::vector<int>({5, 101, 102, 104, 201}));
  ASSERT_TRUE(Delete(QStringLiteral("ALL")));
  EXPECT_EQ(NumbersM50(), std::vector<int>({5, 201}));
  EXPECT_EQ(m.markersM50[1][2].X, 20);  // a freed slot keeps its position
  drawOk = false;
  markerGroup = 0;
  last = 5;
  // Unlike M30, an M50 deletion stays after a failed redraw.
  EXPECT_FALSE(Delete(QStringLiteral("5")));
  EXPECT_EQ(NumbersM50(), std::vector<int>({201}));  // the deletion stays
}

TEST(MarkerNoOfRow, ReadsNumberAtRowStart) {
  // The digits after the leading blank are read. A row without a number, such as the header or an
  // empty one, gives 999.
  EXPECT_EQ(MarkerNoOfRow(QStringLiteral(" 001   1.2345m")), 1);
  EXPECT_EQ(MarkerNoOfRow(QStringLiteral(" 150    0.100m")), 150);
  EXPECT_EQ(MarkerNoOfRow(QStringLiteral(" No. 距離(m)")), 999);
  EXPECT_EQ(MarkerNoOfRow(QString()), 999);
}

}  // namespace
}  // namespace tq

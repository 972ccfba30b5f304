// The B-mode edit menu of a loaded data window (offscreen): processing items and the
// peak filter redraw and mark the window, the permittivity back-calculation's answers,
// the marker group, automatic detection with its confirmation, progress and failure,
// the pop-up and the picture's shortcuts.

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "markers/bmode_edit.h"
#include "platform/input_box.h"
#include "platform/messages.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/progress_window.h"
#include "platform/wait_cursor.h"
#include "processing/permittivity.h"
#include "view/coordinates.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

class BModeEditUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseProgramSystemData();
    ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
    ASSERT_TRUE(ReadMessageWithBox());
    area.resize(1600, 1200);
    area.show();
    gOpenForReport = 0;
    gDataWindows.assign(4, nullptr);
    gDefaultSettings.IndicationRangeM50 = 1;
  }
  void TearDown() override {
    for (FrmMain* w : windows) delete w->parentWidget();
    gDefaultSettings = DefaultSettingsDefaults();
    gDataWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  FrmMain* OpenPath(const QString& path) {
    auto* w = new FrmMain;
    area.addSubWindow(w);
    windows.push_back(w);
    const int slot = int(windows.size());
    w->Tag = QString::number(slot);
    gDataWindows[size_t(slot)] = w;
    EXPECT_TRUE(w->SetFile2(path));
    boxes.clear();
    return w;
  }
  FrmMain* OpenZtx(int traces = 200) { return OpenPath(files.ztx(QStringLiteral("E.ZTX"), traces)); }
  // An M50 scan of 800 traces with rebars under traces 120, 360 and 600.
  FrmMain* OpenThreeRebars() {
    fixtures::ScanScene scene{800, {{120, 100}, {360, 125}, {600, 110}}};
    const QString path = files.path(QStringLiteral("R.ZTX"));
    EXPECT_TRUE(fixtures::WriteZtxFixture(path, fixtures::RealisticZtx(scene)));
    return OpenPath(path);
  }
  static int UsedInGroup(const FrmMain& w, int g) {
    int n = 0;
    for (int s = 1; s <= 99; ++s) n += w.measurement.markersM50[size_t(g)][size_t(s)].Used ? 1 : 0;
    return n;
  }
  static std::vector<int> CheckedItems(const std::array<QAction*, 13>& menu) {
    std::vector<int> out;
    for (int i = 0; i < 13; ++i)
      if (menu[size_t(i)] && menu[size_t(i)]->isChecked()) out.push_back(i);
    return out;
  }

  QMdiArea area;
  testing::SampleFiles files;
  ScriptedMessages boxes;
  std::vector<FrmMain*> windows;
};

TEST_F(BModeEditUiTest, ProcessingItemsSetTheModeRedrawAndMarkTheWindow) {
  FrmMain* w = OpenZtx();
  w->cursorX = 50;
  const qint64 before = w->baseImage.cacheKey();
  w->Menu10Click(8);  // subtraction of the trace under the cursor
  EXPECT_EQ(w->dataInfo.Processing, 3);
  EXPECT_EQ(w->dataInfo.ProcessingLine, *GetXPosM50r(w->dataInfo, 50));
  EXPECT_EQ(w->measurement.fileProcessing, 3);
  EXPECT_EQ(w->modified, -1);
  EXPECT_NE(w->baseImage.cacheKey(), before);  // the picture was built again
  EXPECT_EQ(HourglassDepth(), 0);
  EXPECT_EQ(CheckedItems(w->Menu10), (std::vector<int>{8}));
  EXPECT_EQ(CheckedItems(w->Menu14), (std::vector<int>{8}));
  EXPECT_TRUE(w->Menu14[11]->isEnabled());
  EXPECT_TRUE(w->Menu1[1]->menuAction()->isEnabled());

  // The menu bar's item runs the same command; other items store no reference trace.
  w->Menu14[5]->trigger();
  EXPECT_EQ(w->dataInfo.Processing, 1);
  EXPECT_EQ(w->dataInfo.ProcessingLine, 0);
  EXPECT_EQ(CheckedItems(w->Menu10), (std::vector<int>{5}));
  EXPECT_EQ(CheckedItems(w->Menu14), (std::vector<int>{5}));

  // Item 10 is never offered and does nothing.
  w->modified = 0;
  w->Menu10Click(10);
  EXPECT_EQ(w->dataInfo.Processing, 1);
  EXPECT_EQ(w->modified, 0);
  EXPECT_FALSE(w->Menu10[10]->isVisible());
  EXPECT_FALSE(w->Menu10[3]->isVisible());  // detection only on the menu bar
  EXPECT_TRUE(w->Menu14[3]->isVisible());
}

TEST_F(BModeEditUiTest, PeakFilterTogglesWithItsMarkInBothMenus) {
  FrmMain* w = OpenZtx();
  const int16_t was = w->dataInfo.Peak;
  const qint64 before = w->baseImage.cacheKey();
  w->Menu10Click(11);
  EXPECT_EQ(w->dataInfo.Peak, was ? 0 : 1);
  EXPECT_EQ(w->Menu10[11]->isChecked(), w->dataInfo.Peak == 1);
  EXPECT_EQ(w->Menu14[11]->isChecked(), w->dataInfo.Peak == 1);
  EXPECT_EQ(w->modified, -1);
  EXPECT_NE(w->baseImage.cacheKey(), before);
  w->Menu14[11]->trigger();
  EXPECT_EQ(w->dataInfo.Peak, was);
}

TEST_F(BModeEditUiTest, PermittivityFromAKnownDepth) {
  FrmMain* w = OpenZtx();
  w->cursorY = 200;
  const double er = w->dataInfo.Er;
  auto expected = [&](double depthCm) {
    return double(CalcPermittivityFromDepth(w->measurement, depthCm, w->cursorY, {}).value);
  };
  ScriptedInputs inputs;
  // Cancelled or empty: nothing at all.
  w->Menu10Click(12);
  EXPECT_EQ(inputs.prompts(), QStringList{MessageText(31)});
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(w->dataInfo.Er, er);
  EXPECT_EQ(w->modified, 0);
  // Not a number, or not above 0: message 18, nothing changed.
  for (const char* answer : {"abc", "0", "-2"}) {
    boxes.clear();
    inputs.answerNext(QString::fromLatin1(answer));
    w->Menu10Click(12);
    ASSERT_EQ(boxes.shown().size(), 1u) << answer;
    EXPECT_EQ(boxes.shown()[0].text, MessageText(18));
    EXPECT_EQ(boxes.shown()[0].title, w->fileName[0]);
    EXPECT_EQ(w->dataInfo.Er, er);
    EXPECT_EQ(w->modified, 0);
  }
  // A cursor row below the trace's samples: the error box holds the error's text alone.
  const int32_t row = w->cursorY;
  w->cursorY = 5000;
  const PermittivityResult outside = CalcPermittivityFromDepth(w->measurement, 12.0, w->cursorY, {});
  ASSERT_TRUE(outside.error);
  boxes.clear();
  inputs.answerNext(QStringLiteral("12"));
  w->Menu10Click(12);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, outside.errorText);
  EXPECT_EQ(boxes.shown()[0].title, w->fileName[0]);
  EXPECT_EQ(w->dataInfo.Er, er);
  EXPECT_EQ(w->modified, 0);
  w->cursorY = row;
  // A depth in centimetres.
  boxes.clear();
  const double want = expected(12.0);
  EXPECT_NE(want, er);
  inputs.answerNext(QStringLiteral("12"));
  w->Menu10Click(12);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_DOUBLE_EQ(w->dataInfo.Er, want);
  EXPECT_EQ(w->dataInfo.DepthIndex, 8);
  EXPECT_TRUE(w->Menu5[8]->isChecked());
  EXPECT_FALSE(w->Menu5[0]->isChecked());
  EXPECT_FLOAT_EQ(w->measurement.fileEr, float(want));
  EXPECT_EQ(w->modified, -1);
  // Inches: message 38 asks, 2 means 5.08 cm.
  w->dataInfo.YUnit = QStringLiteral("inch");
  const double wantInch = expected(5.08);
  inputs.answerNext(QStringLiteral("2"));
  w->Menu14[12]->trigger();
  EXPECT_EQ(inputs.prompts().back(), MessageText(38));
  EXPECT_DOUBLE_EQ(w->dataInfo.Er, wantInch);
}

TEST_F(BModeEditUiTest, GroupChangeChecksBothSubmenusAndLeavesTheWindowUnmodified) {
  FrmMain* w = OpenZtx();
  w->Menu18_0Click(2);
  EXPECT_EQ(w->markerGroup, 2);
  EXPECT_TRUE(w->Menu17_0[2]->isChecked());
  EXPECT_TRUE(w->Menu18_0[2]->isChecked());
  EXPECT_FALSE(w->Menu18_0[0]->isChecked());
  EXPECT_EQ(w->modified, 0);
  w->Menu17_0[1]->trigger();
  EXPECT_EQ(w->markerGroup, 1);
  EXPECT_TRUE(w->Menu18_0[1]->isChecked());
  // A marker added now goes to group 1.
  const int before = UsedInGroup(*w, 1);
  QTest::keyRelease(w->picb, Qt::Key_M, Qt::ShiftModifier);
  EXPECT_EQ(UsedInGroup(*w, 1), before + 1);
}

TEST_F(BModeEditUiTest, ShortcutsActOnShiftAloneAndThePopupFollowsTheList) {
  FrmMain* w = OpenZtx();
  w->Menu18_0Click(0);
  const int before = UsedInGroup(*w, 0);
  QTest::keyRelease(w->picb, Qt::Key_M, Qt::NoModifier);
  QTest::keyRelease(w->picb, Qt::Key_M, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(UsedInGroup(*w, 0), before);
  EXPECT_EQ(w->modified, 0);
  QTest::keyRelease(w->picb, Qt::Key_M, Qt::ShiftModifier);
  EXPECT_EQ(UsedInGroup(*w, 0), before + 1);
  EXPECT_EQ(w->modified, -1);
  EXPECT_NE(w->selectedMarker, 0);

  // The pop-up on a right-button release and on Space, its delete item by the list.
  std::vector<std::pair<QMenu*, bool>> shown;
  InstallPopupPresenter([&](QMenu& menu, const QPoint&) {
    shown.push_back({&menu, w->Menu10[1]->isEnabled()});
  });
  QTest::mouseRelease(w->picb, Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
  QTest::keyRelease(w->picb, Qt::Key_Space, Qt::ShiftModifier);
  QTest::mouseRelease(w->picb, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, w->Menu1[13]);
  EXPECT_EQ(shown[0].second, w->mklist->count() >= 2);

  // Shift+D deletes the marker just added without asking.
  ScriptedInputs inputs;
  QTest::keyRelease(w->picb, Qt::Key_D, Qt::ShiftModifier);
  EXPECT_TRUE(inputs.prompts().isEmpty());
  EXPECT_EQ(UsedInGroup(*w, 0), before);
  InstallPopupPresenter({});

  // Shift+E deletes the marker of the list's last row; with no marker listed, Shift+D
  // and Shift+E do nothing at all.
  QTest::keyRelease(w->picb, Qt::Key_M, Qt::ShiftModifier);
  w->cursorX += 5;
  QTest::keyRelease(w->picb, Qt::Key_M, Qt::ShiftModifier);
  ASSERT_EQ(UsedInGroup(*w, 0), before + 2);
  const int32_t last = w->GetLastMarkerNo();
  QTest::keyRelease(w->picb, Qt::Key_E, Qt::ShiftModifier);
  EXPECT_EQ(UsedInGroup(*w, 0), before + 1);
  EXPECT_EQ(w->measurement.markersM50[0][size_t(last)].Used, 0);
  QTest::keyRelease(w->picb, Qt::Key_E, Qt::ShiftModifier);
  ASSERT_EQ(UsedInGroup(*w, 0), 0);
  ASSERT_LT(w->mklist->count(), 2);
  boxes.clear();
  QTest::keyRelease(w->picb, Qt::Key_D, Qt::ShiftModifier);
  QTest::keyRelease(w->picb, Qt::Key_E, Qt::ShiftModifier);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(inputs.prompts().isEmpty());
  EXPECT_EQ(w->deleteWithoutPrompt, 0);
}

TEST_F(BModeEditUiTest, ADepthOutsideTheTableFailsTheListAndTheMarkerCommand) {
  const auto numbers = [](const FrmMain& w) {
    std::vector<int> out;
    for (size_t i = 0; i < w.measurement.markersM30.size(); ++i)
      if (!w.measurement.markersM30[i].isEmpty()) out.push_back(int(i + 1));
    return out;
  };
  ScriptedInputs inputs;
  FrmMain* w = OpenPath(files.wqd(QStringLiteral("D.WQD"), 60));
  w->cursorY = 100;
  for (int column : {10, 20}) {
    w->cursorX = column;
    w->Menu10Click(kEditAddMarker);
  }
  ASSERT_EQ(numbers(*w), std::vector<int>({1, 2}));
  w->modified = 0;
  // A permittivity the depth table has no column for: the list stops, message 18. A
  // delete that meets it puts the markers back.
  w->dataInfo.Er = 25.0;
  inputs.answerNext(QStringLiteral("1"));
  w->Menu10Click(kEditDeleteMarkers);
  EXPECT_EQ(boxes.texts(), QStringList({MessageText(18)}));
  EXPECT_EQ(numbers(*w), std::vector<int>({1, 2}));
  EXPECT_EQ(w->modified, 0);
  // An add is undone.
  boxes.clear();
  w->cursorX = 30;
  w->Menu10Click(kEditAddMarker);
  EXPECT_EQ(boxes.texts(), QStringList({MessageText(18)}));
  EXPECT_EQ(numbers(*w), std::vector<int>({1, 2}));
  EXPECT_EQ(w->selectedMarker, 2);
  EXPECT_EQ(w->modified, 0);

  // M50: the new marker stays in the store; the window is not marked.
  FrmMain* z = OpenZtx();
  const int used = UsedInGroup(*z, 0);
  z->dataInfo.Er = 25.0;
  z->cursorX = 30;
  z->cursorY = 100;
  z->Menu10Click(kEditAddMarker);
  EXPECT_EQ(boxes.texts(), QStringList({MessageText(18)}));
  EXPECT_EQ(UsedInGroup(*z, 0), used + 1);
  EXPECT_EQ(z->modified, 0);
}

TEST_F(BModeEditUiTest, OpeningTheMenuBarMenuOffersDeleteByTheListAndBothWaveItems) {
  FrmMain* w = OpenPath(files.wqd(QStringLiteral("M.WQD"), 40));
  const auto open = [w] {
    for (int i : {kEditDeleteMarkers, kEditUserSurfaceWave, kEditAverageWave}) w->Menu14[size_t(i)]->setEnabled(false);
    emit w->Menu1[9]->aboutToShow();
  };
  open();
  EXPECT_EQ(w->Menu14[kEditDeleteMarkers]->isEnabled(), w->mklist->count() > 1);
  EXPECT_TRUE(w->Menu14[kEditUserSurfaceWave]->isEnabled());
  EXPECT_TRUE(w->Menu14[kEditAverageWave]->isEnabled());
  w->Menu10Click(kEditAddMarker);
  open();
  EXPECT_TRUE(w->Menu14[kEditDeleteMarkers]->isEnabled());
  // The state stays when the menus are set again from the window's menu state.
  w->ApplyEditMenuState();
  EXPECT_TRUE(w->Menu14[kEditUserSurfaceWave]->isEnabled());
  EXPECT_TRUE(w->Menu14[kEditAverageWave]->isEnabled());
}

TEST_F(BModeEditUiTest, SnapShortcutMovesTheCursorOntoTheStrongestEcho) {
  FrmMain* w = OpenZtx();
  const EditCursor expected =
      SnapCursorToEcho(w->measurement, {w->cursorX, w->cursorY, w->peakJumpTrace, w->peakJumpRow});
  QTest::keyRelease(w->picb, Qt::Key_S, Qt::ShiftModifier);
  EXPECT_EQ(w->cursorX, expected.cursorX);
  EXPECT_EQ(w->cursorY, expected.cursorY);
  EXPECT_EQ(w->modified, 0);
  QTest::keyRelease(w->picb, Qt::Key_L, Qt::ShiftModifier);
  EXPECT_NE(w->peakJumpTrace, 0);
}

TEST_F(BModeEditUiTest, AutomaticDetectionConfirmsPlacesAndBlocksClosing) {
  FrmMain* w = OpenThreeRebars();
  w->Menu18_0Click(1);
  const int16_t gain = w->dataInfo.Gain, stc = w->dataInfo.Stc, range = w->dataInfo.ViewRange;
  // Cancel: nothing changes.
  boxes.answerNext(MsgAnswer::Cancel);
  w->Menu19_0[0]->trigger();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Group1Is an automatic marker performed?")) ||
              boxes.shown()[0].text.startsWith(QStringLiteral("グループ1")));
  EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(UsedInGroup(*w, 1), 0);
  EXPECT_EQ(w->modified, 0);

  // OK: a close requested during the run is refused; the markers replace group 1.
  boxes.clear();
  bool closeTried = false;
  QTimer::singleShot(0, w->parentWidget(), [w, &closeTried] {
    closeTried = w->isDetecting();
    w->parentWidget()->close();
  });
  w->Menu19_0Click(1);
  EXPECT_TRUE(closeTried);
  EXPECT_FALSE(w->isUnloaded());
  EXPECT_TRUE(w->parentWidget()->isVisible());
  EXPECT_EQ(boxes.shown().size(), 1u);  // the confirmation only
  ASSERT_EQ(UsedInGroup(*w, 1), 3);
  const auto& g = w->measurement.markersM50[1];
  EXPECT_NEAR(g[1].X, 599, 1);  // from the end: the marker nearest the end first
  EXPECT_NEAR(g[2].X, 359, 1);
  EXPECT_NEAR(g[3].X, 119, 1);
  EXPECT_EQ(w->selectedMarker, 0);
  EXPECT_EQ(w->modified, -1);
  EXPECT_EQ(w->dataInfo.Gain, gain);
  EXPECT_EQ(w->dataInfo.Stc, stc);
  EXPECT_EQ(w->dataInfo.ViewRange, range);
  EXPECT_EQ(Frm_ProgressBar::instance()->valuesShown().back(), 100);
  EXPECT_FALSE(Frm_ProgressBar::instance()->isVisible());
  EXPECT_FALSE(w->isDetecting());

  // A failed search keeps the markers, reports message 18 and leaves modified alone.
  w->modified = 0;
  w->dataInfo.TraceCount += 1;  // more traces than the matrices hold
  boxes.clear();
  w->Menu19_0Click(0);
  w->dataInfo.TraceCount -= 1;
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, MessageText(18));
  EXPECT_EQ(UsedInGroup(*w, 1), 3);
  EXPECT_NEAR(g[1].X, 599, 1);
  EXPECT_EQ(w->modified, 0);
  EXPECT_EQ(w->dataInfo.Gain, gain);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST(FrmMainRounding, HalvesGoAwayFromZero) {
  struct Case {
    double value;
    int digits;
    double expected;
  };
  for (const Case c : {Case{1.25, 1, 1.3}, Case{-1.25, 1, -1.3}, Case{0.5, 0, 1.0}, Case{-0.5, 0, -1.0},
                       Case{0.0, 2, 0.0}, Case{2.4, 0, 2.0}, Case{1234.5678, 2, 1234.57}}) {
    EXPECT_DOUBLE_EQ(FrmMain::Rounding(c.value, c.digits), c.expected) << c.value << " " << c.digits;
  }
}

}  // namespace
}  // namespace tq

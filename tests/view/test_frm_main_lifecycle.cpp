// The data window: its state after creation, the load road with its progress and
// failures, activation, and closing with the save prompt.

#include <QAction>
#include <QLabel>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "program/frame_state.h"
#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "app/frame_samples.h"
#include "measurement/wqd_file.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/progress_window.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

// Each test starts with the program's system data and message texts loaded. Message 21 is replaced
// by a fixed English text so failure boxes compare to literal strings. No report slot is
// requested, and gDataWindows holds one null slot, so a window pushed by a test lands at index 1.
// TearDown restores the settings that tests change, empties the window list and flushes deferred
// deletes, so windows scheduled with deleteLater are gone before the next test.
class DataWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseProgramSystemData();
    // A fatal failure here returns from SetUp before message 21 is overwritten, and gtest then
    // skips the test body.
    ASSERT_TRUE(ReadMessageWithBox());
    gMessageTexts[21] = QStringLiteral("Cannot open the file.");
    gOpenForReport = 0;
    // Slot 0 is a placeholder: the save tests push their window to index 1 and check that a
    // successful close resets it to nullptr.
    gDataWindows.assign(1, nullptr);
  }
  void TearDown() override {
    gDefaultSettings = DefaultSettingsDefaults();
    gDataWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Sample files made for the test; ztx, txd, wqd and bytes return their paths, and path only
  // names a file.
  testing::SampleFiles files;
};

// ShowALLMarker 0 gives showAllGroups -1 and option 1; 1 gives 0 and 0. SensitivityM30 picks Stc
// and Gain: -1 and 2 give Stc 0 and gain 3, 4 gives gain 5, 5 gives Stc 1 and gain 1, 9 gives Stc
// 1 and gain 5.
TEST_F(DataWindowTest, CreationSetsTheDefaultsFromTheSettings) {
  struct Case {
    int16_t showAll, sensitivity;
    int16_t wantShowAllGroups, wantOption, wantStc, wantGain;
  } cases[] = {{0, -1, -1, 1, 0, 3}, {1, 2, 0, 0, 0, 3}, {1, 4, 0, 0, 0, 5}, {1, 5, 0, 0, 1, 1}, {1, 9, 0, 0, 1, 5}};
  for (const auto& c : cases) {
    gDefaultSettings.ShowALLMarker = c.showAll;
    gDefaultSettings.SensitivityM30 = c.sensitivity;
    // A new window for each case, built after the settings change, because these defaults are read
    // when the window is constructed.
    FrmMain w;
    EXPECT_EQ(w.showAllGroups, c.wantShowAllGroups);
    EXPECT_EQ(w.showAllGroupsOption, c.wantOption);
    EXPECT_EQ(w.dataInfo.Stc, c.wantStc) << c.sensitivity;
    EXPECT_EQ(w.dataInfo.Gain, c.wantGain) << c.sensitivity;
    EXPECT_EQ(w.viewReady, 0);
    EXPECT_EQ(w.modified, 0);
    EXPECT_EQ(w.cursorY, 1);
    EXPECT_EQ(w.dataInfo.Er, 8.0);
    // Expects 15 twips per pixel, i.e. 1440 twips per inch on a 96 dpi screen.
    EXPECT_EQ(w.twipsPerPixelX * 96, 1440);
  }
}

// gOpenForReport is read when the window is built, so it is set back to 0 before the second
// window. -1 gives reportPickMode -1 and a visible Command1[0]; 0 hides both buttons.
TEST_F(DataWindowTest, ReportButtonsShowOnlyForAReportSlot) {
  gOpenForReport = -1;
  FrmMain forReport;
  gOpenForReport = 0;
  FrmMain plain;
  EXPECT_EQ(forReport.reportPickMode, -1);
  EXPECT_FALSE(forReport.Command1[0]->isHidden());
  EXPECT_TRUE(plain.Command1[0]->isHidden());
  EXPECT_TRUE(plain.Command1[1]->isHidden());
}

// The M50 loads report reading (TXD only), doubling, processing, then the picture (77 and
// its traces), then the end. The last trace and the last row show 35 and 63 unless a
// count of the table matches first (3000 doubled rows show 48); the picture's last trace
// shows 99 before the end does.
TEST_F(DataWindowTest, M50LoadsShowTheirMilestones) {
  struct Case {
    QString path;
    // Progress percentages shown by the shared progress window during one SetFile2, compared in
    // order as a whole list.
    QList<int> shown;
  } cases[] = {
      {files.ztx(QStringLiteral("A.ZTX"), 3000), {0, 40, 44, 48, 70, 77, 82, 87, 99}},
      {files.ztx(QStringLiteral("C.ZTX"), 2500), {0, 40, 44, 63, 77, 82, 99, 99}},
      {files.txd(QStringLiteral("B002.TXD"), 2500), {0, 6, 12, 35, 40, 44, 63, 77, 82, 99, 99}},
      {files.txd(QStringLiteral("B003.TXD"), 1200), {0, 6, 35, 40, 63, 77, 99, 99}},
  };
  for (const Case& c : cases) {
    // A fresh box recorder per case, so a box from one load cannot be counted in the next.
    ScriptedMessages boxes;
    auto* w = new FrmMain;
    ASSERT_TRUE(w->SetFile2(c.path));
    EXPECT_EQ(Frm_ProgressBar::instance()->valuesShown(), c.shown) << c.path.toStdString();
    // A successful load shows no message box.
    EXPECT_TRUE(boxes.shown().empty());
    delete w;
  }
}

TEST_F(DataWindowTest, ZtxLoadShowsItsMilestonesAndLaterRedrawsShowNone) {
  const QString path = files.ztx(QStringLiteral("A.ZTX"), 3000);
  ScriptedMessages boxes;
  auto* w = new FrmMain;
  ASSERT_TRUE(w->SetFile2(path));
  const QList<int> shown = Frm_ProgressBar::instance()->valuesShown();
  EXPECT_EQ(shown, (QList<int>{0, 40, 44, 48, 70, 77, 82, 87, 99}));
  // After the load the progress window is hidden and progressShown is back to 0. viewReady -1
  // marks the finished view, and the title is the file name followed by two spaces and a bracket.
  EXPECT_FALSE(Frm_ProgressBar::instance()->isVisible());
  EXPECT_EQ(w->progressShown, 0);
  EXPECT_EQ(w->viewReady, -1);
  EXPECT_EQ(w->fileType, kFileTypeZtx);
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("A.ZTX  ["))) << w->windowTitle().toStdString();
  EXPECT_EQ(w->fileName[1], QStringLiteral("A.ZTX"));
  // The tire and speed of the file replace the dashes.
  EXPECT_EQ(w->lblTire[1]->text(), gLanguageTexts.Tire[size_t(w->dataInfo.TireOp + 1)]);
  EXPECT_EQ(w->lblSpeed[1]->text(), gLanguageTexts.Speed[size_t(w->dataInfo.Speed + 1)]);
  EXPECT_NE(w->lblSpeed[1]->text(), QStringLiteral("-"));
  EXPECT_TRUE(boxes.shown().empty());
  // A redraw after the load reprocesses without any progress.
  ASSERT_TRUE(w->RefreshView(1, 1, 1, 1, 1, 1));
  EXPECT_EQ(Frm_ProgressBar::instance()->valuesShown(), shown);
  delete w;
}

TEST_F(DataWindowTest, M30LoadShowsZeroThenNinetyNine) {
  // English is chosen so the progress window's title and percent text match literal strings.
  gDefaultSettings.Language = QStringLiteral("EN");
  auto* w = new FrmMain;
  ASSERT_TRUE(w->SetFile2(files.wqd(QStringLiteral("S.WQD"))));
  EXPECT_EQ(Frm_ProgressBar::instance()->valuesShown(), (QList<int>{0, 99}));
  EXPECT_EQ(Frm_ProgressBar::instance()->windowTitle(), QStringLiteral("Data loading"));
  EXPECT_EQ(Frm_ProgressBar::instance()->percentText(), QStringLiteral("99%"));
  // This file keeps the tire label at its dash.
  EXPECT_EQ(w->lblTire[1]->text(), QStringLiteral("-"));
  delete w;
}

// For each bad path, SetFile2 fails and the window deletes itself later. The box carries message
// 21, plus a stage tag only for the TXD reader ("  FType001"), and has the path as its title. An
// empty path fails without any box.
TEST_F(DataWindowTest, FailedLoadsShowMessage21WithTheStageAndUnload) {
  struct Case {
    QString path;
    QString shown;  // empty: no box
  } cases[] = {
      {files.txd(QStringLiteral("b001.TXD")), QStringLiteral("Cannot open the file.  FType001")},
      {files.bytes(QStringLiteral("cut.ZTX"), fixtures::ZtxHeaderBytes({}).left(100)), QStringLiteral("Cannot open the file.")},
      {files.bytes(QStringLiteral("notes.txt"), "qtz-m30 measurement data\r\n"), QStringLiteral("Cannot open the file.")},
      {files.path(QStringLiteral("missing.003")), QStringLiteral("Cannot open the file.")},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    ScriptedMessages boxes;
    // The QPointer turns null when the window is destroyed, so the deferred delete can be observed
    // without a dangling pointer.
    QPointer<FrmMain> w = new FrmMain;
    EXPECT_FALSE(w->SetFile2(c.path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << c.path.toStdString();
    if (c.shown.isEmpty()) {
      EXPECT_TRUE(boxes.shown().empty());
      continue;
    }
    ASSERT_EQ(boxes.shown().size(), 1u) << c.path.toStdString();
    EXPECT_EQ(boxes.shown()[0].text, c.shown);
    EXPECT_EQ(boxes.shown()[0].title, c.path);
    // The progress window is either never created or hidden again after a failure.
    EXPECT_FALSE(Frm_ProgressBar::exists() && Frm_ProgressBar::instance()->isVisible());
  }
}

TEST_F(DataWindowTest, TxdReaderStageIsShownButNotAZtxOne) {
  // A TXD cut in its tail fails in the reader, whose stage tag follows message 21.
  const QString good = files.txd(QStringLiteral("B002.TXD"));
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray all = f.readAll();
  f.close();
  // The first half of a good TXD is written under a new name.
  const QString cut = files.bytes(QStringLiteral("B003.TXD"), all.left(all.size() / 2));
  ScriptedMessages boxes;
  QPointer<FrmMain> w = new FrmMain;
  EXPECT_FALSE(w->SetFile2(cut));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Cannot open the file.")));
  // Text longer than the bare message means a stage tag was appended.
  EXPECT_GT(boxes.shown()[0].text.size(), QStringLiteral("Cannot open the file.").size());
}

TEST_F(DataWindowTest, AWindowCannotBeClosedWhileItLoads) {
  const QString path = files.ztx(QStringLiteral("C.ZTX"), 50);
  auto* w = new FrmMain;
  // Starts true, so the check also fails if the timer never fires inside SetFile2.
  bool closedDuringLoad = true;
  QTimer::singleShot(0, w, [&] { closedDuringLoad = w->close(); });
  ASSERT_TRUE(w->SetFile2(path));
  EXPECT_FALSE(closedDuringLoad);
  // Once the load is over, an unmodified window closes.
  EXPECT_TRUE(w->close());
  delete w;
}

// Save (menu2[2]) is enabled for WQD, converted ZTX and ZTX. Comment (Menu7[2]) is visible for M30
// text, WQD and ZTX. menu2[10] stays hidden and disabled for every type.
TEST_F(DataWindowTest, ActivationSetsSaveAndCommentItemsByFileType) {
  struct Case {
    int type;
    bool save, comment;
  } cases[] = {{kFileTypeM30Text, false, true}, {kFileTypeWqd, true, true}, {kFileTypeTxd, false, false},
               {kFileTypeZtxConverted, true, false}, {kFileTypeZtx, true, true}};
  for (const auto& c : cases) {
    FrmMain w;
    w.fileType = c.type;
    w.Activate();
    EXPECT_EQ(w.isActive, -1);
    EXPECT_EQ(w.menu2[2]->isEnabled(), c.save) << c.type;
    EXPECT_EQ(w.Menu7[2]->isVisible(), c.comment) << c.type;
    EXPECT_FALSE(w.menu2[10]->isVisible());
    EXPECT_FALSE(w.menu2[10]->isEnabled());
  }
}

TEST_F(DataWindowTest, ModifiedWqdClosedWithYesIsWrittenInPlace) {
  const QString path = files.wqd(QStringLiteral("N.WQD"));
  auto* w = new FrmMain;
  // Tag "1" matches the slot the window is pushed to, the slot that a successful close must clear.
  w->Tag = QStringLiteral("1");
  gDataWindows.push_back(w);
  ASSERT_TRUE(w->SetFile2(path));
  // The note change sets modified to -1, so close asks message 32 before the window can go.
  w->SetNote(QStringLiteral("rebar at 1.2 m"));
  ASSERT_EQ(w->modified, -1);
  ScriptedMessages boxes;
  boxes.answerNext(MsgAnswer::Yes);
  EXPECT_TRUE(w->close());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(32));
  EXPECT_EQ(gDataWindows[1], nullptr);
  Measurement again;
  // Reading the file back proves that Yes saved to the same path.
  ASSERT_TRUE(ReadWqdFile(path, again));
  EXPECT_EQ(again.dataInfo.Note, QStringLiteral("rebar at 1.2 m"));
  delete w;
}

TEST_F(DataWindowTest, CancelOrAFailedSaveKeepsTheWindowAndItsSlot) {
  const QString path = files.wqd(QStringLiteral("K.WQD"));
  auto* w = new FrmMain;
  w->Tag = QStringLiteral("1");
  gDataWindows.push_back(w);
  ASSERT_TRUE(w->SetFile2(path));
  w->SetNote(QStringLiteral("x"));
  {
    ScriptedMessages boxes;
    boxes.answerNext(MsgAnswer::Cancel);
    // Cancel refuses the close and keeps the slot.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(gDataWindows[1], w);
  }
  {
    // The file has become unwritable: message 2, the window stays, its change too.
    w->fileName[0] = files.path(QStringLiteral("no/such/folder/K.WQD"));
    ScriptedMessages boxes;
    boxes.answerNext(MsgAnswer::Yes);
    EXPECT_FALSE(w->close());
    // Two boxes: the save prompt first, then message 2.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, MessageText(2));
    EXPECT_EQ(w->modified, -1);
    EXPECT_EQ(gDataWindows[1], w);
  }
  {
    // A TXD window answered Yes goes through save-as; cancelling the dialog keeps it.
    w->fileType = kFileTypeTxd;
    ScriptedMessages boxes;
    ScriptedFileDialogs dialogs;
    boxes.answerNext(MsgAnswer::Yes);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::Save);
    // A cancelled save dialog adds no box after the prompt.
    EXPECT_EQ(boxes.shown().size(), 1u);
  }
  {
    ScriptedMessages boxes;
    boxes.answerNext(MsgAnswer::No);
    // No discards the change, and the close goes through.
    EXPECT_TRUE(w->close());
  }
  delete w;
}

TEST_F(DataWindowTest, SetFileAsksWithItsOwnDialogUnlessTheNameIsPreset) {
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
  {
    // A cancelled open dialog makes SetFile fail and the window deletes itself.
    dialogs.cancelNext();
    QPointer<FrmMain> w = new FrmMain;
    EXPECT_FALSE(w->SetFile());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
  }
  {
    const QString path = files.ztx(QStringLiteral("R.ZTX"));
    dialogs.answerNext({path});
    auto* w = new FrmMain;
    EXPECT_TRUE(w->SetFile());
    EXPECT_EQ(w->fileName[0], path);
    EXPECT_EQ(w->viewReady, -1);
    delete w;
  }
  {
    // Batch mode: no dialog, the preset name; SetFile2 ignores its argument too.
    const QString path = files.wqd(QStringLiteral("S2.WQD"));
    auto* w = new FrmMain;
    // Turns on the batch mode named in the comment above, so the name preset by SetFileName is
    // used.
    w->SetAllJpegCHK(-1);
    w->SetFileName(path, QStringLiteral("S2.WQD"));
    EXPECT_TRUE(w->SetFile2(QStringLiteral("/ignored")));
    EXPECT_EQ(w->fileName[0], path);
    delete w;
  }
  // Only the two SetFile calls above opened a dialog; the batch load did not.
  EXPECT_EQ(dialogs.requests().size(), 2u);
  // A failed SetFile shows message 21 without a stage.
  dialogs.answerNext({files.txd(QStringLiteral("x9.TXD"))});
  QPointer<FrmMain> w = new FrmMain;
  EXPECT_FALSE(w->SetFile());
  // boxes has recorded the whole test, so exactly one box appeared: message 21 with no stage tag.
  EXPECT_EQ(boxes.texts(), QStringList{MessageText(21)});
}

// The hand-off runs inside SetFile2 only for a window built while gOpenForReport is -1. By then
// reportPickMode and viewReady are both -1.
TEST_F(DataWindowTest, AReportSlotWindowIsHandedOverBeforeTheLoadReturns) {
  int handedOver = 0;
  SetReportHandOff([&](FrmMain& w) {
    ++handedOver;
    EXPECT_EQ(w.reportPickMode, -1);
    EXPECT_EQ(w.viewReady, -1);
  });
  gOpenForReport = -1;
  auto* slotWindow = new FrmMain;
  EXPECT_TRUE(slotWindow->SetFile2(files.ztx(QStringLiteral("Rep.ZTX"))));
  EXPECT_EQ(handedOver, 1);
  gOpenForReport = 0;
  auto* plain = new FrmMain;
  EXPECT_TRUE(plain->SetFile2(files.ztx(QStringLiteral("Rep2.ZTX"))));
  EXPECT_EQ(handedOver, 1);
  // Clears the callback so later tests do not call it.
  SetReportHandOff({});
  delete slotWindow;
  delete plain;
}

}  // namespace
}  // namespace tq

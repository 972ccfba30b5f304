// The frame window: start-up and its failures, the open roads with their slots and
// Tags, drops, the open dialog, the language refresh, the Help menu and closing.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "app/ui/frm_about.h"
#include "app/ui/frm_mdi.h"
#include "app/ui/frm_splash.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/shell_open.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_dialogs.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

// The fixture owns one frame. TearDown destroys it, then flushes deferred deletes so that sub
// windows closed with deleteLater are gone before the global slot array is cleared. System data
// and message texts are restored because several tests point them at temporary folders.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseProgramSystemData();
    gSettingsClosed = 0;
  }
  void TearDown() override {
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDataWindows.clear();
    SetSystemDataDir(QStringLiteral(TQ_SYSTEMDATA_DIR));
    ReadMessageWithBox();
  }
  // Any previous frame is destroyed when the new one is assigned.
  FrmMDI& makeFrame() {
    frame = std::make_unique<FrmMDI>(FrmMDI::Options{false});
    return *frame;
  }
  // Lists each data window's Tag, which is its slot number as text, in the order returned by
  // dataSubWindows.
  QStringList tags() const {
    QStringList out;
    for (QMdiSubWindow* s : frame->dataSubWindows()) out << qobject_cast<FrmMain*>(s->widget())->Tag;
    return out;
  }
  std::unique_ptr<FrmMDI> frame;
  testing::SampleFiles files;
};

// Each stage is a separate start-up that returns false, and the frame is never shown.
TEST_F(FrameTest, StartupFailuresShowTheirTextsAndEndStartUp) {
  QTemporaryDir empty;
  // No settings or language file.
  {
    SetSystemDataDir(empty.path());
    ScriptedMessages boxes;
    EXPECT_FALSE(makeFrame().Startup({}));
    // The second of the two boxes carries the file-open error text with the exclamation icon.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("FileOpenErr"));
    EXPECT_EQ(boxes.shown()[1].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(frame->isVisible());
  }
  // Settings and texts, but no tables.
  {
    QDir(empty.path()).mkpath(QStringLiteral("Laini"));
    // Copies only the settings and the language texts from the program's system data, leaving the
    // tables out.
    for (const char* f : {"Default.ini", "Laini/JP.ini", "Laini/EN.ini"})
      QFile::copy(QStringLiteral(TQ_SYSTEMDATA_DIR "/") + QString::fromLatin1(f), empty.filePath(QString::fromLatin1(f)));
    SetSystemDataDir(empty.path());
    ScriptedMessages boxes;
    EXPECT_FALSE(makeFrame().Startup({}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ColorTable,STCTable Read Err")});
  }
}

// The slot array has one entry even with no data window, because slots start at 1: one opened file
// gives size 2 and tag "1".
TEST_F(FrameTest, StartWithoutFilesEndsMaximisedWithTheFrameMenus) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({}));
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_EQ(gDataWindows.size(), 1u);
  EXPECT_EQ(gMdiFrame, frame.get());
  EXPECT_EQ(frame->windowTitle(), gLanguageTexts.WindowTitle);
  const auto bar = frame->menuBar()->actions();
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0]->text(), gLanguageTexts.Menu1[0]);
  EXPECT_EQ(bar[1]->text(), gLanguageTexts.Menu1[10]);
  EXPECT_EQ(bar[2]->text(), gLanguageTexts.Menu1[12]);
  EXPECT_FALSE(frame->menu2[10]->isVisible());
  EXPECT_TRUE(frame->menu2[1]->isEnabled());
  EXPECT_TRUE(frame->menu2[7]->isEnabled());  // report
  EXPECT_TRUE(frame->menu2[9]->isEnabled());  // convert files
  EXPECT_EQ(frame->Menu9[1]->text(), MessageText(37));
  EXPECT_TRUE(boxes.shown().empty());
}

// After the second file fails, the third is not opened. Its message takes the failing path as its
// title, yet gOpenList still keeps all three paths.
TEST_F(FrameTest, ThreeFilesWhoseSecondFailsOpenTheFirstOnlyAndKeepTheRestoredSize) {
  const QString a = files.ztx(QStringLiteral("A.ZTX"));
  const QString bad = files.bytes(QStringLiteral("bad.ZTX"), "short");
  const QString c = files.wqd(QStringLiteral("C.WQD"));
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({a, bad, c}));
  EXPECT_EQ(tags(), QStringList{QStringLiteral("1")});
  EXPECT_EQ(gDataWindows.size(), 2u);
  EXPECT_FALSE(frame->isMaximized());
  EXPECT_FALSE(frame->splashWasShown());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(21));
  // After a failure the frame keeps its restored size and no splash is shown.
  EXPECT_EQ(boxes.shown()[0].title, bad);
  EXPECT_EQ(gOpenList, (QStringList{a, bad, c}));
}

TEST_F(FrameTest, AllFilesGoodEndMaximisedAndASlotIsNeverReused) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("1.ZTX")), files.wqd(QStringLiteral("2.WQD")),
                                   files.txd(QStringLiteral("B3.TXD"))}));
  EXPECT_TRUE(frame->isMaximized());
  // Slots are used in file order, 1 to 3.
  EXPECT_EQ(tags(), (QStringList{"1", "2", "3"}));
  // Closing the second leaves its slot empty; the next file gets slot 4.
  ASSERT_TRUE(frame->dataSubWindows()[1]->close());
  // The closed sub window is deleted later, so this flush is needed before its slot is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gDataWindows[2], nullptr);
  frame->LinkExecute({files.ztx(QStringLiteral("4.ZTX"))});
  // Slot 2 stays empty and is never reused: the next file takes slot 4, and the array grows to 5
  // entries.
  EXPECT_EQ(tags(), (QStringList{"1", "3", "4"}));
  EXPECT_EQ(gDataWindows.size(), 5u);
  // A failed open leaves the array as it was; an empty path fails without a message.
  frame->LinkExecute({QString(), files.ztx(QStringLiteral("5.ZTX"))});
  EXPECT_EQ(gDataWindows.size(), 5u);
  EXPECT_EQ(tags(), (QStringList{"1", "3", "4"}));
  // A file that is too short shows one message and leaves the array unchanged.
  frame->LinkExecute({files.bytes(QStringLiteral("6.ZTX"), "x")});
  EXPECT_EQ(gDataWindows.size(), 5u);
  EXPECT_EQ(boxes.shown().size(), 1u);
  // An empty hand-over opens nothing and shows nothing.
  frame->LinkExecute({});
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// The non-local address in the drop is skipped. The two local files open as new slots through the
// frame, and the target window keeps its own file.
TEST_F(FrameTest, ADropOnADataWindowOpensNewWindowsThroughTheFrame) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("D.ZTX"))}));
  FrmMain* target = qobject_cast<FrmMain*>(frame->dataSubWindows()[0]->widget());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(files.wqd(QStringLiteral("E.WQD"))), QUrl(QStringLiteral("https://x.org/F.ZTX")),
                QUrl::fromLocalFile(files.ztx(QStringLiteral("G.ZTX")))});
  target->OLEDragDrop(&data);
  EXPECT_EQ(tags(), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(target->fileName[1], QStringLiteral("D.ZTX"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrameTest, OpenDialogAcceptsFullPathsOnly) {
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
  ASSERT_TRUE(makeFrame().Startup({}));
  // A cancelled dialog opens nothing and shows nothing; a relative path gives message 10 instead.
  dialogs.cancelNext();
  frame->menu2Click(1);
  dialogs.answerNext({QStringLiteral("relative/A.ZTX")});
  frame->menu2Click(1);
  EXPECT_EQ(boxes.texts(), QStringList{MessageText(10)});
  dialogs.answerNext({files.ztx(QStringLiteral("H.ZTX")), files.wqd(QStringLiteral("I.WQD"))});
  frame->menu2Click(1);
  EXPECT_EQ(tags(), (QStringList{"1", "2"}));
  // Each of the three clicks made a request, and the first asks for many files with the last
  // filter starting with message 33.
  ASSERT_EQ(dialogs.requests().size(), 3u);
  EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::OpenMany);
  EXPECT_TRUE(dialogs.requests()[0].filters.last().startsWith(MessageText(33)));
}

// The next dialog starts in the folder of a scan that opened, not in one that failed.
TEST_F(FrameTest, OnlyAnOpenThatSucceededMovesTheFolderLastUsed) {
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
  // Forgetting the folder first makes the home folder the expected value after a failed open.
  ForgetLastDialogFolder();
  ASSERT_TRUE(makeFrame().Startup({}));
  testing::SampleFiles broken;
  dialogs.answerNext({broken.bytes(QStringLiteral("bad.ZTX"), "short")});
  frame->menu2Click(1);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(LastDialogFolder(), QDir::homePath());
  dialogs.answerNext({files.ztx(QStringLiteral("J.ZTX"))});
  frame->menu2Click(1);
  EXPECT_EQ(tags(), QStringList{"1"});
  EXPECT_EQ(LastDialogFolder(), QDir(files.dir.path()).absolutePath());
  // Forgotten again, so later tests do not start in this temporary folder.
  ForgetLastDialogFolder();
}

// A data window closed while its settings dialog or About box is open (the program was
// asked to end): the window goes, the dialog stays until it is closed, nothing else goes
// with them.
TEST_F(FrameTest, ADataWindowClosedUnderItsDialogTakesNothingWithIt) {
  // Menu7Click(0) and Menu9Click(0) each run a modal dialog. The zero timer fires inside that
  // dialog's loop: it takes the modal widget, closes the data window under it, then a second timer
  // closes the dialog so that the command returns.
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({}));
  const std::function<void(FrmMain*)> commands[] = {[](FrmMain* w) { w->Menu7Click(0); },
                                                    [](FrmMain* w) { w->Menu9Click(0); }};
  for (const auto& command : commands) {
    frame->openPaths({files.ztx(QStringLiteral("S.ZTX"))});
    ASSERT_EQ(frame->dataSubWindows().size(), 1);
    // QPointer lets the test see that the sub window was deleted, rather than being left with a
    // dangling pointer.
    QPointer<QMdiSubWindow> sub = frame->dataSubWindows()[0];
    QPointer<QWidget> dialog;
    QTimer::singleShot(0, frame.get(), [&] {
      dialog = QApplication::activeModalWidget();
      if (sub) sub->close();
      QTimer::singleShot(0, frame.get(), [&] {
        EXPECT_TRUE(dialog);
        if (dialog) dialog->close();
      });
    });
    command(qobject_cast<FrmMain*>(sub->widget()));
    // The closed sub window is deleted later, so it has to be flushed before it can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sub);
    EXPECT_TRUE(frame->dataSubWindows().isEmpty());
    EXPECT_TRUE(frame->isVisible());
  }
}

TEST_F(FrameTest, TheActiveDataWindowsMenusReplaceTheFrames) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("M.ZTX"))}));
  QMdiSubWindow* sub = frame->dataSubWindows()[0];
  frame->mdiArea()->setActiveSubWindow(sub);
  FrmMain* w = qobject_cast<FrmMain*>(sub->widget());
  EXPECT_EQ(w->isActive, -1);
  // While a data window is active, the menu bar shows that window's menus. Once it closes, the
  // frame's own menus come back.
  EXPECT_EQ(frame->menuBar()->actions().first(), w->Menu1[0]->menuAction());
  ASSERT_TRUE(sub->close());
  EXPECT_EQ(frame->menuBar()->actions().first(), frame->Menu1[0]->menuAction());
}

// Ctrl+F4 closes the active data window as its close button does: a modified window asks
// first and stays on Cancel; the other windows stay. Also on a desktop whose close keys
// leave Ctrl+F4 out (as X11 desktops do; the test platform's include it).
TEST_F(FrameTest, CtrlF4ClosesTheActiveDataWindowAfterItsSaveQuestion) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("K1.ZTX")), files.ztx(QStringLiteral("K2.ZTX"))}));
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QMdiSubWindow* first = frame->dataSubWindows()[0];
  QMdiSubWindow* second = frame->dataSubWindows()[1];
  frame->mdiArea()->setActiveSubWindow(first);
  // Giving each system menu's last action Ctrl+W mimics a desktop whose close key is not Ctrl+F4,
  // so Ctrl+F4 has to be handled by the window itself. Ctrl+W still closes the window later on.
  for (QMdiSubWindow* sub : {first, second}) sub->systemMenu()->actions().last()->setShortcut(Qt::CTRL | Qt::Key_W);
  frame->mdiArea()->setActiveSubWindow(second);
  auto* w = qobject_cast<FrmMain*>(second->widget());
  w->picb->setFocus();
  // A modified window asks before closing, with its file path as the message title.
  w->modified = -1;
  boxes.answerNext(MsgAnswer::Cancel);
  QTest::keyClick(w->picb, Qt::Key_F4, Qt::ControlModifier);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, files.path(QStringLiteral("K2.ZTX")));
  EXPECT_EQ(frame->dataSubWindows().size(), 2);

  // Answering No closes the window without saving, and its slot 2 becomes empty.
  boxes.answerNext(MsgAnswer::No);
  QTest::keyClick(w->picb, Qt::Key_F4, Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(boxes.shown().size(), 2u);
  ASSERT_EQ(frame->dataSubWindows().size(), 1);
  EXPECT_EQ(frame->dataSubWindows()[0], first);
  EXPECT_EQ(gDataWindows[2], nullptr);

  // The remaining window, unmodified, closes at once; the platform's own key still works.
  frame->mdiArea()->setActiveSubWindow(first);
  qobject_cast<FrmMain*>(first->widget())->picb->setFocus();
  // The unmodified window closes with no question, so the count of boxes stays at 2.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->dataSubWindows().isEmpty());
  EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(FrameTest, ClosingTheFrameAsksEachModifiedWindowAndStaysOpenOnCancel) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("P.ZTX")), files.ztx(QStringLiteral("Q.ZTX"))}));
  for (QMdiSubWindow* s : frame->dataSubWindows()) qobject_cast<FrmMain*>(s->widget())->modified = -1;
  // The windows are asked in order. P is answered No and closes; Q is answered Cancel, which stops
  // the frame from closing and leaves only Q open.
  boxes.answerNext(MsgAnswer::No);
  boxes.answerNext(MsgAnswer::Cancel);
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(frame->dataSubWindows().size(), 1);
  // A second close asks Q again, making three boxes, and this time the frame closes.
  boxes.answerNext(MsgAnswer::No);
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(boxes.shown()[0].title, files.path(QStringLiteral("P.ZTX")));
  EXPECT_EQ(boxes.shown()[1].title, files.path(QStringLiteral("Q.ZTX")));
}

TEST_F(FrameTest, ALanguageChangeRecaptionsTheFrameOnItsNextActivation) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({}));
  // A report window open in the frame's work area.
  frame->fileMenu(7);
  frmExcelForm* report = ShowExcelForm(ReportArea());
  ASSERT_TRUE(report);
  const QString japanese = frame->Menu1[0]->title();
  // Activation with an unchanged language leaves the titles as they were.
  frame->FrameActivate();
  EXPECT_EQ(frame->Menu1[0]->title(), japanese);
  // The settings dialog wrote the new language and changed Language only.
  QTemporaryDir copy;
  QDir(copy.path()).mkpath(QStringLiteral("Laini"));
  for (const char* f : {"Laini/JP.ini", "Laini/EN.ini"})
    QFile::copy(QStringLiteral(TQ_SYSTEMDATA_DIR "/") + QString::fromLatin1(f), copy.filePath(QString::fromLatin1(f)));
  QFile ini(copy.filePath(QStringLiteral("Default.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // A Default.ini holding only the Language key is enough for the next activation to load English.
  ini.write("[Language]\r\nLanguage=EN\r\n");
  ini.close();
  SetSystemDataDir(copy.path());
  // Setting Language copies what OK would have done, while LanguageLoaded is left unchanged.
  gDefaultSettings.Language = QStringLiteral("EN");
  frame->FrameActivate();
  EXPECT_EQ(gDefaultSettings.LanguageLoaded, QStringLiteral("EN"));
  EXPECT_NE(frame->Menu1[0]->title(), japanese);
  EXPECT_EQ(frame->Menu1[0]->title(), gLanguageTexts.Menu1[0]);
  EXPECT_EQ(frame->windowTitle(), gLanguageTexts.WindowTitle);
  EXPECT_EQ(report->windowTitle(), gLanguageTexts.Menu2[6]);
  EXPECT_EQ(report->H_Text[0]->text(), QStringLiteral("TiTle:"));
  EXPECT_TRUE(boxes.shown().empty());
}

// What a data window shows beside its picture, caption by caption.
QStringList ShownTexts(const FrmMain* w) {
  QStringList out{w->windowTitle(), w->lblCursor->text(), w->lbl_GPSDate->text(), w->lbl_Location->text(),
                  w->mklist->count() ? w->mklist->item(0)->text() : QString()};
  for (const auto* pair : {&w->lblCursorX, &w->lblCursorY, &w->lblYuudenritu, &w->lblTire, &w->lblSpeed})
    for (const QLabel* l : *pair) out << l->text();
  for (const QLabel* l : w->lblMaker) out << l->text();
  return out;
}

// Closes the settings dialog with Esc as soon as it shows.
void EscapeTheNextDialog() {
  // A zero timer fires once the dialog's modal loop is running; if no modal widget is active at
  // that point, nothing is pressed.
  QTimer::singleShot(0, [] {
    if (QWidget* d = QApplication::activeModalWidget()) QTest::keyClick(d, Qt::Key_Escape);
  });
}

TEST_F(FrameTest, EveryWindowShowsItsReadoutAgainAfterTheSettingsDialogAndInTheNewLanguage) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("R.ZTX"), 60), files.ztx(QStringLiteral("S.ZTX"), 60)}));
  QList<FrmMain*> windows;
  for (QMdiSubWindow* s : frame->dataSubWindows()) windows << qobject_cast<FrmMain*>(s->widget());
  ASSERT_EQ(windows.size(), 2);
  const QStringList japanese = ShownTexts(windows[1]);
  ASSERT_TRUE(windows[1]->lbl_GPSDate->text().startsWith(QStringLiteral("GPS測位時刻")));

  // Left with Esc: nothing changes on either window.
  EscapeTheNextDialog();
  windows[0]->Menu7Click(0);
  EXPECT_EQ(ShownTexts(windows[1]), japanese);
  // mid(1) skips the window titles, which differ by file name, and compares everything else.
  EXPECT_EQ(ShownTexts(windows[0]).mid(1), ShownTexts(windows[1]).mid(1));

  // The dialog chose English: both windows and the frame speak it at once.
  QTemporaryDir copy;
  QDir(copy.path()).mkpath(QStringLiteral("Laini"));
  for (const char* f : {"Laini/JP.ini", "Laini/EN.ini"})
    QFile::copy(QStringLiteral(TQ_SYSTEMDATA_DIR "/") + QString::fromLatin1(f), copy.filePath(QString::fromLatin1(f)));
  // Rewrites the whole file with the Language key alone. An ASSERT failure inside the lambda only
  // returns from the lambda, not from the test.
  auto writeLanguage = [&](const char* language) {
    QFile ini(copy.filePath(QStringLiteral("Default.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[Language]\r\nLanguage=") + language + "\r\n");
  };
  writeLanguage("EN");
  SetSystemDataDir(copy.path());
  // The dialog is again left with Esc; the Default.ini written just before still brings English to
  // both windows and to the frame.
  EscapeTheNextDialog();
  windows[0]->Menu7Click(0);
  ASSERT_EQ(gDefaultSettings.LanguageLoaded, QStringLiteral("EN"));
  for (FrmMain* w : windows) {
    const QStringList english = ShownTexts(w);
    ASSERT_EQ(english.size(), japanese.size());
    for (int i = 0; i < english.size(); ++i) {
      // No caption may become empty where the Japanese one had text.
      EXPECT_FALSE(english[i].isEmpty() && !japanese[i].isEmpty()) << i;
      // Every text but the numbers is now another, none of it Japanese.
      for (QChar c : english[i]) EXPECT_LT(c.unicode(), 0x2000) << english[i].toStdString();
    }
    // The tire label is looked up one past TireOp in the Tire texts.
    EXPECT_EQ(w->lblTire[1]->text(), gLanguageTexts.Tire[size_t(w->dataInfo.TireOp + 1)]);
    EXPECT_TRUE(w->lblMaker[12]->text().startsWith(gLanguageTexts.MarkerList[2] + QLatin1Char('(')));
    EXPECT_TRUE(w->mklist->item(0)->text().contains(gLanguageTexts.MarkerList[1] + QLatin1Char('(')));
  }
  EXPECT_EQ(frame->Menu1[0]->title(), gLanguageTexts.Menu1[0]);

  // Back to Japanese from the frame's own settings road (the dialog chose it).
  writeLanguage("JP");
  // Both the file and the settings are set back to JP, and this time the frame's own menu opens
  // the dialog.
  gDefaultSettings.Language = QStringLiteral("JP");
  EscapeTheNextDialog();
  frame->Menu7Click(0);
  EXPECT_EQ(ShownTexts(windows[1]), japanese);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrameTest, NewWindowsOpenInsideTheWorkspaceWhichScrollsToWhatReachesPast) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({}));
  // A normal-sized, large frame makes room for the whole cascade, so no scroll bar is expected at
  // first.
  frame->showNormal();
  frame->resize(1800, 1400);
  QCoreApplication::processEvents();
  QStringList paths;
  for (int i = 0; i < 5; ++i) paths << files.ztx(QStringLiteral("W%1.ZTX").arg(i), 60);
  frame->openPaths(paths);
  const QRect workspace = frame->mdiArea()->viewport()->rect();
  QList<QPoint> corners;
  for (QMdiSubWindow* s : frame->dataSubWindows()) {
    // Each window stands wholly inside the workspace, below and right of the one before
    // it until the cascade starts over.
    EXPECT_TRUE(workspace.contains(s->geometry())) << s->geometry().x() << "," << s->geometry().y();
    // No two windows share a corner. The first window sits at 0,0 and the second lower down.
    EXPECT_FALSE(corners.contains(s->pos()));
    corners << s->pos();
  }
  EXPECT_EQ(corners.first(), QPoint(0, 0));
  ASSERT_EQ(corners.size(), 5);
  EXPECT_GT(corners[1].y(), 0);
  EXPECT_FALSE(frame->mdiArea()->verticalScrollBar()->isVisible());
  // A workspace smaller than a window scrolls to the rest of it.
  frame->resize(500, 400);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->mdiArea()->verticalScrollBar()->isVisible());
  EXPECT_TRUE(frame->mdiArea()->horizontalScrollBar()->isVisible());
  EXPECT_GT(frame->mdiArea()->verticalScrollBar()->maximum(), 0);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrameTest, F10OrAltSelectsTheMenuBarAndTheArrowsWalkIt) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("K.ZTX"))}));
  QApplication::setActiveWindow(frame.get());
  QMdiSubWindow* sub = frame->dataSubWindows()[0];
  frame->mdiArea()->setActiveSubWindow(sub);
  FrmMain* w = qobject_cast<FrmMain*>(sub->widget());
  QMenuBar* bar = frame->menuBar();
  // The data window's menus are the ones on the bar, so their actions are compared rather than the
  // frame's.
  const QList<QMenu*> menus = w->menuBarMenus();
  ASSERT_GE(menus.size(), 3);
  // Each key is pressed from the picture box. Alt is sent with its own modifier, as a real press
  // of Alt would carry it.
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::NoModifier}, std::pair{Qt::Key_Alt, Qt::AltModifier}}) {
    w->picb->setFocus();
    ASSERT_TRUE(w->picb->hasFocus());
    QTest::keyClick(w->picb, key, modifiers);
    // The first menu is selected but not opened. Right moves the selection, and Down opens the
    // menu.
    EXPECT_EQ(bar->activeAction(), menus[0]->menuAction()) << key;
    EXPECT_FALSE(menus[0]->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), menus[1]->menuAction()) << key;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(menus[1]->isVisible()) << key;
    QTest::keyClick(menus[1], Qt::Key_Escape);
    // The first Esc closes the open menu; the second leaves the bar with no action active.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr) << key;
  }
}

// With no scan open the keys reach the frame itself: F10 and Alt select its first menu,
// Alt with a letter opens the menu of that letter, Alt+F the File menu.
TEST_F(FrameTest, WithNoScanOpenF10AltAndAltFReachTheFramesMenus) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({}));
  QApplication::setActiveWindow(frame.get());
  // With no data window open, focus on the frame itself receives the keys.
  frame->setFocus();
  QMenuBar* bar = frame->menuBar();
  const QList<QAction*> menus = bar->actions();
  ASSERT_GE(menus.size(), 3);
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::NoModifier}, std::pair{Qt::Key_Alt, Qt::AltModifier}}) {
    QTest::keyClick(frame.get(), key, modifiers);
    EXPECT_EQ(bar->activeAction(), menus[0]) << key;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr) << key;
  }
  QTest::keyClick(frame.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(bar->activeAction(), menus[0]);
  EXPECT_TRUE(menus[0]->menu()->isVisible());
  menus[0]->menu()->close();
  // "Help" (Japanese titles have no letter: only Alt+F answers there).
  if (menus.last()->text().startsWith(QLatin1Char('H'))) {
    QTest::keyClick(frame.get(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(bar->activeAction(), menus.last());
    menus.last()->menu()->close();
  }
}

TEST_F(FrameTest, HelpMenuOpensTheHomePageAndTheAboutBoxClosesWithEscOrEnter) {
  ScriptedMessages boxes;
  RecordingShell shell;
  ASSERT_TRUE(makeFrame().Startup({}));
  // Each Help click opens the home page address once through the shell.
  frame->Menu9Click(1);
  frame->Menu9Click(1);
  EXPECT_EQ(shell.opened, (QStringList{HomePageAddress(), HomePageAddress()}));
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    bool sawAbout = false;
    // Inspects the About box from inside its modal loop, clicks the home page label, then closes
    // the box with the current key.
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
      if (!about) return;
      sawAbout = true;
      EXPECT_EQ(about->lblTitle->text(), gLanguageTexts.WindowTitle);
      EXPECT_EQ(about->lblHP->text(), MessageText(37));
      EXPECT_TRUE(about->lblVersion->text().startsWith(QStringLiteral("Ver ")));
      about->lblHPClick();
      QTest::keyClick(about, Qt::Key(key));
    });
    frame->Menu9Click(0);
    EXPECT_TRUE(sawAbout);
  }
  // Two Help clicks plus one label click per About box make four opens.
  EXPECT_EQ(shell.opened.size(), 4);
}

TEST(Splash, ClosesItselfOnTheNineteenthTickWithTheLogo285PixelsLeft) {
  frmSplash splash;
  const int x0 = splash.imgLogo->x();
  EXPECT_TRUE(splash.Tmr1->isActive());
  // The timer is still running after 18 ticks. The 19th tick stops it, accepts the dialog, and
  // leaves the logo 285 pixels left of where it started.
  for (int i = 0; i < 18; ++i) splash.Tmr1Timer();
  EXPECT_TRUE(splash.Tmr1->isActive());
  splash.Tmr1Timer();
  EXPECT_FALSE(splash.Tmr1->isActive());
  EXPECT_EQ(splash.result(), QDialog::Accepted);
  EXPECT_EQ(splash.ticks(), 19);
  EXPECT_EQ(x0 - splash.imgLogo->x(), 285);
  EXPECT_TRUE(splash.lblVersion->text().startsWith(QStringLiteral("Ver. ")));
}

}  // namespace
}  // namespace tq

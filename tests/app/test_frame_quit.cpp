// A request to end the program (as the quit signal makes it: modal windows closed first,
// then the frame's close) that comes while the program cannot close waits and is carried
// out once it can, with the usual save questions; one that closes the note editor keeps
// what was typed in it; the end of the desktop session takes the same road.

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "app/ui/frm_mdi.h"
#include "app/ui/frm_note.h"
#include "measurement/header_texts.h"
#include "measurement/wqd_file.h"
#include "measurement/ztx_file.h"
#include "platform/messages.h"
#include "platform/ui/quit_signal.h"
#include "program/frame_state.h"
#include "program/note_hand_over.h"
#include "systemdata/language_texts.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

class FrameQuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseProgramSystemData();
    gSettingsClosed = 0;
  }
  void TearDown() override {
    EXPECT_FALSE(QuitWaiting());
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDataWindows.clear();
  }
  FrmMDI& makeFrame() {
    frame = std::make_unique<FrmMDI>(FrmMDI::Options{false});
    return *frame;
  }
  FrmMain* window(int i) const { return qobject_cast<FrmMain*>(frame->dataSubWindows().at(i)->widget()); }
  bool anyLoading() const {
    const auto subs = frame->dataSubWindows();
    return std::any_of(subs.begin(), subs.end(),
                       [](QMdiSubWindow* s) { return qobject_cast<FrmMain*>(s->widget())->isLoading(); });
  }
  // What the quit signal runs.
  void requestQuit() {
    RunOutsideModalWindows([f = QPointer<FrmMDI>(frame.get())] {
      if (f) f->close();
    });
  }
  static bool waitUntil(const std::function<bool()>& done) { return testing::RunEventsUntil(done, 2000); }
  std::unique_ptr<FrmMDI> frame;
  testing::SampleFiles files;
};

QString SavedNote(const QString& path) {
  Measurement saved;
  return ReadWqdFile(path, saved) ? saved.dataInfo.Note : QStringLiteral("<unreadable>");
}

// The company name of a ZTX file's comment.
QString SavedCompany(const QString& path) {
  Measurement saved;
  if (!ReadZtxFile(path, saved)) return QStringLiteral("<unreadable>");
  const auto& field = saved.ztxHeader.CompanyName;
  return CommentFieldText(QByteArrayView(field.data(), field.size()));
}

// Nothing is asked while the load runs; once it has ended the frame closes as ever: a
// modified window asks, Cancel keeps the program (and nothing waits any more), No lets it
// end.
TEST_F(FrameQuitTest, AQuitDuringALoadIsCarriedOutOnceTheLoadHasEnded) {
  ScriptedMessages boxes;
  const QString first = files.ztx(QStringLiteral("A.ZTX"));
  ASSERT_TRUE(makeFrame().Startup({first}));
  window(0)->modified = -1;
  struct Case {
    MsgAnswer answer;
    bool ends;
  } cases[] = {{MsgAnswer::Cancel, false}, {MsgAnswer::No, true}};
  int scan = 0;
  for (const Case& c : cases) {
    boxes.clear();
    bool askedWhileLoading = false;
    QTimer::singleShot(0, frame.get(), [&] {
      askedWhileLoading = anyLoading();
      requestQuit();
      requestQuit();  // a second request changes nothing
    });
    boxes.answerNext(c.answer);
    frame->openPaths({files.ztx(QStringLiteral("L%1.ZTX").arg(++scan), 300)});
    EXPECT_TRUE(askedWhileLoading);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(frame->dataSubWindows().size(), 2);  // the load was not cut short
    EXPECT_TRUE(window(1)->isVisible());
    EXPECT_TRUE(QuitWaiting());
    waitUntil([&] { return !boxes.shown().empty() && !QuitWaiting(); });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, MessageText(32));
    EXPECT_EQ(boxes.shown()[0].title, first);
    waitUntil([&] { return frame->isVisible() == !c.ends; });
    EXPECT_EQ(frame->isVisible(), !c.ends);
    if (c.ends) EXPECT_TRUE(frame->dataSubWindows().isEmpty());
    else ASSERT_EQ(frame->dataSubWindows().size(), 2);
    if (!c.ends) {
      // The cancelled request is gone: the next window's load ends without a close.
      window(1)->parentWidget()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_EQ(frame->dataSubWindows().size(), 1);
    }
  }
}

// A data window's File > Exit chosen while another scan loads waits for the load too.
TEST_F(FrameQuitTest, ExitChosenDuringALoadEndsTheProgramAfterIt) {
  ScriptedMessages boxes;
  ASSERT_TRUE(makeFrame().Startup({files.ztx(QStringLiteral("E.ZTX"))}));
  FrmMain* first = window(0);
  bool chosenWhileLoading = false;
  QTimer::singleShot(0, frame.get(), [&] {
    chosenWhileLoading = anyLoading();
    first->menu2[11]->trigger();
  });
  frame->openPaths({files.ztx(QStringLiteral("F.ZTX"), 300)});
  EXPECT_TRUE(chosenWhileLoading);
  ASSERT_EQ(frame->dataSubWindows().size(), 2);
  EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
  EXPECT_TRUE(frame->dataSubWindows().isEmpty());
  EXPECT_TRUE(boxes.shown().empty());
}

// The detection finishes and places its markers; then the window, modified by them,
// asks before the program ends.
TEST_F(FrameQuitTest, AQuitDuringADetectionWaitsForItsEndAndAsksAboutItsMarkers) {
  ScriptedMessages boxes;
  const QString path = files.ztx(QStringLiteral("D.ZTX"), 400);
  ASSERT_TRUE(makeFrame().Startup({path}));
  FrmMain* w = window(0);
  bool askedWhileDetecting = false;
  QTimer::singleShot(0, frame.get(), [&] {
    askedWhileDetecting = w->isDetecting();
    requestQuit();
  });
  boxes.answerNext(MsgAnswer::Ok);  // the confirmation
  boxes.answerNext(MsgAnswer::No);  // the save question
  w->Menu19_0Click(0);
  EXPECT_TRUE(askedWhileDetecting);
  ASSERT_EQ(boxes.shown().size(), 1u);  // the confirmation only, so far
  EXPECT_EQ(w->modified, -1);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[1].text, MessageText(32));
  EXPECT_EQ(boxes.shown()[1].title, path);
  EXPECT_TRUE(frame->dataSubWindows().isEmpty());
}

// The program ended while the editor is open: a changed note or comment goes to the window
// as Save hands it, its save question offers it and Yes writes it; an editor whose texts
// are the window's asks nothing and the program ends at once.
TEST_F(FrameQuitTest, AQuitUnderTheNoteEditorOffersWhatWasTypedForSaving) {
  struct Case {
    const char* name;
    bool ztx;
    QString typed;
  } cases[] = {
      {"N1.WQD", false, QStringLiteral("Pier 3 east")},
      {"N2.WQD", false, QString()},
      {"C1.ZTX", true, QStringLiteral("ACME")},
      {"C2.ZTX", true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes;
    const QString path = c.ztx ? files.ztx(QString::fromLatin1(c.name)) : files.wqd(QString::fromLatin1(c.name));
    ASSERT_TRUE(makeFrame().Startup({path}));
    FrmMain* w = window(0);
    QString handed;
    QTimer::singleShot(0, frame.get(), [&] {
      auto* editor = qobject_cast<frmNote*>(QApplication::activeModalWidget());
      ASSERT_TRUE(editor);
      QWidget* box = c.ztx ? static_cast<QWidget*>(editor->Text2) : static_cast<QWidget*>(editor->Text1);
      QTest::keyClicks(box, c.typed);
      handed = c.ztx ? editor->Text2->text() : NoteFromEditor(editor->Text1->toPlainText());
      requestQuit();
    });
    boxes.answerNext(MsgAnswer::Yes);
    w->Menu7[2]->trigger();  // returns when the editor has gone
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    if (c.typed.isEmpty()) {
      EXPECT_TRUE(boxes.shown().empty());
      continue;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, MessageText(32));
    EXPECT_EQ(boxes.shown()[0].title, path);
    ASSERT_TRUE(handed.contains(c.typed));
    EXPECT_EQ(c.ztx ? SavedCompany(path) : SavedNote(path), handed);
  }
}

// The end of the desktop session (the application's Quit event) takes the same road: the
// editor open at the time hands its note on and the window asks before the program ends.
TEST_F(FrameQuitTest, TheEndOfTheSessionTakesTheRoadOfTheQuitSignal) {
  ScriptedMessages boxes;
  const QString path = files.wqd(QStringLiteral("S.WQD"));
  ASSERT_TRUE(makeFrame().Startup({path}));
  const QuitEventFilter sessionEnd([this] { return frame->isVisible(); }, [this] { frame->close(); });
  FrmMain* w = window(0);
  QTimer::singleShot(0, frame.get(), [&] {
    auto* editor = qobject_cast<frmNote*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->Text1, QStringLiteral("site B "));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  });
  boxes.answerNext(MsgAnswer::No);
  w->Menu7[2]->trigger();
  EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(32));
  EXPECT_EQ(boxes.shown()[0].title, path);
}

// Questions shown as real modal windows, each answered Yes a moment after it opened unless
// something closed it first (as a second quit request that does not join the first would:
// that close is the question's Cancel). onShown runs once the question's loop runs.
class ModalQuestions : public MessagePresenter {
 public:
  ModalQuestions() : previous_(InstallMessagePresenter(this)) {}
  ~ModalQuestions() override { InstallMessagePresenter(previous_); }
  MsgAnswer present(const MessageRequest& request) override {
    shown.push_back(request);
    QDialog box;
    box.setModal(true);
    QTimer::singleShot(0, &box, [this] {
      if (onShown) onShown();
    });
    QTimer::singleShot(300, &box, &QDialog::accept);
    return box.exec() == QDialog::Accepted ? MsgAnswer::Yes : MsgAnswer::Cancel;
  }
  std::vector<MessageRequest> shown;
  std::function<void()> onShown;

 private:
  MessagePresenter* previous_;
};

// A window whose note was changed and handed over, as the editor's Save does.
FrmMain* ChangeNote(FrmMain* w, const QString& note) {
  w->dataInfo.Note = note;
  w->modified = -1;
  return w;
}

// A request that comes while the save question of another is open joins it: the question
// stays, its Yes saves, and the program ends once.
TEST_F(FrameQuitTest, ASecondRequestJoinsTheQuitUnderWay) {
  ModalQuestions questions;
  const QString path = files.wqd(QStringLiteral("J.WQD"));
  ASSERT_TRUE(makeFrame().Startup({path}));
  ChangeNote(window(0), QStringLiteral("joined"));
  auto quit = [f = QPointer<FrmMDI>(frame.get())] {
    if (f) f->close();
  };
  bool underWay = false;
  questions.onShown = [&] {
    underWay = QuitUnderWay();
    RequestQuit(quit);
  };
  RequestQuit(quit);
  EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
  EXPECT_TRUE(underWay);
  ASSERT_EQ(questions.shown.size(), 1u);
  EXPECT_EQ(questions.shown[0].text, MessageText(32));
  EXPECT_EQ(SavedNote(path), QStringLiteral("joined"));
  EXPECT_FALSE(QuitUnderWay());
}

// SIGHUP (a closed terminal) is a quit request as SIGTERM is; SIGTERM followed at once by
// SIGHUP (a login session's scope stopping) asks once: Yes writes the note.
TEST_F(FrameQuitTest, HangUpAndTerminateAskBeforeTheProgramEnds) {
  static std::function<void()> onSignal;
  InstallQuitSignalHandler([] {
    if (onSignal) onSignal();
  });
  struct Case {
    const char* name;
    std::vector<int> raised;
  } cases[] = {{"H.WQD", {SIGHUP}}, {"TH.WQD", {SIGTERM, SIGHUP}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalQuestions questions;
    const QString path = files.wqd(QString::fromLatin1(c.name));
    ASSERT_TRUE(makeFrame().Startup({path}));
    onSignal = [f = QPointer<FrmMDI>(frame.get())] {
      if (f) f->close();
    };
    ChangeNote(window(0), QString::fromLatin1(c.name));
    for (int sig : c.raised) ::raise(sig);
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    ASSERT_EQ(questions.shown.size(), 1u);
    EXPECT_EQ(questions.shown[0].title, path);
    EXPECT_EQ(SavedNote(path), QString::fromLatin1(c.name));
    onSignal = nullptr;
  }
}

// A desktop session manager's connection as the program sees it: each message arrives on
// a socket whose notifier the event loop activates, and the program's answer to it runs in
// that activation (as Qt runs the save step's signal and the die's Quit event).
class FakeSessionManager {
 public:
  FakeSessionManager() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) ADD_FAILURE() << "no socket pair";
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char b = 0;
      [[maybe_unused]] const ssize_t n = ::read(fds_[1], &b, 1);
      if (arrivals_.empty()) return;
      const std::function<void()> arrival = std::move(arrivals_.front());
      arrivals_.pop_front();
      if (arrival) arrival();
    });
  }
  ~FakeSessionManager() {
    notifier_.reset();
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  // The save step: the frame's answer, true when the session may end.
  bool saveStep(FrmMDI& frame) {
    bool mayEnd = false;
    send([&] { mayEnd = frame.AskBeforeSessionEnds(); });
    return mayEnd;
  }
  // What follows a checkpoint's save step: nothing for the program to do.
  void saveComplete() { send({}); }
  // The end of the session.
  void die() {
    send([] {
      QEvent quit(QEvent::Quit);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
  }

 private:
  // Sends one message and runs the event loop until it has been read.
  void send(std::function<void()> arrival) {
    arrivals_.push_back(std::move(arrival));
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(fds_[0], &b, 1);
    QDeadlineTimer deadline(2000);
    while (!arrivals_.empty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(arrivals_.empty()) << "the message was not read";
  }
  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  std::deque<std::function<void()>> arrivals_;
};

// The session manager's save step (before a logout, or a checkpoint): a window with
// changes asks as the frame's close does but stays open. Cancel (or a program busy with a
// load or a command) stops the logout; Yes saves. After No the end of the session that
// follows at once closes the window without asking again, unless it was changed after the
// answer; after a checkpoint (its "save complete" comes first) the user went on working,
// and the end asks again.
TEST_F(FrameQuitTest, TheSessionSaveStepAsksAndItsCancelStopsTheLogout) {
  struct Case {
    const char* name;
    MsgAnswer answer;
    bool busy;
    bool checkpoint;
    bool changedAfter;
    bool mayEnd;
    bool askedAtTheEnd;
    QString note;  // in the file once the session has ended
  } cases[] = {
      {"C.WQD", MsgAnswer::Cancel, false, false, false, false, false, QString()},
      {"B.WQD", MsgAnswer::Yes, true, false, false, false, false, QString()},
      {"Y.WQD", MsgAnswer::Yes, false, false, false, true, false, QStringLiteral("typed")},
      {"N.WQD", MsgAnswer::No, false, false, false, true, false, QString()},
      {"M.WQD", MsgAnswer::No, false, false, true, true, true, QStringLiteral("typed later")},
      {"K.WQD", MsgAnswer::No, false, true, false, true, true, QStringLiteral("typed")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes;
    FakeSessionManager manager;
    const QString path = files.wqd(QString::fromLatin1(c.name));
    const QString before = SavedNote(path);
    ASSERT_TRUE(makeFrame().Startup({path}));
    FrmMain* w = ChangeNote(window(0), QStringLiteral("typed"));
    boxes.answerNext(c.answer);
    std::optional<QuitHold> busy;
    if (c.busy) busy.emplace();
    EXPECT_EQ(manager.saveStep(*frame), c.mayEnd);
    busy.reset();
    EXPECT_EQ(boxes.shown().size(), c.busy ? 0u : 1u);
    ASSERT_EQ(frame->dataSubWindows().size(), 1);  // the save step closes nothing
    EXPECT_EQ(w->modified != 0, c.answer != MsgAnswer::Yes || c.busy);
    if (!c.mayEnd) {
      EXPECT_EQ(SavedNote(path), before);
      continue;
    }
    if (c.checkpoint) manager.saveComplete();
    // The session ends.
    boxes.clear();
    if (c.changedAfter) ChangeNote(w, QStringLiteral("typed later"));
    boxes.answerNext(MsgAnswer::Yes);
    const QuitEventFilter sessionEnd([this] { return frame->isVisible(); },
                                     [this] { frame->closeAsTheSessionEnds(); });
    manager.die();
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    EXPECT_EQ(boxes.shown().size(), c.askedAtTheEnd ? 1u : 0u);
    EXPECT_EQ(SavedNote(path), c.note.isEmpty() ? before : c.note);
  }
}

// A save step while the note or comment editor is open: the typed text goes to the window
// first, so that the window's question offers it; Yes writes it, Cancel stops the logout
// with the file as it was. Either way the editor stays open.
TEST_F(FrameQuitTest, TheSessionSaveStepOffersTheTextOfAnOpenEditor) {
  struct Case {
    const char* name;
    bool ztx;
    MsgAnswer answer;
  } cases[] = {{"E1.WQD", false, MsgAnswer::Yes}, {"E2.ZTX", true, MsgAnswer::Yes}, {"E3.WQD", false, MsgAnswer::Cancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes;
    FakeSessionManager manager;
    const QString name = QString::fromLatin1(c.name);
    const QString path = c.ztx ? files.ztx(name) : files.wqd(name);
    auto saved = [&] { return c.ztx ? SavedCompany(path) : SavedNote(path); };
    const QString before = saved();
    ASSERT_TRUE(makeFrame().Startup({path}));
    FrmMain* w = window(0);
    std::optional<bool> mayEnd;
    QString handed;
    bool editorStayed = false;
    QTimer::singleShot(0, frame.get(), [&] {
      auto* editor = qobject_cast<frmNote*>(QApplication::activeModalWidget());
      ASSERT_TRUE(editor);
      QTest::keyClicks(c.ztx ? static_cast<QWidget*>(editor->Text2) : static_cast<QWidget*>(editor->Text1),
                       QStringLiteral("site B "));
      handed = c.ztx ? editor->Text2->text() : NoteFromEditor(editor->Text1->toPlainText());
      boxes.answerNext(c.answer);
      mayEnd = manager.saveStep(*frame);
      editorStayed = QApplication::activeModalWidget() == editor;
      editor->Command1Click(1);  // the editor's Cancel
    });
    w->Menu7[2]->trigger();  // returns when the editor has gone
    EXPECT_TRUE(editorStayed);
    EXPECT_EQ(mayEnd, c.answer == MsgAnswer::Yes);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, MessageText(32));
    EXPECT_EQ(saved(), c.answer == MsgAnswer::Yes ? handed : before);
    w->modified = 0;  // nothing asks as the test's frame goes
  }
}

// What the editor shows of a measurement: the note, or the four comment fields and the
// direction of a ZTX file.
QStringList EditedTexts(const Measurement& m, bool ztx) {
  if (!ztx) return {m.dataInfo.Note};
  const ZtxHeader& h = m.ztxHeader;
  const auto text = [](const auto& field) { return CommentFieldText(QByteArrayView(field.data(), field.size())); };
  return {text(h.CompanyName), text(h.Location), text(h.UserName), text(h.Region), QString::number(h.MeasDir)};
}

QStringList SavedTexts(const QString& path, bool ztx) {
  Measurement saved;
  const bool read = ztx ? ReadZtxFile(path, saved) : ReadWqdFile(path, saved);
  return read ? EditedTexts(saved, ztx) : QStringList{QStringLiteral("<unreadable>")};
}

// The editor's text lent to a save step's question comes back unless the question saved
// it: after No or Cancel the window holds what it held before (its texts, and its changes
// or none), so that the editor's Cancel leaves nothing to ask about, and the program then
// ends without a question. After Yes the file holds the text and the editor goes on from
// it: its Cancel discards only what was typed after. A logout answered No ends with the
// session without asking again, though the editor hands the same text back as it closes.
TEST_F(FrameQuitTest, TheEditorsCancelAfterTheSessionSaveStepDiscardsOnlyWhatWasNotSaved) {
  struct Case {
    const char* name;
    bool ztx;
    MsgAnswer answer;
    bool changedBefore;  // the window had a change of its own before the step
    bool logout;         // the end of the session follows the step (the editor stays open)
  } cases[] = {
      {"L1.WQD", false, MsgAnswer::No, false, false},    {"L2.WQD", false, MsgAnswer::Cancel, false, false},
      {"L3.ZTX", true, MsgAnswer::No, false, false},     {"L4.ZTX", true, MsgAnswer::Cancel, false, false},
      {"L5.WQD", false, MsgAnswer::No, true, false},     {"L6.WQD", false, MsgAnswer::Yes, false, false},
      {"L7.ZTX", true, MsgAnswer::Yes, false, false},    {"L8.WQD", false, MsgAnswer::No, false, true},
      {"L9.ZTX", true, MsgAnswer::No, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes(MsgAnswer::Yes);  // a question not expected would save
    FakeSessionManager manager;
    const QString name = QString::fromLatin1(c.name);
    const QString path = c.ztx ? files.ztx(name) : files.wqd(name);
    const QStringList inFile = SavedTexts(path, c.ztx);
    ASSERT_TRUE(makeFrame().Startup({path}));
    const QuitEventFilter sessionEnd([this] { return frame->isVisible(); },
                                     [this] { frame->closeAsTheSessionEnds(); });
    FrmMain* w = window(0);
    if (c.changedBefore) w->modified = -1;
    const QStringList held = EditedTexts(w->measurement, c.ztx);
    QStringList lent, afterStep;
    int16_t modifiedAfterStep = 0;
    size_t askedAtTheStep = 0;
    QTimer::singleShot(0, frame.get(), [&] {
      auto* editor = qobject_cast<frmNote*>(QApplication::activeModalWidget());
      ASSERT_TRUE(editor);
      if (c.ztx) {
        for (QLineEdit* box : {static_cast<QLineEdit*>(editor->Text2), static_cast<QLineEdit*>(editor->Text5)})
          QTest::keyClicks(box, QStringLiteral("X9"));
        editor->Option1[size_t(kMeasDirLeft)]->setChecked(true);
      } else {
        QTest::keyClicks(editor->Text1, QStringLiteral(" CKPT"));
      }
      boxes.answerNext(c.answer);
      manager.saveStep(*frame);
      askedAtTheStep = boxes.shown().size();
      boxes.clear();
      afterStep = EditedTexts(w->measurement, c.ztx);
      modifiedAfterStep = w->modified;
      if (c.answer == MsgAnswer::Yes) lent = afterStep;
      if (c.logout) {
        manager.die();
        return;
      }
      QTest::keyClicks(c.ztx ? static_cast<QWidget*>(editor->Text3) : static_cast<QWidget*>(editor->Text1),
                       QStringLiteral(" later"));
      editor->Command1Click(1);  // the editor's Cancel
    });
    w->Menu7[2]->trigger();  // returns when the editor has gone
    EXPECT_EQ(askedAtTheStep, 1u);
    const bool saved = c.answer == MsgAnswer::Yes;
    if (saved) {
      EXPECT_NE(lent, held);
      EXPECT_EQ(SavedTexts(path, c.ztx), lent);
      EXPECT_EQ(modifiedAfterStep, 0);
    } else {
      EXPECT_EQ(afterStep, held);
      EXPECT_EQ(modifiedAfterStep, c.changedBefore ? -1 : 0);
    }
    if (!c.logout) {
      EXPECT_EQ(EditedTexts(w->measurement, c.ztx), saved ? lent : held);
      EXPECT_EQ(w->modified, c.changedBefore ? -1 : 0);
      requestQuit();  // the program ends; only a change of the window's own asks
    }
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    EXPECT_EQ(boxes.shown().size(), c.changedBefore && !c.logout ? 1u : 0u);
    EXPECT_EQ(SavedTexts(path, c.ztx), saved ? lent : inFile);
  }
}

// A save step that comes while a window's own save question is open asks nothing over it
// and stops the logout: the open question is answered once, and its Yes saves.
TEST_F(FrameQuitTest, ASessionSaveStepDuringASaveQuestionAsksNothingMore) {
  ModalQuestions questions;
  FakeSessionManager manager;
  const QString path = files.wqd(QStringLiteral("Q.WQD"));
  ASSERT_TRUE(makeFrame().Startup({path}));
  ChangeNote(window(0), QStringLiteral("asked once"));
  std::optional<bool> mayEnd;
  bool stepSent = false;
  questions.onShown = [&] {
    if (stepSent) return;
    stepSent = true;
    mayEnd = manager.saveStep(*frame);
  };
  frame->dataSubWindows().at(0)->close();
  EXPECT_EQ(mayEnd, false);
  EXPECT_EQ(questions.shown.size(), 1u);
  EXPECT_EQ(SavedNote(path), QStringLiteral("asked once"));
  EXPECT_TRUE(waitUntil([&] { return frame->dataSubWindows().isEmpty(); }));
}

// Texts the editor was filled with count as unchanged, also where a field's bytes decode
// to a shorter text or its direction is one no option shows; a note is changed only where
// the file would store it otherwise.
TEST(NoteHandOver, OnlyAnEditedTextCountsAsAChange) {
  EXPECT_EQ(NoteFromEditor(QStringLiteral("a\nb\r\nc")), QStringLiteral("a\r\nb\r\nc"));
  EXPECT_FALSE(NoteEdited(QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")));
  EXPECT_TRUE(NoteEdited(QStringLiteral("a\r\nb "), QStringLiteral("a\r\nb")));
  EXPECT_TRUE(NoteEdited(QString(), QStringLiteral("a")));
  // Both stored as "?": the file would not change.
  EXPECT_FALSE(NoteEdited(QStringLiteral("x?"), QStringLiteral("x\u00e9")));
  // The wave dash and minus sign as an input method types them are stored as the forms held.
  EXPECT_FALSE(NoteEdited(QStringLiteral("10\u301c20 \u22125"), QStringLiteral("10\uff5e20 \uff0d5")));

  ZtxHeader h;
  const QByteArray company = Utf8Encode(QStringLiteral("会社")) + QByteArray("\xe3\x81", 2);  // a cut character
  std::copy(company.begin(), company.end(), h.CompanyName.begin());
  const std::array<QString, 4> shown{QStringLiteral("会社"), QString(), QString(), QString()};
  // The editor shows a held direction from "not set" to "right" as it stands and any
  // other as "not set": handing that back untouched is no change, any other choice is.
  const std::vector<std::pair<uint8_t, int16_t>> directions = {
      {kMeasDirNotSet, kMeasDirNotSet}, {kMeasDirUp, kMeasDirUp},       {kMeasDirDown, kMeasDirDown},
      {kMeasDirLeft, kMeasDirLeft},     {kMeasDirRight, kMeasDirRight}, {5, kMeasDirNotSet},
      {9, kMeasDirNotSet},              {255, kMeasDirNotSet},
  };
  for (const auto& [held, shownDirection] : directions) {
    SCOPED_TRACE(::testing::Message() << "held direction " << int(held));
    h.MeasDir = held;
    EXPECT_FALSE(CommentEdited(h, shown, shownDirection));
    for (int16_t other = kMeasDirNotSet; other <= kMeasDirRight; ++other) {
      if (other == shownDirection) continue;
      EXPECT_TRUE(CommentEdited(h, shown, other)) << "handed back " << other;
    }
    EXPECT_TRUE(
        CommentEdited(h, {QStringLiteral("会社"), QString(), QStringLiteral("x"), QString()}, shownDirection));
  }
}

}  // namespace
}  // namespace tq

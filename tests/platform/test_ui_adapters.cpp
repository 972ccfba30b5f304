// The message-box, file-dialog and shell adapters: what the real ones would show or
// open, and the test doubles other tests rely on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <deque>
#include <functional>

#include "platform/file_dialogs.h"
#include "platform/input_box.h"
#include "platform/messages.h"
#include "platform/shell_open.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/quit_signal.h"
#include "platform/unattended.h"
#include "run_events.h"

namespace tq {
namespace {

TEST(MessageBoxAdapter, CarriageReturnsOfTheTextsBecomeLineBreaks) {
  EXPECT_EQ(MessageTextForDisplay(QStringLiteral("Open failed\r\rdisk(53)")), QStringLiteral("Open failed\n\ndisk(53)"));
  EXPECT_EQ(MessageTextForDisplay(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

// A short text under a longer title: the box is as wide as the title bar needs, so the
// window manager does not cut the title to "..."; a long text keeps its own width.
TEST(MessageBoxAdapter, BoxesAreWideEnoughForTheirTitle) {
  struct Case {
    const char* title;
    const char* text;
  } cases[] = {
      {"Tessaline", "保存しました。"},
      {"/home/user/scans/LINE01.ZTX", "OK"},
      {"測定データ変換ソフト", "Saved."},
      {"T", "A text much longer than its title, which sets the width of its box all by itself."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    QMessageBox box;
    MessageRequest request;
    request.title = QString::fromUtf8(c.title);
    request.text = QString::fromUtf8(c.text);
    request.icon = MsgIcon::Information;
    PrepareMessageBox(box, request);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.windowTitle(), request.title);
    EXPECT_GE(box.width(), TitleBarWidth(request.title));
    EXPECT_GT(box.width(), box.fontMetrics().horizontalAdvance(request.text.left(20)));
    box.hide();
  }
}

TEST(MessageBoxAdapter, ScriptedDoubleRecordsAndAnswersInOrderThenFallsBack) {
  ScriptedMessages outer;
  {
    ScriptedMessages boxes(MsgAnswer::No);
    boxes.answerNext(MsgAnswer::Cancel);
    EXPECT_EQ(ShowMessage(QStringLiteral("one"), QStringLiteral("/p"), MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgAnswer::Cancel);
    EXPECT_EQ(ShowMessage(QStringLiteral("two")), MsgAnswer::No);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("/p"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown()[1].icon, MsgIcon::Exclamation);
  }
  // The inner double is gone: the outer one sees the next box.
  ShowMessage(QStringLiteral("three"));
  EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("three")});
}

// A request to end the program while a modal window is open: the window closes first and
// the request runs from the outer loop, once that window's loop has ended (closing the
// program's windows inside it would delete them under the command that opened it).
TEST(QuitSignal, TheRequestWaitsUntilTheModalWindowsHaveClosed) {
  QStringList order;
  QDialog outer;
  outer.setModal(true);
  QDialog inner(&outer);
  inner.setModal(true);
  QTimer::singleShot(0, &outer, [&] {
    QTimer::singleShot(0, &inner, [&] {
      RunOutsideModalWindows([&] { order << QStringLiteral("quit"); });
      order << QStringLiteral("asked");
    });
    inner.exec();
    order << QStringLiteral("inner closed");
  });
  // Whatever happens, the test ends.
  QTimer::singleShot(3000, &outer, [&] {
    inner.reject();
    outer.reject();
  });
  outer.exec();
  order << QStringLiteral("outer closed");
  testing::RunEventsUntil([&] { return order.contains(QStringLiteral("quit")); });
  EXPECT_EQ(order, (QStringList{"asked", "inner closed", "outer closed", "quit"}));
}

// A request to end the program while pop-up menus are open: they close, a submenu first,
// and the request runs once the call that showed the menu has returned, also when the
// command chosen from it lets events run meanwhile (it runs inside the menu's loop).
TEST(QuitSignal, TheRequestWaitsUntilThePopUpMenuHasReturned) {
  QStringList order;
  QMenu menu;
  menu.addAction(QStringLiteral("first"));
  QMenu* sub = menu.addMenu(QStringLiteral("more"));
  sub->addAction(QStringLiteral("inner"));
  QAction* command = menu.addAction(QStringLiteral("command"));
  QObject::connect(command, &QAction::triggered, [&] {
    QDeadlineTimer busy(300);
    while (!busy.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    order << QStringLiteral("command done");
  });
  QTimer::singleShot(0, &menu, [&] {
    sub->popup(menu.geometry().topRight());
    RunOutsideModalWindows([&] { order << QStringLiteral("quit"); });
    order << (sub->isVisible() ? QStringLiteral("submenu open") : QStringLiteral("submenu closed"));
    command->trigger();
  });
  // Whatever happens, the test ends.
  QTimer::singleShot(3000, &menu, [&] {
    sub->close();
    menu.close();
  });
  PopupMenu(menu, QPoint(100, 100));
  order << QStringLiteral("returned");
  testing::RunEventsUntil([&] { return order.contains(QStringLiteral("quit")); });
  EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(), "submenu closed, command done, returned, quit");
  EXPECT_FALSE(menu.isVisible());
}

// The lines written to standard error since CaptureStderr, but for the notes of Qt's
// offscreen platform.
QStringList BoxesOnStandardError() {
  QStringList lines = QString::fromStdString(::testing::internal::GetCapturedStderr()).split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) {
    return line.isEmpty() || line.startsWith(QStringLiteral("This plugin does not support "));
  });
  return lines;
}

// While a request to end the program waits for a command, nothing the command asks
// waits for a click: boxes take their Esc answer, dialogs and input boxes are cancelled,
// and no presenter or dialog sees them. The boxes that only told something are shown
// once the request has run if a main window is still open (the program goes on), and
// dropped if none is (the program ends).
TEST(QuitSignal, WhileARequestWaitsTheCommandsPromptsAnswerThemselves) {
  for (const bool programGoesOn : {true, false}) {
    SCOPED_TRACE(programGoesOn ? "the program goes on" : "the program ends");
    ScriptedMessages boxes(MsgAnswer::Yes);
    ScriptedFileDialogs dialogs;
    ScriptedInputs inputs;
    inputs.answerNext(QStringLiteral("typed"));
    ScriptedModal modal([](QDialog& d) { d.accept(); });
    QMainWindow frame;
    frame.show();
    bool ran = false;
    ::testing::internal::CaptureStderr();
    {
      const QuitHold command;
      QuitWhenReleased([&] {
        ran = true;
        if (!programGoesOn) frame.close();
      });
      ASSERT_TRUE(PromptsUnattended());
      const struct {
        MsgButtons buttons;
        MsgAnswer answer;
      } cases[] = {
          {MsgButtons::Ok, MsgAnswer::Ok},
          {MsgButtons::OkCancel, MsgAnswer::Cancel},
          {MsgButtons::YesNo, MsgAnswer::No},
          {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
      };
      int n = 0;
      for (const auto& c : cases) {
        const QString text = QStringLiteral("box %1").arg(++n);
        EXPECT_EQ(ShowMessage(text, QStringLiteral("/scan"), MsgIcon::Information, c.buttons), c.answer) << n;
      }
      FileDialogRequest request;
      request.kind = FileDialogRequest::Save;
      dialogs.answerNext({QStringLiteral("/tmp/chosen.xlsx")});
      EXPECT_EQ(RunFileDialog(request), std::nullopt);
      EXPECT_EQ(InputBox(QStringLiteral("number?")), QString());
      QDialog dialog;
      EXPECT_EQ(RunModalDialog(dialog), int(QDialog::Rejected));
      ShowMessage(QStringLiteral("saved"), QString(), MsgIcon::Information);
    }
    // Every box nobody saw is on standard error as "title: text", one without a title of
    // its own under the program's.
    ASSERT_FALSE(ApplicationTitle().isEmpty());
    EXPECT_EQ(BoxesOnStandardError(), (QStringList{"/scan: box 1", "/scan: box 2", "/scan: box 3", "/scan: box 4",
                                                   ApplicationTitle() + ": saved"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(inputs.prompts().isEmpty());
    EXPECT_TRUE(modal.shown.isEmpty());
    ASSERT_TRUE(testing::RunEventsUntil([&] { return ran; }));
    EXPECT_FALSE(PromptsUnattended());
    EXPECT_EQ(boxes.texts(), programGoesOn ? QStringList({QStringLiteral("box 1"), QStringLiteral("saved")}) : QStringList());
    if (programGoesOn && boxes.shown().size() == 2) {
      EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("/scan"));
      EXPECT_EQ(boxes.shown()[1].title, QString());
    }
    EXPECT_TRUE(TakeUnshownMessages().empty());
    // Prompts are answered again once the request has run.
    EXPECT_EQ(ShowMessage(QStringLiteral("later"), QString(), MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
  }
}

// Real message boxes, each running the next step of a script from inside its own loop:
// a request to end the program comes while it is open, or (no step left) its default
// button is clicked.
class LiveBoxes : public MessagePresenter {
 public:
  LiveBoxes() : previous_(InstallMessagePresenter(this)) {}
  ~LiveBoxes() override { InstallMessagePresenter(previous_); }
  LiveBoxes(const LiveBoxes&) = delete;
  LiveBoxes& operator=(const LiveBoxes&) = delete;

  MsgAnswer present(const MessageRequest& request) override {
    shown << request.text;
    std::function<void()> step = [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->defaultButton()->click();
    };
    if (!steps.empty()) {
      step = std::move(steps.front());
      steps.pop_front();
    }
    QTimer::singleShot(0, step);
    return QtMessagePresenter().present(request);
  }

  QStringList shown;
  std::deque<std::function<void()>> steps;

 private:
  MessagePresenter* previous_;
};

// A request to end the program that comes while a command's box is open (the command
// worked without letting events run, so the box's loop is the first to see it): the box
// closes unanswered, and it and every later prompt of the command count as not shown
// (standard error, kept), also before the request waits for the command's end. The kept
// messages are shown once each after the request's Cancel; a second request while the
// first of them is open keeps that one and the rest for after its own Cancel.
TEST(QuitSignal, ARequestThatMeetsACommandInsideItsBoxAccountsForEveryPrompt) {
  QMainWindow frame;
  frame.show();
  LiveBoxes boxes;
  int questions = 0;  // the requests carried out: each save question answered Cancel
  std::function<void()> onQuit;
  onQuit = [&] {
    if (QuitHeld()) QuitWhenReleased([&] { onQuit(); });
    else ++questions;
  };
  ::testing::internal::CaptureStderr();
  {
    const QuitHold command;
    boxes.steps.push_back([&] { RequestQuit(onQuit); });
    EXPECT_EQ(ShowMessage(QStringLiteral("failed 1"), QStringLiteral("/out")), MsgAnswer::Ok);
    EXPECT_TRUE(PromptsUnattended());
    EXPECT_EQ(ShowMessage(QStringLiteral("overwrite?"), QString(), MsgIcon::Question, MsgButtons::YesNo),
              MsgAnswer::No);
    EXPECT_EQ(ShowMessage(QStringLiteral("failed 2")), MsgAnswer::Ok);
    // The request gets to wait for the command while it still runs.
    EXPECT_TRUE(testing::RunEventsUntil([] { return QuitWaiting(); }));
    EXPECT_EQ(ShowMessage(QStringLiteral("failed 3")), MsgAnswer::Ok);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("failed 1")});
  }
  const QString title = ApplicationTitle();
  EXPECT_EQ(BoxesOnStandardError(), (QStringList{"/out: failed 1", title + ": overwrite?", title + ": failed 2",
                                                 title + ": failed 3"}));

  // The first kept message is open when a second request comes; after the second Cancel
  // every kept message is shown, each waiting for its click.
  boxes.shown.clear();
  boxes.steps.push_back([&] { RequestQuit(onQuit); });
  ASSERT_TRUE(testing::RunEventsUntil([&] { return questions == 2 && boxes.shown.size() >= 4; }));
  testing::RunEventsUntil([] { return false; }, 200);  // nothing more comes
  EXPECT_EQ(boxes.shown, (QStringList{"failed 1", "failed 1", "failed 2", "failed 3"}));
  EXPECT_TRUE(TakeUnshownMessages().empty());
  EXPECT_FALSE(PromptsUnattended());
  EXPECT_FALSE(QuitUnderWay());
}

// A box of a command answered Yes as the signal comes.
class AnsweredAsTheSignalCame : public MessagePresenter {
 public:
  MsgAnswer present(const MessageRequest&) override {
    ::raise(SIGTERM);
    return MsgAnswer::Yes;
  }
};

// A signal that comes while a command works without letting events run is its request
// by the command's next prompt: that prompt (here the print's PDF file dialog) is not
// shown at all, and neither is what follows. The box answered as it came keeps its answer.
TEST(QuitSignal, ASignalThatCameWhileTheCommandWorkedLeavesItsNextPromptUnshown) {
  static std::function<void()> onSignal;
  InstallQuitSignalHandler([] {
    if (onSignal) onSignal();
  });
  QMainWindow frame;
  frame.show();
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
  int carried = 0;
  onSignal = [&] {
    if (QuitHeld()) QuitWhenReleased([&] { ++carried; });
    else ++carried;
  };
  ::testing::internal::CaptureStderr();
  {
    const QuitHold command;
    {
      AnsweredAsTheSignalCame clicked;
      MessagePresenter* const previous = InstallMessagePresenter(&clicked);
      EXPECT_EQ(ShowMessage(QStringLiteral("print?"), QString(), MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
      InstallMessagePresenter(previous);
    }
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    dialogs.answerNext({QStringLiteral("/tmp/print.pdf")});
    EXPECT_EQ(RunFileDialog(request), std::nullopt);
    EXPECT_TRUE(QuitWaiting());
    ShowMessage(QStringLiteral("print failed"), QStringLiteral("/scan"));
  }
  EXPECT_EQ(BoxesOnStandardError(), QStringList{QStringLiteral("/scan: print failed")});
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_TRUE(boxes.texts().isEmpty());
  EXPECT_TRUE(testing::RunEventsUntil([&] { return carried == 1; }));
  EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("print failed")});
  // Outside a command a prompt never takes the signal itself: it comes through the loop.
  ::raise(SIGTERM);
  EXPECT_FALSE(PromptsUnattended());
  EXPECT_EQ(carried, 1);
  EXPECT_TRUE(testing::RunEventsUntil([&] { return carried == 2; }));
  onSignal = nullptr;
}

TEST(ShellAdapter, OnlyWebAddressesAreOpened) {
  RecordingShell shell;
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {
      {"https://example.org/", true},
      {"http://example.org/maps?q=loc:35.1,139.2", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.c", false},
      {"https://", false},
      {"", false},
      {"ftp://example.org/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenWebAddress(QString::fromLatin1(c.address)), c.opened) << c.address;
  EXPECT_EQ(shell.opened.size(), 3);
}

TEST(FileDialogAdapter, FiltersBecomeQtFilterTexts) {
  EXPECT_EQ(QtFilterText({QStringLiteral("QTZ|*.WQD;*.wqd"), QStringLiteral("All|*")}),
            QStringLiteral("QTZ (*.WQD *.wqd);;All (*)"));
  EXPECT_EQ(SplitFilterText(QStringLiteral("A|*.a|B|*.b")), (QStringList{QStringLiteral("A|*.a"), QStringLiteral("B|*.b")}));
}

TEST(FileDialogAdapter, ScriptedDoubleAnswersThenCancels) {
  ScriptedFileDialogs dialogs;
  dialogs.answerNext({QStringLiteral("/a.ZTX")});
  FileDialogRequest r;
  r.title = QStringLiteral("t");
  EXPECT_EQ(RunFileDialog(r), QStringList{QStringLiteral("/a.ZTX")});
  EXPECT_FALSE(RunFileDialog(r).has_value());
  EXPECT_EQ(dialogs.requests().size(), 2u);
}

}  // namespace
}  // namespace tq

#pragma once
// A request to end the program from outside (SIGTERM, SIGINT or SIGHUP, as a desktop
// session, a login session's end or a terminal sends it) becomes a call on the event
// loop, so the program closes its windows the way the user closing the frame would.
//
// While the program cannot close (a data window loads its file or runs a detection, a
// list of opens or a batch run is under way, a command of a window is still running: a
// save, an export, a copy, a print) a request to end it is not dropped: it waits for the
// end of that span and is carried out then. Nothing the command shows from the moment the
// request comes waits for a click between the request and the save questions: its open
// box is closed, and it and the boxes and dialogs that follow are answered as their Esc
// would (platform/unattended.h); its messages that only tell are shown after all, each
// once, should the program go on.

#include <QObject>

#include <functional>

namespace tq {

// Installs the handlers (SIGTERM, SIGINT and SIGHUP); the signals seen at one time are
// one request: onQuit runs through RequestQuit. It runs from the program's own loop, never
// inside an open modal window's or pop-up menu's: the pop-up menus and modal windows (a
// dialog, a message box) are closed first, as their Esc would close them, and onQuit
// waits until they have gone, so that no window is deleted under the handler that opened
// them. A signal that comes while a command works without letting events run is seen by
// the command's next prompt at the latest (platform/unattended.h), which is then not shown.
void InstallQuitSignalHandler(std::function<void()> onQuit);

// A request to end the program: onQuit runs outside modal windows (see
// RunOutsideModalWindows). A request that comes while another is under way (its modal
// windows closing, its save questions open) or waits for a hold to end joins that one and
// is dropped: closing the question the first one opened would cancel both.
void RequestQuit(const std::function<void()>& onQuit);
bool QuitUnderWay();

// The end of the desktop session reaches the program as the application's Quit event
// (the session manager's "die"), which Qt answers by closing every window at once, modal
// windows first and from inside their own loops. While it lives and programOpen() holds,
// this filter takes such an event off that road and runs onQuit through RequestQuit, as
// the quit signal does.
// The Quit event that follows the close of the last window passes as ever.
class QuitEventFilter : public QObject {
 public:
  QuitEventFilter(std::function<bool()> programOpen, std::function<void()> onQuit);
  ~QuitEventFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> programOpen_;
  std::function<void()> onQuit_;
};

// A modal window that holds text the user typed and has not handed on (an editor whose
// Save was not pressed). Before a request to end the program closes it, it is asked to
// hand that text to its owner as its Save would, so that the owner's save question
// offers it instead of the text being lost. The session manager's save step asks the same
// of it, and leaves it open.
class KeepsTypedTextOnQuit {
 public:
  virtual void keepTypedTextOnQuit() = 0;

 protected:
  ~KeepsTypedTextOnQuit() = default;
};

// Runs work once no pop-up menu and no modal window is open and every pop-up menu's loop
// has returned: closes the pop-ups, then the modal windows, one by one (each that keeps
// typed text hands it on first).
void RunOutsideModalWindows(std::function<void()> work);

// The span of a pop-up menu shown with its own event loop (QMenu::exec): the command
// chosen from it runs inside that loop, and the handler that opened it goes on once it has
// returned. While one lives, RunOutsideModalWindows waits.
class PopupLoop {
 public:
  PopupLoop();
  ~PopupLoop();
  PopupLoop(const PopupLoop&) = delete;
  PopupLoop& operator=(const PopupLoop&) = delete;
};

// A span in which the program cannot close: while one lives, QuitHeld() is true.
class QuitHold {
 public:
  QuitHold();
  ~QuitHold();
  QuitHold(const QuitHold&) = delete;
  QuitHold& operator=(const QuitHold&) = delete;
};
bool QuitHeld();

// Remembers a request to end the program that came while QuitHeld(): when the last hold
// ends, work runs from the event loop (outside modal windows, as above). Only the last
// request made meanwhile is kept; it is carried out once. Until then prompts are
// unattended (platform/unattended.h); once work has run, the messages kept meanwhile are
// shown if a main window is still open (the program goes on), else dropped. A request
// that comes while they are shown keeps the one it closes and the rest for after its own
// questions.
void QuitWhenReleased(std::function<void()> work);
// A request waits for the end of a hold.
bool QuitWaiting();

}  // namespace tq

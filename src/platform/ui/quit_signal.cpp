#include "platform/ui/quit_signal.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstddef>

#include "platform/event_log.h"
#include "platform/unattended.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tq {

namespace {
int gPopupLoops = 0;
}  // namespace

PopupLoop::PopupLoop() { ++gPopupLoops; }
PopupLoop::~PopupLoop() { --gPopupLoops; }

void RunOutsideModalWindows(std::function<void()> work) {
  // A pop-up first: it may be open over a modal window (a list of a dialog), and a
  // submenu over its menu.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
  } else if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* keeper = dynamic_cast<KeepsTypedTextOnQuit*>(modal)) keeper->keepTypedTextOnQuit();
    modal->close();
  } else if (gPopupLoops == 0) {
    work();
    return;
  }
  // Again once the closed window's loop has ended (or to close the next one): the handler
  // that opened it goes on first.
  QTimer::singleShot(50, QCoreApplication::instance(), [work = std::move(work)] { RunOutsideModalWindows(work); });
}

QuitEventFilter::QuitEventFilter(std::function<bool()> programOpen, std::function<void()> onQuit)
    : programOpen_(std::move(programOpen)), onQuit_(std::move(onQuit)) {
  QCoreApplication::instance()->installEventFilter(this);
}

QuitEventFilter::~QuitEventFilter() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

namespace {
int gQuitHolds = 0;
std::function<void()> gWaitingQuit;
bool gQuitUnderWay = false;
// The request under way came while a command held quits: it closes the command's open
// windows before it can wait for the command's end.
bool gQuitMeetsCommand = false;

// The prompts of a command that a request meets are not shown (platform/unattended.h),
// from the moment the request comes (whatever window of the command is open then) until
// the request is carried out once the command has ended.
void UpdatePromptsUnattended() { SetPromptsUnattended(gQuitMeetsCommand || bool(gWaitingQuit)); }

void SetWaitingQuit(std::function<void()> work) {
  gWaitingQuit = std::move(work);
  UpdatePromptsUnattended();
}

bool AMainWindowIsOpen() {
  const QWidgetList tops = QApplication::topLevelWidgets();
  return std::any_of(tops.begin(), tops.end(),
                     [](const QWidget* w) { return w->isVisible() && qobject_cast<const QMainWindow*>(w); });
}

// The messages that the command only told while the request waited: shown once the
// request has been carried out if the program goes on after all (a save question
// answered Cancel), each waiting for its click, else dropped (standard error has them).
// A request that waits again keeps them; so does one that comes while they are shown:
// the box it closes and those not yet shown are kept for after its own questions.
void ShowUnshownMessagesIfTheProgramGoesOn() {
  if (gWaitingQuit) return;
  const std::vector<MessageRequest> kept = TakeUnshownMessages();
  if (!AMainWindowIsOpen()) return;
  const auto keepFrom = [&kept](std::size_t first) {
    for (std::size_t i = first; i < kept.size(); ++i) KeepUnshownMessage(kept[i]);
  };
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ShowMessage(kept[i]);
    if (gQuitUnderWay || gWaitingQuit) {
      LogEvent(QStringLiteral("message unshown"), kept[i].text);
      return keepFrom(i);
    }
  }
}

// Runs a request to end the program outside modal windows; until it has run, it is the
// request under way. One that meets a running command leaves the command's prompts
// unattended from now on: the box it closes counts as not shown (platform/messages.h).
void RunQuit(std::function<void()> work) {
  gQuitUnderWay = true;
  gQuitMeetsCommand = gQuitHolds > 0;
  UpdatePromptsUnattended();
  RunOutsideModalWindows([work = std::move(work)] {
    // Carried out now: the request's own questions wait for their answers, unless it has
    // to wait for the command after all (then it is unattended again meanwhile).
    gQuitMeetsCommand = false;
    UpdatePromptsUnattended();
    work();
    gQuitUnderWay = false;
    ShowUnshownMessagesIfTheProgramGoesOn();
  });
}

// Carries out the waiting request from the event loop: the hold ended deep inside the
// work that held it (a load, a detection), which must return before windows close.
void RunWaitingQuitSoon() {
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    if (!gWaitingQuit || gQuitHolds > 0) return;  // a new hold's end runs it
    std::function<void()> work = std::move(gWaitingQuit);
    SetWaitingQuit(nullptr);
    RunQuit(std::move(work));
  });
}
}  // namespace

void RequestQuit(const std::function<void()>& onQuit) {
  // One already under way (its modal windows closing, its save questions open, a save
  // of theirs running) or waiting for a hold to end takes this one in: closing its
  // question now would be its Cancel.
  if (gQuitUnderWay || gWaitingQuit) return;
  RunQuit(onQuit);
}

bool QuitUnderWay() { return gQuitUnderWay; }

bool QuitEventFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || !programOpen_()) return false;
  RequestQuit(onQuit_);
  return true;
}

QuitHold::QuitHold() { ++gQuitHolds; }

QuitHold::~QuitHold() {
  if (--gQuitHolds == 0 && gWaitingQuit) RunWaitingQuitSoon();
}

bool QuitHeld() { return gQuitHolds > 0; }

void QuitWhenReleased(std::function<void()> work) {
  SetWaitingQuit(std::move(work));
  if (gQuitHolds == 0 && gWaitingQuit) RunWaitingQuitSoon();
}

bool QuitWaiting() { return bool(gWaitingQuit); }

#ifdef Q_OS_UNIX
namespace {
int gSignalFds[2] = {-1, -1};
std::function<void()> gOnSignal;

void OnSignal(int) {
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalFds[0], &b, 1);
}

// The signals that came since the last look (each is one byte): one request for them all
// (further ones would join it anyway).
void TakeSignals() {
  char bytes[64];
  [[maybe_unused]] const ssize_t n = ::recv(gSignalFds[1], bytes, sizeof bytes, MSG_DONTWAIT);
  RequestQuit(gOnSignal);
}

// Before a prompt of a command that worked without letting events run: a signal that came
// meanwhile is its request already, so the prompt is not shown. Only under a command: its
// request then just waits, and no window closes under the code that asks. (The request
// is under way before anything it runs asks again.)
void TakePendingSignal() {
  if (gQuitHolds == 0 || gQuitUnderWay || gWaitingQuit) return;
  pollfd readable{gSignalFds[1], POLLIN, 0};
  if (::poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN)) TakeSignals();
}
}  // namespace

void InstallQuitSignalHandler(std::function<void()> onQuit) {
  if (gSignalFds[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) != 0) return;
  gOnSignal = std::move(onQuit);
  auto* notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { TakeSignals(); });
  SetPendingRequestCheck(&TakePendingSignal);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  // The terminal that started the program closed, or the login session's scope stops
  // (SIGTERM, then SIGHUP at once): the same request, never an end without questions.
  ::sigaction(SIGHUP, &sa, nullptr);
}
#else
void InstallQuitSignalHandler(std::function<void()>) {}
#endif

}  // namespace tq

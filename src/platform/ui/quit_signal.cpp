#include "platform/ui/quit_signal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tq {

void RunOutsideModalWindows(std::function<void()> work) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->close();
    // Again once the modal window's loop has ended (or to close the next one).
    QTimer::singleShot(50, QCoreApplication::instance(), [work = std::move(work)] { RunOutsideModalWindows(work); });
    return;
  }
  work();
}

#ifdef Q_OS_UNIX
namespace {
int gSignalFds[2] = {-1, -1};

void OnSignal(int) {
  const char b = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalFds[0], &b, 1);
}
}  // namespace

void InstallQuitSignalHandler(std::function<void()> onQuit) {
  if (gSignalFds[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onQuit = std::move(onQuit)] {
    char b = 0;
    [[maybe_unused]] const ssize_t n = ::read(gSignalFds[1], &b, 1);
    RunOutsideModalWindows(onQuit);
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}
#else
void InstallQuitSignalHandler(std::function<void()>) {}
#endif

}  // namespace tq

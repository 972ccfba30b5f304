#pragma once
// Letting a test's event loop run: for the timers, queued calls and modal windows of the
// code under test.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <functional>

namespace tq::testing {

// Runs the event loop until done() holds or ms milliseconds have passed, then deletes what
// was closed meanwhile; returns done().
inline bool RunEventsUntil(const std::function<bool()>& done, int ms = 3000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return done();
}

}  // namespace tq::testing

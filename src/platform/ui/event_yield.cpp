/*
 * Lets a long command run queued events, first sleeping for the command's test delay when one is
 * set.
 */
#include "platform/ui/event_yield.h"

#include <QCoreApplication>
#include <QThread>

namespace tq {

namespace {
int DelayFromEnvironment(const char* name) {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue(name, &ok);
  return ok && ms > 0 ? ms : 0;
}

int TestYieldDelayMs(YieldingCommand command) {
  // Each variable is read once, at the first call. An unset, non-numeric, zero or negative value
  // gives 0, which means no sleep.
  static const int dataWindow = DelayFromEnvironment("TQ_TEST_DATA_WINDOW_YIELD_MS");
  static const int reportSave = DelayFromEnvironment("TQ_TEST_REPORT_SAVE_YIELD_MS");
  return command == YieldingCommand::DataWindow ? dataWindow : reportSave;
}
}  // namespace

void YieldToEvents(YieldingCommand command) {
  // The sleep blocks the thread before the events are processed.
  if (const int ms = TestYieldDelayMs(command)) QThread::msleep(static_cast<unsigned long>(ms));
  QCoreApplication::processEvents();
}

}  // namespace tq

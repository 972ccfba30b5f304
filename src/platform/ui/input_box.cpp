/*
 * Shows a modal text prompt over the active window, logs the prompt first, and returns the typed
 * text.
 */
#include "platform/ui/input_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include "platform/event_log.h"
#include "platform/messages.h"

namespace tq {

QString QtInputPresenter::ask(const QString& prompt) {
  LogEvent(QStringLiteral("input"), prompt);
  QInputDialog box(QApplication::activeWindow());
  box.setWindowTitle(ApplicationTitle());
  box.setLabelText(MessageTextForDisplay(prompt));
  box.setInputMode(QInputDialog::TextInput);
  bool ok = false;
  const int dismissMs = qEnvironmentVariableIntValue("TQ_TEST_DISMISS_MS", &ok);
  // Any value of 0 or more schedules the cancel. With box as the timer's context, the call is
  // dropped if box is gone first.
  if (ok && dismissMs >= 0) QTimer::singleShot(dismissMs, &box, [&box] { box.reject(); });
  // Cancel and timed dismissal both give an empty string, just as an empty accepted entry does.
  if (box.exec() != QDialog::Accepted) return QString();
  return box.textValue();
}

void InstallQtInputPresenter() {
  static QtInputPresenter presenter;
  InstallInputPresenter(&presenter);
}

}  // namespace tq

/*
 * Routes each input prompt to one process-wide presenter. Unattended prompts and a missing
 * presenter both log the prompt and answer empty. ScriptedInputs installs itself when built and
 * reinstalls the previous presenter when destroyed, so nested doubles must end in reverse order.
 */
#include "platform/input_box.h"

#include "platform/event_log.h"
#include "platform/unattended.h"

namespace tq {

namespace {
InputPresenter* gInputPresenter = nullptr;
}

QString InputBox(const QString& prompt) {
  if (PromptsUnattended()) {
    LogEvent(QStringLiteral("input unshown"), prompt);
    return QString();
  }
  if (gInputPresenter) return gInputPresenter->ask(prompt);
  LogEvent(QStringLiteral("input"), prompt);
  return QString();
}

InputPresenter* InstallInputPresenter(InputPresenter* presenter) {
  InputPresenter* previous = gInputPresenter;
  gInputPresenter = presenter;
  return previous;
}

ScriptedInputs::ScriptedInputs() { previous_ = InstallInputPresenter(this); }
ScriptedInputs::~ScriptedInputs() { InstallInputPresenter(previous_); }

QString ScriptedInputs::ask(const QString& prompt) {
  prompts_ << prompt;
  // An exhausted script answers empty, the same as a cancelled box.
  if (answers_.empty()) return QString();
  QString a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace tq

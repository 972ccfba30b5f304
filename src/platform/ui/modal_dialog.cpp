/*
 * Sends every modal dialog through one gate: unattended prompts reject it unshown, an installed
 * ScriptedModal answers it, and otherwise exec runs it.
 */
#include "platform/ui/modal_dialog.h"

#include <QDialog>

#include "platform/event_log.h"
#include "platform/unattended.h"

namespace tq {

namespace {
ScriptedModal* gScript = nullptr;
}

int RunModalDialog(QDialog& dialog) {
  if (PromptsUnattended()) {
    LogEvent(QStringLiteral("dialog unshown"), dialog.objectName());
    dialog.setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  if (gScript) return gScript->run(dialog);
  return dialog.exec();
}

// Scripts stack: each new one hides the previous one and its destructor restores it, so nested
// scripts must end in reverse order.
ScriptedModal::ScriptedModal(std::function<void(QDialog&)> answer) : answer_(std::move(answer)), previous_(gScript) {
  gScript = this;
}

ScriptedModal::~ScriptedModal() { gScript = previous_; }

int ScriptedModal::run(QDialog& dialog) {
  shown << dialog.objectName();
  // Stays Rejected unless answer closes the dialog with another result.
  dialog.setResult(QDialog::Rejected);
  if (answer_) answer_(dialog);
  return dialog.result();
}

}  // namespace tq

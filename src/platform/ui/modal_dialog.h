#pragma once
// Running the program's own modal dialogs. Tests install a ScriptedModal that answers a
// dialog in place of the user (pressing its buttons, moving its controls) and records
// which dialogs were shown.

#include <QStringList>

#include <functional>

class QDialog;

namespace tq {

// Shows dialog modally; the result of exec(), or what the installed script did. While
// prompts are unattended (platform/unattended.h) the dialog is not shown: Rejected.
int RunModalDialog(QDialog& dialog);

class ScriptedModal {
 public:
  // answer acts on the dialog as the user would (its buttons close it).
  explicit ScriptedModal(std::function<void(QDialog&)> answer);
  ~ScriptedModal();
  ScriptedModal(const ScriptedModal&) = delete;
  ScriptedModal& operator=(const ScriptedModal&) = delete;
  int run(QDialog& dialog);
  QStringList shown;  // object names of the dialogs shown

 private:
  std::function<void(QDialog&)> answer_;
  ScriptedModal* previous_ = nullptr;
};

}  // namespace tq

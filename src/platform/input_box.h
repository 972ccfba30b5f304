#pragma once
// The input box: a prompt and a line of text, no title or default text. Cancelling
// gives an empty answer. The program installs the real box (platform/ui/input_box.h);
// tests install a ScriptedInputs, which records each prompt and answers from a script.

#include <QString>
#include <QStringList>

#include <deque>

namespace tq {

class InputPresenter {
 public:
  virtual ~InputPresenter() = default;
  virtual QString ask(const QString& prompt) = 0;
};

// Asks through the installed presenter. Without one, or while prompts are unattended
// (platform/unattended.h), the answer is empty (cancelled).
QString InputBox(const QString& prompt);

// Installs a presenter (nullptr: none). Returns the previous one.
InputPresenter* InstallInputPresenter(InputPresenter* presenter);

// Test double: records each prompt and answers from a queue, then with empty texts.
// Installs itself while it lives.
class ScriptedInputs : public InputPresenter {
 public:
  ScriptedInputs();
  ~ScriptedInputs() override;
  ScriptedInputs(const ScriptedInputs&) = delete;
  ScriptedInputs& operator=(const ScriptedInputs&) = delete;

  QString ask(const QString& prompt) override;
  void answerNext(const QString& answer) { answers_.push_back(answer); }
  const QStringList& prompts() const { return prompts_; }

 private:
  InputPresenter* previous_ = nullptr;
  std::deque<QString> answers_;
  QStringList prompts_;
};

}  // namespace tq

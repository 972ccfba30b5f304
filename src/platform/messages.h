#pragma once
// Message boxes, seen from code that must not depend on widgets. The program installs
// the real presenter (platform/ui/message_box.h) at start; tests install a
// ScriptedMessages, which records every box and answers from a script.

#include <QString>

#include <deque>
#include <vector>

namespace tq {

enum class MsgIcon { None, Exclamation, Question, Information, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString text;   // may hold "\r" line breaks as the language texts write them
  QString title;  // empty: the application's title
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::Exclamation;
  bool defaultNo = false;  // Yes/No boxes: No is the default button
};

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual MsgAnswer present(const MessageRequest& request) = 0;
};

// Shows one box through the installed presenter and gives the button pressed. Without a
// presenter the box is written to the event log and standard error and answered with
// its first button. While prompts are unattended (platform/unattended.h) no presenter
// sees it: it takes its Esc answer. A box that is open when prompts become unattended
// (a request to end the program closes it) is answered and kept the same way.
MsgAnswer ShowMessage(const QString& text, const QString& title = QString(),
                      MsgIcon icon = MsgIcon::Exclamation, MsgButtons buttons = MsgButtons::Ok);
MsgAnswer ShowMessage(const MessageRequest& request);

// The answer of a box closed with Esc or its close box: No of a Yes/No box, OK of a box
// with OK alone, else Cancel.
MsgAnswer EscapeAnswer(MsgButtons buttons);

// Installs a presenter (nullptr: none). Returns the previous one.
MessagePresenter* InstallMessagePresenter(MessagePresenter* presenter);

// The program's own title (the title of boxes that have none of their own).
QString ApplicationTitle();

// The text as a box shows it: "\r\n" and lone "\r" become line breaks.
QString MessageTextForDisplay(const QString& text);

// Test double: records each request and answers from a queue (then with fallback).
// Installs itself while it lives.
class ScriptedMessages : public MessagePresenter {
 public:
  explicit ScriptedMessages(MsgAnswer fallback = MsgAnswer::Ok);
  ~ScriptedMessages() override;
  ScriptedMessages(const ScriptedMessages&) = delete;
  ScriptedMessages& operator=(const ScriptedMessages&) = delete;

  MsgAnswer present(const MessageRequest& request) override;
  void answerNext(MsgAnswer answer) { answers_.push_back(answer); }

  const std::vector<MessageRequest>& shown() const { return shown_; }
  QStringList texts() const;
  void clear() { shown_.clear(); }

 private:
  MessagePresenter* previous_ = nullptr;
  MsgAnswer fallback_;
  std::deque<MsgAnswer> answers_;
  std::vector<MessageRequest> shown_;
};

}  // namespace tq

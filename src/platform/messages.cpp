#include "platform/messages.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "platform/event_log.h"
#include "platform/unattended.h"

namespace tq {

namespace {
MessagePresenter* gPresenter = nullptr;

MsgAnswer FirstButton(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
      return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Yes;
  }
  return MsgAnswer::Ok;
}

// A box nobody sees, as "title: text".
void WriteToStandardError(const MessageRequest& request) {
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title.isEmpty() ? ApplicationTitle() : request.title),
               qUtf8Printable(MessageTextForDisplay(request.text)));
}
}  // namespace

MessagePresenter* InstallMessagePresenter(MessagePresenter* presenter) {
  MessagePresenter* previous = gPresenter;
  gPresenter = presenter;
  return previous;
}

QString ApplicationTitle() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("Tessaline") : name;
}

QString MessageTextForDisplay(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

MsgAnswer EscapeAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Cancel;
  }
  return MsgAnswer::Cancel;
}

MsgAnswer ShowMessage(const MessageRequest& request) {
  // Nobody may be there to answer: the box takes its Esc answer, goes to the log and
  // standard error, and one that only told something is kept for later.
  const auto unshown = [&request] {
    LogEvent(QStringLiteral("message unshown"), request.text);
    WriteToStandardError(request);
    if (request.buttons == MsgButtons::Ok) KeepUnshownMessage(request);
    return EscapeAnswer(request.buttons);
  };
  if (PromptsUnattended()) return unshown();
  if (gPresenter) {
    const MsgAnswer answer = gPresenter->present(request);
    // Prompts became unattended while the box was open: a request to end the program
    // met its command and closed it, unanswered. (A request not seen before the box
    // was answered leaves the answer as given.)
    if (PromptsUnattendedAlready()) return unshown();
    return answer;
  }
  LogEvent(QStringLiteral("message"), request.text);
  WriteToStandardError(request);
  return FirstButton(request.buttons);
}

MsgAnswer ShowMessage(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) {
  MessageRequest r;
  r.text = text;
  r.title = title;
  r.icon = icon;
  r.buttons = buttons;
  return ShowMessage(r);
}

ScriptedMessages::ScriptedMessages(MsgAnswer fallback) : fallback_(fallback) {
  previous_ = InstallMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages() { InstallMessagePresenter(previous_); }

MsgAnswer ScriptedMessages::present(const MessageRequest& request) {
  shown_.push_back(request);
  if (answers_.empty()) return fallback_;
  MsgAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

QStringList ScriptedMessages::texts() const {
  QStringList out;
  for (const auto& r : shown_) out << r.text;
  return out;
}

}  // namespace tq

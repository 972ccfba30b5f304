#include "platform/unattended.h"

#include <cstdio>
#include <utility>

#include "platform/event_log.h"

namespace tq {

namespace {
bool gUnattended = false;
std::vector<MessageRequest> gUnshown;
}  // namespace

void SetPromptsUnattended(bool unattended) { gUnattended = unattended; }

bool PromptsUnattended() { return gUnattended; }

MsgAnswer AnswerUnattended(const MessageRequest& request) {
  LogEvent(QStringLiteral("message unshown"), request.text);
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title.isEmpty() ? ApplicationTitle() : request.title),
               qUtf8Printable(MessageTextForDisplay(request.text)));
  if (request.buttons == MsgButtons::Ok) gUnshown.push_back(request);
  return EscapeAnswer(request.buttons);
}

std::vector<MessageRequest> TakeUnshownMessages() { return std::exchange(gUnshown, {}); }

}  // namespace tq

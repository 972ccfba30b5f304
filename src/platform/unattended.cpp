#include "platform/unattended.h"

#include <utility>

namespace tq {

namespace {
bool gUnattended = false;
std::vector<MessageRequest> gUnshown;
}  // namespace

void SetPromptsUnattended(bool unattended) { gUnattended = unattended; }

bool PromptsUnattended() { return gUnattended; }

void KeepUnshownMessage(const MessageRequest& request) { gUnshown.push_back(request); }

std::vector<MessageRequest> TakeUnshownMessages() { return std::exchange(gUnshown, {}); }

}  // namespace tq

/*
 * Holds the unattended flag, the kept messages and the quit machinery's check as state shared by
 * the whole file. PromptsUnattended runs the check before it reads the flag, so the check can set
 * the flag first.
 */
#include "platform/unattended.h"

#include <utility>

namespace tq {

namespace {
bool gUnattended = false;
std::vector<MessageRequest> gUnshown;
void (*gPendingCheck)() = nullptr;
}  // namespace

void SetPromptsUnattended(bool unattended) { gUnattended = unattended; }

bool PromptsUnattended() {
  if (gPendingCheck) gPendingCheck();
  return gUnattended;
}

bool PromptsUnattendedAlready() { return gUnattended; }

void SetPendingRequestCheck(void (*check)()) { gPendingCheck = check; }

void KeepUnshownMessage(const MessageRequest& request) { gUnshown.push_back(request); }

// Returns the kept list and leaves an empty one in its place.
std::vector<MessageRequest> TakeUnshownMessages() { return std::exchange(gUnshown, {}); }

}  // namespace tq

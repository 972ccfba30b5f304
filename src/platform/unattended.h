#pragma once
// Prompts that nobody is there to answer.
//
// A request to end the program that comes while a command runs (a save, an export, a
// batch run, a load) waits for the command to end (platform/ui/quit_signal.h). Meanwhile
// nobody may be at the screen: at the end of a login session the program must reach its
// save questions, and end, by itself. So from the moment such a request comes (whatever
// window of the command is open then: the request closes it) until the command has ended,
// what the command asks is not shown but answered as its Esc would answer it:
//   - a message box takes its Esc button (OK of a box that only tells, else No or
//     Cancel); a box that only tells (a "saved" or a failure message) is written to the
//     event log ("message unshown") and to standard error, and kept: should the request
//     not end the program after all (a save question answered Cancel), it is shown then;
//     the box that was open when the request came and closed it counts the same way;
//   - a file dialog, an input box or a dialog of the program's own is cancelled.

#include <vector>

#include "platform/messages.h"

namespace tq {

// Set by the quit machinery while a request meets or waits for a running command.
void SetPromptsUnattended(bool unattended);
// Asked by every prompt before it is shown. A request that has come but not yet been
// seen (a command working without letting events run) is taken first (see
// SetPendingRequestCheck), so the command's next prompt is already unattended.
bool PromptsUnattended();
// The same without that look: whether a request already seen leaves prompts unattended.
bool PromptsUnattendedAlready();
// The quit machinery's look for such a request; nullptr: none.
void SetPendingRequestCheck(void (*check)());

// The boxes that only told something, kept meanwhile (ShowMessage keeps them), in order;
// taking them empties the list.
void KeepUnshownMessage(const MessageRequest& request);
std::vector<MessageRequest> TakeUnshownMessages();

}  // namespace tq

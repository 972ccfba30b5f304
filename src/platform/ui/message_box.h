#pragma once
// The real message boxes (QMessageBox) behind platform/messages.h.
//
// Test hook for end-to-end runs of the real program: when TQ_EVENT_LOG is set every box
// is logged (platform/event_log.h); when TQ_TEST_DISMISS_MS is set too, each box closes
// itself after that many milliseconds, answered with its default button.

#include "platform/messages.h"

namespace tq {

class QtMessagePresenter : public MessagePresenter {
 public:
  MsgAnswer present(const MessageRequest& request) override;
};

// Installs the real presenter for the rest of the run.
void InstallQtMessagePresenter();

}  // namespace tq

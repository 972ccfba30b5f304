#pragma once
// The real message boxes (QMessageBox) behind platform/messages.h.
//
// Test hook for end-to-end runs of the real program: when TQ_EVENT_LOG is set every box
// is logged (platform/event_log.h); when TQ_TEST_DISMISS_MS is set too, each box closes
// itself after that many milliseconds, answered with its default button.

#include "platform/messages.h"

class QMessageBox;

namespace tq {

// Sets a box up for a request: title, text, icon, buttons and the default one. The box
// is at least as wide as TitleBarWidth of its title, so a window manager shows the whole
// title instead of cutting it short.
void PrepareMessageBox(QMessageBox& box, const MessageRequest& request);
// The width a title bar needs for a title: the title in the desktop's title font (bold,
// as many window managers draw it) beside room for the window's icon and buttons.
int TitleBarWidth(const QString& title);

class QtMessagePresenter : public MessagePresenter {
 public:
  MsgAnswer present(const MessageRequest& request) override;
};

// Installs the real presenter for the rest of the run.
void InstallQtMessagePresenter();

}  // namespace tq

#pragma once
// The real input box (QInputDialog) behind platform/input_box.h.
//
// Test hook for end-to-end runs: when TQ_TEST_DISMISS_MS is set the box cancels itself
// after that many milliseconds.

#include "platform/input_box.h"

namespace tq {

class QtInputPresenter : public InputPresenter {
 public:
  QString ask(const QString& prompt) override;
};

// Installs the real presenter for the rest of the run.
void InstallQtInputPresenter();

}  // namespace tq

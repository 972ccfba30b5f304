#pragma once
// The system clipboard (QClipboard) behind platform/clipboard.h.

#include "platform/clipboard.h"

namespace tq {

class QtClipboard : public ClipboardSink {
 public:
  void clear() override;
  bool setImage(const QImage& image) override;
};

// Installs the system clipboard for the rest of the run.
void InstallQtClipboard();

}  // namespace tq

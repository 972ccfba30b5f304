/*
 * Forwards clipboard calls to one process-wide sink; with none installed, clearing does nothing
 * and setting an image returns false.
 */
#include "platform/clipboard.h"

namespace tq {

namespace {
ClipboardSink* gClipboard = nullptr;
}  // namespace

void ClearClipboard() {
  if (gClipboard) gClipboard->clear();
}

bool SetClipboardImage(const QImage& image) { return gClipboard && gClipboard->setImage(image); }

ClipboardSink* InstallClipboard(ClipboardSink* sink) {
  ClipboardSink* previous = gClipboard;
  gClipboard = sink;
  return previous;
}

ScriptedClipboard::ScriptedClipboard() { previous_ = InstallClipboard(this); }
// Restores the sink replaced at construction, so nested doubles must be destroyed in reverse order
// of creation.
ScriptedClipboard::~ScriptedClipboard() { InstallClipboard(previous_); }

bool ScriptedClipboard::setImage(const QImage& image) {
  if (image.isNull()) return false;
  current_ = image;
  ++sets_;
  return true;
}

}  // namespace tq

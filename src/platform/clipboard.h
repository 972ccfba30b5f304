#pragma once
// The clipboard, seen from code that must not depend on widgets. The program installs
// the system clipboard (platform/ui/clipboard.h); tests install a ScriptedClipboard,
// which keeps what was put on it. Without either, nothing reaches a clipboard.

#include <QImage>

#include <vector>

namespace tq {

class ClipboardSink {
 public:
  virtual ~ClipboardSink() = default;
  virtual void clear() = 0;
  // Puts a bitmap picture on the clipboard; false when it could not.
  virtual bool setImage(const QImage& image) = 0;
};

void ClearClipboard();
bool SetClipboardImage(const QImage& image);
// Installs a sink (nullptr: none). Returns the previous one.
ClipboardSink* InstallClipboard(ClipboardSink* sink);

// Test double: records every picture; installs itself while it lives.
class ScriptedClipboard : public ClipboardSink {
 public:
  ScriptedClipboard();
  ~ScriptedClipboard() override;
  ScriptedClipboard(const ScriptedClipboard&) = delete;
  ScriptedClipboard& operator=(const ScriptedClipboard&) = delete;

  void clear() override { current_ = QImage(); ++clears_; }
  bool setImage(const QImage& image) override;
  const QImage& current() const { return current_; }
  int clears() const { return clears_; }
  int sets() const { return sets_; }

 private:
  ClipboardSink* previous_ = nullptr;
  QImage current_;
  int clears_ = 0;
  int sets_ = 0;
};

}  // namespace tq

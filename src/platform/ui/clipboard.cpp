/*
 * Passes clearing and images to the application's QClipboard and does nothing, or fails, when no
 * clipboard exists.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tq {

void QtClipboard::clear() {
  if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

bool QtClipboard::setImage(const QImage& image) {
  QClipboard* c = QGuiApplication::clipboard();
  // A null image is refused without touching the clipboard.
  if (!c || image.isNull()) return false;
  c->setImage(image);
  return true;
}

void InstallQtClipboard() {
  static QtClipboard clipboard;
  InstallClipboard(&clipboard);
}

}  // namespace tq

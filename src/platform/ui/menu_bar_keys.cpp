#include "platform/ui/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace tq {

namespace {

// Qt's menu bar selects itself when its window sees Alt pressed and released alone. A
// control that takes every key (the picture of a data window) keeps Alt from reaching the
// window, and F10 means nothing to Qt: both are handed to the window as that Alt.
class MenuBarKeys : public QObject {
 public:
  explicit MenuBarKeys(QMainWindow* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == window_ || widget->window() != window_ || qobject_cast<QMenuBar*>(widget))
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
      if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        send(QEvent::KeyPress, Qt::AltModifier);
        send(QEvent::KeyRelease, Qt::NoModifier);
      }
      return true;
    }
    if (key->key() == Qt::Key_Alt) {
      send(event->type(), key->modifiers());
      return true;
    }
    return false;
  }

 private:
  void send(QEvent::Type type, Qt::KeyboardModifiers modifiers) {
    QKeyEvent alt(type, Qt::Key_Alt, modifiers);
    QCoreApplication::sendEvent(window_, &alt);
  }

  QMainWindow* window_;
};

}  // namespace

void InstallMenuBarKeys(QMainWindow* window) {
  if (window) new MenuBarKeys(window);
}

}  // namespace tq

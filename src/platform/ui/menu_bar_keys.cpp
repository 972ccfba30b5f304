#include "platform/ui/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>

namespace tq {

namespace {

// The style of a menu bar that shows the menu selected from the keyboard. Some styles
// (Fusion among them) mark a bar's item only while its menu is open, so F10 or Alt would
// select the first menu with nothing to see: the selected item of a bar that has the keys
// is drawn as an open one is.
class KeyboardSelectionStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
      QStyleOptionMenuItem selected(*item);
      selected.state |= State_Sunken;
      QProxyStyle::drawControl(element, &selected, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// Qt's menu bar selects itself when its window sees Alt pressed and released alone. A
// control that takes every key (the picture of a data window) keeps Alt from reaching the
// window, and F10 means nothing to Qt: both are handed to the window as that Alt, also
// when the window itself has the keys (no child window open). Alt with a letter opens the
// menu whose title begins with it; Alt+F opens the File menu (the bar's first) in any
// language.
class MenuBarKeys : public QObject {
 public:
  explicit MenuBarKeys(QMainWindow* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
    // Follows the program's style; lives as long as the bar.
    QMenuBar* bar = window->menuBar();
    auto* style = new KeyboardSelectionStyle;
    style->setParent(bar);
    bar->setStyle(style);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (sending_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_ || qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget))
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
    if (event->type() == QEvent::KeyPress && key->modifiers() == Qt::AltModifier && openMenuOf(key->key()))
      return true;
    return false;
  }

 private:
  void send(QEvent::Type type, Qt::KeyboardModifiers modifiers) {
    sending_ = true;
    QKeyEvent alt(type, Qt::Key_Alt, modifiers);
    QCoreApplication::sendEvent(window_, &alt);
    sending_ = false;
    window_->menuBar()->update();
  }

  // Opens the menu of the bar whose title begins with the letter of key.
  bool openMenuOf(int key) {
    if (key < Qt::Key_A || key > Qt::Key_Z) return false;
    const QChar letter(QLatin1Char(char('a' + (key - Qt::Key_A))));
    QMenuBar* bar = window_->menuBar();
    const QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (QAction* a : actions) {
      if (a->isVisible() && a->menu() && a->text().startsWith(letter, Qt::CaseInsensitive)) {
        found = a;
        break;
      }
    }
    if (!found && letter == QLatin1Char('f') && !actions.isEmpty()) found = actions.first();
    if (!found) return false;
    bar->setActiveAction(found);
    return true;
  }

  QMainWindow* window_;
  bool sending_ = false;
};

}  // namespace

void InstallMenuBarKeys(QMainWindow* window) {
  if (window) new MenuBarKeys(window);
}

}  // namespace tq

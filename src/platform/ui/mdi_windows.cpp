/*
 * Helpers that act on a widget through its subwindow frame when it has one, and otherwise on the
 * widget itself.
 */
#include "platform/ui/mdi_windows.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QWidget>

namespace tq {

void BringForward(QWidget* window, QMdiArea* area) {
  // Any parent counts as top here, but only a QMdiSubWindow with an area is made active.
  QWidget* top = window->parentWidget() ? window->parentWidget() : window;
  top->show();
  top->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(top); sub && area) area->setActiveSubWindow(sub);
}

QMdiSubWindow* AddDialogSubWindow(QMdiArea* area, QWidget* window) {
  QMdiSubWindow* sub = area->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  // Deleting the frame on close also deletes the window it holds, as its child.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  return sub;
}

void CloseWindow(QWidget* window) {
  QWidget* top = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
  top->close();
}

void GiveCloseKey(QMdiSubWindow* sub) {
  QMenu* menu = sub->systemMenu();
  // Without the system menu hint the menu is not shown, so no key is added.
  if (!menu || !(sub->windowFlags() & Qt::WindowSystemMenuHint)) return;
  // Close is the menu's last item, after the separator.
  QAction* close = nullptr;
  // The last action that is not a separator wins.
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) close = a;
  if (!close) return;
  const QKeySequence key(Qt::CTRL | Qt::Key_F4);
  QList<QKeySequence> keys = close->shortcuts();
  // Kept from appearing twice; prepending makes Ctrl+F4 the primary shortcut.
  if (keys.contains(key)) return;
  keys.prepend(key);
  close->setShortcuts(keys);
}

}  // namespace tq

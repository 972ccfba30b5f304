#include "platform/ui/mdi_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace tq {

void BringForward(QWidget* window, QMdiArea* area) {
  QWidget* top = window->parentWidget() ? window->parentWidget() : window;
  top->show();
  top->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(top); sub && area) area->setActiveSubWindow(sub);
}

QMdiSubWindow* AddDialogSubWindow(QMdiArea* area, QWidget* window) {
  QMdiSubWindow* sub = area->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  return sub;
}

void CloseWindow(QWidget* window) {
  QWidget* top = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
  top->close();
}

}  // namespace tq

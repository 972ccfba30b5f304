#pragma once
// Pop-up menus shown at a screen position. The program shows them with QMenu::exec;
// tests install a presenter that records the menu (and may trigger one of its actions)
// instead of running the menu's own event loop.

#include <QPoint>

#include <functional>

class QMenu;

namespace tq {

using PopupPresenter = std::function<void(QMenu& menu, const QPoint& globalPos)>;

// Shows the menu at globalPos and returns when it has closed, the command chosen from it
// run. A request to end the program closes the menu and waits until this has returned.
void PopupMenu(QMenu& menu, const QPoint& globalPos);

// Installs a presenter (empty: the real menu). Returns the previous one.
PopupPresenter InstallPopupPresenter(PopupPresenter presenter);

}  // namespace tq

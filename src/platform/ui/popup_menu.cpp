#include "platform/ui/popup_menu.h"

#include <QMenu>

#include "platform/ui/quit_signal.h"

namespace tq {

namespace {
PopupPresenter& Presenter() {
  static PopupPresenter presenter;
  return presenter;
}
}  // namespace

void PopupMenu(QMenu& menu, const QPoint& globalPos) {
  // The chosen command runs inside the menu's loop, the caller's handler after it: a
  // request to end the program waits until this has returned.
  const PopupLoop loop;
  if (Presenter()) {
    Presenter()(menu, globalPos);
    return;
  }
  menu.exec(globalPos);
}

PopupPresenter InstallPopupPresenter(PopupPresenter presenter) {
  PopupPresenter previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

}  // namespace tq

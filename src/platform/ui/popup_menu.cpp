#include "platform/ui/popup_menu.h"

#include <QMenu>

namespace tq {

namespace {
PopupPresenter& Presenter() {
  static PopupPresenter presenter;
  return presenter;
}
}  // namespace

void PopupMenu(QMenu& menu, const QPoint& globalPos) {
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

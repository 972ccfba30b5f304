#include "platform/ui/session_manager_watch.h"

#include <QEvent>
#include <QGuiApplication>

namespace tq {

SessionManagerWatch::SessionManagerWatch() { QCoreApplication::instance()->installEventFilter(this); }

SessionManagerWatch::~SessionManagerWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void SessionManagerWatch::saveStepAsks() {
  manager_ = lastActivated_;
  messages_ = 0;
}

bool SessionManagerWatch::endFollowsTheSaveStep() const { return manager_ && messages_ == 1; }

bool SessionManagerWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::SockAct) return false;
  // While a save step runs (it waits for the manager's leave to ask, then for the answers)
  // other sockets may be read: the step's own connection is the one activated last before.
  const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !app->isSavingSession()) lastActivated_ = watched;
  if (manager_ && watched == manager_) ++messages_;
  return false;
}

}  // namespace tq

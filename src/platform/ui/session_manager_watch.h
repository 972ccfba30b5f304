#pragma once
// What the program can tell of the desktop session manager's messages beyond the two that
// Qt hands on: the save step (QGuiApplication::commitDataRequest) and the end of the
// session, its "die" (the application's Quit event). Whether a save step is part of a
// logout or only a checkpoint (the session saved while the user goes on working) Qt keeps
// to itself, and so it does with the message that follows a checkpoint ("save complete")
// and the one that follows a logout another program cancelled ("shutdown cancelled").
//
// Every message of the manager, though, arrives on the socket of its connection, whose
// notifier the event loop activates: the save step comes in such an activation, and the
// manager's later messages are counted on the same notifier. After a logout's save step
// the manager's next message is its die; after a checkpoint it is "save complete", after a
// cancelled logout "shutdown cancelled", and any later save step is a message of its own.
// So a die is the end of the session that a save step was about only when it is the
// manager's first message since that step asked its questions.

#include <QObject>
#include <QPointer>

namespace tq {

class SessionManagerWatch : public QObject {
 public:
  SessionManagerWatch();  // watches the event loop's socket activations from now on
  ~SessionManagerWatch() override;

  // Called in the save step, as its questions begin: the connection that brought the step
  // is the manager's, and its messages are counted from here.
  void saveStepAsks();
  // True while the manager has sent exactly one message since the last save step asked:
  // called as the session ends, that message is the die, which then follows that step.
  // False when no save step asked or its connection could not be told.
  bool endFollowsTheSaveStep() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QObject> lastActivated_;  // the notifier of the latest activation outside a save step
  QPointer<QObject> manager_;        // the notifier of the manager's connection
  int messages_ = 0;                 // the manager's messages since the save step asked
};

}  // namespace tq

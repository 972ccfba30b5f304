#pragma once
// One running program per user and desktop session. The first start listens on a local
// server of its own user and session; a later start in the same session finds it, hands
// over its argument list (one path per argument) and ends. A start on another display
// runs a program of its own, whose windows its user can see.
//
// The server name is derived from the link name "DqTessalineM50|TessalineM50", the user
// and the graphical session; the environment variable TQ_INSTANCE_NAME replaces it (tests
// use it to keep their instances apart from a program the user is running).

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace tq {

// The desktop session the program shows its windows in: the Wayland display, else the X
// display (its screen left out), else the login session (XDG_SESSION_ID); empty when
// none of them is set.
QString GraphicalSessionKey();

QString DefaultInstanceName();

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& serverName = DefaultInstanceName(), QObject* parent = nullptr);
  ~SingleInstance() override;

  const QString& serverName() const { return name_; }

  // True when another instance answers on the server name.
  bool anotherInstanceRunning(int timeoutMs = 1000) const;

  // Sends the argument list to the running instance. False when none answered or the
  // list could not be delivered.
  bool handOver(const QStringList& arguments, int timeoutMs = 3000) const;

  // Becomes the running instance: listens on the server name, for the current user
  // only. A server file left behind by a program that crashed is removed first.
  bool listen();
  bool listening() const;

 signals:
  // A later start handed over its arguments (possibly none).
  void argumentsReceived(const QStringList& arguments);

 private:
  void acceptConnections();

  QString name_;
  QLocalServer* server_ = nullptr;
};

// The wire form of a hand-over: a magic word and the argument list.
QByteArray EncodeHandOver(const QStringList& arguments);
// Fills *arguments and gives true for the bytes of a whole hand-over; false otherwise.
bool DecodeHandOver(const QByteArray& bytes, QStringList* arguments);

}  // namespace tq

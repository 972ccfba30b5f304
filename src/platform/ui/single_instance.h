#pragma once
// One running program per user. The first start listens on a per-user local server; a
// later start finds it, hands over its argument list (one path per argument) and ends.
//
// The server name is derived from the link name "DqTessalineM50|TessalineM50" and the
// user; the environment variable TQ_INSTANCE_NAME replaces it (tests use it to keep
// their instances apart from a program the user is running).

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace tq {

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

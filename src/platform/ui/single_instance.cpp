/*
 * Derives a local server name per user and desktop session, and carries argument lists from a
 * later start to the running instance over a QLocalSocket. The user key and the session key are
 * hashed with SHA-1 into DefaultInstanceName, and EncodeHandOver and DecodeHandOver fix the bytes
 * that handOver writes and acceptConnections reads back. A later start calls
 * anotherInstanceRunning and then handOver. The first start calls listen, and from then on each
 * connection's bytes are gathered until the peer disconnects and only then decoded, so only a
 * whole hand-over is ever delivered.
 */
#include "platform/ui/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tq {

namespace {
constexpr quint32 kMagic = 0x54514831;  // "TQH1"
// A count above this is rejected before any string is read.
constexpr qint32 kMaxArguments = 100000;

QString UserKey() {
#ifdef Q_OS_UNIX
  return QString::number(qulonglong(::getuid()));
#else
  return qEnvironmentVariable("USERNAME");
#endif
}

// "host:display.screen" without its screen: the screens of one X server are one desktop.
QString XDisplayKey(QString display) {
  // The dot is searched only after the last colon, so "host:0.1" becomes "host:0", "a.b:0" keeps
  // its dot, and ":0" with no dot stays as it is.
  const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
  const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
  if (colon >= 0 && dot > colon) display.truncate(dot);
  return display;
}
}  // namespace

QString GraphicalSessionKey() {
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (!wayland.isEmpty()) return QStringLiteral("wayland:") + wayland;
  const QString x = qEnvironmentVariable("DISPLAY");
  if (!x.isEmpty()) return QStringLiteral("x11:") + XDisplayKey(x);
  const QString session = qEnvironmentVariable("XDG_SESSION_ID");
  if (!session.isEmpty()) return QStringLiteral("session:") + session;
  return {};
}

QString DefaultInstanceName() {
  const QString forced = qEnvironmentVariable("TQ_INSTANCE_NAME");
  if (!forced.isEmpty()) return forced;
  const QByteArray link = QByteArrayLiteral("DqTessalineM50|TessalineM50");
  // The zero bytes keep the fields apart, so user "1" with session "2x" does not hash like user
  // "12" with session "x"; with no session key the name still depends on the user.
  const QByteArray key = link + '\0' + UserKey().toUtf8() + '\0' + GraphicalSessionKey().toUtf8();
  // 16 hex digits keep 64 bits of the hash.
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("DqTessalineM50-TessalineM50-") + QString::fromLatin1(hash);
}

QByteArray EncodeHandOver(const QStringList& arguments) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << qint32(arguments.size());
  for (const QString& a : arguments) out << a;
  return bytes;
}

bool DecodeHandOver(const QByteArray& bytes, QStringList* arguments) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  qint32 count = 0;
  in >> magic >> count;
  // The stream status is checked before the count is trusted, so a buffer too short for the header
  // fails here.
  if (in.status() != QDataStream::Ok || magic != kMagic || count < 0 || count > kMaxArguments) return false;
  QStringList out;
  for (qint32 i = 0; i < count; ++i) {
    QString a;
    in >> a;
    if (in.status() != QDataStream::Ok) return false;
    out << a;
  }
  // Bytes left over after the last argument make the whole buffer count as no hand-over.
  if (!in.atEnd()) return false;
  *arguments = out;
  return true;
}

SingleInstance::SingleInstance(const QString& serverName, QObject* parent) : QObject(parent), name_(serverName) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

bool SingleInstance::anotherInstanceRunning(int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  const bool up = socket.waitForConnected(timeoutMs);
  if (up) {
    socket.disconnectFromServer();
    // The disconnect may finish at once; the wait runs only while it has not.
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  }
  return up;
}

bool SingleInstance::handOver(const QStringList& arguments, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  const QByteArray bytes = EncodeHandOver(arguments);
  if (socket.write(bytes) != bytes.size()) return false;
  // A write may only queue its bytes, so this loop flushes them before the disconnect; the server
  // decodes only after it sees that disconnect.
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool SingleInstance::listen() {
  if (server_ && server_->isListening()) return true;
  if (!server_) {
    server_ = new QLocalServer(this);
    // Restricts the server to connections from the current user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
  }
  if (server_->listen(name_)) return true;
  // Nobody answers (checked by the caller), so what is there was left by a crash.
  QLocalServer::removeServer(name_);
  return server_->listen(name_);
}

bool SingleInstance::listening() const { return server_ && server_->isListening(); }

void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // The buffer is shared by both handlers and deleted in the disconnected one.
    auto* buffer = new QByteArray;
    connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
      buffer->append(socket->readAll());
      // Stops a peer from growing the buffer past 64 MiB.
      if (buffer->size() > 64 * 1024 * 1024) socket->abort();
    });
    QPointer<SingleInstance> self(this);
    connect(socket, &QLocalSocket::disconnected, this, [self, socket, buffer] {
      buffer->append(socket->readAll());
      QStringList arguments;
      // An empty buffer, such as the probe from anotherInstanceRunning, emits nothing, while a
      // hand-over of zero arguments still holds its magic word and count and is delivered.
      const bool whole = !buffer->isEmpty() && DecodeHandOver(*buffer, &arguments);
      delete buffer;
      socket->deleteLater();
      if (whole && self) emit self->argumentsReceived(arguments);
    });
  }
}

}  // namespace tq

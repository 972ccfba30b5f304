/*
 * Opens and reads files only once they are known to be regular files. The path is checked first
 * and, on Unix, the opened descriptor is checked again. OpenRegularFileForReading is the only way
 * in. ReadRegularFile builds on it and turns each failure into a cause text, using ErrorNumberText
 * for a failed open.
 */
#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "platform/temp_files.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tq {

bool IsRegularFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool OpenRegularFileForReading(QFile& file, const QString& path) {
  if (file.isOpen()) file.close();
  if (!IsRegularFile(path)) return false;
#ifdef Q_OS_UNIX
  const QByteArray native = QFile::encodeName(path);
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and O_CLOEXEC keeps the
  // descriptor out of started child processes.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  // fstat looks at what was actually opened, not at the path. Blocking reads are then turned back
  // on. Until QFile takes the descriptor, every failure must close it here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  // AutoCloseHandle hands the descriptor to file, which closes it from then on; after a failed
  // open it is still ours to close.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
#else
  file.setFileName(path);
  return file.open(QIODevice::ReadOnly);
#endif
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why) {
  const auto refuse = [&](const QString& cause) -> std::optional<QByteArray> {
    if (why) *why = cause;
    return std::nullopt;
  };
  if (!QFileInfo::exists(path)) return refuse(QStringLiteral("file not found"));
  if (!IsRegularFile(path)) return refuse(QStringLiteral("not a regular file"));
  QFile file;
  // Cleared so that the cause taken after a failed open is not a value left from an earlier call.
  errno = 0;
  if (!OpenRegularFileForReading(file, path)) {
    const int cause = errno;
    return refuse(QStringLiteral("cannot be opened (%1)").arg(ErrorNumberText(cause)));
  }
  // One byte more than allowed tells a file that is too large, without reading it all.
  QByteArray bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError)
    return refuse(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
  // With maxBytes 10, a file of 11 or more bytes reads as 11 and is refused, while a 10-byte file
  // passes.
  if (bytes.size() > maxBytes) return refuse(QStringLiteral("larger than %1 bytes").arg(maxBytes));
  return bytes;
}

}  // namespace tq

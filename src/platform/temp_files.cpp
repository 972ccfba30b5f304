/*
 * Makes temporary files and writes files so that a failure gives a cause text and leaves no
 * half-written target. CreateUniqueTempFile picks free names from a clock-seeded hexadecimal
 * counter. A replacement goes ReserveTempBeside, OpenTempForWriting, WriteAll, then
 * ReplaceWithTemp. SaveBytes does the same in one call through QSaveFile.
 */
#include "platform/temp_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/codepage.h"

namespace tq {

QString TempFolder() {
  QString path = QDir::tempPath();
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

QString CreateUniqueTempFile(const QString& folder, const QString& prefix,
                             const QString& extension, int maxPathBytes) {
  QString dir = folder;
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  const QString stem = dir + prefix.left(3);
  // The first number comes from the clock; the next free one after it is taken.
  const uint32_t start = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()) & 0xFFFFu;
  for (uint32_t n = 0; n < 0x10000u; ++n) {
    uint32_t unique = (start + n) & 0xFFFFu;
    if (unique == 0) continue;
    const QString path = stem + QStringLiteral("%1").arg(unique, 4, 16, QLatin1Char('0')).toUpper() +
                         QLatin1Char('.') + extension;
    // Every candidate has four digits and so the same length; a path too long for the first is too
    // long for all.
    if (AnsiByteCount(path) > maxPathBytes) return QString();
    QFile file(path);
    // NewOnly fails when the name already exists, so testing and creating the file are one step.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      file.close();
      return path;
    }
    if (!QFile::exists(path)) return QString();  // not a name clash: the folder refuses
  }
  return QString();
}

QString ReserveTempBeside(const QString& target, QString* error) {
  const QFileInfo info(target);
  // QTemporaryFile replaces XXXXXX with characters of its own. The file sits in target's folder,
  // so the later rename stays within one folder.
  QTemporaryFile reserve(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
  // Kept after reserve is destroyed; the caller renames or removes it.
  reserve.setAutoRemove(false);
  if (!reserve.open()) {
    if (error) *error = reserve.errorString();
    return QString();
  }
  const QString temp = reserve.fileName();
  reserve.close();
  // A new target gets read and write for its owner and read for everyone else.
  QFile::setPermissions(temp, info.exists() ? QFile::permissions(target)
                                            : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));
  return temp;
}

bool OpenTempForWriting(QFile& file, const QString& temp, QString* error) {
  file.setFileName(temp);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return true;
  if (error) *error = file.errorString();
  return false;
}

bool WriteAll(QFileDevice& file, QByteArrayView data, QString* error) {
  qsizetype done = 0;
  while (done < data.size()) {
    // A write the disk cut short sets no error of its own; the next one, of the rest,
    // fails at once with the cause.
    errno = 0;
    // A short write is followed by another write of the rest, which reports why the disk stopped.
    const qint64 n = file.write(data.data() + done, data.size() - done);
    if (n <= 0) {
      const int cause = errno;
      if (error)
        *error = file.error() != QFileDevice::NoError || cause == 0 ? file.errorString() : ErrorNumberText(cause);
      return false;
    }
    done += qsizetype(n);
  }
  return true;
}

bool SaveBytes(const QString& path, QByteArrayView bytes, QString* error) {
  QSaveFile file(path);
  // Unbuffered, so that a write the disk refuses reports its cause.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (!WriteAll(file, bytes, error)) {
    // Discards the temporary file, so path keeps its old contents.
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

QString ErrorNumberText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

bool ReplaceWithTemp(const QString& temp, const QString& target, int* errorNumber) {
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0) return true;
  // errno is read at once, before any other call can change it.
  if (errorNumber) *errorNumber = errno;
  return false;
}

}  // namespace tq

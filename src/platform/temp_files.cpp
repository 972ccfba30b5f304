#include "platform/temp_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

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
    if (AnsiByteCount(path) > maxPathBytes) return QString();
    QFile file(path);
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
  QTemporaryFile reserve(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
  reserve.setAutoRemove(false);
  if (!reserve.open()) {
    if (error) *error = reserve.errorString();
    return QString();
  }
  const QString temp = reserve.fileName();
  reserve.close();
  QFile::setPermissions(temp, info.exists() ? QFile::permissions(target)
                                            : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));
  return temp;
}

bool ReplaceWithTemp(const QString& temp, const QString& target, int* errorNumber) {
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0) return true;
  if (errorNumber) *errorNumber = errno;
  return false;
}

}  // namespace tq

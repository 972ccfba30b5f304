/*
 * Turns each way of opening files into a plain list of paths: the open dialog's filter entries and
 * answer, command-line or handed-over arguments, and dropped URLs. Relative arguments are joined
 * to the working folder of their own start, so a running instance handed them resolves them the
 * same way. The functions keep no state and can be called in any order.
 */
#include "program/open_paths.h"

#include <QDir>
#include <QFileInfo>

namespace tq {

QStringList OpenDialogFilters(const QString& allFilesCaption) {
  QStringList patterns;
  for (int d = 0; d <= 9; ++d) patterns << QStringLiteral("*.??%1").arg(d);
  for (const char* ext : {"WQD", "TXD", "ZTX"}) {
    const QString e = QString::fromLatin1(ext);
    // Each extension goes in both cases, e.g. "*.WQD" and "*.wqd".
    patterns << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toLower();
  }
  // Each entry is a caption, a bar, then semicolon-separated patterns.
  return {QStringLiteral("QTZ|") + patterns.join(QLatin1Char(';')), allFilesCaption + QStringLiteral("|*")};
}

DialogPathsResult PathsFromOpenDialog(const QStringList& chosen, QStringList* paths) {
  paths->clear();
  // Only the first name is tested for blank; a blank later name fails the absolute test below.
  if (chosen.isEmpty() || chosen.first().trimmed().isEmpty()) return DialogPathsResult::Nothing;
  for (const QString& p : chosen) {
    // One relative name rejects the whole list and leaves *paths empty.
    if (!QDir::isAbsolutePath(p)) return DialogPathsResult::NotAbsolute;
  }
  *paths = chosen;
  return DialogPathsResult::Paths;
}

QStringList PathsFromArguments(const QStringList& arguments) { return arguments; }

QStringList AbsoluteArguments(const QStringList& arguments, const QString& workingDir) {
  QStringList out;
  const QDir dir(workingDir);
  for (const QString& a : arguments) {
    if (a.isEmpty() || QDir::isAbsolutePath(a)) {
      out << a;
      continue;
    }
    // "./" and "../" taken out, unless that would name another file than the system
    // opens (a symbolic link to a folder before a "..").
    const QString joined = dir.absoluteFilePath(a);
    const QString clean = QDir::cleanPath(joined);
    // canonicalFilePath is empty for a file that does not exist, so both sides are empty and the
    // cleaned path is kept.
    out << (QFileInfo(clean).canonicalFilePath() == QFileInfo(joined).canonicalFilePath() ? clean : joined);
  }
  return out;
}

QStringList PathsFromDroppedUrls(const QList<QUrl>& urls) {
  QStringList out;
  for (const QUrl& u : urls)
    if (u.isLocalFile()) out << u.toLocalFile();
  return out;
}

}  // namespace tq

/*
 * Appends one UTF-8 line per event to the file named by TQ_EVENT_LOG, which is read anew on each
 * call; the file is opened again for each line.
 */
#include "platform/event_log.h"

#include <QFile>
#include <QString>

namespace tq {

namespace {
QString LogPath() { return qEnvironmentVariable("TQ_EVENT_LOG"); }
}  // namespace

bool EventLogEnabled() { return !LogPath().isEmpty(); }

void LogEvent(const QString& kind, const QString& text) {
  const QString path = LogPath();
  if (path.isEmpty()) return;
  QString flat = text;
  // The CR-LF pair is replaced first so that one Windows line break becomes one escape, not two.
  flat.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
  flat.replace(QLatin1Char('\r'), QLatin1String("\\n"));
  flat.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  f.write((kind + QLatin1Char('\t') + flat + QLatin1Char('\n')).toUtf8());
}

}  // namespace tq

#pragma once
// A plain-text log of what the user was shown, for end-to-end tests of the real
// program. When the environment variable TQ_EVENT_LOG names a file, every message box
// and every opened or closed data window appends one line "<kind>\t<text>" to it
// (line breaks inside the text written as "\n"). Without the variable nothing is written.

#include <QString>

namespace tq {

bool EventLogEnabled();
void LogEvent(const QString& kind, const QString& text);

}  // namespace tq

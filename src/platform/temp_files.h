#pragma once
// Unique, empty temporary files named in the form "<prefix><XXXX>.<ext>": up to three
// characters of a prefix and four hexadecimal digits.

#include <QString>

namespace tq {

// The user's temporary folder, without a trailing separator.
QString TempFolder();

// Creates a new empty file "<first three characters of prefix><4 hex digits>.<ext>" in
// folder and returns its full path; the empty string when none could be made (the
// folder is missing or unwritable, every name is taken, or the path is longer than
// maxPathBytes bytes in the system code page).
QString CreateUniqueTempFile(const QString& folder, const QString& prefix,
                             const QString& extension = QStringLiteral("TMP"),
                             int maxPathBytes = 255);

}  // namespace tq

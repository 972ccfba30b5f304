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

// A new empty file beside target, named ".<target's name>.XXXXXX", under which a
// replacement of target is written before it takes target's name. It has the permissions
// of the file it will replace, or the usual ones. The empty string, with *error set,
// when none could be made.
QString ReserveTempBeside(const QString& target, QString* error = nullptr);

// Gives the finished file temp the name target, replacing an older target in one step.
// False, with *errorNumber set to errno, when it could not be renamed (temp stays).
bool ReplaceWithTemp(const QString& temp, const QString& target, int* errorNumber = nullptr);

}  // namespace tq

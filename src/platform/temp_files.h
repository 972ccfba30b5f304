#pragma once
// Unique, empty temporary files named in the form "<prefix><XXXX>.<ext>": up to three
// characters of a prefix and four hexadecimal digits.

#include <QByteArrayView>
#include <QString>

class QFile;
class QFileDevice;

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

// Opens the reserved temp for writing without Qt's own buffer, so that every write
// reaches the disk at once and a failed one can report its cause. False, with *error
// set to the cause, when it cannot be opened.
bool OpenTempForWriting(QFile& file, const QString& temp, QString* error = nullptr);

// Writes all of data to file (opened by OpenTempForWriting). False, with *error naming
// the cause ("No space left on device", "File too large", ...), when it could not: a
// write cut short is tried again for the rest, which then fails with the cause.
bool WriteAll(QFileDevice& file, QByteArrayView data, QString* error = nullptr);

// Writes bytes as the file path through a temporary file beside it and an atomic rename.
// False, with *error naming the cause, when it could not; path is then as it was.
bool SaveBytes(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// The system's text for an error number, as strerror gives it.
QString ErrorNumberText(int errorNumber);

// Gives the finished file temp the name target, replacing an older target in one step.
// False, with *errorNumber set to errno, when it could not be renamed (temp stays).
bool ReplaceWithTemp(const QString& temp, const QString& target, int* errorNumber = nullptr);

}  // namespace tq

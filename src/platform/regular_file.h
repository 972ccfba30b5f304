#pragma once
// Opening a file for reading only when it is a regular file: a FIFO, a device, a folder
// or a link to one of them is refused before anything could wait on it or read it
// without end.

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace tq {

// True when path names an existing regular file (links followed).
bool IsRegularFile(const QString& path);

// Opens file read-only on path when path is a regular file. The check is made before
// the open and again on the opened file, so a file swapped in between is refused too;
// the open itself never waits (a FIFO put there meanwhile does not block it). False,
// with file closed, for an empty path, anything that is not a regular file, or an open
// that fails.
bool OpenRegularFileForReading(QFile& file, const QString& path);

// The whole of a regular file of at most maxBytes bytes, read without ever reading more
// than one byte past that. Empty, with *why set to the cause ("file not found", "not a
// regular file", "cannot be opened (...)", "cannot be read (...)", "larger than N
// bytes"), when it cannot be had.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);

}  // namespace tq

#pragma once
// Opening a file for reading only when it is a regular file: a FIFO, a device, a folder
// or a link to one of them is refused before anything could wait on it or read it
// without end.

#include <QString>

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

}  // namespace tq

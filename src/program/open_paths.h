#pragma once
// Where the paths of an opener come from: the open dialog's answer, the command line,
// a second start's hand-over, a drop. Headless, so every rule can be tested alone.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tq {

// The open dialog's filter entries: the device files (every pattern in upper and lower
// case, since file names here are case-sensitive) and all files under message 33.
QStringList OpenDialogFilters(const QString& allFilesCaption);

enum class DialogPathsResult {
  Nothing,      // cancelled, or no name: nothing more happens
  NotAbsolute,  // a name that is no full path: message 10
  Paths,        // open these
};

// The paths to open from the names the dialog returned.
DialogPathsResult PathsFromOpenDialog(const QStringList& chosen, QStringList* paths);

// Arguments of a start (or a second start's hand-over): one path per argument, in
// order, as they stand (an empty argument is an empty path, whose open fails).
QStringList PathsFromArguments(const QStringList& arguments);

// Arguments made into full paths against the working folder of the start they came
// with, so that a window keeps its file's folder (its save dialogs start there) and a
// running instance handed them opens the same files. An empty argument stays empty.
QStringList AbsoluteArguments(const QStringList& arguments, const QString& workingDir);

// The local files of a drop (text/uri-list), in order; other addresses are left out.
QStringList PathsFromDroppedUrls(const QList<QUrl>& urls);

}  // namespace tq

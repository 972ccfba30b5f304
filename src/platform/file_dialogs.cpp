/*
 * Keeps the installed dialogs and the folder last used as file-level state, and completes each
 * request's initial path before the dialogs see it. RunFileDialog never changes the remembered
 * folder; callers call RememberDialogFolder once an open or save succeeded.
 */
#include "platform/file_dialogs.h"

#include <QDir>
#include <QFileInfo>

#include "platform/event_log.h"
#include "platform/unattended.h"

namespace tq {

namespace {
FileDialogs* gDialogs = nullptr;
QString gLastFolder;

bool IsFolder(const QString& path) { return QDir::isAbsolutePath(path) && QFileInfo(path).isDir(); }

}  // namespace

void RememberDialogFolder(const QString& path) {
  // A folder is its own; a file's is the one that holds it.
  const QFileInfo info(path);
  // A relative path is ignored, since it would resolve against the working folder.
  if (path.isEmpty() || !info.isAbsolute()) return;
  gLastFolder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// Checked on each call because the folder may have been removed since it was remembered.
QString LastDialogFolder() { return IsFolder(gLastFolder) ? gLastFolder : QDir::homePath(); }

void ForgetLastDialogFolder() { gLastFolder.clear(); }

std::optional<QStringList> RunFileDialog(const FileDialogRequest& request) {
  if (PromptsUnattended()) {
    LogEvent(QStringLiteral("dialog unshown"), request.title);
    return std::nullopt;
  }
  if (!gDialogs) return std::nullopt;
  FileDialogRequest whole = request;
  if (!QDir::isAbsolutePath(request.initialPath)) {
    const QString folder = IsFolder(request.startFolder) ? request.startFolder : LastDialogFolder();
    // Example: initialPath "a.ztx", with no existing startFolder and last folder /home/u/m,
    // becomes /home/u/m/a.ztx; an empty initialPath becomes the folder itself.
    whole.initialPath = request.initialPath.isEmpty() ? folder : QDir(folder).filePath(request.initialPath);
  }
  return gDialogs->run(whole);
}

FileDialogs* InstallFileDialogs(FileDialogs* dialogs) {
  FileDialogs* previous = gDialogs;
  gDialogs = dialogs;
  return previous;
}

QStringList SplitFilterText(const QString& pipeText) {
  const QStringList parts = pipeText.split(QLatin1Char('|'));
  QStringList out;
  // A trailing caption without a pattern is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + QLatin1Char('|') + parts[i + 1];
  return out;
}

ScriptedFileDialogs::ScriptedFileDialogs() { previous_ = InstallFileDialogs(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() { InstallFileDialogs(previous_); }

std::optional<QStringList> ScriptedFileDialogs::run(const FileDialogRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return std::nullopt;
  const Answer a = answers_.front();
  answers_.pop_front();
  if (a.cancel) return std::nullopt;
  return a.paths;
}

}  // namespace tq

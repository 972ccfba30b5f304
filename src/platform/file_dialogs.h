#pragma once
// The common open and save dialogs, seen from code that must not depend on widgets.
// The program installs the real dialogs (platform/ui/file_dialog.h); tests install a
// ScriptedFileDialogs that records each request and answers from a script.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace tq {

struct FileDialogRequest {
  // OpenFolder: one existing folder (filters are not used).
  enum Kind { OpenOne, OpenMany, Save, OpenFolder } kind = OpenOne;
  QString title;
  // Filter entries, each "caption|pattern;pattern" as the menus of the program write them.
  QStringList filters;
  // A full path, or a file name alone (or nothing): the dialog then starts in
  // startFolder when it exists, else in the folder of the last dialog answered, else in
  // the user's home folder; never in the process's working folder.
  QString initialPath;
  QString startFolder;
  QString defaultSuffix;
  bool confirmOverwrite = true;
  QWidget* owner = nullptr;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen full paths; an empty optional when the user cancelled.
  virtual std::optional<QStringList> run(const FileDialogRequest& request) = 0;
};

// Runs the installed dialogs with initialPath made whole as above; without any
// installed, or while prompts are unattended (platform/unattended.h), cancels. An answer
// alone is not remembered: a folder where nothing could be saved or opened must not be
// where the next dialog starts.
std::optional<QStringList> RunFileDialog(const FileDialogRequest& request);
// Makes the folder of a file that was just saved or opened through a dialog (or a chosen
// folder that was used) the folder last used. Call it only once the save or open has
// succeeded. Paths that are not whole are passed over.
void RememberDialogFolder(const QString& path);
// The folder a dialog with no start folder of its own starts in: the folder last used,
// else the home folder.
QString LastDialogFolder();
// Forgets the folder last used (for tests).
void ForgetLastDialogFolder();
FileDialogs* InstallFileDialogs(FileDialogs* dialogs);

// Splits "caption|pat|caption|pat" (the pipe form of the dialogs' filter texts) into
// "caption|pat" entries.
QStringList SplitFilterText(const QString& pipeText);

// Test double: answers from a queue; an empty queue cancels. Installs itself while it lives.
class ScriptedFileDialogs : public FileDialogs {
 public:
  ScriptedFileDialogs();
  ~ScriptedFileDialogs() override;
  ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
  ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

  std::optional<QStringList> run(const FileDialogRequest& request) override;
  void answerNext(const QStringList& paths) { answers_.push_back({false, paths}); }
  void cancelNext() { answers_.push_back({true, {}}); }
  const std::vector<FileDialogRequest>& requests() const { return requests_; }

 private:
  FileDialogs* previous_ = nullptr;
  struct Answer {
    bool cancel;
    QStringList paths;
  };
  std::deque<Answer> answers_;
  std::vector<FileDialogRequest> requests_;
};

}  // namespace tq

#include "platform/file_dialogs.h"

namespace tq {

namespace {
FileDialogs* gDialogs = nullptr;
}

std::optional<QStringList> RunFileDialog(const FileDialogRequest& request) {
  if (!gDialogs) return std::nullopt;
  return gDialogs->run(request);
}

FileDialogs* InstallFileDialogs(FileDialogs* dialogs) {
  FileDialogs* previous = gDialogs;
  gDialogs = dialogs;
  return previous;
}

QStringList SplitFilterText(const QString& pipeText) {
  const QStringList parts = pipeText.split(QLatin1Char('|'));
  QStringList out;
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

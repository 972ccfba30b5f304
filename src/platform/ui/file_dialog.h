#pragma once
// The real open and save dialogs (QFileDialog) behind platform/file_dialogs.h.

#include "platform/file_dialogs.h"

namespace tq {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QStringList> run(const FileDialogRequest& request) override;
};

// "caption|*.a;*.b" entries as QFileDialog filters "caption (*.a *.b)".
QString QtFilterText(const QStringList& filters);

void InstallQtFileDialogs();

}  // namespace tq

#pragma once
// The real open and save dialogs (QFileDialog) behind platform/file_dialogs.h.

#include <QFileIconProvider>

#include <memory>

#include "platform/file_dialogs.h"

class QFileDialog;

namespace tq {

// Icons and type names of a folder's entries from their names and what stat tells
// alone: no entry is ever opened. Guessing a type from a file's first bytes can block
// for ever on a special file (a kernel message file, a pipe, a device), which would
// freeze the dialog and the program with it.
class NameAndStatIconProvider : public QFileIconProvider {
 public:
  NameAndStatIconProvider();
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QStringList> run(const FileDialogRequest& request) override;
};

// The dialog of a request, not yet shown: Qt's own dialog (never the desktop's, whose
// look at a folder the program cannot bound) with the icon provider above, in the
// request's folder and with its name.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request);

// "caption|*.a;*.b" entries as QFileDialog filters "caption (*.a *.b)".
QString QtFilterText(const QStringList& filters);

void InstallQtFileDialogs();

}  // namespace tq

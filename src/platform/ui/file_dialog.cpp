#include "platform/ui/file_dialog.h"

#include <QFileDialog>

namespace tq {

QString QtFilterText(const QStringList& filters) {
  QStringList out;
  for (const QString& f : filters) {
    const int bar = f.indexOf(QLatin1Char('|'));
    const QString caption = bar < 0 ? f : f.left(bar);
    QString patterns = bar < 0 ? QStringLiteral("*") : f.mid(bar + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(caption, patterns);
  }
  return out.join(QStringLiteral(";;"));
}

std::optional<QStringList> QtFileDialogs::run(const FileDialogRequest& request) {
  QFileDialog dialog(request.owner, request.title, request.initialPath, QtFilterText(request.filters));
  switch (request.kind) {
    case FileDialogRequest::OpenOne: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogRequest::OpenMany: dialog.setFileMode(QFileDialog::ExistingFiles); break;
    case FileDialogRequest::Save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
      break;
    case FileDialogRequest::OpenFolder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedFiles();
}

void InstallQtFileDialogs() {
  static QtFileDialogs dialogs;
  InstallFileDialogs(&dialogs);
}

}  // namespace tq

#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace tq {

namespace {

// A type by the name alone; special files (pipes, sockets, devices) by stat, which the
// database asks before it would look at a name, and never by their contents.
QMimeType TypeByNameAndStat(const QFileInfo& info) {
  static const QMimeDatabase db;
  return db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

bool IsFolderOrDrive(const QFileInfo& info) { return info.isDir() || info.isRoot(); }

// One provider for every dialog: the dialogs' models keep a pointer to it.
NameAndStatIconProvider& SharedIconProvider() {
  static NameAndStatIconProvider provider;
  return provider;
}

}  // namespace

NameAndStatIconProvider::NameAndStatIconProvider() {
  // A folder's own icon would be read from a file inside it.
  setOptions(DontUseCustomDirectoryIcons);
}

QIcon NameAndStatIconProvider::icon(const QFileInfo& info) const {
  if (info.isRoot()) return QFileIconProvider::icon(Drive);
  if (info.isDir()) return QFileIconProvider::icon(Folder);
  const QMimeType mime = TypeByNameAndStat(info);
  const QIcon themed = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  return themed.isNull() ? QFileIconProvider::icon(File) : themed;
}

QString NameAndStatIconProvider::type(const QFileInfo& info) const {
  // Folders and drives are named without looking at a file.
  if (IsFolderOrDrive(info)) return QFileIconProvider::type(info);
  const QMimeType mime = TypeByNameAndStat(info);
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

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

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request) {
  auto dialog = std::make_unique<QFileDialog>(request.owner, request.title);
  // The provider is in place before the dialog looks at the request's folder.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setIconProvider(&SharedIconProvider());
  if (!request.filters.isEmpty()) dialog->setNameFilter(QtFilterText(request.filters));
  switch (request.kind) {
    case FileDialogRequest::OpenOne: dialog->setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogRequest::OpenMany: dialog->setFileMode(QFileDialog::ExistingFiles); break;
    case FileDialogRequest::Save:
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      dialog->setFileMode(QFileDialog::AnyFile);
      if (!request.confirmOverwrite) dialog->setOption(QFileDialog::DontConfirmOverwrite);
      break;
    case FileDialogRequest::OpenFolder:
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!request.defaultSuffix.isEmpty()) dialog->setDefaultSuffix(request.defaultSuffix);
  // A folder opens as the folder; a file path opens its folder with the name filled in.
  const QFileInfo start(request.initialPath);
  if (start.isDir()) {
    dialog->setDirectory(request.initialPath);
  } else if (!request.initialPath.isEmpty()) {
    dialog->setDirectory(start.absolutePath());
    dialog->selectFile(start.fileName());
  }
  return dialog;
}

std::optional<QStringList> QtFileDialogs::run(const FileDialogRequest& request) {
  const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return dialog->selectedFiles();
}

void InstallQtFileDialogs() {
  static QtFileDialogs dialogs;
  InstallFileDialogs(&dialogs);
}

}  // namespace tq

// The program's file dialogs draw a folder from names and stat alone: a folder holding a
// pipe without a writer, a socket, and a regular file whose opening blocks (as the
// kernel's message file does) opens at once, and no file's contents decide its type.
// A dialog that did open one of them would block; a watchdog then unblocks it and the
// test fails instead of hanging.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/file_dialogs.h"
#include "platform/ui/file_dialog.h"

namespace tq {
namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// A folder of entries that no dialog may open.
class SpecialFolder {
 public:
  SpecialFolder() {
    EXPECT_EQ(mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
    // A socket file stays behind its closed socket, and cannot be opened at all.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    EXPECT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(s);
    // A PNG without an extension: a type from the contents would be an image.
    write("photo", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'));
    write("report.xlsx", "not a workbook");
    EXPECT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("scans")));
    // A regular file whose opening blocks while this process holds a write lease on it,
    // the way reading the kernel's message file blocks.
    write("kmsg", "held");
    std::signal(SIGIO, SIG_IGN);  // the lease's break notice
    leased_ = open(QFile::encodeName(path("kmsg")).constData(), O_RDONLY);
    EXPECT_GE(leased_, 0);
    EXPECT_EQ(fcntl(leased_, F_SETLEASE, F_WRLCK), 0) << "write lease refused";
  }
  ~SpecialFolder() {
    Release();
    std::signal(SIGIO, SIG_DFL);
  }
  QString path() const { return dir_.path(); }
  QString path(const char* name) const { return QDir(dir_.path()).filePath(QLatin1String(name)); }

  // Unblocks whatever opened an entry: the lease goes, the pipe gets a writer that leaves.
  void Release() {
    if (leased_ >= 0) {
      fcntl(leased_, F_SETLEASE, F_UNLCK);
      close(leased_);
      leased_ = -1;
    }
    const int writer = open(QFile::encodeName(path("pipe")).constData(), O_RDWR | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }

 private:
  void write(const char* name, const QByteArray& bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir dir_;
  int leased_ = -1;
};

// Runs work; when it has not ended within kPatience, releases the folder's entries so that
// it can, and reports that it blocked.
bool RunsWithoutBlocking(SpecialFolder& folder, const std::function<void()>& work) {
  std::mutex m;
  std::condition_variable ended;
  bool done = false;
  std::atomic<bool> blocked{false};
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!ended.wait_for(lock, kPatience, [&] { return done; })) {
      blocked = true;
      folder.Release();
    }
  });
  work();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  ended.notify_all();
  watchdog.join();
  return !blocked;
}

QString CommentOf(const char* mimeName) {
  const QMimeType t = QMimeDatabase().mimeTypeForName(QLatin1String(mimeName));
  return t.comment().isEmpty() ? t.name() : t.comment();
}

TEST(NameAndStatIconProvider, TypesAndIconsFromNamesAndStatOnly) {
  SpecialFolder folder;
  const NameAndStatIconProvider provider;
  struct Case {
    const char* name;
    const char* type;  // the type's MIME name, whose comment the provider gives
  } cases[] = {
      {"pipe", "inode/fifo"},
      {"socket", "inode/socket"},
      {"kmsg", "application/octet-stream"},
      {"photo", "application/octet-stream"},  // not an image: the contents are not read
      {"report.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  };
  const bool ok = RunsWithoutBlocking(folder, [&] {
    for (const Case& c : cases) {
      const QFileInfo info(folder.path(c.name));
      EXPECT_EQ(provider.type(info), CommentOf(c.type)) << c.name;
      EXPECT_FALSE(provider.icon(info).isNull()) << c.name;
    }
    const QFileInfo scans(folder.path("scans"));
    EXPECT_EQ(provider.type(scans), QFileIconProvider().type(scans));
    EXPECT_FALSE(provider.icon(scans).isNull());
  });
  EXPECT_TRUE(ok) << "the provider opened an entry of the folder";
}

// Every kind of dialog the program shows, in that folder, until it has listed it.
TEST(FileDialogAdapter, ShowsAFolderOfSpecialFilesWithoutOpeningOne) {
  SpecialFolder folder;
  const struct {
    FileDialogRequest::Kind kind;
    QString initialPath;
  } cases[] = {
      {FileDialogRequest::Save, folder.path("report.xlsx")},
      {FileDialogRequest::OpenOne, folder.path()},
      {FileDialogRequest::OpenMany, folder.path()},
      {FileDialogRequest::OpenFolder, folder.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    FileDialogRequest request;
    request.kind = c.kind;
    request.initialPath = c.initialPath;
    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request);
    EXPECT_TRUE(dynamic_cast<const NameAndStatIconProvider*>(dialog->iconProvider()));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    bool listed = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog.get(), [&](const QString& loaded) {
      if (QDir(loaded) == QDir(folder.path())) listed = true;
    });
    QStringList names;
    QStringList types;
    const bool ok = RunsWithoutBlocking(folder, [&] {
      dialog->show();
      const QDeadlineTimer deadline(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
      while (!listed && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
      QApplication::processEvents();
      // What the dialog draws: every entry's name, type and icon.
      const QModelIndex root = model->index(folder.path());
      for (int row = 0; row < model->rowCount(root); ++row) {
        names << model->index(row, 0, root).data().toString();
        types << model->index(row, 2, root).data().toString();
        model->index(row, 0, root).data(Qt::DecorationRole);
      }
      dialog->hide();
    });
    EXPECT_TRUE(ok) << "the dialog opened an entry of the folder";
    EXPECT_TRUE(listed);
    EXPECT_TRUE(names.contains(QStringLiteral("scans")));
    if (c.kind != FileDialogRequest::OpenFolder) {
      EXPECT_TRUE(names.contains(QStringLiteral("kmsg"))) << names.join(u',').toStdString();
      const qsizetype photo = names.indexOf(QStringLiteral("photo"));
      ASSERT_GE(photo, 0);
      EXPECT_EQ(types[photo], CommentOf("application/octet-stream"));
    }
    if (c.kind == FileDialogRequest::Save) {
      EXPECT_EQ(dialog->selectedFiles().value(0), folder.path("report.xlsx"));
    }
  }
}

}  // namespace
}  // namespace tq

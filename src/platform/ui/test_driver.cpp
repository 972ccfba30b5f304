#include "platform/ui/test_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <deque>

#include "platform/event_log.h"
#include "platform/file_dialogs.h"

namespace tq {

namespace {

// Answers the next dialogs from the driver's queue, then as the program's own dialogs do.
class DriverFileDialogs : public FileDialogs {
 public:
  explicit DriverFileDialogs(FileDialogs* previous) : previous_(previous) {}
  std::optional<QStringList> run(const FileDialogRequest& request) override {
    LogEvent(QStringLiteral("dialog"), request.initialPath);
    if (!answers.empty()) {
      QStringList paths = answers.front();
      answers.pop_front();
      return paths;
    }
    return previous_ ? previous_->run(request) : std::nullopt;
  }
  std::deque<QStringList> answers;

 private:
  FileDialogs* previous_;
};

// The last shown object of that name among the program's windows.
template <typename T>
T* FindNamed(const QString& name) {
  T* found = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if constexpr (std::is_base_of_v<QWidget, T>) {
      if (name == QStringLiteral("frame") && qobject_cast<QMainWindow*>(top)) return static_cast<T*>(top);
      if (auto* t = qobject_cast<T*>(top); t && t->objectName() == name) found = t;
    }
    for (T* t : top->findChildren<T*>(name)) {
      if constexpr (std::is_base_of_v<QWidget, T>) {
        if (!t->isVisible()) continue;
      }
      found = t;
    }
  }
  return found;
}

class TestDriver : public QObject {
 public:
  explicit TestDriver(const QString& path) : file_(path) {
    dialogs_ = new DriverFileDialogs(InstallFileDialogs(nullptr));
    InstallFileDialogs(dialogs_);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &TestDriver::poll);
    timer_.start();
  }

 private:
  void poll() {
    if (busy_) return;  // a command that opened a modal loop is still running
    if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly)) return;
    while (file_.canReadLine() || !file_.atEnd()) {
      const QByteArray raw = file_.readLine();
      if (!raw.endsWith('\n')) {  // a line still being written
        file_.seek(file_.pos() - raw.size());
        return;
      }
      const QString line = QString::fromUtf8(raw).trimmed();
      if (line.isEmpty()) continue;
      busy_ = true;
      const bool ok = run(line.split(QLatin1Char('\t')));
      busy_ = false;
      LogEvent(QStringLiteral("driver"), ok ? line : QStringLiteral("failed ") + line);
    }
  }

  bool run(const QStringList& a) {
    const QString& cmd = a.value(0);
    if (cmd == QStringLiteral("files")) {
      dialogs_->answers.push_back(a.mid(1));
      return true;
    }
    if (cmd == QStringLiteral("trigger")) {
      if (auto* b = FindNamed<QAbstractButton>(a.value(1))) {
        b->click();
        return true;
      }
      if (auto* action = FindNamed<QAction>(a.value(1))) {
        action->trigger();
        return true;
      }
      return false;
    }
    QWidget* w = FindNamed<QWidget>(a.value(1));
    if (!w) return false;
    if (cmd == QStringLiteral("press")) {
      const Qt::MouseButton button = a.value(2) == QStringLiteral("right") ? Qt::RightButton : Qt::LeftButton;
      const QPointF local(w->width() / 2.0, w->height() / 2.0);
      QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), button, button, Qt::NoModifier);
      QApplication::sendEvent(w, &press);
      return true;
    }
    if (cmd == QStringLiteral("drop")) {
      QMimeData data;
      QList<QUrl> urls;
      for (const QString& p : a.mid(2)) urls << QUrl::fromLocalFile(p);
      data.setUrls(urls);
      QDropEvent drop(QPointF(w->width() / 2.0, w->height() / 2.0), Qt::CopyAction, &data, Qt::LeftButton,
                      Qt::NoModifier);
      // Delivered straight to the widget: the application passes a drop only to the
      // target of a drag it has seen enter.
      static_cast<QObject*>(w)->event(&drop);
      return true;
    }
    if (cmd == QStringLiteral("grab")) return w->grab().save(a.value(2));
    return false;
  }

  QFile file_;
  QTimer timer_;
  DriverFileDialogs* dialogs_ = nullptr;
  bool busy_ = false;
};

}  // namespace

void StartTestDriverFromEnvironment() {
  const QString path = qEnvironmentVariable("TQ_TEST_DRIVER");
  if (path.isEmpty()) return;
  new TestDriver(path);  // lives as long as the program
}

}  // namespace tq

#include "platform/ui/test_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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
      if (paths.isEmpty()) return std::nullopt;  // cancelled
      return paths;
    }
    return previous_ ? previous_->run(request) : std::nullopt;
  }
  std::deque<QStringList> answers;

 private:
  FileDialogs* previous_;
};

// The last shown widget of that name among the program's windows; an action of that name
// also in a window not shown (the menus of a data window live in windows of their own
// until the frame's bar opens them). "frame" names the frame window, found only where a
// T is asked for that the frame is (a widget, not a button).
template <typename T>
T* FindNamed(const QString& name) {
  T* found = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if constexpr (std::is_base_of_v<QWidget, T>) {
      if (!top->isVisible()) continue;
      if (name == QStringLiteral("frame") && qobject_cast<QMainWindow*>(top)) {
        if (auto* t = qobject_cast<T*>(top)) return t;
      }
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

QMainWindow* Frame() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<QMainWindow*>(top); frame && frame->isVisible()) return frame;
  return nullptr;
}

// "<index of the selected menu of the frame's bar, -1 none>\t<open|closed>".
QString MenuBarState() {
  QMainWindow* frame = Frame();
  if (!frame) return QString();
  QMenuBar* bar = frame->menuBar();
  QAction* active = bar->activeAction();
  const bool open = active && active->menu() && active->menu()->isVisible();
  return QString::number(bar->actions().indexOf(active)) + QStringLiteral("\t") +
         (open ? QStringLiteral("open") : QStringLiteral("closed"));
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
  // Also runs while a command waits in a modal window's loop, so the lines that follow
  // act on that window; the command's own line is logged once it returns.
  void poll() {
    if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly)) return;
    while (file_.canReadLine() || !file_.atEnd()) {
      const QByteArray raw = file_.readLine();
      if (!raw.endsWith('\n')) {  // a line still being written
        file_.seek(file_.pos() - raw.size());
        return;
      }
      const QString line = QString::fromUtf8(raw).trimmed();
      if (line.isEmpty()) continue;
      // A timer of its own for the lines that follow meanwhile: a timer does not fire
      // again while its own handler runs.
      QTimer meanwhile;
      meanwhile.setInterval(timer_.interval());
      connect(&meanwhile, &QTimer::timeout, this, &TestDriver::poll);
      meanwhile.start();
      const bool ok = run(line.split(QLatin1Char('\t')));
      LogEvent(QStringLiteral("driver"), ok ? line : QStringLiteral("failed ") + line);
    }
  }

  bool run(const QStringList& a) {
    const QString& cmd = a.value(0);
    if (cmd == QStringLiteral("files")) {
      dialogs_->answers.push_back(a.mid(1));
      return true;
    }
    if (cmd == QStringLiteral("menubar")) {
      const QString state = MenuBarState();
      if (state.isEmpty()) return false;
      LogEvent(QStringLiteral("menubar"), state);
      return true;
    }
    if (cmd == QStringLiteral("popup")) {
      const QWidget* popup = QApplication::activePopupWidget();
      LogEvent(QStringLiteral("popup"), popup ? popup->objectName() : QStringLiteral("none"));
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
    if (cmd == QStringLiteral("place")) {
      const QPoint at = w->mapToGlobal(QPoint(0, 0));
      LogEvent(QStringLiteral("place"), QStringLiteral("%1\t%2\t%3\t%4\t%5")
                                            .arg(a.value(1))
                                            .arg(at.x())
                                            .arg(at.y())
                                            .arg(w->width())
                                            .arg(w->height()));
      return true;
    }
    return false;
  }

  QFile file_;
  QTimer timer_;
  DriverFileDialogs* dialogs_ = nullptr;
};

}  // namespace

void StartTestDriverFromEnvironment() {
  const QString path = qEnvironmentVariable("TQ_TEST_DRIVER");
  if (path.isEmpty()) return;
  new TestDriver(path);  // lives as long as the program
}

}  // namespace tq

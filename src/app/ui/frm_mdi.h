#pragma once
// FrmMDI, the frame window: the work area of the data windows, the frame's menus, the
// start-up after the single-instance check, every open road, and closing.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/session_manager_watch.h"
#include "program/frame_state.h"
#include "program/note_hand_over.h"
#include "program/open_queue.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace tq {

class FrmMain;

class FrmMDI : public QMainWindow, public FrameServices {
  Q_OBJECT
 public:
  struct Options {
    bool splash = true;  // show the splash after a start without files
  };
  explicit FrmMDI(Options options);
  FrmMDI() : FrmMDI(Options()) {}
  ~FrmMDI() override;

  // Start-up after the single-instance check: loads settings, texts, report layout and
  // tables, captions and shows the frame, then opens paths (one per argument) or shows
  // the splash. False when a load failed: its box was shown and every window closed.
  bool Startup(const QStringList& paths);

  // A second start handed over its arguments: open them, one path per argument.
  void LinkExecute(const QStringList& arguments);

  // The frame's activation: reloads the texts when the language setting has changed.
  void FrameActivate();
  void RefreshLanguage();

  // Menu handlers (indexes as the menus number their items).
  void menu2Click(int index);
  void Menu7Click(int index);
  void Menu9Click(int index);

  // FrameServices
  void openDroppedFiles(const QStringList& paths) override;
  void fileMenu(int index) override { menu2Click(index); }
  void showSettingsDialog() override;
  void showAbout() override;
  void openHomePage() override;
  void showNoteEditor(FrmMain* window) override;
  void adoptDataWindow(QWidget* window) override;
  void textsReloaded() override;

  // Opens paths one by one in new data windows (queued behind a running open).
  void openPaths(const QStringList& paths, OpenQueue::Done done = {});
  // The open step for one path: a new data window in the next slot, or false.
  bool OpenStep(const QString& path);

  // The session manager's save step (before a logout, or a checkpoint of the session):
  // an open note or comment editor lends its typed text to its window, then every data
  // window with changes asks its save question as the frame's close does, and stays open
  // (the editor too). A window that did not save the lent text (No, Cancel, a failed save,
  // a question not reached) is then put back as it was before the step, so that the
  // editor's Cancel still discards the typing; after Yes the editor goes on from the text
  // saved. False when the user cancelled, a save failed, or the program is busy
  // (a load, a detection, a command or a quit under way, or a save question already open,
  // none of which can be asked over): the session must not end now.
  bool AskBeforeSessionEnds();
  // The end of the desktop session: closes as close() does, except that a window whose
  // changes the user gave up at the save step, and which has not changed since, is not
  // asked again, as long as this end is the one that step was about (see
  // SessionManagerWatch): after a checkpoint the user went on working, and a later end
  // asks again.
  void closeAsTheSessionEnds();

  QMdiArea* mdiArea() const { return mdiArea_; }
  bool splashWasShown() const { return splashShown_; }
  // Every data window's sub-window, in the order they were created.
  QList<QMdiSubWindow*> dataSubWindows() const;

  std::array<QMenu*, 8> Menu1{};
  std::array<QAction*, 12> menu2{};
  std::array<QAction*, 1> Menu7{};
  std::array<QAction*, 2> Menu9{};

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void CaptionMenus();
  void ShowMenusOf(FrmMain* window);
  void onSubWindowActivated(QMdiSubWindow* sub);
  void openFromDialog();
  bool closeEveryWindow();

  Options options_;
  QMdiArea* mdiArea_ = nullptr;
  OpenQueue queue_;
  QPointer<FrmMain> activeWindow_;
  bool splashShown_ = false;
  // A window answered No at the session's save step: its changes' count after the step,
  // and the text an open editor lent to the question, if any (taken back after the step).
  struct GivenUp {
    QPointer<FrmMain> window;
    uint32_t sets;
    std::optional<EditorTexts> lent;
    // True while the window holds no change but those the No gave up.
    bool coversTheChangesOf(const FrmMain& w) const;
  };
  std::vector<GivenUp> givenUpAtSessionSave_;
  bool sessionEnding_ = false;
  SessionManagerWatch sessionManager_;
};

}  // namespace tq

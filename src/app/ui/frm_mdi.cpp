#include "app/ui/frm_mdi.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>

#include <exception>

#include "program/frame_close.h"
#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "program/open_paths.h"
#include "systemdata/settings.h"
#include "app/ui/frm_about.h"
#include "app/ui/frm_default_set.h"
#include "app/ui/frm_note.h"
#include "measurement/header_texts.h"
#include "program/note_hand_over.h"
#include "app/ui/frm_splash.h"
#include "export/ui/batch_convert.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_dialogs.h"
#include "platform/event_log.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/shell_open.h"
#include "platform/ui/mdi_windows.h"
#include "platform/ui/menu_bar_keys.h"
#include "platform/ui/progress_window.h"
#include "platform/ui/quit_signal.h"
#include "platform/wait_cursor.h"
#include "view/ui/frm_main.h"

namespace tq {

FrmMDI::FrmMDI(Options options)
    : options_(options), queue_([this](const QString& path) { return OpenStep(path); }) {
  setObjectName(QStringLiteral("FrmMDI"));
  setAcceptDrops(true);
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setBackground(palette().brush(QPalette::Dark));
  // A child window reaching past the workspace is reached by scrolling.
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &FrmMDI::onSubWindowActivated);
  menuBar()->setObjectName(QStringLiteral("FrmMDI_MenuBar"));
  CreateMenus();
  InstallMenuBarKeys(this);
}

FrmMDI::~FrmMDI() {
  // The work area's windows go with the frame; their activations are no longer ours.
  disconnect(mdiArea_, nullptr, this, nullptr);
  if (gMdiFrame == this) gMdiFrame = nullptr;
}

void FrmMDI::CreateMenus() {
  auto addMenu = [this](int i) {
    Menu1[size_t(i)] = new QMenu(this);
    Menu1[size_t(i)]->setObjectName(QStringLiteral("FrmMDI_Menu1_%1").arg(i));
  };
  addMenu(0);
  addMenu(5);
  addMenu(7);
  for (int i : {1, 7, 9, 10, 11}) {
    if (i == 11) Menu1[0]->addSeparator();
    menu2[size_t(i)] = Menu1[0]->addAction(QString());
    menu2[size_t(i)]->setObjectName(QStringLiteral("menu2_%1").arg(i));
    connect(menu2[size_t(i)], &QAction::triggered, this, [this, i] { menu2Click(i); });
  }
  menu2[10]->setVisible(false);
  menu2[10]->setEnabled(false);
  Menu7[0] = Menu1[5]->addAction(QString());
  connect(Menu7[0], &QAction::triggered, this, [this] { Menu7Click(0); });
  for (int i = 0; i < 2; ++i) {
    Menu9[size_t(i)] = Menu1[7]->addAction(QString());
    connect(Menu9[size_t(i)], &QAction::triggered, this, [this, i] { Menu9Click(i); });
  }
  ShowMenusOf(nullptr);
}

void FrmMDI::CaptionMenus() {
  setWindowTitle(gLanguageTexts.WindowTitle);
  Menu1[0]->setTitle(gLanguageTexts.Menu1[0]);
  menu2[1]->setText(gLanguageTexts.Menu2[0]);
  menu2[7]->setText(gLanguageTexts.Menu2[6]);
  menu2[9]->setText(gLanguageTexts.Menu2[8]);
  menu2[11]->setText(gLanguageTexts.Menu2[10]);
  Menu1[5]->setTitle(gLanguageTexts.Menu1[10]);
  Menu7[0]->setText(gLanguageTexts.Menu7[0]);
  Menu1[7]->setTitle(gLanguageTexts.Menu1[12]);
  Menu9[0]->setText(gLanguageTexts.Menu9);
  Menu9[1]->setText(MessageText(37));
  menu2[1]->setEnabled(true);
  menu2[11]->setEnabled(true);
  menu2[7]->setEnabled(true);
  menu2[9]->setEnabled(true);
  Menu7[0]->setVisible(true);
}

void FrmMDI::ShowMenusOf(FrmMain* window) {
  QMenuBar* bar = menuBar();
  bar->clear();
  if (window) {
    for (QMenu* m : window->menuBarMenus()) bar->addMenu(m);
    return;
  }
  for (int i : {0, 5, 7}) bar->addMenu(Menu1[size_t(i)]);
}

void FrmMDI::onSubWindowActivated(QMdiSubWindow* sub) {
  if (sub) GiveCloseKey(sub);
  FrmMain* window = sub ? qobject_cast<FrmMain*>(sub->widget()) : nullptr;
  if (activeWindow_ && activeWindow_ != window) activeWindow_->Deactivate();
  activeWindow_ = window;
  if (window) window->Activate();
  ShowMenusOf(window);
}

bool FrmMDI::Startup(const QStringList& paths) {
  QString failure;
  if (!LoadStartupFiles(&failure)) {
    ShowMessage(failure, ApplicationTitle(), MsgIcon::Exclamation);
    closeEveryWindow();
    return false;
  }
  CaptionMenus();
  gDataWindows.assign(1, nullptr);
  gMdiFrame = this;

  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize restored = FrameRestoredSize(s ? int(s->logicalDotsPerInchX()) : 96);
  resize(restored);
  LogEvent(QStringLiteral("frame"), QStringLiteral("shown"));

  if (paths.isEmpty()) {
    showMaximized();
    if (options_.splash && gSettingsClosed != -1) {
      splashShown_ = true;
      frmSplash splash(this);
      LogEvent(QStringLiteral("opened"), QStringLiteral("splash"));
      splash.exec();
      LogEvent(QStringLiteral("closed"), QStringLiteral("splash"));
    }
    return true;
  }
  showNormal();
  gOpenList = paths;
  bool allOpened = false;
  openPaths(paths, [&allOpened](bool all, int) { allOpened = all; });
  if (allOpened) showMaximized();
  return true;
}

void FrmMDI::LinkExecute(const QStringList& arguments) {
  const QStringList paths = PathsFromArguments(arguments);
  if (paths.isEmpty()) return;
  gOpenList = paths;
  openPaths(paths);
}

void FrmMDI::openPaths(const QStringList& paths, OpenQueue::Done done) {
  const QuitHold opening;
  queue_.submit(paths, std::move(done));
}

bool FrmMDI::OpenStep(const QString& path) {
  gOpenForReport = 0;
  auto* window = new FrmMain;
  const int k = AppendDataWindowSlot(window);
  adoptDataWindow(window);
  QPointer<FrmMain> guard(window);
  if (!window->SetFile2(path)) {
    DropDataWindowSlot(k);
    return false;
  }
  if (guard) guard->Tag = QString::number(k);
  return true;
}

void FrmMDI::adoptDataWindow(QWidget* window) {
  QMdiSubWindow* sub = mdiArea_->addSubWindow(
      window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                  Qt::WindowCloseButtonHint);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->hide();
}

QList<QMdiSubWindow*> FrmMDI::dataSubWindows() const {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder))
    if (auto* w = qobject_cast<FrmMain*>(sub->widget()); w && !w->isUnloaded()) out << sub;
  return out;
}

void FrmMDI::openDroppedFiles(const QStringList& paths) {
  try {
    openPaths(paths);
  } catch (const std::exception& e) {
    RestorePointer();
    ShowMessage(MessageText(21) + QStringLiteral("\r\r") + QString::fromLocal8Bit(e.what()) + QStringLiteral("(7)"),
                ApplicationTitle(), MsgIcon::Exclamation);
  }
}

void FrmMDI::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FrmMDI::dropEvent(QDropEvent* event) {
  const QStringList paths = PathsFromDroppedUrls(event->mimeData()->urls());
  event->acceptProposedAction();
  if (!paths.isEmpty()) openDroppedFiles(paths);
}

void FrmMDI::menu2Click(int index) {
  switch (index) {
    case 1:
      openFromDialog();
      break;
    case 7:
      ShowExcelFormSetup(mdiArea_);
      break;
    case 9:
      ShowAllJpeg(mdiArea_);
      break;
    case 11:
      close();
      break;
    default:
      break;
  }
}

void FrmMDI::openFromDialog() {
  FileDialogRequest req;
  req.kind = FileDialogRequest::OpenMany;
  req.owner = this;
  req.filters = OpenDialogFilters(MessageText(33));
  const auto chosen = RunFileDialog(req);
  if (!chosen) return;
  QStringList paths;
  switch (PathsFromOpenDialog(*chosen, &paths)) {
    case DialogPathsResult::Nothing:
      return;
    case DialogPathsResult::NotAbsolute:
      ShowMessage(MessageText(10), ApplicationTitle(), MsgIcon::Exclamation);
      return;
    case DialogPathsResult::Paths:
      break;
  }
  gOpenList = paths;
  // The folder is remembered once a file of it has opened.
  openPaths(paths, [paths](bool, int opened) {
    if (opened > 0) RememberDialogFolder(paths.first());
  });
}

void FrmMDI::Menu7Click(int index) {
  if (index != 0) return;
  showSettingsDialog();
  // A new language reaches the frame and the open windows now, not only when the
  // frame is next activated.
  FrameActivate();
}

void FrmMDI::Menu9Click(int index) {
  if (index == 0) showAbout();
  if (index == 1) openHomePage();
}

// Both dialogs belong to the frame, whichever window asked for them: a data window can be
// closed while its dialog is open (the program asked to end), and would take the dialog
// with it.
void FrmMDI::showSettingsDialog() {
  frmDefaultSet dialog(this);
  dialog.exec();
}

void FrmMDI::showAbout() {
  frmAbout about(this);
  about.exec();
}

void FrmMDI::openHomePage() { OpenWebAddressOrTell(HomePageAddress()); }

void FrmMDI::showNoteEditor(FrmMain* window) {
  if (!window) return;
  // The editor is the window's child. When the program is ended from outside while the
  // editor waits (the frame then closes every window), it goes with the window: it
  // lives on the heap so that nothing deletes it twice.
  QPointer<frmNote> note = new frmNote(window);
  note->setWindowTitle(window->fileName[1] + QStringLiteral("  ") + gLanguageTexts.FileComment[1]);
  if (window->fileType == kFileTypeM30Text || window->fileType == kFileTypeWqd) {
    QString text = window->dataInfo.Note;
    note->Text1->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
  } else if (window->fileType == kFileTypeZtx) {
    const ZtxHeader& h = window->ztxHeader;
    note->Text2->setText(CommentFieldText(QByteArrayView(h.CompanyName.data(), h.CompanyName.size())));
    note->Text3->setText(CommentFieldText(QByteArrayView(h.Location.data(), h.Location.size())));
    note->Text4->setText(CommentFieldText(QByteArrayView(h.UserName.data(), h.UserName.size())));
    note->Text5->setText(CommentFieldText(QByteArrayView(h.Region.data(), h.Region.size())));
    if (h.MeasDir <= 4) note->Option1[h.MeasDir]->setChecked(true);
  }
  note->SetfrmID(window->Tag.toInt(), window->fileType);
  note->exec();
  delete note.data();
}

void FrmMDI::FrameActivate() {
  if (LanguageNeedsRefresh()) RefreshLanguage();
}

void FrmMDI::RefreshLanguage() {
  if (!ReadMessageWithBox()) {
    ShowMessage(QString::fromLatin1(kFileOpenErrText), ApplicationTitle(), MsgIcon::Exclamation);
    QCoreApplication::exit(1);
    return;
  }
  textsReloaded();
}

void FrmMDI::textsReloaded() {
  CaptionMenus();
  RefreshEveryDataWindowText();
  RefreshReportTexts();
}

void FrmMDI::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FrameActivate();
}

bool FrmMDI::AskBeforeSessionEnds() {
  givenUpAtSessionSave_.clear();
  sessionManager_.saveStepAsks();
  if (QuitHeld() || QuitUnderWay() || QuitWaiting() || SaveQuestionOpen()) {
    LogEvent(QStringLiteral("frame"), QStringLiteral("session save refused"));
    return false;
  }
  LogEvent(QStringLiteral("frame"), QStringLiteral("session save"));
  // Text typed in an open editor is lent to its window for the step, so that the window's
  // question offers it; the editor stays open. What each window held before is kept.
  struct Before {
    QPointer<FrmMain> window;
    EditorTexts texts;
    int16_t modified;
  };
  std::vector<Before> before;
  for (QMdiSubWindow* sub : dataSubWindows())
    if (auto* w = qobject_cast<FrmMain*>(sub->widget()))
      before.push_back({w, EditorTextsOf(w->measurement), w->modified});
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* keeper = dynamic_cast<KeepsTypedTextOnQuit*>(top);
    if (keeper && top->isVisible()) keeper->keepTypedTextOnQuit();
  }
  bool mayEnd = true;
  std::vector<QPointer<FrmMain>> answeredNo;
  for (QMdiSubWindow* sub : dataSubWindows()) {
    const QPointer<FrmMain> w = qobject_cast<FrmMain*>(sub->widget());
    if (!w->modified) continue;
    if (!w->AskToSaveChanges()) {
      mayEnd = false;
      break;
    }
    if (w && w->modified) answeredNo.push_back(w);
  }
  // The loan ends: a window that saved keeps the text, which is now its file's, and the
  // editor goes on from it. Every other window is as it was before the step (its note,
  // comment and modified state), so that the editor's Cancel still discards the typing.
  std::vector<std::pair<FrmMain*, EditorTexts>> lent;
  for (const Before& b : before) {
    FrmMain* w = b.window;
    if (!w || !w->modified) continue;
    const EditorTexts held = EditorTextsOf(w->measurement);
    if (held == b.texts) continue;
    lent.emplace_back(w, held);
    PutBackEditorTexts(w->measurement, b.texts);
    w->modified = b.modified;
  }
  if (!mayEnd) return false;
  for (const QPointer<FrmMain>& w : answeredNo) {
    if (!w) continue;
    GivenUp given{w, w->modified.sets(), std::nullopt};
    for (const auto& [window, texts] : lent)
      if (window == w) given.lent = texts;
    givenUpAtSessionSave_.push_back(std::move(given));
  }
  return true;
}

void FrmMDI::closeAsTheSessionEnds() {
  if (!sessionManager_.endFollowsTheSaveStep()) givenUpAtSessionSave_.clear();
  sessionEnding_ = true;
  close();
  sessionEnding_ = false;
  givenUpAtSessionSave_.clear();
}

// Untouched since the answer; or, where an editor lent its text to the question, touched
// once since, by that editor handing the same text back as the session ended.
bool FrmMDI::GivenUp::coversTheChangesOf(const FrmMain& w) const {
  if (w.modified.sets() == sets) return true;
  return lent && w.modified.sets() == sets + 1 && EditorTextsOf(w.measurement) == *lent;
}

bool FrmMDI::closeEveryWindow() {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (sessionEnding_) {
      // Answered No at the save step and untouched since: closing it is that No.
      auto* w = qobject_cast<FrmMain*>(sub->widget());
      for (const GivenUp& given : givenUpAtSessionSave_)
        if (w && given.window == w && given.coversTheChangesOf(*w)) w->modified = 0;
    }
    if (!sub->close()) return false;
  }
  if (Frm_ProgressBar::exists()) Frm_ProgressBar::instance()->close();
  return true;
}

void FrmMDI::closeEvent(QCloseEvent* event) {
  // A window that is loading or detecting cannot be closed, nor can windows be closed
  // under a list of opens: the request waits until that has ended, then closes the frame
  // as now (save questions included).
  if (QuitHeld()) {
    event->ignore();
    LogEvent(QStringLiteral("frame"), QStringLiteral("close waits"));
    QuitWhenReleased([frame = QPointer<FrmMDI>(this)] {
      if (frame) frame->close();
    });
    return;
  }
  // Every other window closes first; a data window whose save question was cancelled
  // stays open, and then so does the frame.
  if (!closeEveryWindow()) {
    event->ignore();
    return;
  }
  LogEvent(QStringLiteral("frame"), QStringLiteral("closed"));
  event->accept();
}

}  // namespace tq

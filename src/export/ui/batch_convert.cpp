#include "export/ui/batch_convert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "program/frame_state.h"
#include "export/jpeg_file.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/mdi_windows.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/progress_window.h"
#include "platform/ui/quit_signal.h"
#include "platform/wait_cursor.h"
#include "view/ui/frm_main.h"

namespace tq {

QString frmSaveFolder::lastFolder;
QString frmAllJpeg::lastSourceFolder;
QString frmAllJpeg::lastDestFolder;
QString frmAllJpeg::lastOneSheet;

SaveJpgArgs BatchSaveJpgArgs(const QString& folder, bool topFlg, bool endFlg) {
  const DefaultSettings& d = gDefaultSettings;
  SaveJpgArgs a;
  a.options.AChk = d.AModePrint;
  a.options.SL = 1;
  a.options.EL = 0;
  a.options.DChk = 1;
  a.options.MjDChk = d.MeasurementDatePrint;
  a.options.MjD = QDate();  // the measurement's own date
  a.options.MkDChk = d.CreationDatePrint;
  a.options.MkD = QDate::currentDate();
  a.options.CursorPrint = d.CrossCursorPrint;
  a.options.SensPrint = d.SensPrint;
  a.options.UseModelPrint = d.UseModelPrint;
  a.options.UseSpeedPrint = d.UseSpeedPrint;
  a.MFChk = d.PrintingForm;
  a.fpath = folder;
  a.FName = QStringLiteral("def");
  a.TopFlg = topFlg;
  a.EndFlg = endFlg;
  return a;
}

int ConvertAllPercent(int i, int U) {
  if (U <= 0) return 100;
  // Computed as the run always has: the fraction first, then scaled and truncated.
  return int(std::trunc(double(i + 1) / double(U) * 100.0));
}

void SetWindowTop(QWidget* window) {
  if (!window) return;
  const bool shown = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (shown) window->show();  // changing the flags hides a shown window
}

void CancelWindowTop(QWidget* window) {
  if (!window) return;
  window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  window->show();
}

namespace {

// True while a batch run is going on: the loads and saves yield to the event loop, and a
// second run started meanwhile would share the run's one workbook and slot 0. A request
// to end the program waits for the end of the run.
bool gBatchRunning = false;

class BatchRun {
 public:
  BatchRun() { gBatchRunning = true; }
  ~BatchRun() { gBatchRunning = false; }
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

 private:
  QuitHold hold_;
};

// A remembered folder that still exists, else the fallback when it exists, else the
// folder of the last file dialog (never the process's working folder).
QString StartFolder(const QString& remembered, const QString& fallback = QString()) {
  for (const QString& folder : {remembered, fallback})
    if (QDir::isAbsolutePath(folder) && QDir(folder).exists()) return folder;
  return LastDialogFolder();
}

// A folder box filled only through the folder dialog: it takes no focus and no typing,
// and looks so, with the dialog's background instead of a typing field's white.
void MakeChosenFolderBox(QLineEdit* box) {
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  QPalette look = box->palette();
  look.setColor(QPalette::Base, look.color(QPalette::Window));
  box->setPalette(look);
}

std::optional<QString> ChooseFolder(QWidget* owner, const QString& title, const QString& start) {
  FileDialogRequest req;
  req.kind = FileDialogRequest::OpenFolder;
  req.title = title;
  req.initialPath = start;
  req.owner = owner;
  const std::optional<QStringList> chosen = RunFileDialog(req);
  if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) return std::nullopt;
  return chosen->first();
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// --- frmSaveFolder ----------------------------------------------------------------------

frmSaveFolder::frmSaveFolder(QWidget* parent, const QString& scanFolder) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSaveFolder"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(gLanguageTexts.WindowTitle + QStringLiteral(" ") + MessageText(4));
  Label1 = new QLabel(MessageText(4), this);
  QFont f = Label1->font();
  f.setPointSizeF(11.25);
  Label1->setFont(f);
  // The folder comes from the folder dialog, so it is always one that exists.
  Dir1 = new QLineEdit(this);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  MakeChosenFolderBox(Dir1);
  Drive1 = Button(this, QStringLiteral("..."), QStringLiteral("Drive1"));
  chk_Excel1sheet = new QCheckBox(MessageText(11), this);
  cmd1[0] = Button(this, QStringLiteral("OK"), QStringLiteral("cmd1_0"));
  cmd1[1] = Button(this, QStringLiteral("Cancel"), QStringLiteral("cmd1_1"));

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(Dir1, 1);
  folderRow->addWidget(Drive1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd1[0]);
  buttons->addWidget(cmd1[1]);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addLayout(folderRow);
  layout->addStretch();
  layout->addWidget(chk_Excel1sheet);
  layout->addLayout(buttons);
  resize(320, 285);

  // The last folder of the run, else the scan's folder.
  Dir1->setText(StartFolder(lastFolder, scanFolder));
  if (!lastFolder.isEmpty() && gExcelOneSheet) chk_Excel1sheet->setChecked(true);

  connect(Drive1, &QPushButton::clicked, this, [this] { Drive1Click(); });
  connect(cmd1[0], &QPushButton::clicked, this, [this] { cmd1Click(0); });
  connect(cmd1[1], &QPushButton::clicked, this, [this] { cmd1Click(1); });
}

void frmSaveFolder::Drive1Click() {
  if (const auto folder = ChooseFolder(this, windowTitle(), Dir1->text())) Dir1->setText(*folder);
}

void frmSaveFolder::cmd1Click(int index) {
  if (index == 0) {
    // The folder is remembered once the run has written into it.
    SaveFolder = Dir1->text().trimmed();
    gExcelOneSheet = chk_Excel1sheet->isChecked();
    accept();
  } else {
    SaveFolder.clear();
    reject();
  }
}

// --- Convert all ------------------------------------------------------------------------

void ConvertAllWindows(FrmMain& w) {
  if (gBatchRunning) return;
  // 1. The output folder.
  QString folder;
  {
    frmSaveFolder dialog(&w, FolderOfPath(w.fileName[0]));
    RunModalDialog(dialog);
    folder = dialog.SaveFolder;
  }
  if (folder.isEmpty()) return;
  const QString title = w.fileName[0];
  BatchRun running;

  // 2. The run state.
  ShowHourglass();
  bool success = true;
  bool topFlg = true;

  // 3. The progress window, centred and above every other window.
  Frm_ProgressBar* bar = Frm_ProgressBar::instance();
  if (!SettingsLanguageIsJapanese())
    bar->beginCentred(QStringLiteral("Convert all"), QStringLiteral("Please wait."));
  else
    bar->beginCentred(QStringLiteral("一括変換"), QStringLiteral("一括変換処理中です、しばらくお待ちください"));
  SetWindowTop(bar);
  bar->show();
  QCoreApplication::processEvents();

  // 4. Every slot; the call on the highest slot is the run's last. (The one workbook of
  // a run is saved whole after every block, so a run without a last call loses nothing.)
  const int U = int(gDataWindows.size()) - 1;
  for (int i = 0; i <= U; ++i) {
    if (FrmMain* target = DataWindowAt(i); target && !target->isUnloaded()) {
      const SaveJpgArgs args = BatchSaveJpgArgs(folder, topFlg, i == U);
      if (!SaveJPG(*target, args).ok) {
        success = false;
        break;
      }
      topFlg = false;
    }
    const int p = ConvertAllPercent(i, U);
    if (p <= bar->ProgressBar1->maximum()) bar->setPercent(p);
    QCoreApplication::processEvents();
  }

  // 5. The progress window goes before the closing message.
  CancelWindowTop(bar);
  bar->hide();
  RestorePointer();

  // 6. A folder where nothing could be written is not the next run's.
  if (!topFlg) {
    frmSaveFolder::lastFolder = folder;
    RememberDialogFolder(folder);
  }
  if (success) ShowMessage(MessageText(3), title, MsgIcon::Information);
  else ShowMessage(MessageText(2), title, MsgIcon::Exclamation);
}

// --- Convert files ----------------------------------------------------------------------

QStringList BatchSourceFiles(const QString& folder) {
  if (folder.isEmpty()) return {};
  QDir dir(folder);
  if (!dir.exists()) return {};
  QStringList patterns = {QStringLiteral("*.WQD"), QStringLiteral("*.TXD"), QStringLiteral("*.ZTX")};
  for (int d = 0; d <= 9; ++d) patterns << QStringLiteral("*.??%1").arg(d);
  return dir.entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

namespace {

// A converted window goes at once, measurement, matrices and pictures with it: the run
// does not return to the event loop between its files, where a later deletion would
// come only after the last file.
void DeleteConvertedWindow(QPointer<FrmMain>& window) {
  if (!window) return;
  if (!window->isUnloaded()) window->UnloadSelf();
  QWidget* top = window.data();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) top = sub;
  delete top;
}

}  // namespace

bool ConvertFiles(const QString& sourceFolder, const QStringList& names, const QString& destFolder, int* converted) {
  const QString prefix =
      sourceFolder.endsWith(QLatin1Char('/')) ? sourceFolder : sourceFolder + QLatin1Char('/');
  QStringList paths;
  for (const QString& n : names) paths << prefix + n;
  return ConvertFilePaths(paths, destFolder, converted);
}

bool ConvertFilePaths(const QStringList& paths, const QString& destFolder, int* converted) {
  bool success = true;
  bool topFlg = true;
  if (converted) *converted = 0;
  if (gDataWindows.empty()) gDataWindows.resize(1);
  for (int k = 0; k < paths.size(); ++k) {
    const QString n = paths[k].mid(paths[k].lastIndexOf(QLatin1Char('/')) + 1);
    // 5.1. A new window in slot 0, which no window of the frame uses.
    gOpenForReport = 0;
    auto* window = new FrmMain;
    gDataWindows[0] = window;
    if (gMdiFrame) gMdiFrame->adoptDataWindow(window);
    QPointer<FrmMain> guard(window);
    // 5.2.
    window->SetAllJpegCHK(-1);
    window->SetFileName(paths[k], n);
    // 5.3. A file that cannot be opened was reported and unloaded by its window.
    if (!window->SetFile()) {
      DeleteConvertedWindow(guard);
      ShowMessage(MessageText(2), n, MsgIcon::Exclamation);
      if (!gDataWindows.empty()) gDataWindows[0] = nullptr;
      continue;
    }
    // 5.4. Fresh arguments for every window.
    if (guard) {
      guard->Tag = QStringLiteral("0");
      const SaveJpgArgs args = BatchSaveJpgArgs(destFolder, topFlg, k == paths.size() - 1);
      if (SaveJPG(*guard, args).ok) {
        topFlg = false;
        if (converted) ++*converted;
      } else {
        success = false;
      }
    } else {
      success = false;
    }
    // 5.5, 5.6.
    if (guard) guard->SetAllJpegCHK(0);
    DeleteConvertedWindow(guard);
    if (!gDataWindows.empty()) gDataWindows[0] = nullptr;
  }
  return success;
}

// --- frmAllJpeg -------------------------------------------------------------------------

frmAllJpeg::frmAllJpeg(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmAllJpeg"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(gLanguageTexts.AllJpeg[0]);
  Label1 = new QLabel(gLanguageTexts.AllJpeg[2], this);
  Dir1 = new QLineEdit(this);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  Drive1 = Button(this, QStringLiteral("..."), QStringLiteral("Drive1"));
  File1 = new QListWidget(this);
  File1->setObjectName(QStringLiteral("File1"));
  File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Image1 = new QLabel(QStringLiteral("→"), this);
  QFont big = Image1->font();
  big.setPointSize(28);
  Image1->setFont(big);
  Image1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel(this);
  Dir2 = new QLineEdit(this);
  Dir2->setObjectName(QStringLiteral("Dir2"));
  MakeChosenFolderBox(Dir2);
  Drive2 = Button(this, QStringLiteral("..."), QStringLiteral("Drive2"));
  chk_Excel1sheet = new QCheckBox(MessageText(11), this);
  const QString selectAll =
      gLanguageTexts.AllJpeg[1].isEmpty() ? QStringLiteral("全て選択") : gLanguageTexts.AllJpeg[1];
  Command2 = Button(this, selectAll, QStringLiteral("Command2"));
  Command1[0] = Button(this, QStringLiteral("OK"), QStringLiteral("Command1_0"));
  Command1[1] = Button(this, QStringLiteral("CANCEL"), QStringLiteral("Command1_1"));

  auto* source = new QVBoxLayout;
  source->addWidget(Label1);
  auto* row1 = new QHBoxLayout;
  row1->addWidget(Dir1, 1);
  row1->addWidget(Drive1);
  source->addLayout(row1);
  source->addWidget(File1, 1);
  auto* sourceButtons = new QHBoxLayout;
  sourceButtons->addWidget(chk_Excel1sheet);
  sourceButtons->addStretch();
  sourceButtons->addWidget(Command2);
  source->addLayout(sourceButtons);
  auto* dest = new QVBoxLayout;
  dest->addWidget(Label2);
  auto* row2 = new QHBoxLayout;
  row2->addWidget(Dir2, 1);
  row2->addWidget(Drive2);
  dest->addLayout(row2);
  dest->addStretch();
  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(Command1[0]);
  okRow->addWidget(Command1[1]);
  dest->addLayout(okRow);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(source, 3);
  layout->addWidget(Image1);
  layout->addLayout(dest, 2);
  resize(785, 282);

  // The folders and the check box of the last OK in this run.
  if (!lastSourceFolder.isEmpty()) {
    SetSourceFolder(StartFolder(lastSourceFolder));
    SetDestFolder(StartFolder(lastDestFolder));
    chk_Excel1sheet->setChecked(lastOneSheet.toInt() != 0);
  } else {
    SetSourceFolder(LastDialogFolder());
    SetDestFolder(LastDialogFolder());
  }

  connect(Drive1, &QPushButton::clicked, this, [this] { Drive1Click(); });
  connect(Drive2, &QPushButton::clicked, this, [this] { Drive2Click(); });
  connect(Dir1, &QLineEdit::editingFinished, this, [this] {
    if (Dir1->text() != sourceFolder_) SetSourceFolder(Dir1->text());
  });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
  connect(Command1[0], &QPushButton::clicked, this, [this] { Command1Click(0); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1Click(1); });
}

void frmAllJpeg::SetSourceFolder(const QString& folder) {
  sourceFolder_ = folder;
  Dir1->setText(folder);
  File1->clear();
  // A folder that cannot be listed gives an empty list.
  File1->addItems(BatchSourceFiles(folder));
}

void frmAllJpeg::SetDestFolder(const QString& folder) { Dir2->setText(folder); }

void frmAllJpeg::Drive1Click() {
  if (const auto folder = ChooseFolder(this, windowTitle(), Dir1->text())) SetSourceFolder(*folder);
}

void frmAllJpeg::Drive2Click() {
  if (const auto folder = ChooseFolder(this, windowTitle(), Dir2->text())) SetDestFolder(*folder);
}

void frmAllJpeg::Command2Click() {
  for (int i = 0; i < File1->count(); ++i) File1->item(i)->setSelected(true);
}

void frmAllJpeg::Command1Click(int index) {
  if (gBatchRunning) return;
  if (index != 0) {
    Unload();
    return;
  }
  // 1. The source folder and the selected names in list order.
  const QString source = sourceFolder_;
  QStringList names;
  for (int i = 0; i < File1->count(); ++i)
    if (File1->item(i)->isSelected()) names << File1->item(i)->text();
  // 2.
  if (names.isEmpty()) {
    Unload();
    return;
  }
  // 3. The folders are remembered once the run has written a file (below).
  gExcelOneSheet = chk_Excel1sheet->isChecked();
  const QString sourceShown = Dir1->text();
  const QString dest = Dir2->text().trimmed();
  const QString destShown = Dir2->text();
  const QString oneSheet = chk_Excel1sheet->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // 4., 5. No second run while this one yields to the loading windows.
  QPointer<frmAllJpeg> self(this);
  setEnabled(false);
  ShowHourglass();
  BatchRun running;
  int converted = 0;
  const bool success = ConvertFiles(source, names, dest, &converted);
  if (converted > 0) {
    lastSourceFolder = sourceShown;
    lastDestFolder = destShown;
    lastOneSheet = oneSheet;
    RememberDialogFolder(dest);
  }
  // 6.
  RestorePointer();
  if (success) ShowMessage(MessageText(3), QString(), MsgIcon::Information);
  else ShowMessage(MessageText(2), QString(), MsgIcon::Exclamation);
  // 7.
  if (self) {
    self->setEnabled(true);
    self->Unload();
  }
}

void frmAllJpeg::Unload() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->close();
    return;
  }
  close();
}

frmAllJpeg* ShowAllJpeg(QMdiArea* area) {
  static QPointer<frmAllJpeg> open;
  if (open) {
    BringForward(open, area);
    return open;
  }
  auto* window = new frmAllJpeg;
  open = window;
  if (area) {
    QMdiSubWindow* sub = AddDialogSubWindow(area, window);
    sub->move(4, 23);
    sub->show();
  } else {
    window->show();
  }
  return window;
}

void InstallBatchCommands() {
  SetFileMenuCommand(9, [](FrmMain& w) { ConvertAllWindows(w); });
}

}  // namespace tq

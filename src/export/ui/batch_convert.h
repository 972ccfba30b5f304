#pragma once
// Batch conversion: every open data window (the data window's File menu, item 9) or a
// selection of data files (the frame's File menu, item 9, window frmAllJpeg) exported
// in one run with the image options of the print settings.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

#include "export/ui/frm_main_export.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QPushButton;

namespace tq {

class FrmMain;

// The SaveJPG arguments of a batch run, from gDefaultSettings, built anew for every
// window (the creation date is taken at the call).
SaveJpgArgs BatchSaveJpgArgs(const QString& folder, bool topFlg, bool endFlg);

// The percentage the convert-all bar is handed after slot i of the slots 0..U.
int ConvertAllPercent(int i, int U);

// Makes a window stay above the others / takes it out of that band and shows it,
// without moving or sizing it.
void SetWindowTop(QWidget* window);
void CancelWindowTop(QWidget* window);

// The output folder of convert all: a folder and the one-workbook check box.
class frmSaveFolder : public QDialog {
  Q_OBJECT
 public:
  // Starts in the folder of the last OK of the run, else in scanFolder (the folder of
  // the scan whose menu ran the command).
  explicit frmSaveFolder(QWidget* parent = nullptr, const QString& scanFolder = QString());
  void cmd1Click(int index);
  void Drive1Click();  // chooses the folder through the folder dialog

  QString SaveFolder;  // the folder chosen with OK; "" after Cancel

  QLabel* Label1 = nullptr;
  QLineEdit* Dir1 = nullptr;
  QPushButton* Drive1 = nullptr;
  QCheckBox* chk_Excel1sheet = nullptr;
  std::array<QPushButton*, 2> cmd1{};

  // The folder of the last run that wrote into it ("" until then).
  static QString lastFolder;
};

// Convert all open windows, run from window w's File menu.
void ConvertAllWindows(FrmMain& w);

// The convert-files loop: each name of sourceFolder opened in slot 0 of gDataWindows,
// exported into destFolder and unloaded; the window is gone before the next file opens.
// True when every opened file was exported; *converted counts the files exported.
bool ConvertFiles(const QString& sourceFolder, const QStringList& names, const QString& destFolder,
                  int* converted = nullptr);
// The same loop over full paths (each window titled with its file name).
bool ConvertFilePaths(const QStringList& paths, const QString& destFolder, int* converted = nullptr);

// The source files of convert files: the entries of folder that match the device file
// patterns, sorted by name.
QStringList BatchSourceFiles(const QString& folder);

// The convert-files window.
class frmAllJpeg : public QWidget {
  Q_OBJECT
 public:
  explicit frmAllJpeg(QWidget* parent = nullptr);

  // Source folder: sets Dir1 and lists its files in File1.
  void SetSourceFolder(const QString& folder);
  void SetDestFolder(const QString& folder);
  void Drive1Click();  // folder dialog for the source
  void Drive2Click();  // folder dialog for the destination
  void Command2Click();  // selects every entry
  void Command1Click(int index);  // 0 OK, 1 CANCEL

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Image1 = nullptr;
  QLineEdit* Dir1 = nullptr;
  QPushButton* Drive1 = nullptr;
  QListWidget* File1 = nullptr;
  QLineEdit* Dir2 = nullptr;
  QPushButton* Drive2 = nullptr;
  QCheckBox* chk_Excel1sheet = nullptr;
  QPushButton* Command2 = nullptr;
  std::array<QPushButton*, 2> Command1{};

  // Remembered for the run at each OK whose run wrote a file.
  static QString lastSourceFolder;
  static QString lastDestFolder;
  static QString lastOneSheet;

 private:
  void Unload();
  QString sourceFolder_;
};

// Shows the convert-files window (the one already open is brought forward); in the
// frame's work area when area is given.
frmAllJpeg* ShowAllJpeg(QMdiArea* area);

// Puts convert all on every data window's File menu.
void InstallBatchCommands();

}  // namespace tq

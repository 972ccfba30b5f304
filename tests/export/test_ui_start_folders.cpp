// Where the save and folder dialogs of a data window start: in the scan's folder (Save
// as, Save JPEG, convert all, the PDF file of a print without a printer), or in the
// folder last used (convert files), never in the process's working folder; the
// convert-all folder box takes no typing and looks so.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <functional>

#include "export/export_window_fixture.h"
#include "export/ui/batch_convert.h"
#include "export/jpeg_file.h"
#include "export/print_picture.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/printer.h"
#include "platform/ui_language.h"

namespace tq {
namespace {

class StartFolders : public testing::ExportWindowTest {
 protected:
  void SetUp() override {
    ExportWindowTest::SetUp();
    before_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working_.path()));
    ForgetLastDialogFolder();
    frmSaveFolder::lastFolder.clear();
    frmAllJpeg::lastSourceFolder.clear();
  }
  void TearDown() override {
    QDir::setCurrent(before_);
    ForgetLastDialogFolder();
    ExportWindowTest::TearDown();
  }
  QString LastStart() const { return dialogs.requests().back().initialPath; }

  QTemporaryDir working_;
  QString before_;
};

TEST_F(StartFolders, SavesStartInTheScansFolderAndBatchesInTheLastOne) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  const QString scans = QDir(files.dir.path()).absolutePath();
  bool cancelled = false;
  EXPECT_FALSE(w->SaveAs(&cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(LastStart(), scans + QStringLiteral("/") + SaveAsSuggestedName(w->fileName[1], true));
  EXPECT_EQ(SetJpgFileName(*w, ExportOptions{}, 0), 2);
  EXPECT_EQ(LastStart(), scans + QStringLiteral("/LINE01_ZTX"));

  // Convert all: the scan's folder until a folder was chosen with OK.
  {
    frmSaveFolder folder(w, FolderOfPath(w->fileName[0]));
    EXPECT_EQ(folder.Dir1->text(), scans);
    EXPECT_EQ(folder.Dir1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(folder.Dir1->isReadOnly());
    EXPECT_EQ(folder.Dir1->palette().color(QPalette::Base), folder.Dir1->palette().color(QPalette::Window));
    folder.Drive1Click();
    EXPECT_EQ(LastStart(), scans);
  }
  // Convert files: the folder of the last dialog answered.
  QTemporaryDir other;
  dialogs.answerNext({other.path() + QStringLiteral("/LINE01_ZTX.jpg")});
  SetJpgFileName(*w, ExportOptions{}, 2);
  frmAllJpeg files;
  EXPECT_EQ(files.Dir1->text(), other.path());
  EXPECT_EQ(files.Dir2->text(), other.path());
  EXPECT_EQ(files.Dir2->focusPolicy(), Qt::NoFocus);
  for (const FileDialogRequest& r : dialogs.requests()) EXPECT_FALSE(r.initialPath.startsWith(working_.path()));
}

// The folder last used moves only with a save that succeeded: a folder where nothing can
// be written (a system folder full of special files) never becomes the next dialogs'.
TEST_F(StartFolders, OnlyASaveThatSucceededMovesTheFolderLastUsed) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  struct Case {
    const char* name;
    std::function<void()> save;
  } cases[] = {
      {"Save as", [&] { w->SaveAs(); }},
      {"data CSV", [&] { w->MenuExportCsvClick(0); }},
      {"JPEG", [&] { SetJpgFileName(*w, ExportOptions{}, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetLastDialogFolder();
    dialogs.answerNext({QStringLiteral("/proc/LINE01_ZTX")});
    c.save();
    EXPECT_EQ(LastDialogFolder(), QDir::homePath());
    QTemporaryDir other;
    dialogs.answerNext({other.path() + QStringLiteral("/LINE01_ZTX")});
    c.save();
    EXPECT_FALSE(QDir(other.path()).isEmpty());
    EXPECT_EQ(LastDialogFolder(), other.path());
  }
  // Convert all into that folder, then into one that takes the output: only the second
  // is offered again.
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    QTemporaryDir out;
    const QString folder = writable ? out.path() : QStringLiteral("/proc");
    frmSaveFolder::lastFolder.clear();
    ForgetLastDialogFolder();
    ScriptedModal modal([&](QDialog& dialog) {
      auto& choice = static_cast<frmSaveFolder&>(dialog);
      choice.Dir1->setText(folder);
      choice.cmd1Click(0);
    });
    ConvertAllWindows(*w);
    EXPECT_EQ(modal.shown, QStringList{QStringLiteral("frmSaveFolder")});
    EXPECT_EQ(QDir(out.path()).isEmpty(), !writable);
    EXPECT_EQ(frmSaveFolder::lastFolder, writable ? folder : QString());
    EXPECT_EQ(LastDialogFolder(), writable ? folder : QDir::homePath());
  }
  frmSaveFolder::lastFolder.clear();
  // Convert files into that folder: the window does not offer it again.
  frmAllJpeg::lastDestFolder.clear();
  ForgetLastDialogFolder();
  frmAllJpeg* batch = ShowAllJpeg(nullptr);
  ASSERT_TRUE(batch);
  batch->SetSourceFolder(files.dir.path());
  batch->SetDestFolder(QStringLiteral("/proc"));
  batch->Command2Click();
  ASSERT_GT(batch->File1->selectedItems().size(), 0);
  batch->Command1Click(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frmAllJpeg::lastSourceFolder.isEmpty());
  EXPECT_TRUE(frmAllJpeg::lastDestFolder.isEmpty());
  EXPECT_EQ(LastDialogFolder(), QDir::homePath());
  frmAllJpeg again;
  EXPECT_NE(again.Dir2->text(), QStringLiteral("/proc"));
}

// Without a printer both prints choose a PDF file: titled in the interface's language,
// in the scan's folder (also after a dialog answered in another folder), offering the
// scan's name as the JPEG export does. Only a PDF that was written moves the folder last
// used.
TEST_F(StartFolders, PrintToPdfStartsInTheScansFolderWithItsName) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  const QString scans = QDir(files.dir.path()).absolutePath();
  QTemporaryDir other;
  dialogs.answerNext({other.path() + QStringLiteral("/LINE01_ZTX.jpg")});
  SetJpgFileName(*w, ExportOptions{}, 2);
  ASSERT_EQ(LastDialogFolder(), other.path());
  QtPrinter printer;
  PrinterSink* previous = InstallPrinter(&printer);
  const struct {
    bool japanese;
    const char* title;
  } languages[] = {{true, "ファイルへ印刷"}, {false, "Print to file"}};
  for (const auto& language : languages) {
    SetUiLanguageJapanese(language.japanese);
    for (int k : {0, 1}) {
      SCOPED_TRACE(k);
      dialogs.cancelNext();
      w->Menu21_0[size_t(k)]->trigger();
      EXPECT_EQ(dialogs.requests().back().kind, FileDialogRequest::Save);
      EXPECT_EQ(dialogs.requests().back().title, QString::fromUtf8(language.title));
      EXPECT_EQ(LastStart(), scans + QStringLiteral("/LINE01_ZTX.pdf"));
    }
  }
  SetUiLanguageJapanese(true);
  EXPECT_EQ(PrintFileName(QStringLiteral("T0001.002")), QStringLiteral("T0001_002.pdf"));
  EXPECT_EQ(PrintFileName(QStringLiteral("ab")), QString());
  // A PDF that could not be written leaves the folder last used; one written moves it.
  QTemporaryDir pdfs;
  dialogs.answerNext({QStringLiteral("/proc/LINE01_ZTX.pdf")});
  w->Menu21_0[1]->trigger();
  EXPECT_EQ(LastDialogFolder(), other.path());
  dialogs.answerNext({pdfs.path() + QStringLiteral("/LINE01_ZTX.pdf")});
  w->Menu21_0[1]->trigger();
  EXPECT_TRUE(QFileInfo::exists(pdfs.path() + QStringLiteral("/LINE01_ZTX.pdf")));
  EXPECT_EQ(LastDialogFolder(), pdfs.path());
  InstallPrinter(previous);
}

}  // namespace
}  // namespace tq

// Where the save and folder dialogs of a data window start: in the scan's folder (Save
// as, Save JPEG, convert all, the PDF file of a print without a printer), or in the
// folder last used (convert files), never in the process's working folder; the
// convert-all folder box takes no typing and looks so.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "export/export_window_fixture.h"
#include "export/ui/batch_convert.h"
#include "export/jpeg_file.h"
#include "platform/ui/printer.h"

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

// Without a printer both prints choose a PDF file: in the scan's folder, also after a
// dialog answered in another folder.
TEST_F(StartFolders, PrintToPdfStartsInTheScansFolder) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  const QString scans = QDir(files.dir.path()).absolutePath();
  QTemporaryDir other;
  dialogs.answerNext({other.path() + QStringLiteral("/LINE01_ZTX.jpg")});
  SetJpgFileName(*w, ExportOptions{}, 2);
  ASSERT_EQ(LastDialogFolder(), other.path());
  QtPrinter printer;
  PrinterSink* previous = InstallPrinter(&printer);
  for (int k : {0, 1}) {
    dialogs.cancelNext();
    w->Menu21_0[size_t(k)]->trigger();
    EXPECT_EQ(dialogs.requests().back().kind, FileDialogRequest::Save) << k;
    EXPECT_EQ(LastStart(), scans) << k;
  }
  InstallPrinter(previous);
}

}  // namespace
}  // namespace tq

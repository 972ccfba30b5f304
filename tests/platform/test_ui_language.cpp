// What the desktop adapters show on their own: Qt's texts in the program's language, the
// start folder of the file dialogs, and a word to the user where the desktop opens no
// browser or has no printer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/shell_open.h"
#include "platform/ui/printer.h"
#include "platform/ui_language.h"

namespace tq {
namespace {

QString YesButtonText() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  return box.button(QMessageBox::Yes)->text();
}

TEST(UiLanguage, QtsOwnTextsFollowTheProgramsLanguage) {
  SetUiLanguageJapanese(false);
  const QString yes = YesButtonText();
  const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
  EXPECT_EQ(lookIn, QStringLiteral("Look in:"));
  SetUiLanguageJapanese(true);
  ASSERT_TRUE(QtJapaneseTextsLoaded()) << "Qt's Japanese translations are not installed";
  EXPECT_NE(YesButtonText(), yes);
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
  EXPECT_TRUE(BrowserNotOpenedText(QStringLiteral("https://a.example/")).contains(QStringLiteral("ブラウザー")));
  // And back.
  SetUiLanguageJapanese(false);
  EXPECT_FALSE(QtJapaneseTextsLoaded());
  EXPECT_EQ(YesButtonText(), yes);
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
  EXPECT_TRUE(NoPrinterText().contains(QStringLiteral("PDF")));
  SetUiLanguageJapanese(true);
}

TEST(ShellAdapter, TellsTheUserWhenNoBrowserOpens) {
  ScriptedMessages boxes;
  RecordingShell shell;
  const QString address = QStringLiteral("https://maps.example.org/maps?q=loc:1,2");
  EXPECT_TRUE(OpenWebAddressOrTell(address));
  EXPECT_TRUE(boxes.shown().empty());
  shell.noBrowser = true;
  EXPECT_FALSE(OpenWebAddressOrTell(address));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, BrowserNotOpenedText(address));
  EXPECT_TRUE(boxes.shown()[0].text.contains(address));
}

// A dialog asked for a name alone starts in the folder it is given, else in the folder
// last used (of the last save or open that succeeded), else in the home folder: never in
// the working folder.
TEST(FileDialogAdapter, StartsInTheGivenOrLastFolderNeverTheWorkingFolder) {
  QTemporaryDir scans, other, working;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(working.path()));
  ForgetLastDialogFolder();
  ScriptedFileDialogs dialogs;
  const auto ask = [&](const QString& name, const QString& startFolder) {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    r.initialPath = name;
    r.startFolder = startFolder;
    RunFileDialog(r);
    return dialogs.requests().back().initialPath;
  };
  EXPECT_EQ(ask(QStringLiteral("A_ZTX"), QString()), QDir::home().filePath(QStringLiteral("A_ZTX")));
  EXPECT_EQ(ask(QString(), QString()), QDir::homePath());
  EXPECT_EQ(ask(QStringLiteral("A_ZTX"), scans.path()), scans.path() + QStringLiteral("/A_ZTX"));
  // A folder that does not exist, or is not whole, is passed over.
  EXPECT_EQ(ask(QStringLiteral("A_ZTX"), QStringLiteral("relative")), QDir::home().filePath(QStringLiteral("A_ZTX")));
  // An answer alone is not remembered: the save or open it was for may still fail.
  dialogs.answerNext({other.path() + QStringLiteral("/out.pdf")});
  ask(QString(), QString());
  EXPECT_EQ(LastDialogFolder(), QDir::homePath());
  // A file that was saved or opened makes its folder the one last used; a chosen folder
  // is its own; a path that is not whole changes nothing.
  RememberDialogFolder(other.path() + QStringLiteral("/out.pdf"));
  EXPECT_EQ(LastDialogFolder(), other.path());
  EXPECT_EQ(ask(QStringLiteral("report.xlsx"), QString()), other.path() + QStringLiteral("/report.xlsx"));
  RememberDialogFolder(scans.path());
  EXPECT_EQ(LastDialogFolder(), scans.path());
  RememberDialogFolder(QStringLiteral("relative/out.pdf"));
  EXPECT_EQ(LastDialogFolder(), scans.path());
  // A full path stays as it is.
  EXPECT_EQ(ask(other.path() + QStringLiteral("/x"), scans.path()), other.path() + QStringLiteral("/x"));
  for (const FileDialogRequest& r : dialogs.requests()) EXPECT_FALSE(r.initialPath.startsWith(working.path()));
  ForgetLastDialogFolder();
  QDir::setCurrent(before);
}

TEST(QtPrinterAdapter, WithoutAPrinterTheUserIsToldThePrintGoesToAPdfFile) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;  // the PDF file is not chosen
  QtPrinter printer;
  EXPECT_FALSE(printer.prepare(PrintSetup{}));
  EXPECT_TRUE(printer.cancelled());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, NoPrinterText());
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
  ASSERT_EQ(dialogs.requests().size(), 1u);
}

}  // namespace
}  // namespace tq

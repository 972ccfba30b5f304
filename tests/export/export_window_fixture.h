#pragma once
// A work area hosting one loaded data window with the commands the program installs at
// start, the program's SystemData and language texts, synthetic tables, and scripted
// message boxes and file dialogs.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "app/ui/program_commands.h"
#include "program/frame_startup.h"
#include "export/export_fixture.h"
#include "export/ui/frm_main_export.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/ui/frm_main.h"

namespace tq::testing {

class ExportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    UseProgramSystemData();
    ASSERT_TRUE(ReadMessageWithBox());
    gOpenForReport = 0;
    gDataWindows.assign(4, nullptr);
    InstallProgramCommands();
    area.resize(1400, 1100);
    area.show();
  }
  void TearDown() override {
    for (int i : {4, 5, 9}) SetFileMenuCommand(i, {});
    SetReportHandOff({});
    for (int i : {0, 1}) SetPrintMenuCommand(i, {});
    SetImageWorkbookWriter({});
    if (w) {
      w->modified = 0;
      delete w->parentWidget();
    }
    gDefaultSettings = DefaultSettingsDefaults();
    gDataWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Hosts a new window in slot 1 and loads path into it.
  void Open(const QString& path) {
    w = new FrmMain;
    area.addSubWindow(w);
    w->Tag = QStringLiteral("1");
    gDataWindows[1] = w;
    ASSERT_TRUE(w->SetFile2(path));
    w->Activate();
  }
  bool Shown(int message) const { return boxes.texts().contains(MessageText(message)); }

  QMdiArea area;
  SampleFiles files;
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
  QPointer<FrmMain> w;
};

}  // namespace tq::testing

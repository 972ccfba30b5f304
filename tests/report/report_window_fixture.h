#pragma once
// The report window in a work area as the frame shows it, with the program's SystemData,
// scripted message boxes and file dialogs, and sample measurement files and photos.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_dialogs.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"

namespace tq::testing {

class ReportWindowTest : public ::testing::Test, public FrameServices {
 protected:
  void SetUp() override {
    UseProgramSystemData();
    ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
    ASSERT_TRUE(ReadMessageWithBox());
    SetReportLayoutDefaults();
    InstallReportCommands();
    area.resize(1700, 1100);
    area.show();
    SetReportArea(&area);
    gMdiFrame = this;
    gDataWindows.assign(1, nullptr);
  }
  void TearDown() override {
    for (QMdiSubWindow* sub : area.subWindowList()) delete sub;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gMdiFrame = nullptr;
    gDataWindows.clear();
    gOpenForReport = 0;
    gDefaultSettings = DefaultSettingsDefaults();
    SetReportLayoutDefaults();
    SetReportArea(nullptr);
  }
  frmExcelForm* Open() {
    frmExcelForm* form = ShowExcelForm(&area);
    QCoreApplication::processEvents();
    return form;
  }
  // A photo of w x h pixels in format ext ("jpg", "bmp", "png").
  QString Photo(const QString& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    const QString p = files.path(name);
    EXPECT_TRUE(img.save(p));
    return p;
  }
  // A ZTX scan of 200 traces with rebars at traces 60 and 120 and a marker on each (the
  // marker table's rows "001" and "002"), written as name.
  QString MarkedScan(const QString& name) {
    fixtures::ScanScene scene;
    scene.traces = 200;
    scene.rebars = {{60, 200}, {120, 220}};
    fixtures::ZtxFixture f = fixtures::RealisticZtx(scene);
    f.markerSlots = {{fixtures::ZtxSlotOf(0, 1), 60, 400, 0}, {fixtures::ZtxSlotOf(0, 2), 120, 440, 0}};
    const QString p = files.path(name);
    EXPECT_TRUE(fixtures::WriteZtxFixture(p, f));
    return p;
  }
  // Loads the language file of language ("JP", "EN") and sets the settings' language.
  static void UseLanguage(const char* language) {
    QFile file(QStringLiteral(TQ_SYSTEMDATA_DIR "/Laini/%1.ini").arg(QLatin1String(language)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_NE(ReadLanguageTexts(file.readAll()), 0);
    gDefaultSettings.Language = QString::fromLatin1(language);
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // FrameServices: the work area stands in for the frame.
  void openDroppedFiles(const QStringList&) override {}
  void fileMenu(int index) override {
    if (index == 7) ShowExcelFormSetup(&area);
  }
  void showSettingsDialog() override {}
  void showAbout() override {}
  void openHomePage() override {}
  void textsReloaded() override {}
  void showNoteEditor(FrmMain*) override {}
  void adoptDataWindow(QWidget* window) override {
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    if (onAdopt) onAdopt(window);
  }
  // Runs on every data window the report opens, before its load.
  std::function<void(QWidget*)> onAdopt;

  QMdiArea area;
  SampleFiles files;
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
};

}  // namespace tq::testing

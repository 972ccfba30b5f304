#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <cmath>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "export/export_window_fixture.h"
#include "export/print_picture.h"
#include "export/ui/frm_main_export.h"
#include "measurement/data_csv.h"
#include "measurement/file_type.h"
#include "platform/file_dialogs.h"
#include "platform/ui_language.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/ui/printer.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

using namespace tq::testing;

using DataWindowFileMenu = ExportWindowTest;

TEST_F(DataWindowFileMenu, ItemsInOrderWithTheirStatesAndThePrintSubmenu) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  // Items 1..11 in the order of their indexes (separators aside).
  QList<QAction*> items;
  for (QAction* a : w->Menu1[0]->actions()) {
    if (!a->isSeparator()) items << a;
  }
  ASSERT_EQ(items.size(), 11);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(items[i - 1], w->menu2[size_t(i)]) << i;
  // Report creation is the frame's, even with the report commands installed.
  EXPECT_FALSE(w->menu2[7]->isVisible());
  // Export holds the data CSV and is never offered.
  EXPECT_FALSE(w->menu2[10]->isVisible());
  EXPECT_FALSE(w->menu2[10]->isEnabled());
  ASSERT_TRUE(w->menu2[10]->menu());
  EXPECT_EQ(w->menu2[10]->menu()->actions(), QList<QAction*>{w->MenuExportCsv[0]});
  EXPECT_EQ(w->menu2[10]->text(), gLanguageTexts.Menu2[9]);
  EXPECT_EQ(w->MenuExportCsv[0]->text(), QStringLiteral("CSVファイル"));
  for (int i : {1, 2, 3, 4, 5, 6, 8, 9, 11}) {
    EXPECT_TRUE(w->menu2[size_t(i)]->isVisible()) << i;
    EXPECT_TRUE(w->menu2[size_t(i)]->isEnabled()) << i;
  }
  // Print opens a submenu of the screen print and the measurement print.
  QMenu* print = w->menu2[6]->menu();
  ASSERT_TRUE(print);
  EXPECT_EQ(print->actions(), (QList<QAction*>{w->Menu21_0[0], w->Menu21_0[1]}));
  EXPECT_EQ(w->Menu21_0[0]->text(), gLanguageTexts.Menu21[0]);
  EXPECT_EQ(w->Menu21_0[1]->text(), gLanguageTexts.Menu21[1]);
  EXPECT_EQ(w->menu2[6]->text(), gLanguageTexts.Menu2[5]);
}

// The data CSV: a save dialog offering the scan's name with ".CSV" beside the scan;
// messages 3 and 2 titled with the scan's path; a cancel says nothing.
TEST_F(DataWindowFileMenu, DataCsvExportAsksForTheFileAndReports) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  dialogs.cancelNext();
  w->MenuExportCsv[0]->trigger();
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_EQ(dialogs.requests().size(), 1u);
  const FileDialogRequest& r = dialogs.requests()[0];
  EXPECT_EQ(r.kind, FileDialogRequest::Save);
  EXPECT_EQ(r.title, QStringLiteral("Save【LINE01.ZTX】"));
  EXPECT_EQ(r.initialPath, files.path(QStringLiteral("LINE01.ZTX.CSV")));
  EXPECT_EQ(r.defaultSuffix, QStringLiteral("CSV"));
  EXPECT_TRUE(r.confirmOverwrite);
  EXPECT_FALSE(QFile::exists(files.path(QStringLiteral("LINE01.ZTX.CSV"))));

  const QString csv = files.path(QStringLiteral("out.csv"));
  dialogs.answerNext({csv});
  w->MenuExportCsv[0]->trigger();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(3));
  EXPECT_EQ(boxes.shown()[0].title, w->fileName[0]);
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  EXPECT_EQ(lines.size(), 776);  // 775 lines, each ending in CR LF
  EXPECT_TRUE(lines[0].startsWith("Moodel,"));
  // Sample 1 lies at the depth of doubled row 2 for the window's permittivity.
  const int k = int(std::nearbyint(w->dataInfo.Er * 10));
  EXPECT_TRUE(lines[7].startsWith(FormatCsvNumber(gDepthTableM50(k, 2), 15) + ',')) << lines[7].left(40).toStdString();
  EXPECT_EQ(w->modified, 0);

  // A QTZ-M30 scan has no such data: message 2.
  delete w->parentWidget();
  boxes.clear();
  Open(files.wqd(QStringLiteral("S.WQD")));
  dialogs.answerNext({files.path(QStringLiteral("m30.csv"))});
  w->MenuExportCsv[0]->trigger();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(2));
  EXPECT_EQ(boxes.shown()[0].title, w->fileName[0]);
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
}

TEST(SaveAsName, TheModelsExtensionIsAppendedUnlessThere) {
  EXPECT_EQ(SaveAsSuggestedName(QStringLiteral("LINE01.123"), false), QStringLiteral("LINE01.123.WQD"));
  EXPECT_EQ(SaveAsSuggestedName(QStringLiteral("line01.wqd"), false), QStringLiteral("line01.wqd"));
  EXPECT_EQ(SaveAsSuggestedName(QStringLiteral("LINE02.TXD"), true), QStringLiteral("LINE02.TXD.ZTX"));
  EXPECT_EQ(SaveAsSuggestedName(QStringLiteral("a.Ztx"), true), QStringLiteral("a.Ztx"));
  EXPECT_EQ(SaveAsSuggestedName(QStringLiteral("a.WQD"), true), QStringLiteral("a.WQD.ZTX"));
}

TEST_F(DataWindowFileMenu, SaveAsOfATxdFileMakesItAZtxThatSavesInPlace) {
  Open(files.txd(QStringLiteral("B002.TXD")));
  EXPECT_FALSE(w->menu2[2]->isEnabled());
  // Cancelled: nothing is written and nothing is shown.
  dialogs.cancelNext();
  w->menu2Click(3);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(w->fileType, kFileTypeTxd);
  ASSERT_EQ(dialogs.requests().size(), 1u);
  const FileDialogRequest& r = dialogs.requests()[0];
  EXPECT_EQ(r.title, QStringLiteral("Save【B002.TXD】"));
  EXPECT_EQ(r.initialPath, QDir(files.dir.path()).filePath(QStringLiteral("B002.TXD.ZTX")));  // the scan's folder
  EXPECT_EQ(r.defaultSuffix, QStringLiteral("ZTX"));
  EXPECT_TRUE(r.confirmOverwrite);

  w->modified = -1;
  const QString target = files.path(QStringLiteral("LINE02.ZTX"));
  dialogs.answerNext({target});
  w->menu2Click(3);
  EXPECT_TRUE(Shown(3));
  EXPECT_EQ(w->fileType, kFileTypeZtxConverted);
  EXPECT_EQ(w->fileName[0], target);
  EXPECT_EQ(w->fileName[1], QStringLiteral("LINE02.ZTX"));
  EXPECT_EQ(w->modified, 0);
  EXPECT_TRUE(w->menu2[2]->isEnabled());
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("LINE02.ZTX")));
}

TEST_F(DataWindowFileMenu, SaveInPlaceReportsAFailureAndKeepsTheChanges) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  const QString good = w->fileName[0];
  // A path that cannot be written (its folder does not exist).
  const QString bad = files.path(QStringLiteral("gone/LINE01.ZTX"));
  w->fileName[0] = bad;
  w->modified = -1;
  w->menu2Click(2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(2));
  EXPECT_EQ(boxes.shown()[0].title, bad);
  EXPECT_EQ(w->modified, -1);
  EXPECT_EQ(w->fileType, kFileTypeZtx);

  boxes.clear();
  w->fileName[0] = good;
  w->menu2Click(2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(3));
  EXPECT_EQ(w->modified, 0);
}

TEST_F(DataWindowFileMenu, CloseAsksAboutChangesAndCancelKeepsTheWindow) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  w->modified = -1;
  boxes.answerNext(MsgAnswer::Cancel);
  w->menu2[8]->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(w);
  EXPECT_TRUE(Shown(32));
  EXPECT_EQ(gDataWindows[1], w.data());

  w->modified = 0;
  boxes.clear();
  w->menu2[8]->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w);
  EXPECT_FALSE(Shown(32));
  EXPECT_EQ(gDataWindows[1], nullptr);
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(DataWindowFileMenu, ScreenPrintPrintsTheWindowWithItsFrame) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  RecordingPrinter printer;
  w->Menu21_0[0]->trigger();
  ASSERT_EQ(printer.pages().size(), 1u);
  const RecordingPrinter::Page& page = printer.pages()[0];
  const QSize captured = page.picture.size() / page.picture.devicePixelRatio();
  EXPECT_EQ(captured, w->parentWidget()->size());
  EXPECT_GT(captured.height(), w->height());  // the title bar is on it
  EXPECT_EQ(page.setup.orientation, OrientationForPicture(QSizeF(page.picture.size())));
  EXPECT_TRUE(page.geometry.printable.contains(page.target));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataWindowFileMenu, MeasurementPrintIgnoresThePrintSettings) {
  // Settings that would leave out the caption items and add both date lines.
  gDefaultSettings.MeasurementDatePrint = 0;
  gDefaultSettings.CreationDatePrint = 0;
  gDefaultSettings.SensPrint = 1;
  gDefaultSettings.UseModelPrint = 1;
  gDefaultSettings.UseSpeedPrint = 1;
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  RecordingPrinter printer;
  w->Menu21_0[1]->trigger();
  ASSERT_EQ(printer.pages().size(), 1u);
  const RecordingPrinter::Page& page = printer.pages()[0];
  EXPECT_TRUE(page.setup.paperA4);
  EXPECT_EQ(page.setup.orientation, PaperOrientation::Landscape);
  EXPECT_TRUE(page.geometry.printable.contains(page.target));
  const auto expected = MakeJPG(*w, MeasurementPrintOptions(QDate::currentDate()));
  ASSERT_TRUE(expected);
  EXPECT_EQ(page.picture, expected->image);
  // The A-scope panel is on it.
  ExportOptions noScope = MeasurementPrintOptions(QDate::currentDate());
  noScope.AChk = 1;
  const auto narrower = MakeJPG(*w, noScope);
  ASSERT_TRUE(narrower);
  EXPECT_GT(page.picture.width(), narrower->image.width());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataWindowFileMenu, WithoutAPrinterBothPrintsSayTheyFailed) {
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  for (int k : {0, 1}) {
    boxes.clear();
    w->Menu21_0[size_t(k)]->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u) << k;
    EXPECT_EQ(boxes.shown()[0].text, MessageText(19));  // printing failed, not a save
    EXPECT_EQ(boxes.shown()[0].title, w->fileName[0]);
  }
}

// Exit closes the windows by slot, from slot 0 up, not in the order they were made: the
// window of slot 1 (made second) asks first and closes on No; Cancel on the window of
// slot 2 keeps it open and stops the exit.
TEST_F(DataWindowFileMenu, ExitClosesSlotBySlotAndStopsAtACancel) {
  const QString path = files.ztx(QStringLiteral("LINE01.ZTX"), 60);
  QPointer<FrmMain> made[2];
  for (int k = 0; k < 2; ++k) {
    made[k] = new FrmMain;
    area.addSubWindow(made[k]);
    ASSERT_TRUE(made[k]->SetFile2(path));
    made[k]->Tag = QString::number(2 - k);
    gDataWindows[size_t(2 - k)] = made[k].data();
    made[k]->modified = -1;
  }
  boxes.answerNext(MsgAnswer::No);
  boxes.answerNext(MsgAnswer::Cancel);
  made[0]->menu2[11]->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(boxes.texts().count(MessageText(32)), 2);
  EXPECT_FALSE(made[1]);  // slot 1, answered No
  ASSERT_TRUE(made[0]);   // slot 2, answered Cancel
  EXPECT_EQ(gDataWindows[2], made[0].data());
  made[0]->modified = 0;
  delete made[0]->parentWidget();
}

// Where no printer is installed, both print commands write a PDF file chosen in a save
// dialog; a cancelled choice prints nothing and says nothing.
TEST_F(DataWindowFileMenu, WithoutAnyPrinterBothPrintsWriteAChosenPdf) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  Open(files.ztx(QStringLiteral("LINE01.ZTX"), 60));
  QtPrinter printer;
  PrinterSink* previous = InstallPrinter(&printer);
  for (int k : {0, 1}) {
    const QString pdf = files.path(QStringLiteral("page%1.pdf").arg(k));
    dialogs.answerNext({pdf});
    w->Menu21_0[size_t(k)]->trigger();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << k;
    EXPECT_TRUE(file.read(5) == "%PDF-") << k;
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_EQ(dialogs.requests().back().kind, FileDialogRequest::Save);
  }
  dialogs.cancelNext();
  w->Menu21_0[1]->trigger();
  InstallPrinter(previous);
  // Each print first says that it goes to a PDF file, and nothing else.
  EXPECT_EQ(boxes.texts(), QStringList(3, NoPrinterText()));
  EXPECT_EQ(QDir(files.dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files).size(), 2);
}

}  // namespace
}  // namespace tq

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "app/ui/frm_mdi.h"
#include "export/export_fixture.h"
#include "export/ui/batch_convert.h"
#include "export/ui/frm_main_export.h"
#include "fixtures/ztx_fixture.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/progress_window.h"
#include "view/ui/frm_main.h"
#include "workbooks/batch_workbook.h"
#include "workbooks/workbook_writer.h"

namespace tq {
namespace {

using namespace tq::testing;

class BatchConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    UseProgramSystemData();
    ASSERT_TRUE(ReadMessageWithBox());
    gDefaultSettings.PrintingForm = 0;
    gOpenForReport = 0;
    gDataWindows.assign(1, nullptr);
    InstallBatchCommands();
    ASSERT_TRUE(QDir().mkpath(out()));
  }
  void TearDown() override {
    SetFileMenuCommand(9, {});
    for (auto& p : gDataWindows)
      if (auto* w = qobject_cast<FrmMain*>(p.data())) w->UnloadSelf();
    gDataWindows.clear();
    gDefaultSettings = DefaultSettingsDefaults();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QString out() const { return files.path(QStringLiteral("out")); }
  QString outFile(const QString& name) const { return out() + QLatin1Char('/') + name; }
  // A ZTX scan of n traces with one marker in group 0 at trace x.
  QString Scan(const QString& name, int traces, int x) const {
    fixtures::ScanScene scene;
    scene.traces = traces;
    fixtures::ZtxFixture f = fixtures::RealisticZtx(scene);
    f.markerSlots.push_back({fixtures::ZtxSlotOf(0, 1), x, 100, 0});
    const QString p = files.path(name);
    EXPECT_TRUE(fixtures::WriteZtxFixture(p, f));
    return p;
  }
  int JpegWidth(const QString& name) const { return QImage(outFile(name)).width(); }

  SampleFiles files;
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
};

TEST_F(BatchConvert, ArgumentsComeFromThePrintSettings) {
  gDefaultSettings.AModePrint = 0;
  gDefaultSettings.MeasurementDatePrint = 1;
  gDefaultSettings.CreationDatePrint = 0;
  gDefaultSettings.PrintingForm = 2;
  gDefaultSettings.CrossCursorPrint = 1;
  const SaveJpgArgs a = BatchSaveJpgArgs(QStringLiteral("/o"), true, false);
  EXPECT_EQ(a.options.AChk, 0);
  EXPECT_EQ(a.options.SL, 1);
  EXPECT_EQ(a.options.EL, 0);
  EXPECT_EQ(a.options.DChk, 1);
  EXPECT_EQ(a.options.MjDChk, 1);
  EXPECT_FALSE(a.options.MjD.isValid());
  EXPECT_EQ(a.options.MkD, QDate::currentDate());
  EXPECT_EQ(a.options.CursorPrint, 1);
  EXPECT_EQ(a.MFChk, 2);
  EXPECT_EQ(a.fpath, QStringLiteral("/o"));
  EXPECT_EQ(a.FName, QStringLiteral("def"));
  EXPECT_TRUE(a.TopFlg);
  EXPECT_FALSE(a.EndFlg);
  // Slots 0..3: 33, 66, 100, then 133, which the bar refuses.
  EXPECT_EQ(ConvertAllPercent(0, 3), 33);
  EXPECT_EQ(ConvertAllPercent(1, 3), 66);
  EXPECT_EQ(ConvertAllPercent(2, 3), 100);
  EXPECT_EQ(ConvertAllPercent(3, 3), 133);
}

TEST_F(BatchConvert, FilesEachUnderTheirOwnNameABrokenOneReportedTheRestConverted) {
  Scan(QStringLiteral("LINE01.ZTX"), 200, 100);
  files.bytes(QStringLiteral("LINE02.ZTX"), QByteArray(100, '\x07'));  // truncated header
  Scan(QStringLiteral("LINE03.ZTX"), 90, 40);
  files.bytes(QStringLiteral("notes.txt"), "x");

  frmAllJpeg* window = ShowAllJpeg(nullptr);
  ASSERT_TRUE(window);
  QPointer<frmAllJpeg> guard(window);
  window->SetSourceFolder(files.dir.path());
  window->SetDestFolder(out());
  // The list offers the device files only.
  ASSERT_EQ(window->File1->count(), 3);
  window->Command2Click();
  window->Command1Click(0);

  // The broken file: message 21 by its window, then message 2 titled with its name; the
  // run still ends with message 2.
  ASSERT_GE(boxes.shown().size(), 3u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(MessageText(21)));
  EXPECT_EQ(boxes.shown()[1].text, MessageText(2));
  EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("LINE02.ZTX"));
  EXPECT_EQ(boxes.shown().back().text, MessageText(3));  // the opened files all exported
  EXPECT_EQ(boxes.shown().back().icon, MsgIcon::Information);

  // Each window's own name and whole range: the first window's range does not leak
  // into the second.
  EXPECT_TRUE(QFileInfo::exists(outFile(QStringLiteral("LINE01_ZTX.jpg"))));
  EXPECT_TRUE(QFileInfo::exists(outFile(QStringLiteral("LINE01_ZTX.csv"))));
  EXPECT_FALSE(QFileInfo::exists(outFile(QStringLiteral("LINE02_ZTX.jpg"))));
  EXPECT_TRUE(QFileInfo::exists(outFile(QStringLiteral("LINE03_ZTX.jpg"))));
  EXPECT_TRUE(QFileInfo::exists(outFile(QStringLiteral("LINE03_ZTX.csv"))));
  EXPECT_GT(JpegWidth(QStringLiteral("LINE01_ZTX.jpg")), JpegWidth(QStringLiteral("LINE03_ZTX.jpg")));

  // Slot 0 is empty again, the windows are gone, the window unloaded itself and
  // remembers its folders.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(gDataWindows.size(), 1u);
  EXPECT_FALSE(gDataWindows[0]);
  EXPECT_FALSE(guard);
  EXPECT_EQ(frmAllJpeg::lastDestFolder, out());
}

TEST_F(BatchConvert, FlagsOfTheRunAndAFailedSave) {
  Scan(QStringLiteral("A.ZTX"), 60, 30);
  files.bytes(QStringLiteral("B.ZTX"), QByteArray(10, '\0'));
  Scan(QStringLiteral("C.ZTX"), 60, 30);
  gDefaultSettings.PrintingForm = 1;
  std::vector<std::pair<bool, bool>> flags;
  int calls = 0;
  SetImageWorkbookWriter([&](const ImageWorkbookRequest& r) {
    flags.push_back({r.TopFlg, r.EndFlg});
    return ++calls == 2 ? 1 : 0;  // the second save fails
  });
  Scan(QStringLiteral("D.ZTX"), 60, 30);
  const bool ok = ConvertFiles(files.dir.path() + QLatin1Char('/'),
                               {QStringLiteral("B.ZTX"), QStringLiteral("A.ZTX"), QStringLiteral("C.ZTX"),
                                QStringLiteral("D.ZTX")},
                               out());
  SetImageWorkbookWriter({});
  EXPECT_FALSE(ok);
  // B cannot be opened, so A is the first call; C fails, D goes on with TopFlg clear.
  ASSERT_EQ(flags.size(), 3u);
  EXPECT_EQ(flags[0], std::make_pair(true, false));
  EXPECT_EQ(flags[1], std::make_pair(false, false));
  EXPECT_EQ(flags[2], std::make_pair(false, true));
}

// A converted window, its measurement and pictures with it, is gone before the next file
// opens: one data window lives at each save, none after the run.
TEST_F(BatchConvert, EachWindowIsGoneBeforeTheNextFileOpens) {
  for (const char* name : {"A.ZTX", "B.ZTX", "C.ZTX"}) Scan(QLatin1String(name), 60, 30);
  files.bytes(QStringLiteral("D.ZTX"), QByteArray(10, '\0'));
  const auto alive = [] {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) n += qobject_cast<FrmMain*>(w) ? 1 : 0;
    return n;
  };
  gDefaultSettings.PrintingForm = 1;
  std::vector<int> atSave;
  SetImageWorkbookWriter([&](const ImageWorkbookRequest&) {
    atSave.push_back(alive());
    return 0;
  });
  int converted = 0;
  const QString d = files.dir.path() + QLatin1Char('/');
  const bool ok = ConvertFilePaths({d + QStringLiteral("A.ZTX"), d + QStringLiteral("D.ZTX"), d + QStringLiteral("B.ZTX"),
                                    d + QStringLiteral("C.ZTX")},
                                   out(), &converted);
  SetImageWorkbookWriter({});
  EXPECT_TRUE(ok);  // the unreadable file is reported, not counted as a failed export
  EXPECT_EQ(converted, 3);
  EXPECT_EQ(atSave, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(alive(), 0);
}

TEST_F(BatchConvert, CancelAndNothingSelectedWriteNothing) {
  Scan(QStringLiteral("LINE01.ZTX"), 60, 30);
  frmAllJpeg* window = ShowAllJpeg(nullptr);
  window->SetSourceFolder(files.dir.path());
  window->SetDestFolder(out());
  QPointer<frmAllJpeg> guard(window);
  window->Command1Click(0);  // nothing selected
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
  window = ShowAllJpeg(nullptr);
  guard = window;
  window->Command2Click();
  window->Command1Click(1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
  EXPECT_TRUE(QDir(out()).isEmpty());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BatchConvert, TheFramesMenuShowsOneConvertFilesWindowInItsWorkArea) {
  FrmMDI frame(FrmMDI::Options{false});
  frame.menu2Click(9);
  frame.menu2Click(9);  // the open one is brought forward
  QList<QMdiSubWindow*> subs = frame.mdiArea()->subWindowList();
  ASSERT_EQ(subs.size(), 1);
  auto* window = qobject_cast<frmAllJpeg*>(subs[0]->widget());
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), gLanguageTexts.AllJpeg[0]);
  window->Command1Click(1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

// In the frame's work area each converted window goes with its subwindow.
TEST_F(BatchConvert, InTheWorkAreaEachWindowGoesWithItsSubwindow) {
  Scan(QStringLiteral("A.ZTX"), 60, 30);
  Scan(QStringLiteral("B.ZTX"), 60, 30);
  FrmMDI frame(FrmMDI::Options{false});
  FrameServices* previous = gMdiFrame;
  gMdiFrame = &frame;
  std::vector<qsizetype> subwindows;
  gDefaultSettings.PrintingForm = 1;
  SetImageWorkbookWriter([&](const ImageWorkbookRequest&) {
    subwindows.push_back(frame.mdiArea()->subWindowList().size());
    return 0;
  });
  const bool ok = ConvertFiles(files.dir.path(), {QStringLiteral("A.ZTX"), QStringLiteral("B.ZTX")}, out());
  SetImageWorkbookWriter({});
  gMdiFrame = previous;
  EXPECT_TRUE(ok);
  EXPECT_EQ(subwindows, (std::vector<qsizetype>{1, 1}));
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

class ConvertAll : public BatchConvert {
 protected:
  FrmMain* Open(int slot, const QString& path) {
    if (int(gDataWindows.size()) <= slot) gDataWindows.resize(size_t(slot) + 1);
    auto* w = new FrmMain;
    w->Tag = QString::number(slot);
    gDataWindows[size_t(slot)] = w;
    EXPECT_TRUE(w->SetFile2(path));
    return w;
  }
};

TEST_F(ConvertAll, EveryWindowIntoTheChosenFolder) {
  FrmMain* first = Open(1, Scan(QStringLiteral("LINE01.ZTX"), 200, 100));
  Open(2, Scan(QStringLiteral("LINE02.ZTX"), 90, 40));
  Open(3, Scan(QStringLiteral("LINE03.ZTX"), 70, 30));
  ScriptedModal modal([&](QDialog& d) {
    auto& f = static_cast<frmSaveFolder&>(d);
    f.Dir1->setText(out());
    f.cmd1Click(0);
  });
  first->menu2Click(9);
  EXPECT_EQ(modal.shown, QStringList{QStringLiteral("frmSaveFolder")});
  for (const char* name : {"LINE01_ZTX", "LINE02_ZTX", "LINE03_ZTX"}) {
    EXPECT_TRUE(QFileInfo::exists(outFile(QLatin1String(name) + QStringLiteral(".jpg")))) << name;
    EXPECT_TRUE(QFileInfo::exists(outFile(QLatin1String(name) + QStringLiteral(".csv")))) << name;
  }
  EXPECT_GT(JpegWidth(QStringLiteral("LINE01_ZTX.jpg")), JpegWidth(QStringLiteral("LINE02_ZTX.jpg")));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(3));
  EXPECT_EQ(boxes.shown()[0].title, first->fileName[0]);
  // The bar: 33 after the empty slot 0, 66, 100; 133 refused.
  EXPECT_EQ(Frm_ProgressBar::instance()->valuesShown(), (QList<int>{33, 66, 100}));
  EXPECT_FALSE(Frm_ProgressBar::instance()->isVisible());
  EXPECT_FALSE(Frm_ProgressBar::instance()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(first->modified, 0);
  // The next run opens at the chosen folder.
  frmSaveFolder again;
  EXPECT_EQ(again.Dir1->text(), out());
}

TEST_F(ConvertAll, TheFolderBoxTakesNoTypingAndLooksReadOnly) {
  frmSaveFolder dialog;
  dialog.Dir1->setText(out());
  dialog.show();
  dialog.Dir1->setFocus();
  EXPECT_FALSE(dialog.Dir1->hasFocus());  // no text cursor in a box that takes no typing
  QTest::keyClicks(dialog.Dir1, QStringLiteral("typed"));
  EXPECT_EQ(dialog.Dir1->text(), out());
  // The box shows the dialog's background, not the white of a field that takes typing.
  const QImage look = dialog.Dir1->grab().toImage();
  const QColor background = dialog.palette().color(QPalette::Window);
  EXPECT_EQ(QColor(look.pixel(look.width() - 6, look.height() / 2)), background);
  EXPECT_NE(background, QColor(Qt::white));
}

TEST_F(ConvertAll, CancelWritesNothingAndAFailureEndsTheRun) {
  FrmMain* first = Open(1, Scan(QStringLiteral("LINE01.ZTX"), 60, 30));
  Open(2, Scan(QStringLiteral("LINE02.ZTX"), 60, 30));
  Open(3, Scan(QStringLiteral("LINE03.ZTX"), 60, 30));
  {
    ScriptedModal modal([](QDialog& d) { static_cast<frmSaveFolder&>(d).cmd1Click(1); });
    first->menu2Click(9);
  }
  EXPECT_TRUE(QDir(out()).isEmpty());
  EXPECT_TRUE(boxes.shown().empty());

  // Output form 1: slot 2 fails, slot 3 is not exported.
  gDefaultSettings.PrintingForm = 1;
  std::vector<std::pair<bool, bool>> flags;
  SetImageWorkbookWriter([&](const ImageWorkbookRequest& r) {
    flags.push_back({r.TopFlg, r.EndFlg});
    return flags.size() == 2 ? 1 : 0;
  });
  ScriptedModal modal([&](QDialog& d) {
    auto& f = static_cast<frmSaveFolder&>(d);
    f.Dir1->setText(out());
    f.cmd1Click(0);
  });
  first->menu2Click(9);
  EXPECT_EQ(flags.size(), 2u);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, MessageText(2));

  flags.clear();
  gDataWindows.push_back(nullptr);  // slot 4 emptied by its window's closing
  SetImageWorkbookWriter([&](const ImageWorkbookRequest& r) {
    flags.push_back({r.TopFlg, r.EndFlg});
    first->menu2Click(9);  // a second run while this one goes on starts nothing
    return 0;
  });
  modal.shown.clear();
  first->menu2Click(9);
  SetImageWorkbookWriter({});
  EXPECT_EQ(modal.shown.size(), 1u);
  // The highest slot's window closed: no call is the last.
  ASSERT_EQ(flags.size(), 3u);
  EXPECT_EQ(flags[0], std::make_pair(true, false));
  EXPECT_EQ(flags[1], std::make_pair(false, false));
  EXPECT_EQ(flags[2], std::make_pair(false, false));
}

TEST_F(BatchConvert, OneWorkbookForTheWholeRun) {
  // The real writer, watched: every block goes to the one workbook.
  int appended = 0;
  SetImageWorkbookWriter([&](const ImageWorkbookRequest& r) {
    if (r.oneSheet) ++appended;
    return WriteExportWorkbook(r);
  });
  gDefaultSettings.PrintingForm = 1;
  for (const char* name : {"A.ZTX", "B.ZTX", "C.ZTX"}) Scan(QLatin1String(name), 60, 30);
  frmAllJpeg* window = ShowAllJpeg(nullptr);
  window->SetSourceFolder(files.dir.path());
  window->SetDestFolder(out());
  window->chk_Excel1sheet->setChecked(true);
  window->Command2Click();
  window->Command1Click(0);
  SetImageWorkbookWriter({});
  EXPECT_EQ(appended, 3);
  EXPECT_TRUE(gExcelOneSheet);
  EXPECT_EQ(frmAllJpeg::lastOneSheet, QStringLiteral("1"));
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_EQ(boxes.shown().back().text, MessageText(3));
  // One workbook named by its creation time, none per measurement.
  const QStringList books = QDir(out()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
  ASSERT_EQ(books.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}\\.xlsx$")).match(books[0]).hasMatch()) << books[0].toStdString();
  EXPECT_EQ(gExcelRowOffset, 0);  // the last call ended the run
  gExcelOneSheet = false;
}

}  // namespace
}  // namespace tq

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "export/export_fixture.h"
#include "export/ui/frm_jpeg.h"
#include "export/ui/frm_main_export.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

using namespace tq::testing;

class JpegDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    UseProgramSystemData();
    ASSERT_TRUE(ReadMessageWithBox());
    gDefaultSettings.PrintingForm = 2;
    gDefaultSettings.MeasurementDatePrint = 1;
    gOpenForReport = 0;
    gDataWindows.assign(4, nullptr);
    InstallExportCommands();
    area.resize(1400, 1100);
    area.show();
    w = new FrmMain;
    area.addSubWindow(w);
    w->Tag = QStringLiteral("1");
    gDataWindows[1] = w;
    ASSERT_TRUE(w->SetFile2(files.ztx(QStringLiteral("LINE01.ZTX"), 200)));
  }
  void TearDown() override {
    SetFileMenuCommand(4, {});
    SetFileMenuCommand(5, {});
    if (w) delete w->parentWidget();
    gDefaultSettings = DefaultSettingsDefaults();
    gDataWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  frmJpeg* Open() {
    w->menu2Click(4);
    return qobject_cast<frmJpeg*>(w->jpegForm.data());
  }
  QString Out(const QString& name) const { return files.path(name); }
  bool Shown(int message) const { return boxes.texts().contains(MessageText(message)); }

  QMdiArea area;
  SampleFiles files;
  ScriptedMessages boxes;
  ScriptedFileDialogs dialogs;
  FrmMain* w = nullptr;
};

TEST_F(JpegDialog, OneDialogPerWindowAndItsData) {
  EXPECT_TRUE(w->menu2[4]->isEnabled());
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  EXPECT_EQ(w->jpegDialogOpen, -1);
  EXPECT_EQ(d->rangeStart, 1);
  EXPECT_EQ(d->rangeEnd, 200);
  EXPECT_EQ(d->traceLimit, 200);
  EXPECT_TRUE(d->windowTitle().endsWith(QStringLiteral("LINE01.ZTX")));
  // The defaults follow the settings: JPEG only, no measurement-date line (box disabled).
  EXPECT_TRUE(d->Option1[10]->isChecked());
  EXPECT_TRUE(d->Option1[5]->isChecked());
  EXPECT_FALSE(d->Text2[0]->isEnabled());
  EXPECT_TRUE(d->Option1[3]->isChecked());
  // The command again brings the same dialog forward.
  EXPECT_EQ(Open(), d);
  // Closing the window closes its dialog.
  QPointer<frmJpeg> guard(d);
  ASSERT_TRUE(w->parentWidget()->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
  w = nullptr;
}

TEST_F(JpegDialog, RangeFromTheCursor) {
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  w->cursorX = 150;
  d->Command1Click(0);
  EXPECT_EQ(d->rangeStart, 150);
  const QString startLabel = d->Label3[0]->text();
  // A column beyond the trace count is not taken.
  w->cursorX = 201;
  d->Command1Click(0);
  EXPECT_EQ(d->rangeStart, 150);
  EXPECT_EQ(d->Label3[0]->text(), startLabel);
  // The start after the end: message 29, no save dialog, the dialog stays.
  w->cursorX = 100;
  d->Command1Click(1);
  d->Command2Click(0);
  EXPECT_TRUE(Shown(29));
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_EQ(w->jpegForm.data(), d);
  // Two traces per column: the stored end is the column's trace (M50: 2a).
  w->dataInfo.ViewRange = 4;
  w->cursorX = 60;
  d->Command1Click(1);
  EXPECT_EQ(d->rangeEnd, 120);
}

TEST_F(JpegDialog, DatesMustBeDates) {
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  d->Option1[4]->click();
  EXPECT_TRUE(d->Text2[0]->isEnabled());
  for (const QString& text : {QStringLiteral("  "), QStringLiteral("tomorrow")}) {
    boxes.clear();
    d->Text2[0]->setText(text);
    d->Command2Click(0);
    EXPECT_TRUE(Shown(30)) << text.toStdString();
  }
  EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(JpegDialog, AMeasurementDateThatIsNoDateIsKeptUnlessChanged) {
  w->dataInfo.Date = QStringLiteral("NO DATE");
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  d->Option1[4]->click();
  EXPECT_EQ(d->Text2[0]->text(), QStringLiteral("NO DATE"));
  // Changed to another text that is no date: message 30, the dialog stays.
  d->Text2[0]->setText(QStringLiteral("NO DATE YET"));
  d->Command2Click(0);
  EXPECT_TRUE(Shown(30));
  EXPECT_TRUE(dialogs.requests().empty());
  // Left as given: exported, the text and the window untouched.
  boxes.clear();
  d->Text2[0]->setText(QStringLiteral("NO DATE"));
  dialogs.answerNext({Out(QStringLiteral("kept"))});
  d->Command2Click(0);
  EXPECT_TRUE(Shown(3));
  EXPECT_EQ(w->dataInfo.Date, QStringLiteral("NO DATE"));
  EXPECT_EQ(w->modified, 0);
  // A date typed over it replaces it and marks the window.
  d = Open();
  ASSERT_TRUE(d);
  d->Option1[4]->click();
  d->Text2[0]->setText(QStringLiteral("2030/01/02"));
  dialogs.answerNext({Out(QStringLiteral("dated"))});
  d->Command2Click(0);
  EXPECT_EQ(w->dataInfo.Date, QStringLiteral("2030/01/02"));
  EXPECT_EQ(w->modified, -1);
  w->modified = 0;  // no save prompt at tear-down
}

TEST_F(JpegDialog, SavesAJpegUnderTheTypedName) {
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  // Cancel in the save dialog: silent, the dialog stays.
  dialogs.cancelNext();
  d->Command2Click(0);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(w->jpegForm.data(), d);
  ASSERT_EQ(dialogs.requests().size(), 1u);
  const FileDialogRequest& r = dialogs.requests()[0];
  EXPECT_EQ(r.title, QStringLiteral("Save JPEG【LINE01.ZTX】"));
  EXPECT_EQ(r.initialPath, QDir(files.dir.path()).filePath(QStringLiteral("LINE01_ZTX")));  // the scan's folder
  EXPECT_EQ(r.filters, QStringList{QStringLiteral("(*.jpg)|*.jpg")});
  // A name typed without an extension.
  QPointer<frmJpeg> guard(d);
  dialogs.answerNext({Out(QStringLiteral("survey1"))});
  d->Command2Click(0);
  EXPECT_TRUE(QFile::exists(Out(QStringLiteral("survey1.jpg"))));
  EXPECT_TRUE(Shown(3));
  EXPECT_EQ(w->jpegDialogOpen, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
  // The measurement date was not printed: the window is unchanged.
  EXPECT_EQ(w->modified, 0);
  // Typed with an upper-case extension.
  d = Open();
  dialogs.answerNext({Out(QStringLiteral("survey2.JPG"))});
  d->Command2Click(0);
  EXPECT_TRUE(QFile::exists(Out(QStringLiteral("survey2.jpg"))));
}

TEST_F(JpegDialog, DeclinedCsvReplacementKeepsTheOldFiles) {
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  d->Option1[8]->click();  // JPEG and marker CSV
  const QString jpg = Out(QStringLiteral("survey1.jpg"));
  const QString csv = Out(QStringLiteral("survey1.csv"));
  for (const QString& p : {jpg, csv}) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  boxes.answerNext(MsgAnswer::No);
  dialogs.answerNext({jpg});
  d->Command2Click(0);
  ASSERT_GE(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(boxes.shown()[0].defaultNo);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(csv));
  EXPECT_TRUE(Shown(18));
  QFile f(jpg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST_F(JpegDialog, ReplacedExportDropsAStaleCsv) {
  // The window lists no marker in the range: the new export has no CSV, and the CSV of
  // an earlier export under the name goes once the new JPEG is in place.
  w->measurement.clearMarkersM50();
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  d->Option1[8]->click();
  const QString csv = Out(QStringLiteral("survey1.csv"));
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  boxes.answerNext(MsgAnswer::Yes);
  dialogs.answerNext({Out(QStringLiteral("survey1.csv"))});
  d->Command2Click(0);
  EXPECT_TRUE(Shown(3));
  EXPECT_TRUE(QFile::exists(Out(QStringLiteral("survey1.jpg"))));
  EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(JpegDialog, ChangedMeasurementDateMarksTheWindow) {
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  d->Option1[4]->click();
  d->Text2[0]->setText(QStringLiteral("2030/01/02"));
  dialogs.answerNext({Out(QStringLiteral("dated"))});
  d->Command2Click(0);
  EXPECT_TRUE(Shown(3));
  EXPECT_EQ(w->modified, -1);
  EXPECT_EQ(w->dataInfo.Date, QStringLiteral("2030/01/02"));
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("2030/01/02")));
  w->modified = 0;  // no save prompt at tear-down
}

TEST_F(JpegDialog, CopyPutsTheWindowPictureOnTheClipboard) {
  ScriptedClipboard clipboard;
  EXPECT_TRUE(w->menu2[5]->isEnabled());
  w->menu2Click(5);
  EXPECT_EQ(clipboard.clears(), 1);
  ASSERT_EQ(clipboard.sets(), 1);
  EXPECT_EQ(clipboard.current().size(), QSize(250, 792 + 60));
  EXPECT_TRUE(boxes.shown().empty());
  // A failure shows nothing and leaves the clipboard as it was.
  w->dataInfo.Processing = 12;
  w->menu2Click(5);
  EXPECT_EQ(clipboard.sets(), 1);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(JpegDialog, MarkerCsvFromTheWindowsList) {
  w->measurement.clearMarkersM50();
  w->markerGroup = 1;
  w->measurement.markersM50[1][2] = {-1, 40, 100};
  w->measurement.markersM50[1][5] = {-1, 90, 120};
  w->measurement.markersM50[0][1] = {-1, 60, 100};  // another group
  ASSERT_TRUE(w->RefreshMarkerList());
  frmJpeg* d = Open();
  ASSERT_TRUE(d);
  d->Option1[8]->click();
  dialogs.answerNext({Out(QStringLiteral("marked"))});
  d->Command2Click(0);
  EXPECT_TRUE(Shown(3));
  QFile f(Out(QStringLiteral("marked.csv")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_EQ(lines.size(), 10);  // nine lines, each ending in CR LF
  EXPECT_TRUE(lines[0].endsWith(",2,5\r"));
  EXPECT_TRUE(lines[4].endsWith(",2\r"));
  // The statistics lines copy the grid's captions.
  EXPECT_TRUE(lines[6].contains(w->lblMaker[4]->text().toLatin1()));
}

}  // namespace
}  // namespace tq

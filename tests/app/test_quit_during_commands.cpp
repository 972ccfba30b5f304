// A request to end the program (as the quit signal makes it: modal windows closed first,
// then the frame's close) that comes while a command of a window lets events run (the
// report's save, an export, the clipboard copy, a value applied to every window, a batch
// run) waits until the command is over: what the command makes is what it makes without
// the request, and the program ends after it with the usual questions. Nothing the
// command shows meanwhile waits for a click: its closing message is not shown (nobody
// may be there at the end of a session) unless the program goes on after all. A report
// window closed under its own save writes nothing and says so.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "app/ui/frm_mdi.h"
#include "app/ui/program_commands.h"
#include "export/jpeg_file.h"
#include "export/ui/batch_convert.h"
#include "export/ui/frm_jpeg.h"
#include "fixtures/wqd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/quit_signal.h"
#include "program/frame_state.h"
#include "report/layout_engine.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_dialogs.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/ui/frm_dielectric.h"
#include "view/ui/frm_main.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

// File dialogs answered from the script; each answer first runs onAnswer.
class DialogsWithHook : public ScriptedFileDialogs {
 public:
  std::optional<QStringList> run(const FileDialogRequest& request) override {
    if (onAnswer) onAnswer();
    return ScriptedFileDialogs::run(request);
  }
  std::function<void()> onAnswer;
};

// A clipboard that runs onClear once it has been cleared and keeps whether the frame was
// still shown when the picture came.
class ClipboardWithHook : public ScriptedClipboard {
 public:
  void clear() override {
    ScriptedClipboard::clear();
    if (onClear) onClear();
  }
  bool setImage(const QImage& image) override {
    if (onSet) onSet();
    return ScriptedClipboard::setImage(image);
  }
  std::function<void()> onClear, onSet;
};

// Message texts, one a line, as the failures print them.
std::string Shown(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }
std::string Shown(const ScriptedMessages& boxes) { return Shown(boxes.texts()); }

// The first sheet of a workbook as text (its XML and its cells), to compare two saves.
QString SheetOf(const QString& path) {
  const std::optional<testing::XlsxContent> x = testing::ReadXlsx(path);
  if (!x) return QStringLiteral("no workbook at ") + path;
  QString out = x->sheetXml;
  for (auto it = x->cells.begin(); it != x->cells.end(); ++it)
    out += QLatin1Char('\n') + it.key() + QLatin1Char('=') + it.value();
  return out;
}

// The program's event log for the length of a test, as the end-to-end tests read it.
class EventLog {
 public:
  EventLog() { qputenv("TQ_EVENT_LOG", dir_.filePath(QStringLiteral("events.log")).toUtf8()); }
  ~EventLog() { qunsetenv("TQ_EVENT_LOG"); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  // The texts of the lines of one kind, in order.
  QStringList texts(const QString& kind) const {
    QFile f(dir_.filePath(QStringLiteral("events.log")));
    QStringList out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QString l = QString::fromUtf8(line);
      if (l.startsWith(kind + QLatin1Char('\t'))) out << l.mid(kind.size() + 1);
    }
    return out;
  }

 private:
  QTemporaryDir dir_;
};

class QuitDuringCommandsTest : public ::testing::Test {
 public:
  void SetUp() override {
    testing::UseProgramSystemData();
    InstallProgramCommands();
    gSettingsClosed = 0;
  }
  void TearDown() override {
    EXPECT_FALSE(QuitWaiting());
    EXPECT_FALSE(QuitHeld());
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDataWindows.clear();
    for (int i : {4, 5, 9}) SetFileMenuCommand(i, {});
    for (int i : {0, 1}) SetPrintMenuCommand(i, {});
    SetReportHandOff({});
    SetImageWorkbookWriter({});
    gDefaultSettings = DefaultSettingsDefaults();
  }
  FrmMDI& makeFrame() {
    frame = std::make_unique<FrmMDI>(FrmMDI::Options{false});
    return *frame;
  }
  FrmMain* window(int i) const { return qobject_cast<FrmMain*>(frame->dataSubWindows().at(i)->widget()); }
  // What the quit signal runs.
  void requestQuit() {
    RunOutsideModalWindows([f = QPointer<FrmMDI>(frame.get())] {
      if (f) f->close();
    });
  }
  // The request, handled as soon as the running command lets events run.
  void queueQuit() {
    QTimer::singleShot(0, frame.get(), [this] { requestQuit(); });
  }
  static bool waitUntil(const std::function<bool()>& done) { return testing::RunEventsUntil(done); }
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The report window of the frame with a photo, an M30 and an M50 scan, both with
  // markers, dropped on it (so that it has two marker tables).
  frmExcelForm* layOutReport() {
    frame->fileMenu(7);  // the format window, which gives the report its work area
    frmExcelForm* form = ShowExcelForm(ReportArea());
    if (!form) return nullptr;
    if (photo.isEmpty()) {
      photo = files.path(QStringLiteral("photo.png"));
      QImage picture(64, 48, QImage::Format_RGB32);
      picture.fill(QColor(40, 120, 200));
      picture.save(photo);
      fixtures::WqdDescription d = fixtures::RealisticWqd(120, {{60, 150}});
      d.markers = {{30, 40}, {60, 50}, {90, 45}};
      m30 = files.bytes(QStringLiteral("W0001.WQD"), fixtures::MakeWqdFile(d));
      fixtures::ScanScene scene;
      scene.traces = 300;
      scene.rebars = {{100, 200}, {200, 220}};
      fixtures::ZtxFixture z = fixtures::RealisticZtx(scene);
      z.markerSlots = {{fixtures::ZtxSlotOf(0, 1), 100, 400, 0}, {fixtures::ZtxSlotOf(0, 2), 200, 440, 0}};
      m50 = files.path(QStringLiteral("Z0001.ZTX"));
      fixtures::WriteZtxFixture(m50, z);
    }
    form->OLEDragDrop({photo, m30, m50});
    settle();
    form->Activate();
    return form;
  }

  std::unique_ptr<FrmMDI> frame;
  testing::SampleFiles files;
  QString photo, m30, m50;
};

// The request comes while the report's save shows its progress, after the file was
// chosen. The workbook is the one saved without it (both marker tables in it); its
// 「保存しました。」 goes to the log without waiting for a click, and the program ends.
TEST_F(QuitDuringCommandsTest, AQuitDuringTheReportSaveWaitsForTheWholeWorkbook) {
  ScriptedMessages boxes(MsgAnswer::No);
  const EventLog log;
  DialogsWithHook dialogs;
  ASSERT_TRUE(makeFrame().Startup({}));
  const QString alone = files.path(QStringLiteral("alone.xlsx"));
  frmExcelForm* form = layOutReport();
  ASSERT_TRUE(form);
  ASSERT_GT(gDataItems[0].Table0Markers, 0);
  ASSERT_GT(gDataItems[1].Table0Markers, 0);
  dialogs.answerNext({alone});
  form->Command1Click(0);
  ASSERT_EQ(Shown(boxes), Shown({MessageText(3)}));
  const QString expected = SheetOf(alone);
  for (const char* text : {"=ID", "=平均", "=Gr0"}) ASSERT_TRUE(expected.contains(QString::fromUtf8(text))) << text;
  settle();
  ASSERT_EQ(ExcelForm(), nullptr);

  boxes.clear();
  const QString withQuit = files.path(QStringLiteral("quit.xlsx"));
  form = layOutReport();
  ASSERT_TRUE(form);
  dialogs.answerNext({withQuit});
  dialogs.onAnswer = [this] { queueQuit(); };
  form->Command1Click(0);
  dialogs.onAnswer = nullptr;
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(QuitWaiting());
  EXPECT_EQ(Shown(boxes), "");
  EXPECT_EQ(Shown(log.texts(QStringLiteral("message unshown"))), Shown({MessageText(3)}));
  EXPECT_EQ(SheetOf(withQuit).toStdString(), expected.toStdString());
  EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
  EXPECT_EQ(ExcelForm(), nullptr);
  EXPECT_EQ(Shown(boxes), "");
}

// However the report window goes while its save lets events run, the save writes
// nothing, says so, and touches nothing of the window after it.
TEST_F(QuitDuringCommandsTest, AReportWindowClosedDuringItsSaveWritesNothing) {
  ScriptedMessages boxes(MsgAnswer::No);
  DialogsWithHook dialogs;
  ASSERT_TRUE(makeFrame().Startup({}));
  frmExcelForm* form = layOutReport();
  ASSERT_TRUE(form);
  const QString out = files.path(QStringLiteral("closed.xlsx"));
  dialogs.answerNext({out});
  dialogs.onAnswer = [form] { QTimer::singleShot(0, form, [form] { form->parentWidget()->close(); }); };
  form->Command1Click(0);
  dialogs.onAnswer = nullptr;
  settle();
  EXPECT_FALSE(QFileInfo::exists(out));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("保存中に報告書のウィンドウが閉じられました。")))
      << boxes.shown()[0].text.toStdString();
  EXPECT_EQ(ExcelForm(), nullptr);
  EXPECT_TRUE(frame->isVisible());
}

// Commands of a data window, each run on the frame's windows (chosen in the first) and
// returning what it made; quit() makes the request from the step after which the command
// lets events run.
class QuitDuringDataWindowCommandsTest : public QuitDuringCommandsTest {
 public:
  QString runJpegWorkbook(const std::function<void()>& quit) {
    DialogsWithHook dialogs;
    FrmMain* w = window(0);
    w->menu2Click(4);
    QPointer<frmJpeg> d = qobject_cast<frmJpeg*>(w->jpegForm.data());
    if (!d) return QStringLiteral("no export dialog");
    d->Option1[9]->click();  // a workbook
    const QString base = files.path(QStringLiteral("book%1").arg(++run_));
    dialogs.answerNext({base + QStringLiteral(".xlsx")});
    dialogs.onAnswer = quit;
    d->Command2Click(0);
    return SheetOf(base + QStringLiteral(".xlsx"));
  }
  QString runCopy(const std::function<void()>& quit) {
    ClipboardWithHook clipboard;
    bool shownAtSet = false;
    clipboard.onClear = quit;
    clipboard.onSet = [&] { shownAtSet = frame && frame->isVisible(); };
    window(0)->menu2Click(5);
    if (clipboard.sets() != 1) return QStringLiteral("nothing copied");
    const QImage& image = clipboard.current();
    const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return QString::fromLatin1(QCryptographicHash::hash(bits, QCryptographicHash::Sha1).toHex()) +
           (shownAtSet ? QStringLiteral(" while the program was open") : QStringLiteral(" after the program ended"));
  }
  QString runPermittivityToAll(const std::function<void()>& quit) {
    const QList<QPointer<FrmMain>> windows{window(0), window(1)};
    for (FrmMain* w : windows) w->modified = 0;
    ScriptedModal all([&](QDialog& d) {
      auto& dialog = static_cast<FrmDielectric&>(d);
      dialog.NumScale->setValue(123);
      if (quit) quit();
      dialog.OkCancel[2]->click();  // to every window
    });
    windows[0]->Menu5Click(8);
    QString out;
    for (const QPointer<FrmMain>& w : windows)
      out += w && !w->isUnloaded() ? QString::number(w->dataInfo.Er) + QLatin1Char(' ') : QStringLiteral("closed ");
    return out;
  }
  QString runConvertAll(const std::function<void()>& quit) {
    gDefaultSettings.PrintingForm = 1;  // workbooks
    const QString folder = files.path(QStringLiteral("all%1").arg(++run_));
    QDir().mkpath(folder);
    ScriptedModal modal([&](QDialog& d) {
      auto& f = static_cast<frmSaveFolder&>(d);
      f.Dir1->setText(folder);
      if (quit) quit();
      f.cmd1Click(0);
    });
    window(0)->menu2Click(9);
    QString out;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
      out += name + QLatin1Char('\n') + SheetOf(QDir(folder).filePath(name));
    return out;
  }
  int run_ = 0;
};

TEST_F(QuitDuringDataWindowCommandsTest, AQuitFromInsideACommandWaitsForItsEnd) {
  using Self = QuitDuringDataWindowCommandsTest;
  const struct {
    const char* name;
    QString (Self::*run)(const std::function<void()>& quit);
    QList<int> messages;  // told by the command
    int questions;        // save questions when the program ends after it
  } commands[] = {
      // The export writes its workbook and lets events run before it goes on with its window.
      {"image workbook", &Self::runJpegWorkbook, {3}, 0},
      // The clipboard is cleared, events run, then the picture goes on it.
      {"clipboard copy", &Self::runCopy, {}, 0},
      // Events run between the windows; each window asks once it has the value.
      {"permittivity to every window", &Self::runPermittivityToAll, {}, 2},
      {"convert all", &Self::runConvertAll, {3}, 0},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes(MsgAnswer::No);
    const EventLog log;
    const QStringList scans{files.ztx(QStringLiteral("A.ZTX"), 200), files.ztx(QStringLiteral("B.ZTX"), 120)};
    ASSERT_TRUE(makeFrame().Startup(scans));
    ASSERT_EQ(frame->dataSubWindows().size(), 2);
    const QString alone = (this->*c.run)({});
    for (int i = 0; i < 2; ++i) window(i)->modified = 0;
    boxes.clear();
    const QString withQuit = (this->*c.run)([this] { queueQuit(); });
    EXPECT_EQ(withQuit.toStdString(), alone.toStdString());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(QuitWaiting());
    // The command's own messages wait for no click.
    QStringList told;
    for (int m : c.messages) told << MessageText(m);
    EXPECT_EQ(Shown(log.texts(QStringLiteral("message unshown"))), Shown(told));
    EXPECT_EQ(Shown(boxes), "");
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    QStringList questions;
    for (int i = 0; i < c.questions; ++i) questions << MessageText(32);
    EXPECT_EQ(Shown(boxes), Shown(questions));
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Convert all with a changed window, the request coming while the run lets events run:
// the run's closing message waits for no click, the save question comes by itself. Its
// Yes saves and the program ends without the closing message ever shown; its Cancel keeps
// the program, and the message the run told meanwhile is shown then.
TEST_F(QuitDuringDataWindowCommandsTest, AfterARunTheQuestionComesByItselfAndACancelShowsTheRunsMessage) {
  for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::Cancel}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "Cancel");
    ScriptedMessages boxes(answer);
    const EventLog log;
    const QStringList scans{files.ztx(QStringLiteral("A.ZTX"), 200), files.ztx(QStringLiteral("B.ZTX"), 120)};
    ASSERT_TRUE(makeFrame().Startup(scans));
    QPointer<FrmMain> changed = window(1);
    changed->SetComment(QStringLiteral("kept at the end"), QString(), QString(), QString(), 0);
    ASSERT_TRUE(changed->modified);
    runConvertAll([this] { queueQuit(); });
    EXPECT_EQ(Shown(boxes), "");
    EXPECT_EQ(Shown(log.texts(QStringLiteral("message unshown"))), Shown({MessageText(3)}));
    if (answer == MsgAnswer::Yes) {
      EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
      EXPECT_EQ(Shown(boxes), Shown({MessageText(32)}));
      QFile saved(scans[1]);
      ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
      EXPECT_TRUE(saved.readAll().contains("kept at the end"));
    } else {
      EXPECT_TRUE(waitUntil([&] { return boxes.shown().size() == 2; }));
      EXPECT_EQ(Shown(boxes), Shown({MessageText(32), MessageText(3)}));
      EXPECT_TRUE(frame->isVisible());
      EXPECT_TRUE(changed && changed->modified);
      EXPECT_FALSE(QuitWaiting());
      changed->modified = 0;
    }
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace tq

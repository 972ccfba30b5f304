// Pictures of the report window and its dialogs for a look by eye (set TQ_REPORT_SHOTS
// to a folder): the three sheets with photos and data of both models delivered, the
// writer's progress window and the dialogs.

#include <QDir>
#include <QFile>

#include "platform/ui/progress_window.h"
#include "report/slot_delivery.h"
#include "report/ui/report_widgets.h"
#include "report_window_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

// Writes sample scans of both formats into the fixture's files folder and returns their paths,
// ready to be dropped on a report.
class ReportLook : public ReportWindowTest {
 protected:
  QString Wqd(const QString& name) {
    fixtures::WqdDescription d = fixtures::RealisticWqd(300, {{60, 150}, {110, 170}, {160, 160}, {210, 180}});
    // Assigning replaces the fixture's own markers with these five.
    d.markers = {{59, 149}, {109, 169}, {159, 159}, {209, 179}, {249, 120}};
    return files.bytes(name, fixtures::MakeWqdFile(d));
  }
  QString Ztx(const QString& name) {
    fixtures::ScanScene scene;
    scene.traces = 400;
    scene.rebars = {{80, 200}, {160, 220}, {240, 210}, {320, 230}};
    fixtures::ZtxFixture f = fixtures::RealisticZtx(scene);
    f.CompanyName = "テスト建設";
    f.Location = "第二工区";
    // Four marker slots, two for each first argument of ZtxSlotOf; the last field repeats that
    // argument.
    f.markerSlots = {{fixtures::ZtxSlotOf(0, 1), 80, 400, 0},
                     {fixtures::ZtxSlotOf(0, 2), 160, 440, 0},
                     {fixtures::ZtxSlotOf(1, 1), 240, 420, 1},
                     {fixtures::ZtxSlotOf(1, 2), 320, 460, 1}};
    const QString p = files.path(name);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void; a failed write fails the test, but the path is still returned.
    EXPECT_TRUE(fixtures::WriteZtxFixture(p, f));
    return p;
  }
};

TEST_F(ReportLook, WriteScreenshots) {
  const QString dir = qEnvironmentVariable("TQ_REPORT_SHOTS");
  // Without the folder the test is skipped, so ordinary runs write no pictures.
  if (dir.isEmpty()) GTEST_SKIP() << "TQ_REPORT_SHOTS not set";
  QDir().mkpath(dir);
  gDefaultSettings.Language = QStringLiteral("JP");
  area.resize(2300, 1200);  // room for the widest sheet
  for (const char* sheet : {"A4L", "A4W", "A3W"}) {
    gSheet = QString::fromLatin1(sheet);
    frmExcelForm* form = Open();
    form->OLEDragDrop({Photo(QStringLiteral("p1.jpg"), 480, 640), Photo(QStringLiteral("p2.png"), 640, 480),
                       Wqd(QStringLiteral("A0001.WQD")), Ztx(QStringLiteral("Z0001.ZTX")),
                       Wqd(QStringLiteral("A0002.WQD")), Ztx(QStringLiteral("Z0002.ZTX"))});
    Settle();
    // Activation takes the dropped files into their slots before the first picture is taken.
    form->Activate();
    Settle();
    form->grab().save(dir + QStringLiteral("/report_%1_p1.png").arg(QString::fromLatin1(sheet)));
    // Button 3 turns to the next pages for the second picture; button 1 closes the window before
    // the next sheet opens.
    form->Command1Click(3);
    form->grab().save(dir + QStringLiteral("/report_%1_p2.png").arg(QString::fromLatin1(sheet)));
    form->Command1Click(1);
    Settle();
  }
  // The writer's progress window as a save leaves it.
  frmExcelForm* form = Open();
  dialogs.answerNext({files.path(QStringLiteral("look.xlsx"))});
  form->Command1Click(0);
  Settle();
  // The save leaves the progress window hidden, so it is shown just for the grab and hidden again.
  Frm_ProgressBar* progress = Frm_ProgressBar::instance();
  progress->show();
  progress->grab().save(dir + QStringLiteral("/progress_report.png"));
  progress->hide();
  QWidget* format = ShowExcelFormSetup(&area);
  format->grab().save(dir + QStringLiteral("/dialog_format.png"));
  // Item dialogs 0 to 2 in turn, each saved under its index.
  for (int i = 0; i < 3; ++i) {
    QWidget* d = ShowReportItemDialog(i);
    d->grab().save(dir + QStringLiteral("/dialog_item%1.png").arg(i));
  }
}

}  // namespace
}  // namespace tq

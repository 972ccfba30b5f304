/*
 * Drives one data window's Excel export from start to finish: a FrmMain in an MDI area loads a
 * sample file, gets two markers in different groups with all groups shown, and SaveJPG writes the
 * workbook through the installed image workbook writer. The resulting xlsx is then checked for the
 * picture, the group tables and the statistics blocks.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "export/ui/frm_main_export.h"
#include "platform/messages.h"
#include "view/ui/frm_main.h"
#include "workbooks/workbook_fixture.h"
#include "workbooks/workbook_writer.h"

namespace tq {
namespace {

using namespace tq::testing;

// A data window's Excel export: the window's marker list (its group option included)
// reaches the workbook.
TEST(WindowWorkbookExport, AllGroupsOfTheWindowGoIntoTheWorkbook) {
  UseProgramSystemData();
  ASSERT_TRUE(ReadMessageWithBox());
  ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
  gOpenForReport = 0;
  // Slot 0 stays empty; the window goes into slot 1, which matches its Tag "1".
  gDataWindows.assign(2, nullptr);
  InstallImageWorkbookWriter();
  ScriptedMessages boxes;
  SampleFiles files;
  QMdiArea area;
  area.resize(1400, 1100);
  area.show();
  auto* w = new FrmMain;
  area.addSubWindow(w);
  w->Tag = QStringLiteral("1");
  gDataWindows[1] = w;
  ASSERT_TRUE(w->SetFile2(files.ztx(QStringLiteral("LINE01.ZTX"), 200)));
  // Clears the sample's markers, so only the two set below appear in the tables.
  for (auto& group : w->measurement.markersM50) {
    for (auto& slot : group) slot = MarkerM50{};
  }
  w->measurement.markersM50[0][1] = {-1, 40, 100};
  w->measurement.markersM50[2][3] = {-1, 80, 100};
  w->markerGroup = 2;
  // The group-3 marker in slot 3 is numbered 203 and appears in the third table at C61; each of
  // the first and third statistics blocks counts one marker.
  w->showAllGroups = -1;
  ASSERT_TRUE(w->RefreshMarkerList());

  SaveJpgArgs args;
  args.MFChk = 1;
  args.fpath = files.path(QString());
  args.options.SL = 1;
  args.options.EL = 0;
  args.options.DChk = 1;
  const SaveJpgOutcome out = SaveJPG(*w, args);
  ASSERT_TRUE(out.ok);
  EXPECT_TRUE(w->jpegFilePath.isEmpty());
  const auto x = ReadXlsx(files.path(QStringLiteral("LINE01_ZTX.xlsx")));
  ASSERT_TRUE(x);
  EXPECT_EQ(x->pictures.size(), 1u);
  EXPECT_EQ(x->cells[QStringLiteral("C51")], QStringLiteral("#1"));
  EXPECT_EQ(x->cells[QStringLiteral("C61")], QStringLiteral("#203"));
  EXPECT_EQ(x->cells[QStringLiteral("C66")], QStringLiteral("#1"));
  EXPECT_EQ(x->cells[QStringLiteral("K66")], QStringLiteral("#1"));
  EXPECT_TRUE(boxes.shown().empty());

  // Deleting the sub-window also deletes w; the global writer and window list are then reset, and
  // deferred deletes are flushed, so that no state carries over into later tests.
  delete w->parentWidget();
  gDataWindows.clear();
  SetImageWorkbookWriter({});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tq

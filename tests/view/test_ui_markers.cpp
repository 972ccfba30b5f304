// The markers of a data window, wired: adding and deleting redraw the list and the
// marker picture; the list's commands and clicks; markers survive a save and reload.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include "systemdata/language_texts.h"
#include "markers/marker_overlay.h"
#include "markers/bmode_edit.h"
#include "platform/file_dialogs.h"
#include "platform/input_box.h"
#include "platform/ui/popup_menu.h"
#include "ui_window_fixture.h"
#include "view/coordinates.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

class DataWindowMarkers : public testing::DataWindowArea {
 protected:
  void TearDown() override {
    InstallPopupPresenter(nullptr);
    DataWindowArea::TearDown();
  }
  static QStringList Numbers(const FrmMain& w) {
    QStringList out;
    for (int i = 1; i < w.mklist->count(); ++i) out << w.mklist->item(i)->text().left(4).trimmed();
    return out;
  }
  // Whether the flag's black body stands at the marker's place in the marker picture.
  static bool FlagShown(const FrmMain& w, int32_t x, int32_t y) {
    const FlagPlace f = w.measurement.isM50() ? FlagPlaceM50(w.dataInfo, x, y) : FlagPlaceM30(w.dataInfo, x, y);
    return f.shown && w.markImage.pixel(f.left + 5, f.row + 15) == 0xFF000000 &&
           w.markImage.pixel(f.left + 5, f.row + 20) == 0xFFFFFFFF;
  }
  FrmMain* OpenWqd(int slot, int traces) {
    gDefaultSettings.DirectionM30 = 0;
    return OpenPath(slot, files.wqd(QStringLiteral("W%1.WQD").arg(slot), traces));
  }
  ScriptedInputs inputs;
};

TEST_F(DataWindowMarkers, AddingAndDeletingRedrawListAndPicture) {
  FrmMain* w = Open(1, 300);
  ASSERT_EQ(w->mklist->count(), 1);
  w->cursorX = 50;
  w->cursorY = 100;
  ASSERT_TRUE(w->AddMarkerM50());
  const MarkerM50 m = w->measurement.markersM50[0][1];
  EXPECT_EQ(m.X, 49);
  ASSERT_EQ(w->mklist->count(), 2);
  EXPECT_TRUE(w->mklist->item(1)->text().startsWith(QStringLiteral(" 001")));
  EXPECT_EQ(w->mklist->currentRow(), 1);
  EXPECT_EQ(w->lblMaker[10]->text(), QStringLiteral("1"));
  EXPECT_TRUE(FlagShown(*w, m.X, m.Y));
  EXPECT_EQ(w->GetLastMarkerNo(), 1);

  inputs.answerNext(QStringLiteral("1"));
  ASSERT_TRUE(w->DeleteMarkersM50());
  EXPECT_EQ(w->mklist->count(), 1);
  EXPECT_FALSE(FlagShown(*w, m.X, m.Y));
  EXPECT_EQ(w->markImage, w->baseImage.copy(0, 0, w->dataInfo.TraceCount, kMarkPictureRowsM50));
  EXPECT_EQ(w->GetLastMarkerNo(), 999);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DataWindowMarkers, ListCommandsSortDeleteAndCompact) {
  FrmMain* w = OpenWqd(1, 200);
  w->measurement.markersM30.assign(3, MarkerM30{});
  for (int column : {31, 11, 21}) {
    w->cursorX = column;
    w->cursorY = 60;
    ASSERT_TRUE(w->AddMarkerM30());
  }
  w->MarkerMenusOpening(8);
  EXPECT_TRUE(w->Menu13[1]->isEnabled());
  EXPECT_FALSE(w->Menu13[0]->isVisible());
  w->modified = 0;
  w->Menu13Click(2);  // ascending
  EXPECT_EQ(w->measurement.markersM30[0].X, 10);
  EXPECT_EQ(w->measurement.markersM30[2].X, 30);
  EXPECT_EQ(w->modified, -1);
  const int32_t y = w->measurement.markersM30[1].Y;
  EXPECT_TRUE(FlagShown(*w, 20, y));
  w->mklist->setCurrentRow(2);
  w->Menu11Click(0);
  EXPECT_EQ(Numbers(*w), QStringList({"001", "003"}));
  EXPECT_EQ(w->selectedMarker, 0);
  EXPECT_FALSE(FlagShown(*w, 20, y));
  w->Menu11Click(1);  // compact
  EXPECT_EQ(Numbers(*w), QStringList({"001", "002"}));
  EXPECT_EQ(w->measurement.markersM30[1].X, 30);
  EXPECT_TRUE(FlagShown(*w, 30, w->measurement.markersM30[1].Y));

  // A list holding only its header offers nothing.
  w->measurement.markersM30.assign(43, MarkerM30{});
  ASSERT_TRUE(w->RefreshMarkerListM30());
  w->MarkerMenusOpening(8);
  EXPECT_FALSE(w->Menu13[2]->isEnabled());
  w->modified = 0;
  w->Menu11Click(2);
  EXPECT_EQ(w->modified, 0);
}

TEST_F(DataWindowMarkers, ClickingARowMovesTheCursorToItsMarkerAndShowsItsValues) {
  FrmMain* w = OpenWqd(1, 600);
  w->measurement.markersM30 = {{400, 120}, {5, 40}};
  ASSERT_TRUE(w->RefreshMarkerListM30());
  ASSERT_TRUE(w->DrawMarkersM30());
  QListWidgetItem* row = w->mklist->item(1);
  QTest::mouseClick(w->mklist->viewport(), Qt::LeftButton, {}, w->mklist->visualItemRect(row).center());
  EXPECT_EQ(w->mklist->currentRow(), 1);
  EXPECT_EQ(w->cursorX, 401);
  EXPECT_EQ(w->cursorY, *SampleToRowM30(w->dataInfo, 120));
  // Scrolled: the marker stands a quarter of the width from the left edge.
  EXPECT_EQ(w->hsc->Value(), std::min(401 - w->picb->width() / 4, w->ScrollMax()));
  const QStringList pieces = row->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  EXPECT_EQ(w->lblCursorX[1]->text(), pieces[1]);
  EXPECT_EQ(w->lblCursorY[1]->text(), pieces[2]);

  // A right click pops up the list commands without changing the selection.
  QString offered;
  InstallPopupPresenter([&](QMenu& menu, const QPoint&) {
    offered = w->Menu11[0]->text();
    EXPECT_EQ(&menu, w->Menu1[14]);
    w->Menu11[3]->trigger();  // descending
  });
  QTest::mouseClick(w->mklist->viewport(), Qt::RightButton, {},
                    w->mklist->visualItemRect(w->mklist->item(2)).center());
  EXPECT_TRUE(offered.contains(QStringLiteral(" 1 ")));
  EXPECT_EQ(w->measurement.markersM30[0].X, 400);
  EXPECT_EQ(w->measurement.markersM30[1].X, 5);
  EXPECT_EQ(w->modified, -1);
}

TEST_F(DataWindowMarkers, UnitAndPermittivityChangesRebuildTheList) {
  FrmMain* w = Open(1, 300);
  w->cursorX = 50;
  w->cursorY = 100;
  ASSERT_TRUE(w->AddMarkerM50());
  w->Menu16_1Click(0);  // depth in mm
  EXPECT_TRUE(w->mklist->item(0)->text().contains(QStringLiteral("(mm)")));
  EXPECT_TRUE(w->lblMaker[4]->text().endsWith(QStringLiteral("mm")));
  w->SetDielectric(0, 7);  // time axis
  EXPECT_TRUE(w->mklist->item(1)->text().endsWith(QStringLiteral("m")));
  EXPECT_TRUE(w->lblMaker[12]->text().endsWith(QStringLiteral("(ns)")));
  EXPECT_TRUE(w->lblMaker[4]->text().endsWith(QStringLiteral("ns")));
}

TEST_F(DataWindowMarkers, MarkersSurviveSaveAndReload) {
  FrmMain* w = Open(1, 300);
  w->cursorX = 80;
  w->cursorY = 1;  // the top row
  ASSERT_TRUE(w->AddMarkerM50());
  w->cursorY = 200;
  w->markerGroup = 2;
  ASSERT_TRUE(w->AddMarkerM50());
  ASSERT_TRUE(w->SaveInPlace());
  const QString path = w->fileName[0];
  FrmMain* again = OpenPath(2, path);
  EXPECT_EQ(again->measurement.markersM50[0][1].Used, -1);
  EXPECT_EQ(again->measurement.markersM50[0][1].X, 79);
  EXPECT_EQ(again->measurement.markersM50[2][1].Used, -1);
  EXPECT_EQ(Numbers(*again), QStringList({"001"}));
  again->showAllGroups = -1;
  ASSERT_TRUE(again->RefreshMarkerListM50());
  EXPECT_EQ(Numbers(*again), QStringList({"001", "201"}));
}

// A stored marker the depth table has no depth for (the M50 bottom sample, whose 2Y + 1
// lies past the table; an M30 sample past 1024) stops the list at that marker, yet
// the file opens by either load road: the rows before it are listed, the picture and its
// flags are drawn, no message. Adds on such a window still report the failed list.
TEST_F(DataWindowMarkers, AFileWithAMarkerTheDepthTableLacksStillOpens) {
  fixtures::ScanScene scene;
  scene.traces = 300;
  fixtures::ZtxFixture z = fixtures::RealisticZtx(scene);
  z.markerSlots = {{fixtures::ZtxSlotOf(0, 1), 40, 100},
                   {fixtures::ZtxSlotOf(0, 2), 80, 768},
                   {fixtures::ZtxSlotOf(0, 3), 120, 200}};
  const QString ztxPath = files.path(QStringLiteral("BOTTOM.ZTX"));
  ASSERT_TRUE(fixtures::WriteZtxFixture(ztxPath, z));
  gDefaultSettings.IndicationRangeM50 = 1;
  FrmMain* w = OpenPath(1, ztxPath);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(w->viewReady, -1);
  EXPECT_EQ(Numbers(*w), QStringList({"001"}));
  EXPECT_TRUE(FlagShown(*w, 40, 100));
  EXPECT_TRUE(FlagShown(*w, 120, 200));
  EXPECT_TRUE(w->parentWidget()->isVisible());
  w->cursorX = 200;
  w->cursorY = 50;
  w->Menu10Click(kEditAddMarker);
  EXPECT_EQ(boxes.texts(), QStringList({MessageText(18)}));
  EXPECT_EQ(w->measurement.markersM50[0][4].Used, -1);  // an M50 add stays
  EXPECT_EQ(w->modified, 0);

  // M30 by the window's own open dialog: marker 2 lies below the last sample.
  boxes.clear();
  fixtures::WqdDescription d = fixtures::RealisticWqd(100, {});
  d.markers = {{10, 59}, {20, 1100}, {30, 79}};
  const QString wqdPath = files.bytes(QStringLiteral("DEEP.WQD"), fixtures::MakeWqdFile(d));
  ScriptedFileDialogs dialogs;
  dialogs.answerNext({wqdPath});
  auto* m30 = new FrmMain;
  area.addSubWindow(m30);
  windows.push_back(m30);
  m30->Tag = QStringLiteral("2");
  gDataWindows[2] = m30;
  ASSERT_TRUE(m30->SetFile());
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(Numbers(*m30), QStringList({"001"}));
  EXPECT_TRUE(FlagShown(*m30, 30, 80));
  m30->cursorX = 40;
  m30->cursorY = 100;
  m30->Menu10Click(kEditAddMarker);
  EXPECT_EQ(boxes.texts(), QStringList({MessageText(18)}));
  EXPECT_EQ(m30->measurement.markersM30.size(), 3u);  // an M30 add is undone
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Writes a picture of a window with markers to look at: TQ_MARKER_PREVIEW_DIR.
TEST_F(DataWindowMarkers, WritePreview) {
  const QString dir = qEnvironmentVariable("TQ_MARKER_PREVIEW_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TQ_MARKER_PREVIEW_DIR not set";
  FrmMain* w = Open(1, 400);
  w->showAllGroups = -1;
  for (auto [x, y, g] : {std::tuple{20, 40, 0}, {60, 120, 0}, {100, 300, 1}, {150, 500, 2}, {200, 10, 0}}) {
    w->markerGroup = g;
    w->cursorX = x;
    w->cursorY = y;
    ASSERT_TRUE(w->AddMarkerM50());
  }
  w->markImage.save(dir + QStringLiteral("/markers_m50.png"));
  w->parentWidget()->grab().save(dir + QStringLiteral("/window_m50.png"));
  FrmMain* m30 = OpenWqd(2, 400);
  m30->Menu12Click(4);  // two traces a column
  for (auto [x, y] : {std::pair{20, 40}, {60, 220}, {100, 300}}) {
    m30->cursorX = x;
    m30->cursorY = y;
    ASSERT_TRUE(m30->AddMarkerM30());
  }
  m30->parentWidget()->grab().save(dir + QStringLiteral("/window_m30.png"));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Every row of the marker list fits its width: no horizontal scroll bar, also with so
// many rows that the vertical one shows, in both models and with the widest values.
TEST_F(DataWindowMarkers, ListRowsFitTheListWithoutAHorizontalBar) {
  FrmMain* m50 = Open(1, 4000);
  for (int i = 0; i < 20; ++i) {
    m50->cursorX = 100 + 190 * i;
    m50->cursorY = 40 + 20 * i;
    ASSERT_TRUE(m50->AddMarkerM50());
  }
  FrmMain* m30 = OpenWqd(2, 400);
  for (int i = 0; i < 20; ++i) {
    m30->cursorX = 10 + 19 * i;
    m30->cursorY = 20 + 10 * i;
    ASSERT_TRUE(m30->AddMarkerM30());
  }
  for (FrmMain* w : {m50, m30}) {
    SCOPED_TRACE(w->measurement.isM50() ? "M50" : "M30");
    QCoreApplication::processEvents();
    QListWidget* list = w->mklist;
    ASSERT_EQ(list->count(), 21);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // Each row's characters (its padding blanks aside) lie inside the list's width, whole.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int i = 0; i < list->count(); ++i) {
      const QString text = list->item(i)->text();
      QString shown = text;
      while (shown.endsWith(u' ')) shown.chop(1);
      const QRect row = list->visualItemRect(list->item(i));
      EXPECT_LE(row.left() + margin + list->fontMetrics().horizontalAdvance(shown), list->viewport()->width())
          << text.toStdString();
    }
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
  }
}

}  // namespace
}  // namespace tq

// The data window as the user works it: keys reach the picture once the window is
// active, the window options dialog's panels and buttons, the menus' form captions.

#include <QAction>
#include <QApplication>
#include <QTest>

#include <QLabel>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "systemdata/language_texts.h"
#include "platform/ui/modal_dialog.h"
#include "view/layout.h"
#include "ui_window_fixture.h"
#include "view/coordinates.h"
#include "view/ui/frm_window_option.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

class ViewAudit : public testing::DataWindowArea {};

TEST_F(ViewAudit, ArrowKeysOfTheActiveWindowMoveItsCursor) {
  FrmMain* a = Open(1, 300);
  FrmMain* b = Open(2, 300);
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  const int x = a->cursorX;
  QTest::keyClick(focus, Qt::Key_Right);
  EXPECT_EQ(a->cursorX, x + 1);
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(b->cursorY, 11);
  EXPECT_EQ(a->cursorY, 1);
}

TEST_F(ViewAudit, DisplayRangeAtTheNarrowestWidthFitsTheScrollRangeToTheNewColumns) {
  for (int16_t direction : {0, 1}) {
    SCOPED_TRACE(direction);
    FrmMain* w = Open(direction + 1, 700, direction);
    QWidget* sub = w->parentWidget();
    sub->resize(100, sub->height());  // dragged to its narrowest
    const int inside = w->picb->insideWidth();
    ASSERT_EQ(w->picb->width(), 202);
    w->hsc->SetValue(direction == 1 ? w->ScrollMin() : w->ScrollMax());
    w->Menu12Click(4);  // standard W: two traces a column
    const int32_t top = 350 - inside + 1;
    EXPECT_EQ(direction == 1 ? w->ScrollMin() : w->ScrollMax(), top);
    EXPECT_EQ(direction == 1 ? w->ScrollMax() : w->ScrollMin(), 1);
    EXPECT_LE(w->hsc->Value(), top);
    EXPECT_EQ(w->scrollValue, w->hsc->Value());
    w->Menu12Click(1);  // back to a column a trace
    EXPECT_EQ(direction == 1 ? w->ScrollMin() : w->ScrollMax(), 700 - inside + 1);
  }
}

TEST_F(ViewAudit, APressOnThePictureActivatesItsWindow) {
  FrmMain* a = Open(1, 300);
  FrmMain* b = Open(2, 300);
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  QTest::mousePress(b->picb, Qt::LeftButton, Qt::NoModifier, QPoint(40, 100));
  EXPECT_EQ(area.activeSubWindow(), b->parentWidget());
  EXPECT_EQ(b->cursorY, 100 - 2 - 22);  // inside the sunken border
  QTest::mouseRelease(b->picb, Qt::LeftButton, Qt::NoModifier, QPoint(40, 100));
}

TEST_F(ViewAudit, StatisticsGridStandsAtItsDesignPlacesWithItsCaptions) {
  FrmMain* w = Open(1, 300);
  // The lowest label's bottom is what the fixed height counts with.
  EXPECT_EQ((w->lblMaker[3]->y() + w->lblMaker[3]->height()) * w->twipsPerPixelY, kLowestStatisticsLabelBottom);
  EXPECT_EQ(w->lblMaker[0]->geometry(), QRect(8, 367, 135, 15));
  EXPECT_EQ(w->lblMaker[9]->geometry(), QRect(144, 431, 67, 14));
  EXPECT_EQ(w->lblMaker[0]->text(), gLanguageTexts.MarkerList[13]);
  // The marker list step writes the unit captions and the statistics of no markers.
  EXPECT_EQ(w->lblMaker[12]->text(), gLanguageTexts.MarkerList[2] + QStringLiteral("(cm)"));
  EXPECT_EQ(w->lblMaker[13]->text(), gLanguageTexts.MarkerList[9] + QStringLiteral("(m)"));
  EXPECT_EQ(w->lblMaker[10]->text(), QStringLiteral("0"));
  for (QLabel* l : w->lblMaker) EXPECT_TRUE(l->isVisible()) << l->objectName().toStdString();
}

// Runs the window options dialog of w: `change` edits it, then OK. Returns what the
// dialog showed when it opened (frames 1..10, the selected item of each).
std::array<int, 11> RunWindowOptions(FrmMain& w, const std::function<void(FrmWindowOption&)>& change) {
  std::array<int, 11> shown{};
  ScriptedModal modal([&](QDialog& d) {
    auto& dlg = static_cast<FrmWindowOption&>(d);
    for (int k = 1; k <= 10; ++k) shown[size_t(k)] = dlg.Selected(k);
    change(dlg);
    dlg.OkCancel[0]->click();
  });
  w.Menu7Click(1);
  return shown;
}

TEST_F(ViewAudit, WindowOptionsHideTheLeftPanelAndTheDialogShowsThemAgain) {
  FrmMain* w = Open(1, 300);
  const std::array<int, 11> before = RunWindowOptions(*w, [](FrmWindowOption& d) {
    for (int k : {2, 3, 4, 5, 6, 8, 9}) d.Select(k, 0);
  });
  EXPECT_EQ(before, (std::array<int, 11>{0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(w->leftPanelShown, 0);
  EXPECT_EQ(w->picd->x(), 5);
  EXPECT_EQ(w->picb->x(), 5 + 54);
  for (QWidget* c : std::initializer_list<QWidget*>{w->mklist, w->lblCursor, w->lblCursorX[1], w->lblCursorY[1],
                                                    w->lblYuudenritu[1], w->lblTire[1], w->lblSpeed[1],
                                                    w->lbl_Location, w->lblMaker[0], w->lblMaker[10]})
    EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
  EXPECT_FALSE(w->pica->isHidden());
  // The next dialog opens with the window's options; the GPS option alone keeps the
  // panel, although this file's labels stay hidden.
  const std::array<int, 11> again = RunWindowOptions(*w, [](FrmWindowOption& d) { d.Select(5, 1); });
  EXPECT_EQ(again, (std::array<int, 11>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w->leftPanelShown, 1);
  EXPECT_EQ(w->picd->x() * w->twipsPerPixelX, w->markerListWidth + 2 * w->pixels5X);
}

TEST_F(ViewAudit, PolarityOptionReprocessesFromTheCursorTraceAndAnUnchangedOkDoesNot) {
  FrmMain* w = Open(1, 300);
  w->cursorX = 120;
  qint64 picture = w->markImage.cacheKey();
  RunWindowOptions(*w, [](FrmWindowOption&) {});
  EXPECT_EQ(w->markImage.cacheKey(), picture);  // nothing changed, nothing redrawn
  RunWindowOptions(*w, [](FrmWindowOption& d) { d.Select(7, 1); });  // plus only
  EXPECT_EQ(w->polarityMode, 1);
  EXPECT_EQ(w->polarityApplied, 1);
  EXPECT_EQ(w->dataInfo.ProcessingLine, *GetXPos(w->measurement, 120));
  EXPECT_NE(w->markImage.cacheKey(), picture);
  picture = w->baseImage.cacheKey();
  // All marker groups: the option only, no reprocessing (the marker picture is redrawn).
  w->measurement.markersM50[2][5] = MarkerM50{-1, 40, 40};
  RunWindowOptions(*w, [](FrmWindowOption& d) { d.Select(10, 1); });
  EXPECT_EQ(w->showAllGroups, -1);
  EXPECT_EQ(w->polarityApplied, 1);
  EXPECT_EQ(w->baseImage.cacheKey(), picture);
  ASSERT_EQ(w->mklist->count(), 2);
  EXPECT_TRUE(w->mklist->item(1)->text().startsWith(QStringLiteral(" 205")));
  const std::array<int, 11> shown = RunWindowOptions(*w, [](FrmWindowOption& d) { d.Select(7, 2); });
  EXPECT_EQ(shown[7], 1);
  EXPECT_EQ(shown[10], 1);
  EXPECT_EQ(w->polarityApplied, 2);
}

TEST_F(ViewAudit, WindowOptionsDialogKeepsItsButtonsInside) {
  FrmWindowOption d;
  for (QPushButton* b : d.OkCancel) EXPECT_TRUE(d.rect().contains(b->geometry())) << b->objectName().toStdString();
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(d.rect().contains(d.OptionFrame[size_t(k)]->geometry())) << k;
}

}  // namespace
}  // namespace tq

// The data window's view wiring: redraws after view commands, the blit origin of the
// scroll bar in both directions, the cursor keys and the edge zones of the mouse,
// synchronised scrolling, the permittivity dialog and the window options.

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "platform/messages.h"
#include "platform/ui/modal_dialog.h"
#include "view/ui/frm_dielectric.h"
#include "view/ui/frm_main.h"
#include "view/ui/frm_window_option.h"
#include "view/ui/picture_box.h"
#include "view_fixtures.h"

namespace tq {
namespace {

class ViewUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::InstallSyntheticTables();
    area.resize(1600, 1200);
    area.show();
    testing::UseProgramSystemData();
    ASSERT_TRUE(ReadMessageWithBox());
    gOpenForReport = 0;
    gDataWindows.assign(3, nullptr);
  }
  void TearDown() override {
    for (FrmMain* w : windows) delete w->parentWidget();
    gDefaultSettings = DefaultSettingsDefaults();
    gDataWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A loaded M50 window in slot `slot`, direction 0 (left-aligned) or 1 (mirrored).
  FrmMain* Open(int slot, int traces, int16_t direction) {
    gDefaultSettings.DirectionM50 = direction;
    gDefaultSettings.IndicationRangeM50 = 1;
    auto* w = new FrmMain;
    // Hosted as the frame hosts it: a subwindow of a workspace larger than the window.
    area.addSubWindow(w);
    windows.push_back(w);
    w->Tag = QString::number(slot);
    gDataWindows[size_t(slot)] = w;
    EXPECT_TRUE(w->SetFile2(files.ztx(QStringLiteral("S%1.ZTX").arg(slot), traces)));
    EXPECT_EQ(w->dataInfo.Direction, direction);
    return w;
  }
  static int Inside(const FrmMain& w) { return w.picb->insideWidth(); }
  static const PictureBox::Copy& LastCopy(const FrmMain& w) { return w.picb->copies().back(); }
  // The picture column shown at the left edge of the picture box.
  static int ShownStart(const FrmMain& w) { return LastCopy(w).src.x() - LastCopy(w).dest.x(); }
  static QRect BarPart(const FrmMain& w, QStyle::SubControl part) {
    QStyleOptionSlider option;
    w.hsc->initStyleOption(&option);
    return w.hsc->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, w.hsc);
  }
  // The thumb's drawn centre, in the bar's pixels.
  static int ThumbX(const FrmMain& w) { return BarPart(w, QStyle::SC_ScrollBarSlider).center().x(); }

  QMdiArea area;
  testing::SampleFiles files;
  ScriptedMessages boxes;
  std::vector<FrmMain*> windows;
};

TEST_F(ViewUiTest, ScrollingMovesTheBlitOriginWithoutRebuildingThePicture) {
  FrmMain* w = Open(1, 600, 0);
  const int inside = Inside(*w);
  ASSERT_GT(inside, 100);
  EXPECT_EQ(w->ScrollMin(), 1);
  EXPECT_EQ(w->ScrollMax(), 600 - inside + 1);
  const qint64 picture = w->markImage.cacheKey();
  w->hsc->SetValue(101);
  EXPECT_EQ(w->scrollValue, 101);
  EXPECT_EQ(LastCopy(*w).src.x(), 100);
  EXPECT_EQ(LastCopy(*w).dest.x(), -1);
  EXPECT_EQ(w->markImage.cacheKey(), picture);

  // Mirrored: the range runs backwards, position 1 shows the right-hand end.
  FrmMain* m = Open(2, 600, 1);
  EXPECT_EQ(m->ScrollMin(), 600 - inside + 1);
  EXPECT_EQ(m->ScrollMax(), 1);
  EXPECT_TRUE(m->hsc->Backwards());
  EXPECT_EQ(LastCopy(*m).src.x(), 600 - inside);
  m->hsc->SetValue(m->ScrollMin());
  EXPECT_EQ(LastCopy(*m).src.x(), 0);

  // Fewer columns than the box is wide: the picture ends at the right edge.
  FrmMain* s = Open(0, 100, 1);
  EXPECT_EQ(s->ScrollMin(), 1);
  EXPECT_EQ(s->ScrollMax(), 1);
  EXPECT_EQ(LastCopy(*s).dest.x(), inside - 100 + 1);
}

// Both directions: a click on an arrow or on the groove beside the thumb moves the thumb
// toward the clicked side by a line or a page, and the picture follows the thumb.
TEST_F(ViewUiTest, ArrowAndGrooveClicksMoveTheThumbTowardTheClickedSide) {
  enum Side { Left = -1, Right = 1 };
  struct Case {
    const char* name;
    QStyle::SubControl a, b;  // the pair of parts; the click goes to the one on `side`
    Side side;
    bool page;
  };
  const Case cases[] = {
      {"left arrow", QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, Left, false},
      {"left groove", QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage, Left, true},
      {"right groove", QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage, Right, true},
      {"right arrow", QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, Right, false},
  };
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int16_t direction : {0, 1}) {
    SCOPED_TRACE(direction);
    FrmMain* w = Open(1 + direction, 2000, direction);
    const int low = std::min(w->ScrollMin(), w->ScrollMax()), high = std::max(w->ScrollMin(), w->ScrollMax());
    ASSERT_GT(high - low, 1000);
    const auto click = [&](const Case& c) {
      const QRect a = BarPart(*w, c.a), b = BarPart(*w, c.b);
      const QRect part = (a.center().x() < b.center().x()) == (c.side == Left) ? a : b;
      QTest::mouseClick(w->hsc, Qt::LeftButton, {}, part.center());
    };
    // As loaded, the thumb stands at its start: the left end in reverse, the right end forward.
    EXPECT_EQ(w->hsc->Value(), 1);
    const int loaded = ThumbX(*w);
    click(cases[direction == 1 ? 0 : 3]);
    EXPECT_EQ(sign(ThumbX(*w) - loaded), direction == 1 ? Left : Right) << "first click after loading";

    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      w->hsc->SetValue((low + high) / 2);
      const int value = w->hsc->Value(), thumb = ThumbX(*w), start = ShownStart(*w);
      click(c);
      EXPECT_EQ(std::abs(w->hsc->Value() - value), c.page ? w->hsc->pageStep() : w->hsc->singleStep());
      EXPECT_EQ(sign(ThumbX(*w) - thumb), c.side);
      EXPECT_EQ(sign(ShownStart(*w) - start), c.side);
      EXPECT_EQ(w->scrollValue, w->hsc->Value());
    }

    // Dragging the thumb and the wheel keep working the same way in both directions.
    w->hsc->SetValue((low + high) / 2);
    int thumb = ThumbX(*w), start = ShownStart(*w);
    const QPoint grip = BarPart(*w, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(w->hsc, Qt::LeftButton, {}, grip);
    QMouseEvent drag(QEvent::MouseMove, QPointF(grip + QPoint(40, 0)), w->hsc->mapToGlobal(QPointF(grip + QPoint(40, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->hsc, &drag);
    QTest::mouseRelease(w->hsc, Qt::LeftButton, {}, grip + QPoint(40, 0));
    EXPECT_NEAR(ThumbX(*w) - thumb, 40, 1);
    EXPECT_GT(ShownStart(*w), start);
    thumb = ThumbX(*w);
    start = ShownStart(*w);
    QWheelEvent wheel(QPointF(grip), w->hsc->mapToGlobal(QPointF(grip)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w->hsc, &wheel);
    EXPECT_GT(ThumbX(*w), thumb) << "the wheel turned down moves the thumb to the right";
    EXPECT_GT(ShownStart(*w), start);
  }
}

// Turning the range round keeps the position where the new range holds it; the bar
// announces a change only when the position moved.
TEST(ScanScrollBarRange, TurningRoundKeepsThePositionAndAnnouncesOnlyAMove) {
  ScanScrollBar bar(nullptr);
  int changes = 0;
  QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ++changes; });
  bar.SetRange(1, 500);
  bar.SetValue(120);
  changes = 0;
  bar.SetRange(400, 1);
  EXPECT_TRUE(bar.Backwards());
  EXPECT_EQ(bar.Min(), 400);
  EXPECT_EQ(bar.Max(), 1);
  EXPECT_EQ(bar.Value(), 120);
  EXPECT_EQ(changes, 0);
  bar.SetRange(1, 80);
  EXPECT_FALSE(bar.Backwards());
  EXPECT_EQ(bar.Value(), 80);
  EXPECT_EQ(changes, 1);
  bar.SetValue(900);
  EXPECT_EQ(bar.Value(), 80);
}

TEST_F(ViewUiTest, ViewCommandsRedrawThePictureAndMarkTheWindow) {
  FrmMain* w = Open(1, 300, 0);
  const QImage before = w->picb->surfaceImage();
  const QImage barBefore = w->ClrBar->surfaceImage();
  w->Menu4Click(7);  // a monochrome gradation
  EXPECT_EQ(w->dataInfo.Color, 7);
  EXPECT_TRUE(w->Menu4[7]->isChecked());
  EXPECT_FALSE(w->Menu4[0]->isChecked());
  EXPECT_NE(w->picb->surfaceImage(), before);
  EXPECT_NE(w->ClrBar->surfaceImage(), barBefore);
  EXPECT_EQ(w->modified, -1);

  // The direction command mirrors the picture and turns the scroll range round.
  w->modified = 0;
  w->Menu6Click(0);
  EXPECT_EQ(w->dataInfo.Direction, 1);
  EXPECT_TRUE(w->Menu6[0]->isChecked());
  EXPECT_EQ(w->modified, -1);
  EXPECT_TRUE(w->hsc->Backwards() || w->ScrollMin() == 1);

  // The depth unit redraws the scale and the readout only.
  const qint64 picture = w->markImage.cacheKey();
  w->Menu16_1Click(0);
  EXPECT_EQ(w->dataInfo.YUnit, QStringLiteral("mm"));
  EXPECT_TRUE(w->lblCursorY[1]->text().endsWith(QStringLiteral("mm"))) << w->lblCursorY[1]->text().toStdString();
  EXPECT_EQ(w->markImage.cacheKey(), picture);
}

TEST_F(ViewUiTest, ArrowKeysMoveTheCursorAndScrollAtTheEdge) {
  FrmMain* w = Open(1, 600, 0);
  const int inside = Inside(*w);
  w->cursorX = 5;
  w->cursorY = 5;
  struct Case {
    int key, shift, wantX, wantY;
  };
  const Case cases[] = {
      {Qt::Key_Right, 0, 6, 5}, {Qt::Key_Right, 1, 16, 5}, {Qt::Key_Left, 2, 16, 5},
      {Qt::Key_Down, 1, 16, 15}, {Qt::Key_Up, 1, 16, 5},    {Qt::Key_Up, 1, 16, 1},
  };
  for (const Case& c : cases) {
    w->PicbKeyDown(c.key, c.shift);
    EXPECT_EQ(w->cursorX, c.wantX) << c.key << " " << c.shift;
    EXPECT_EQ(w->cursorY, c.wantY) << c.key << " " << c.shift;
  }
  EXPECT_EQ(w->hsc->Value(), 1);
  // At the right edge of the box the picture scrolls with the cursor.
  w->cursorX = inside;
  w->PicbKeyDown(Qt::Key_Right, 0);
  EXPECT_EQ(w->cursorX, inside + 1);
  EXPECT_EQ(w->hsc->Value(), 2);
  EXPECT_EQ(LastCopy(*w).src.x(), 1);
  // Left of the scroll position the picture follows back.
  w->cursorX = 2;
  w->PicbKeyDown(Qt::Key_Left, 0);
  EXPECT_EQ(w->cursorX, 1);
  EXPECT_EQ(w->hsc->Value(), 1);
}

TEST_F(ViewUiTest, DraggingPastTheEdgeScrollsAndKeepsTheRow) {
  FrmMain* w = Open(1, 600, 0);
  const int inside = Inside(*w);
  w->PicbMouseDown(1, 0, 10, 100);
  EXPECT_EQ(w->cursorX, 11);
  EXPECT_EQ(w->cursorY, 78);
  EXPECT_TRUE(w->lblCursorX[1]->text().endsWith(QStringLiteral("m")));
  w->PicbMouseMove(1, 0, inside + 5, 300);  // one column per event
  EXPECT_EQ(w->hsc->Value(), 2);
  EXPECT_EQ(w->cursorY, 78);
  w->PicbMouseMove(1, 0, inside + 25, 300);  // three columns
  EXPECT_EQ(w->hsc->Value(), 5);
  w->PicbMouseMove(1, 0, inside + 60, 300);  // further out: only the row follows
  EXPECT_EQ(w->hsc->Value(), 5);
  EXPECT_EQ(w->cursorY, 278);
  w->PicbMouseMove(0, 0, 50, 200);  // no button: nothing
  EXPECT_EQ(w->cursorY, 278);
}

TEST_F(ViewUiTest, SynchronisedScrollingSpreadsFromTheActiveWindowClamped) {
  FrmMain* a = Open(1, 900, 0);
  FrmMain* b = Open(2, 500, 0);
  a->hsc->SetValue(300);
  EXPECT_EQ(b->hsc->Value(), 1);  // not synchronised yet
  a->Menu8Click(2);
  EXPECT_TRUE(a->Menu8[2]->isChecked());
  EXPECT_TRUE(b->Menu8[2]->isChecked());
  a->isActive = -1;
  a->hsc->SetValue(50);
  EXPECT_EQ(b->hsc->Value(), 50);
  EXPECT_EQ(LastCopy(*b).src.x(), 49);
  a->hsc->SetValue(400);
  EXPECT_EQ(b->hsc->Value(), b->ScrollMax());
  // From a window that is not active nothing spreads.
  a->isActive = 0;
  b->hsc->SetValue(3);
  EXPECT_EQ(a->hsc->Value(), 400);
  a->Menu8Click(2);
  EXPECT_FALSE(b->Menu8[2]->isChecked());
}

TEST_F(ViewUiTest, PermittivityDialogCancelChangesNothingAndOkSetsTheValue) {
  FrmMain* w = Open(1, 200, 0);
  w->dataInfo.Er = 8.25;
  w->dataInfo.DepthIndex = 3;
  const QString readout = w->lblYuudenritu[1]->text();
  int16_t preset = 0;
  {
    ScriptedModal cancel([&](QDialog& d) {
      auto& dlg = static_cast<FrmDielectric&>(d);
      preset = int16_t(dlg.NumScale->value());
      dlg.NumScale->setValue(150);
      dlg.OkCancel[1]->click();
    });
    w->Menu5Click(8);
    EXPECT_EQ(cancel.shown, QStringList{QStringLiteral("frmDielectric")});
  }
  EXPECT_EQ(preset, 82);  // 8.25 rounds half to even
  EXPECT_EQ(w->dataInfo.Er, 8.25);
  EXPECT_EQ(w->dataInfo.DepthIndex, 3);
  EXPECT_EQ(w->modified, 0);
  EXPECT_EQ(w->lblYuudenritu[1]->text(), readout);
  {
    ScriptedModal closeBox([](QDialog& d) { d.reject(); });  // Escape or the title bar
    w->Menu5Click(8);
  }
  EXPECT_EQ(w->dataInfo.Er, 8.25);
  {
    ScriptedModal ok([](QDialog& d) {
      auto& dlg = static_cast<FrmDielectric&>(d);
      dlg.NumScale->setValue(123);
      dlg.OkCancel[0]->click();
    });
    w->Menu5Click(8);
  }
  EXPECT_DOUBLE_EQ(w->dataInfo.Er, 12.3);
  EXPECT_EQ(w->dataInfo.DepthIndex, 8);
  EXPECT_TRUE(w->Menu5[8]->isChecked());
  EXPECT_EQ(w->modified, -1);
  EXPECT_EQ(w->lblYuudenritu[1]->text(), QStringLiteral("12.3εr"));
}

TEST_F(ViewUiTest, PermittivityAppliedToAllWindows) {
  FrmMain* a = Open(1, 200, 0);
  FrmMain* b = Open(2, 200, 1);
  ScriptedModal all([](QDialog& d) {
    auto& dlg = static_cast<FrmDielectric&>(d);
    dlg.NumScale->setValue(123);
    dlg.OkCancel[2]->click();
  });
  a->Menu5Click(8);
  for (FrmMain* w : {a, b}) {
    EXPECT_DOUBLE_EQ(w->dataInfo.Er, 12.3);
    EXPECT_EQ(w->dataInfo.DepthIndex, 8);
    EXPECT_EQ(w->modified, -1);
  }
}

TEST_F(ViewUiTest, WindowOptionsHideTheAScopeAndNarrowTheWindow) {
  FrmMain* w = Open(1, 600, 0);
  const int width = w->width();
  const int picb = w->picb->width();
  {
    ScriptedModal off([](QDialog& d) {
      auto& dlg = static_cast<FrmWindowOption&>(d);
      dlg.Select(1, 0);
      dlg.OkCancel[0]->click();
    });
    w->Menu7Click(1);
  }
  EXPECT_EQ(w->showAScope, 0);
  EXPECT_TRUE(w->pica->isHidden());
  EXPECT_TRUE(w->ClrBar->isHidden());
  // The window leaves out the A-scope's share; the picture keeps its width.
  EXPECT_EQ(w->formWidth, w->aScopeX + w->pixels10X);
  EXPECT_EQ(w->width() * w->twipsPerPixelX, w->formWidth);
  EXPECT_LT(w->width(), width);
  EXPECT_EQ(w->picb->width(), picb);
  {
    ScriptedModal cancel([](QDialog& d) {
      auto& dlg = static_cast<FrmWindowOption&>(d);
      dlg.Select(1, 1);
      dlg.OkCancel[1]->click();
    });
    w->Menu7Click(1);
  }
  EXPECT_EQ(w->showAScope, 0);
}

TEST_F(ViewUiTest, WidthFollowsTheUserDownToTheNarrowestHeightStaysFixed) {
  FrmMain* w = Open(1, 600, 0);
  QWidget* sub = w->parentWidget();
  const int picb = w->picb->width();
  const int height = sub->height();
  const int border = sub->width() - w->width();
  sub->resize(sub->width() - 50, height + 40);  // the user drags the frame
  EXPECT_EQ(sub->height(), height);
  EXPECT_EQ(w->picb->width(), picb - 50);
  sub->resize(100, height);
  EXPECT_EQ(w->width() * w->twipsPerPixelX, w->minFormWidth);
  EXPECT_EQ(w->picb->width(), 202);
  EXPECT_EQ(sub->minimumWidth(), w->width() + border);
}

}  // namespace
}  // namespace tq

// The window menu of the data windows: cascade and horizontal tiling of the frame's
// child windows (each keeping its fixed height), and the list of open windows.

#include <QAction>
#include <QMenu>

#include "ui_window_fixture.h"

namespace tq {
namespace {

class WindowMenu : public testing::DataWindowArea {
 protected:
  std::vector<QWidget*> OpenThree() {
    std::vector<QWidget*> subs;
    for (int slot = 1; slot <= 3; ++slot) subs.push_back(Open(slot, 200 + 100 * slot)->parentWidget());
    return subs;
  }
};

TEST_F(WindowMenu, CascadePlacesEveryWindowApartInsideTheArea) {
  const std::vector<QWidget*> subs = OpenThree();
  std::vector<int> heights;
  for (QWidget* s : subs) {
    s->move(0, 0);  // all on one spot
    heights.push_back(s->height());
  }
  windows[1]->Menu8Click(0);
  const QRect inside = area.viewport()->rect();
  for (size_t i = 0; i < subs.size(); ++i) {
    EXPECT_TRUE(inside.contains(subs[i]->geometry())) << i;
    EXPECT_EQ(subs[i]->height(), heights[i]) << i;
    for (size_t k = 0; k < i; ++k) EXPECT_NE(subs[i]->pos(), subs[k]->pos()) << i << " " << k;
  }
}

TEST_F(WindowMenu, TileStacksFullWidthStripsWithTheFixedHeights) {
  // Narrower than the screen, which bounds a window's width.
  area.resize(700, 1200);
  const std::vector<QWidget*> subs = OpenThree();
  std::vector<int> heights;
  for (QWidget* s : subs) heights.push_back(s->height());
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(subs[1]));
  windows[0]->Menu8Click(1);
  const QRect inside = area.viewport()->rect();
  const int strip = inside.height() / 3;
  // The front (active) window first, then the others from the top of the stack down.
  std::vector<int> tops;
  for (size_t i = 0; i < subs.size(); ++i) {
    EXPECT_EQ(subs[i]->x(), 0) << i;
    EXPECT_EQ(subs[i]->width(), inside.width()) << i;
    EXPECT_EQ(subs[i]->height(), heights[i]) << i;
    EXPECT_EQ(subs[i]->y() % strip, 0) << i;
    tops.push_back(subs[i]->y());
    // The window's own width follows the new frame width.
    EXPECT_EQ(windows[i]->formWidth, windows[i]->width() * windows[i]->twipsPerPixelX) << i;
  }
  EXPECT_EQ(subs[1]->y(), 0);
  std::sort(tops.begin(), tops.end());
  EXPECT_EQ(tops, (std::vector<int>{0, strip, 2 * strip}));
}

TEST_F(WindowMenu, ListsTheOpenWindowsAndActivatesTheOneChosen) {
  const std::vector<QWidget*> subs = OpenThree();
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(subs[2]));
  QMenu* menu = windows[0]->Menu1[11];
  for (int round = 0; round < 2; ++round) {  // rebuilt, not appended, each time it opens
    emit menu->aboutToShow();
    const QList<QAction*> all = menu->actions();
    const int first = int(all.indexOf(windows[0]->Menu8[2])) + 2;  // after the separator
    ASSERT_EQ(all.size(), first + 3);
    for (int i = 0; i < 3; ++i) {
      QAction* a = all[first + i];
      EXPECT_TRUE(a->text().startsWith(QStringLiteral("&%1 ").arg(i + 1))) << a->text().toStdString();
      EXPECT_TRUE(a->text().contains(QStringLiteral("S%1.ZTX").arg(i + 1))) << a->text().toStdString();
      EXPECT_EQ(a->isChecked(), i == 2);
    }
  }
  const QList<QAction*> all = menu->actions();
  all[all.indexOf(windows[0]->Menu8[2]) + 2]->trigger();
  EXPECT_EQ(area.activeSubWindow(), subs[0]);
}

}  // namespace
}  // namespace tq

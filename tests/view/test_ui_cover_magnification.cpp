// The cover magnification command on a loaded window: the picture boxes, the scroll bar
// below them and the window's fixed height follow the new picture height; the picture
// is rebuilt at the new height; scroll position and cursor column stay; the window is
// not marked modified.

#include <QAction>
#include <QScrollBar>

#include "ui_window_fixture.h"
#include "view/layout.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

class CoverMagnification : public testing::DataWindowArea {};

// The outer height the resize handler holds: the lower of the scroll bar's bottom and
// the statistics grid's bottom, plus the border and 120 twips.
int FixedOuterHeight(const FrmMain& w) {
  const int border = w.parentWidget()->height() - w.height();
  const int32_t hscBottom = (w.hsc->y() + w.hsc->height()) * w.twipsPerPixelY;
  const int32_t twips = std::max(hscBottom, kLowestStatisticsLabelBottom) + 120;
  return int(std::lround(double(twips) / w.twipsPerPixelY)) + border;
}

TEST_F(CoverMagnification, HalfAndFullResizeTheBoxesAndTheWindowAndKeepScrollAndCursor) {
  struct Case {
    const char* model;
    int boxFull, boxHalf;    // picture box heights
    int blitFull, blitHalf;  // rows copied from the picture
    int lastRowHalf;
  } cases[] = {{"M50", 792, 408, 792, 408, 384}, {"M30", 537, 281, 536, 280, 256}};
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const bool m50 = std::string(c.model) == "M50";
    gDefaultSettings.IndicationRangeM30 = 1;
    gDefaultSettings.DirectionM30 = 0;
    FrmMain* w = m50 ? Open(slot, 700) : OpenPath(slot, files.wqd(QStringLiteral("C%1.WQD").arg(slot), 700));
    ++slot;
    QWidget* sub = w->parentWidget();
    ASSERT_EQ(w->dataInfo.CoverMagnification, 0);
    EXPECT_EQ(w->picb->height(), c.boxFull);
    const int fullHeight = sub->height();
    EXPECT_EQ(fullHeight, FixedOuterHeight(*w));
    const int picbWidth = w->picb->width();
    const int32_t scrollMax = w->ScrollMax();
    w->hsc->SetValue(101);
    w->cursorX = 150;
    w->cursorY = 500;  // below the last row of the half picture
    w->UpdateCursor();

    w->Menu15Click(1);
    EXPECT_EQ(w->dataInfo.CoverMagnification, 1);
    EXPECT_TRUE(w->Menu15[1]->isChecked());
    EXPECT_FALSE(w->Menu15[0]->isChecked());
    for (QWidget* box : {static_cast<QWidget*>(w->picb), static_cast<QWidget*>(w->pica),
                         static_cast<QWidget*>(w->picd)})
      EXPECT_EQ(box->height(), c.boxHalf) << box->objectName().toStdString();
    EXPECT_EQ(w->xbar->height(), c.boxHalf - 24);
    EXPECT_EQ(w->hsc->y(), w->picb->y() + c.boxHalf);
    EXPECT_EQ(sub->height(), FixedOuterHeight(*w));
    EXPECT_LT(sub->height(), fullHeight);
    // The picture is rebuilt at half height and copied from the same position.
    EXPECT_EQ(w->picb->copies().back().src.height(), c.blitHalf);
    EXPECT_EQ(w->picb->copies().back().src.x(), 100);
    EXPECT_EQ(w->hsc->Value(), 101);
    EXPECT_EQ(w->ScrollMax(), scrollMax);
    EXPECT_EQ(w->picb->width(), picbWidth);
    // The cursor keeps its column and stays inside the shorter picture.
    EXPECT_EQ(w->cursorX, 150);
    EXPECT_EQ(w->cursorY, c.lastRowHalf);
    EXPECT_TRUE(w->xbar->isVisible());
    EXPECT_EQ(w->ybar->y(), w->picb->y() + w->cursorY + 22);
    EXPECT_EQ(w->modified, 0);

    w->Menu15Click(0);
    EXPECT_EQ(w->picb->height(), c.boxFull);
    EXPECT_EQ(w->hsc->y(), w->picb->y() + c.boxFull);
    EXPECT_EQ(w->picb->copies().back().src.height(), c.blitFull);
    EXPECT_EQ(sub->height(), fullHeight);
    EXPECT_EQ(w->hsc->Value(), 101);
    EXPECT_EQ(w->cursorY, c.lastRowHalf);
    EXPECT_EQ(w->modified, 0);
  }
}

}  // namespace
}  // namespace tq

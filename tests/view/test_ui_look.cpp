// What the data window shows, checked on its widgets' pixels: the underlined location
// link of a GPS position and the captions of the marker statistics grid.

#include <QLabel>


#include "ui_window_fixture.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

using DataWindowLook = testing::DataWindowArea;

// Rows of a grabbed label where at least `share` of the text's advance is link-blue.
std::vector<int> UnderlineRows(QLabel* label, double share) {
  const QImage image = label->grab().toImage();
  const int advance = label->fontMetrics().horizontalAdvance(label->text());
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int blue = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80) ++blue;
    }
    if (blue >= share * advance) rows.push_back(y);
  }
  return rows;
}

TEST_F(DataWindowLook, TheGpsLocationIsAnUnderlinedBlueLinkInsideItsLabel) {
  for (const QString& language : {QStringLiteral("JP"), QStringLiteral("EN")}) {
    gDefaultSettings.Language = language;
    FrmMain* w = Open(int(windows.size()), 60);
    ASSERT_TRUE(w->lbl_Location->isVisible()) << language.toStdString();
    ASSERT_FALSE(w->lbl_Location->text().isEmpty());
    // The label keeps the height of the layout; its text and underline fit into it.
    EXPECT_EQ(w->lbl_Location->height(), 15);
    EXPECT_EQ(UnderlineRows(w->lbl_Location, 0.9).size(), 1u) << language.toStdString();
  }
}

TEST_F(DataWindowLook, TheGpsLinesStandWholeLeftOfTheDepthScale) {
  // The depth scale lies over the rest of the wide GPS labels: their texts end before it.
  for (const QString& language : {QStringLiteral("JP"), QStringLiteral("EN")}) {
    gDefaultSettings.Language = language;
    FrmMain* w = Open(int(windows.size()), 60);
    for (QLabel* label : {w->lbl_GPSDate, w->lbl_Location}) {
      ASSERT_TRUE(label->isVisible());
      const int room = w->picd->x() - label->x() - label->contentsMargins().left();
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), room)
          << language.toStdString() << ": " << label->text().toStdString();
    }
  }
}

TEST_F(DataWindowLook, TheStatisticsGridShowsItsCaptionsWhole) {
  FrmMain* w = Open(1, 60);
  // A caption stands whole inside its label: a label that centres the tall line box of
  // its CJK fallback font cuts the glyphs' feet off at the bottom border.
  for (int item : {0, 1, 3, 12}) {
    const QImage image = w->lblMaker[size_t(item)]->grab().toImage();
    int top = image.height(), bottom = -1;
    for (int y = 1; y < image.height() - 1; ++y) {
      for (int x = 1; x < image.width() - 1; ++x) {
        if (qGray(image.pixel(x, y)) < 128) top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(bottom, 0) << item;
    // Item 12 carries its unit in parentheses, which reach one row lower.
    EXPECT_LE(bottom, image.height() - (item == 12 ? 2 : 3)) << item;
    EXPECT_GE(bottom - top + 1, 9) << item;
  }
}

TEST_F(DataWindowLook, ThePictureTakesTheMouseWhereWideLabelsReachOverIt) {
  FrmMain* w = Open(1, 600);
  ASSERT_TRUE(w->lbl_Location->isVisible());
  // The GPS labels are wider than the left panel: their right ends lie under the depth
  // scale and the picture, which get the mouse there (a click must not open the map).
  for (QLabel* label : {w->lbl_GPSDate, w->lbl_Location}) {
    const int y = label->geometry().center().y();
    ASSERT_GT(label->geometry().right(), w->picb->geometry().left() + 10);
    EXPECT_EQ(w->childAt(w->picd->geometry().center().x(), y), w->picd);
    EXPECT_EQ(w->childAt(w->picb->geometry().left() + 10, y), w->picb);
  }
}

}  // namespace
}  // namespace tq

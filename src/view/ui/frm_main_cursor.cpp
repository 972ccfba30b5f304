// The cross cursor of the data window: bars, readout labels, A-scope and GPS labels from
// the cursor update; the arrow keys and the mouse on the picture with the edge zones
// that scroll while the user drags past the picture; the map link of the GPS label.

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/shell_open.h"
#include "view/cursor.h"
#include "view/map_link.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"

namespace tq {

namespace {
// Converts twips to pixels by rounding twips divided by the twips-per-pixel ratio to the nearest
// integer. A ratio of zero or less returns the twips unchanged, so there is no division by zero.
// Example: 1500 twips at 15 gives 100; 7 twips at 15 gives 0, because 0.47 rounds down.
int Px(int32_t twips, int32_t tpp) { return tpp > 0 ? int(std::lround(double(twips) / tpp)) : twips; }

// Takes a fresh snapshot on each update of the geometry that the cursor calculation reads.
// Positions and heights come from viewLayout in twips, the inside widths in pixels come from the
// boxes themselves, and the scroll value from hsc.
CursorControls ControlsOf(const FrmMain& w) {
  CursorControls c;
  c.twipsPerPixelX = w.twipsPerPixelX;
  c.twipsPerPixelY = w.twipsPerPixelY;
  c.picbLeft = w.viewLayout.picb.left;
  c.picbTop = w.viewLayout.picb.top;
  c.picbWidth = w.viewLayout.picb.width;
  c.picbHeight = w.viewLayout.picb.height;
  c.picbInsideWidth = w.picb->insideWidth();
  c.picaTop = w.viewLayout.pica.top;
  c.picaHeight = w.viewLayout.pica.height;
  c.picaInsideWidth = w.pica->insideWidth();
  c.scrollValue = w.hsc->Value();
  return c;
}

// Any key other than the four arrows becomes Other, which leaves ArrowKeyDown to decide whether it
// handles it.
ArrowKey ArrowOf(int key) {
  switch (key) {
    case Qt::Key_Left: return ArrowKey::Left;
    case Qt::Key_Right: return ArrowKey::Right;
    case Qt::Key_Up: return ArrowKey::Up;
    case Qt::Key_Down: return ArrowKey::Down;
    default: return ArrowKey::Other;
  }
}

// 0 means no modifier and 1 means Shift alone; every other mask value becomes Other.
KeyModifiers ModifiersOf(int shift) {
  if (shift == 0) return KeyModifiers::None;
  if (shift == 1) return KeyModifiers::ShiftOnly;
  return KeyModifiers::Other;
}

// Opens the map at the file's GPS position when the location label is clicked.
class MapLinkFilter : public QObject {
 public:
  MapLinkFilter(FrmMain* w) : QObject(w), w_(w) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Press and double-click are consumed so that the label never reacts to them; only the release
    // below acts.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
    // A left click on the label as the user sees it: only a shown label opens the map.
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      auto* label = qobject_cast<QWidget*>(watched);
      // The release point must still lie inside the label, so a press that is dragged off the
      // label opens nothing.
      if (mouse->button() == Qt::LeftButton && label && label->isVisible() &&
          label->rect().contains(mouse->position().toPoint())) {
        // MapAddressOf yields an optional; when the header gives no address, nothing is opened.
        if (const auto url = MapAddressOf(w_->ztxHeader)) OpenWebAddressOrTell(url->toString());
      }
      // Every release on the label is consumed, whether or not the map opened.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  FrmMain* w_;
};

// When u.ran is false the whole update is skipped. Otherwise each optional field is applied only
// when set, so an update changes only the controls it names.
void ApplyCursorUpdate(FrmMain& w, const CursorUpdate& u) {
  if (!u.ran) return;
  const int tx = w.twipsPerPixelX, ty = w.twipsPerPixelY;
  w.xbar->setVisible(u.xbarVisible);
  if (u.xbarLeft) w.xbar->move(Px(*u.xbarLeft, tx), w.xbar->y());
  if (u.ybarTop) {
    // The twip value is kept in viewLayout next to the pixel move, so the layout record matches
    // the bar.
    w.viewLayout.ybar.top = *u.ybarTop;
    w.ybar->move(w.ybar->x(), Px(*u.ybarTop, ty));
  }
  if (u.yabarTop) {
    w.viewLayout.yabar.top = *u.yabarTop;
    w.yabar->move(w.yabar->x(), Px(*u.yabarTop, ty));
  }
  // In each label pair, index 0 holds the caption and index 1 holds the value.
  if (u.distanceCaption) w.lblCursorX[0]->setText(*u.distanceCaption);
  if (u.distanceValue) w.lblCursorX[1]->setText(*u.distanceValue);
  if (u.depthCaption) w.lblCursorY[0]->setText(*u.depthCaption);
  if (u.depthValue) w.lblCursorY[1]->setText(*u.depthValue);
  if (u.permittivityCaption) w.lblYuudenritu[0]->setText(*u.permittivityCaption);
  if (u.permittivityValue) w.lblYuudenritu[1]->setText(*u.permittivityValue);
  // The A-scope is repainted only when its data or axis flag differ from what is shown, when the
  // panel has no picture, or when the picture's size no longer matches the box's inside size, as
  // after a resize.
  const QSize panelSize(w.pica->insideWidth(), w.pica->insideHeight());
  const bool sameAScope = u.aScope && *u.aScope == w.aScopeShown && u.aScopeAxisBottom == w.aScopeAxisShown &&
                          !w.pica->copies().empty() && w.pica->copies().front().image.size() == panelSize;
  if (u.aScope && !sameAScope) {
    w.aScopeShown = *u.aScope;
    w.aScopeAxisShown = u.aScopeAxisBottom;
    // The panel's picture is reused while its size stays.
    QImage panel = w.pica->copies().empty() ? QImage() : w.pica->copies().front().image;
    w.pica->clearSurface();
    const QSize size(w.pica->insideWidth(), w.pica->insideHeight());
    // An inside size of zero gives a null image; then nothing is painted and no picture is set.
    if (panel.size() != size) panel = QImage(size, QImage::Format_RGB32);
    if (!panel.isNull()) {
      PaintAScope(panel, *u.aScope, u.aScopeAxisBottom, w.pica->background().rgb());
      w.pica->setPicture(panel);
    }
  }
  if (u.gpsTextsSet) {
    w.lbl_GPSDate->setText(u.gpsDate);
    w.lbl_Location->setText(u.gpsLocation);
    const QString link = QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;");
    // The style is set only when it differs, so repeated cursor moves do not restyle the label.
    if (w.lbl_Location->styleSheet() != link) w.lbl_Location->setStyleSheet(link);
  }
  // Any other value of u.gps leaves the labels' visibility as it was.
  if (u.gps == GpsLabels::Hidden) {
    w.lbl_GPSDate->hide();
    w.lbl_Location->hide();
  } else if (u.gps == GpsLabels::Shown) {
    w.lbl_GPSDate->show();
    w.lbl_Location->show();
  }
}
}  // namespace

void FrmMain::UpdateCursorM30() {
  ApplyCursorUpdate(*this, tq::UpdateCursorM30(measurement, ControlsOf(*this), cursorX, cursorY, viewReady != 0));
}

void FrmMain::UpdateCursorM50() {
  // The "mapLink" property records that the filter is installed, so repeated updates install one
  // MapLinkFilter only. Only the M50 path adds the map link.
  if (!lbl_Location->property("mapLink").toBool()) {
    lbl_Location->installEventFilter(new MapLinkFilter(this));
    lbl_Location->setProperty("mapLink", true);
  }
  ApplyCursorUpdate(*this, tq::UpdateCursorM50(measurement, ControlsOf(*this), cursorX, cursorY, viewReady != 0,
                                               showGpsPosition == 1));
}

void FrmMain::UpdateCursor() {
  // A fileType of 8 or above takes the M50 path; lower types take the M30 path.
  if (fileType >= 8) UpdateCursorM50();
  else UpdateCursorM30();
}

void FrmMain::PicbKeyDown(int key, int shift) {
  // ArrowKeyDown returns the new cursor. It also returns a scroll value when the scroll position
  // should change.
  const CursorMove move = ArrowKeyDown(measurement, ArrowOf(key), ModifiersOf(shift), cursorX, cursorY,
                                       {hsc->Value(), ScrollMin(), ScrollMax()}, picb->insideWidth());
  if (!move.handled) return;
  cursorX = move.cursorX;
  cursorY = move.cursorY;
  if (move.scrollValue) hsc->SetValue(*move.scrollValue);
  UpdateCursor();
}

void FrmMain::PicbMouseDown(int button, int shift, double x, double y) {
  // Buttons other than 1 and 2 are ignored. A press is then handled as a move, so the cursor jumps
  // to the pressed point at once.
  if (button != 1 && button != 2) return;
  activateWindow();
  // Focus on picb makes the following arrow keys reach PicbKeyDown.
  picb->setFocus(Qt::MouseFocusReason);
  PicbMouseMove(button, shift, x, y);
}

void FrmMain::PicbMouseMove(int button, int shift, double x, double y) {
  (void)shift;
  const CursorMove move = MouseMoveOnPicture(measurement, button, x, y, cursorX, cursorY,
                                             {hsc->Value(), ScrollMin(), ScrollMax()}, picb->insideWidth(),
                                             picb->insideHeight());
  if (!move.handled) return;
  cursorX = move.cursorX;
  // While the drag is past the picture's edge, only the x cursor and the scroll change. The x bar
  // is hidden during the synchronous repaint, and the distance value is repainted directly.
  // cursorY and UpdateCursor are left untouched.
  if (move.edgeScroll) {
    xbar->hide();
    if (move.scrollValue) hsc->SetValue(*move.scrollValue);
    picb->repaint();
    xbar->show();
    lblCursorX[1]->repaint();
    return;
  }
  cursorY = move.cursorY;
  if (move.scrollValue) hsc->SetValue(*move.scrollValue);
  // When the calculation does not ask for it, the readout is not refreshed.
  if (move.updateCursor) UpdateCursor();
}

}  // namespace tq

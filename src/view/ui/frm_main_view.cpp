// The view steps of the load road: captions, picture heights, the defaults applied at
// load, the scroll range, the menu checks, the colour bar and the first layout.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/bmode_image.h"
#include "view/captions.h"
#include "view/cursor.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"
#include "view/view_settings.h"

namespace tq {

namespace {
// Converts twips to pixels by dividing by twips per pixel and rounding to the nearest: 100 twips
// at 15 gives 6.67, so 7. A non-positive divisor returns the twips unchanged rather than dividing
// by zero.
int Px(int32_t twips, int32_t tpp) { return tpp > 0 ? int(std::lround(double(twips) / tpp)) : twips; }

// Caption of item i of a control array (actions and labels take text, menus a title);
// an index outside the array or an item not made is passed over.
template <class T, size_t N>
T* ItemAt(const std::array<T*, N>& a, int i) {
  // Yields null both for an index outside 0..N-1 and for a slot that holds null, so the setters
  // below skip either case silently.
  return i >= 0 && i < int(N) ? a[size_t(i)] : nullptr;
}
template <class T, size_t N>
void SetTextAt(const std::array<T*, N>& a, int i, const QString& t) {
  if (T* item = ItemAt(a, i)) item->setText(t);
}
template <size_t N>
void SetTitleAt(const std::array<QMenu*, N>& a, int i, const QString& t) {
  if (QMenu* item = ItemAt(a, i)) item->setTitle(t);
}
}  // namespace

// Walks the caption list from the language texts and routes each entry by control name to its
// array; names not listed are ignored. Menu1 and Menu16 hold menus and take titles, and the rest
// take text. lblCursor is a single label, so its index goes unused. The function returns -1 in
// every case.
int16_t FrmMain::SetMenuText() {
  for (const ControlCaption& c : tq::SetMenuText()) {
    const QString& n = c.control;
    if (n == QLatin1String("Menu1")) {
      SetTitleAt(Menu1, c.index, c.text);
    } else if (n == QLatin1String("menu2")) {
      SetTextAt(menu2, c.index, c.text);
    } else if (n == QLatin1String("Menu3")) {
      SetTextAt(Menu3, c.index, c.text);
    } else if (n == QLatin1String("Menu4")) {
      SetTextAt(Menu4, c.index, c.text);
    } else if (n == QLatin1String("Menu5")) {
      SetTextAt(Menu5, c.index, c.text);
    } else if (n == QLatin1String("Menu6")) {
      SetTextAt(Menu6, c.index, c.text);
    } else if (n == QLatin1String("Menu12")) {
      SetTextAt(Menu12, c.index, c.text);
    } else if (n == QLatin1String("Menu15")) {
      SetTextAt(Menu15, c.index, c.text);
    } else if (n == QLatin1String("Menu16")) {
      SetTitleAt(Menu16, c.index, c.text);
    } else if (n == QLatin1String("Menu7")) {
      SetTextAt(Menu7, c.index, c.text);
    } else if (n == QLatin1String("Menu8")) {
      SetTextAt(Menu8, c.index, c.text);
    } else if (n == QLatin1String("Menu9")) {
      SetTextAt(Menu9, c.index, c.text);
    } else if (n == QLatin1String("lblCursor")) {
      lblCursor->setText(c.text);
    } else if (n == QLatin1String("lblCursorX")) {
      SetTextAt(lblCursorX, c.index, c.text);
    } else if (n == QLatin1String("lblCursorY")) {
      SetTextAt(lblCursorY, c.index, c.text);
    } else if (n == QLatin1String("lblYuudenritu")) {
      SetTextAt(lblYuudenritu, c.index, c.text);
    } else if (n == QLatin1String("lblTire")) {
      SetTextAt(lblTire, c.index, c.text);
    } else if (n == QLatin1String("lblSpeed")) {
      SetTextAt(lblSpeed, c.index, c.text);
    } else if (n == QLatin1String("Menu10")) {
      SetTextAt(Menu10, c.index, c.text);
    } else if (n == QLatin1String("Menu14")) {
      SetTextAt(Menu14, c.index, c.text);
    } else if (n == QLatin1String("Menu21_0")) {
      SetTextAt(Menu21_0, c.index, c.text);
    } else if (n == QLatin1String("Menu19_0")) {
      SetTextAt(Menu19_0, c.index, c.text);
    } else if (n == QLatin1String("Menu13")) {
      SetTextAt(Menu13, c.index, c.text);
    } else if (n == QLatin1String("lblMaker")) {
      SetTextAt(lblMaker, c.index, c.text);
    }
  }
  // Report creation is the frame's: a data window does not offer it.
  if (menu2[7]) menu2[7]->setVisible(false);
  // Set after the caption loop, so the first Menu7 item ends visible whatever the loop did.
  Menu7[0]->setVisible(true);
  return -1;
}

// When the title lookup for this measurement gives no value, the name passed in is shown as it is.
QString FrmMain::SetTitleText(const QString& name) {
  return tq::SetTitleText(measurement, name).value_or(name);
}

// Gathers the form's twip and pixel measures for the free layout functions. pictureFramePixels
// counts picb's frame on both sides, so a frame 2 pixels wide gives 4.
LayoutMetrics FrmMain::Metrics() const {
  LayoutMetrics lm;
  lm.twipsPerPixelX = twipsPerPixelX;
  lm.twipsPerPixelY = twipsPerPixelY;
  lm.pixels2X = pixels2X;
  lm.pixels4X = pixels4X;
  lm.pixels5X = pixels5X;
  lm.pixels10X = pixels10X;
  lm.pixels2Y = pixels2Y;
  lm.pixels5Y = pixels5Y;
  lm.pixels10Y = pixels10Y;
  lm.pixels24Y = pixels24Y;
  lm.initialPictureHeight = initialPictureHeight;
  lm.depthScaleWidth = depthScaleWidth;
  lm.aScopeWidth = aScopeWidth;
  lm.markerListHeight = markerListHeight;
  lm.markerListWidth = markerListWidth;
  lm.screenDpi = screenDpi;
  lm.pictureFramePixels = 2 * picb->frameWidth();
  return lm;
}

QWidget* FrmMain::TopWindow() const {
  // Inside an MDI area the sub-window carries the position and size, so it is the one measured and
  // resized; a free-standing form is its own top window.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return const_cast<FrmMain*>(this);
}

void FrmMain::SetPictureHeight() {
  // When the computation yields nothing, the layout is left untouched. The B, A and D pictures
  // share one height. Controls are placed before the window is resized. When asked, the resulting
  // height is read back in pixels and stored in twips: 600 pixels at 15 twips per pixel gives
  // 9000.
  const auto h = tq::SetPictureHeight(Metrics(), fileType, dataInfo.CoverMagnification, viewLayout.picb.top);
  if (!h) return;
  viewLayout.picb.height = viewLayout.pica.height = viewLayout.picd.height = h->pictureHeight;
  viewLayout.xbar.height = h->xbarHeight;
  viewLayout.hsc.top = h->hscTop;
  if (h->windowHeight) viewLayout.windowHeight = *h->windowHeight;
  PlaceControls();
  if (h->windowHeight) SetWindowSize(Px(formWidth, twipsPerPixelX), Px(*h->windowHeight, twipsPerPixelY));
  if (h->recordFormHeight) formHeight = TopWindow()->height() * twipsPerPixelY;
}

// Both defaults only change the measurement settings through the shared functions; nothing is laid
// out here.
void FrmMain::ApplyDefaultViewM30() { tq::ApplyDefaultViewM30(measurement); }
void FrmMain::ApplyDefaultViewM50() { tq::ApplyDefaultViewM50(measurement); }

void FrmMain::SetScrollRange() {
  // The range follows from the picture column count, the pixel width inside picb and the data's
  // direction, and then becomes the scroll bounds.
  const ScrollRange r =
      ComputeScrollRange(PictureColumns(dataInfo), picb->insideWidth(), dataInfo.Direction);
  SetScrollBounds(r.min, r.max);
}

void FrmMain::SetMenuCheck() {
  // The check state is worked out from the measurement and marker group first. ApplyMenuState then
  // brings the menus in line with it, so the two calls must stay in this order.
  tq::SetMenuCheck(measurement, markerGroup, viewMenus);
  ApplyMenuState();
}

void FrmMain::ShowColourBar(const ColourBar& bar) {
  ClrBar->setPicture(bar.image);
  // QColor::name gives the #rrggbb form that the style sheet takes, so each bar is painted in the
  // colour its field holds.
  xbar->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor(bar.bars.xbar).name()));
  ybar->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor(bar.bars.ybar).name()));
  yabar->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor(bar.bars.yabar).name()));
}

void FrmMain::DrawClrBarM30(int32_t gradation) {
  // The colour bar's current background goes in with the gradation, so the computed bar matches
  // the box it is shown in.
  ShowColourBar(tq::DrawClrBarM30(gradation, ClrBar->background().rgb()));
}

void FrmMain::DrawClrBarM50(int32_t gradation) {
  ShowColourBar(tq::DrawClrBarM50(gradation, ClrBar->background().rgb()));
}

void FrmMain::ApplyWindowOptions() {
  // Each option counts as on only at the value 1; any other value hides its controls. The A-scope
  // option governs three widgets: pica, ClrBar and yabar.
  pica->setVisible(showAScope == 1);
  ClrBar->setVisible(showAScope == 1);
  yabar->setVisible(showAScope == 1);
  mklist->setVisible(showMarkerList == 1);
  const bool cursorInfo = showCursorInfo == 1;
  lblCursor->setVisible(cursorInfo);
  for (QLabel* l : {lblCursorX[0], lblCursorX[1], lblCursorY[0], lblCursorY[1]}) l->setVisible(cursorInfo);
  for (QLabel* l : lblYuudenritu) l->setVisible(showPermittivity == 1);
  const char first = char(ztxHeader.GPS_Ido[0]);
  // The GPS labels show only for a ztx file whose GPS_Ido starts with a digit from 1 to 9. An
  // empty field, or one starting with 0 or a sign, hides them even with the option on.
  const bool gps = showGpsPosition == 1 && fileType == kFileTypeZtx && first >= '1' && first <= '9';
  lbl_GPSDate->setVisible(gps);
  lbl_Location->setVisible(gps);
  for (QLabel* l : lblMaker) l->setVisible(showMarkerInfo == 1);
  for (QLabel* l : lblTire) l->setVisible(showTire == 1);
  for (QLabel* l : lblSpeed) l->setVisible(showSpeed == 1);
  // The all-groups flag is stored as -1 for on and 0 for off.
  showAllGroups = showAllGroupsOption == 1 ? -1 : 0;
  // The left panel counts as shown when any of its seven options is 1. The A-scope does not count,
  // and the GPS option counts even where the file type hides the GPS labels.
  leftPanelShown = (showMarkerList == 1 || showCursorInfo == 1 || showPermittivity == 1 || showGpsPosition == 1 ||
                    showMarkerInfo == 1 || showTire == 1 || showSpeed == 1)
                       ? 1
                       : 0;
}

void FrmMain::PlaceControls() {
  // Every rectangle is kept in twips and turned into pixels here. A null widget is skipped, and a
  // negative width or height becomes 0.
  const int tx = twipsPerPixelX, ty = twipsPerPixelY;
  auto place = [&](QWidget* w, const TwipRect& r) {
    if (!w) return;
    w->setGeometry(Px(r.left, tx), Px(r.top, ty), qMax(0, Px(r.width, tx)), qMax(0, Px(r.height, ty)));
  };
  const WindowLayout& l = viewLayout;
  place(mklist, l.mklist);
  place(lblCursor, l.lblCursor);
  // Places items 0 and 1 of each paired label array.
  for (size_t i = 0; i < 2; ++i) {
    place(lblCursorX[i], l.lblCursorX[i]);
    place(lblCursorY[i], l.lblCursorY[i]);
    place(lblYuudenritu[i], l.lblYuudenritu[i]);
    place(lblTire[i], l.lblTire[i]);
    place(lblSpeed[i], l.lblSpeed[i]);
  }
  place(lbl_GPSDate, l.lbl_GPSDate);
  place(lbl_Location, l.lbl_Location);
  place(picd, l.picd);
  place(picb, l.picb);
  // A scroll bar rectangle with no height gets kScrollBarHeight, so the bar never collapses to
  // zero rows.
  place(hsc, TwipRect{l.hsc.left, l.hsc.top, l.hsc.width, l.hsc.height > 0 ? l.hsc.height : kScrollBarHeight});
  place(pica, l.pica);
  place(ClrBar, l.ClrBar);
  place(xbar, l.xbar);
  place(ybar, l.ybar);
  place(yabar, l.yabar);
  // The bars stand over the pictures.
  xbar->raise();
  ybar->raise();
  ClrBar->raise();
  // raise puts a widget above its siblings, so yabar, raised last, ends uppermost where the bars
  // overlap.
  yabar->raise();
}

void FrmMain::InitLayout() {
  // Runs first because it sets leftPanelShown, which the fresh layout depends on. The whole
  // viewLayout is then replaced and its edges copied into the form's fields. After the resize, the
  // top window's position and height are stored in twips.
  ApplyWindowOptions();
  viewLayout = tq::InitLayout(Metrics(), leftPanelShown == 1, showAScope == 1);
  leftPanelX = viewLayout.edges.leftPanelX;
  depthScaleX = viewLayout.edges.depthScaleX;
  pictureX = viewLayout.edges.pictureX;
  aScopeX = viewLayout.edges.aScopeX;
  formWidth = viewLayout.edges.formWidth;
  minFormWidth = viewLayout.edges.minFormWidth;
  pictureWidth = viewLayout.pictureWidth;
  minPictureWidth = viewLayout.minPictureWidth;
  // The header row is added only to an empty list, so a second layout does not add it twice.
  if (mklist->count() == 0) mklist->addItem(MarkerListHeaderRow());
  PlaceControls();
  SetWindowSize(Px(viewLayout.windowWidth, twipsPerPixelX), Px(viewLayout.windowHeight, twipsPerPixelY));
  QWidget* top = TopWindow();
  formTop = top->y() * twipsPerPixelY;
  formHeight = top->height() * twipsPerPixelY;
}

void FrmMain::ReLayout() {
  ApplyWindowOptions();
  // Unlike InitLayout, this adjusts the layout in place, so the picture heights set by
  // SetPictureHeight survive and the picture widths are not copied back. Only the width changes:
  // the window keeps its current pixel height.
  tq::ReLayout(Metrics(), leftPanelShown == 1, showAScope == 1, viewLayout);
  leftPanelX = viewLayout.edges.leftPanelX;
  depthScaleX = viewLayout.edges.depthScaleX;
  pictureX = viewLayout.edges.pictureX;
  aScopeX = viewLayout.edges.aScopeX;
  formWidth = viewLayout.edges.formWidth;
  minFormWidth = viewLayout.edges.minFormWidth;
  PlaceControls();
  SetWindowSize(Px(formWidth, twipsPerPixelX), TopWindow()->height());
}

void FrmMain::ReleasePictures() {
  // imageReady drops to 0 and the three images are released; picb and picd are cleared only when
  // they exist.
  imageReady = 0;
  baseImage = QImage();
  markImage = QImage();
  scaleImage = QImage();
  if (picb) picb->clearSurface();
  if (picd) picd->clearSurface();
}

}  // namespace tq

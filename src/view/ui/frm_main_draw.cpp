// The redraw road of the data window: process, picture, scale, list and cursor steps;
// the copies of the cached pictures onto the picture boxes; the scroll bar and its
// synchronised scrolling; the resize handler with its fixed height.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QCursor>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "program/frame_state.h"
#include "processing/processing.h"
#include "view/bmode_image.h"
#include "view/captions.h"
#include "view/cursor.h"
#include "view/depth_scale.h"
#include "view/ui/frm_main.h"
#include "view/ui/limit_form.h"
#include "view/ui/form_label.h"
#include "view/ui/picture_box.h"

namespace tq {

namespace {
int Px(int32_t twips, int32_t tpp) { return tpp > 0 ? int(std::lround(double(twips) / tpp)) : twips; }

class ProcessProgressOf : public ProcessProgress {
 public:
  explicit ProcessProgressOf(FrmMain& w) : w_(w) {}
  void advanceProcess(int trace) override { w_.AdvanceProcessProgress(trace); }

 private:
  FrmMain& w_;
};

class ImageProgressOf : public ImageProgress {
 public:
  explicit ImageProgressOf(FrmMain& w) : w_(w) {}
  void setProgress(int percent) override { w_.SetProgress(percent); }
  void advanceImageProgress(int trace) override { w_.AdvanceImageProgress(trace); }

 private:
  FrmMain& w_;
};
}  // namespace

void FrmMain::CreateViewControls() {
  picd = new PictureBox(this);
  picd->setObjectName(QStringLiteral("picd"));
  picd->setFocusPolicy(Qt::NoFocus);
  picb = new PictureBox(this);
  picb->setObjectName(QStringLiteral("picb"));
  pica = new PictureBox(this);
  pica->setObjectName(QStringLiteral("pica"));
  pica->setFocusPolicy(Qt::NoFocus);
  ClrBar = new PictureBox(this, false);
  ClrBar->setObjectName(QStringLiteral("ClrBar"));
  ClrBar->setFocusPolicy(Qt::NoFocus);
  for (QWidget** bar : {&xbar, &ybar, &yabar}) {
    *bar = new QWidget(this);
    (*bar)->setAttribute(Qt::WA_StyledBackground);
    (*bar)->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  xbar->setObjectName(QStringLiteral("xbar"));
  ybar->setObjectName(QStringLiteral("ybar"));
  yabar->setObjectName(QStringLiteral("yabar"));
  lblCursor = new QLabel(this);
  lbl_GPSDate = new QLabel(this);
  lbl_Location = new FormLabel(this);
  lbl_Location->setCursor(Qt::PointingHandCursor);
  mklist = new QListWidget(this);
  mklist->setObjectName(QStringLiteral("mklist"));
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mklist->setFont(mono);

  // Labels lie beneath the boxes, bars and lists, as the form's windowless labels do:
  // where a wide label (the GPS lines) reaches over the depth scale or the picture, those
  // take the mouse.
  for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) label->lower();

  connect(hsc, &QScrollBar::valueChanged, this, [this] { HscChange(); });
  connect(picb, &PictureBox::keyDown, this, [this](int key, int shift) { PicbKeyDown(key, shift); });
  connect(picb, &PictureBox::mousePressed, this,
          [this](int b, int s, double x, double y) { PicbMouseDown(b, s, x, y); });
  connect(picb, &PictureBox::mouseMoved, this,
          [this](int b, int s, double x, double y) { PicbMouseMove(b, s, x, y); });
}

int32_t FrmMain::ScrollMin() const { return hsc->Min(); }
int32_t FrmMain::ScrollMax() const { return hsc->Max(); }

void FrmMain::SetScrollBounds(int32_t min, int32_t max) { hsc->SetRange(min, max); }

void FrmMain::ApplyPictureHeights(bool m50) {
  const PictureHeights h = PictureStepHeights(Metrics(), m50, dataInfo.CoverMagnification, viewLayout.picb.top);
  if (h.windowHeight) SetWindowSize(Px(formWidth, twipsPerPixelX), Px(*h.windowHeight, twipsPerPixelY));
  viewLayout.picb.height = viewLayout.pica.height = viewLayout.picd.height = h.pictureHeight;
  viewLayout.xbar.height = h.xbarHeight;
  viewLayout.hsc.top = h.hscTop;
  viewLayout.xbar.width = twipsPerPixelX;
  viewLayout.ybar.height = twipsPerPixelY;
  viewLayout.yabar.height = twipsPerPixelY;
  PlaceControls();
}

bool FrmMain::RefreshView(int32_t position, int16_t process, int16_t picture, int16_t scale, int16_t list,
                          int16_t cursor) {
  if (fileType >= 8) return RefreshViewM50(position, process, picture, scale, list, cursor);
  const std::optional<QString> title = tq::SetTitleText(measurement, fileName[1]);
  if (!title) return false;
  setWindowTitle(*title);
  if (process == 1) {
    if (!ProcessDataM30(measurement, polarityApplied)) return false;
  }
  if (picture == 1) {
    ApplyPictureHeights(false);
    if (!MakeBModeImageM30(measurement, baseImage)) return false;
    if (!DrawMarkersM30()) return false;
    imageReady = -1;
    if (!BlitBModeImage(position)) return false;
  }
  if (scale == 1 && !BlitDepthScale()) return false;
  if (list == 1 && !RefreshMarkerListM30()) return false;
  if (cursor == 1) UpdateCursorM30();
  return true;
}

bool FrmMain::RefreshViewM50(int32_t position, int16_t process, int16_t picture, int16_t scale, int16_t list,
                             int16_t cursor) {
  const std::optional<QString> title = tq::SetTitleText(measurement, fileName[1]);
  if (!title) return false;
  setWindowTitle(*title);
  if (process == 1) {
    ProcessProgressOf progress(*this);
    if (!ProcessDataM50(measurement, polarityApplied, &progress)) return false;
  }
  if (picture == 1) {
    ApplyPictureHeights(true);
    ImageProgressOf progress(*this);
    if (!MakeBModeImageM50(measurement, baseImage, &progress)) return false;
    if (!DrawMarkersM50()) return false;
    imageReady = -1;
    if (!BlitBModeImage(position)) return false;
  }
  if (scale == 1 && !BlitDepthScale()) return false;
  if (list == 1 && !RefreshMarkerListM50()) return false;
  if (cursor == 1) UpdateCursorM50();
  return true;
}

bool FrmMain::RefreshLoadedView() {
  // A marker stored where the depth table has no depth (the bottom sample of an M50
  // trace, a permittivity without a column) stops the list at that marker, its rows
  // before it kept. The file must still open: the list's result is left to the commands
  // that change the markers, and the cursor step runs after the list as in RefreshView.
  if (!RefreshView(hsc->Value(), 1, 1, 1, 0, 0)) return false;
  RefreshMarkerList();
  UpdateCursor();
  return true;
}

bool FrmMain::BlitBModeImage(int32_t position) {
  if (imageReady == 0) return true;
  picb->clearSurface();
  const BlitRect r = BModeBlitRect(fileType >= 8, dataInfo.CoverMagnification, dataInfo.Direction,
                                   dataInfo.ViewRange >= 3, PictureColumns(dataInfo), position,
                                   picb->insideWidth());
  if (markImage.isNull()) return true;
  picb->blit(markImage, QPoint(r.destX, 0), QRect(r.sourceX, 0, r.width, r.height));
  return true;
}

bool FrmMain::BlitDepthScale() {
  picd->clearSurface();
  const bool m50 = fileType >= 8;
  const bool ok = m50 ? DrawDepthScaleM50(dataInfo, depthOfRow, scaleImage)
                      : DrawDepthScaleM30(dataInfo, depthOfRow, scaleImage);
  if (!ok) return false;
  picd->blit(scaleImage, QPoint(0, 0), QRect(0, 0, kScaleWidth, m50 ? kScaleHeightM50 : kScaleHeightM30));
  return true;
}

void FrmMain::HscChange() {
  if (resizing) return;
  if (Menu8[2] && Menu8[2]->isChecked() && isActive) {
    const int32_t v = hsc->Value();
    for (size_t i = 0; i < gDataWindows.size(); ++i) {
      FrmMain* other = DataWindowAt(int(i));
      if (!other || other == this || other->Tag == Tag) continue;
      int32_t value;
      if (other->ScrollMin() > 1) value = other->ScrollMin() < v ? other->ScrollMin() : v;
      else value = other->ScrollMax() < v ? other->ScrollMax() : v;
      other->hsc->SetValue(value);
      other->picb->update();
    }
  }
  scrollValue = hsc->Value();
  BlitBModeImage(hsc->Value());
  UpdateCursor();
}

QSize FrmMain::WindowBorder() const {
  QWidget* top = TopWindow();
  if (top == this) return QSize(0, 0);
  // A hidden subwindow lays out its widget only when it shows: go by its style then.
  if (top->isVisible() && isVisible()) return top->size() - size();
  QStyleOptionTitleBar option;
  option.initFrom(top);
  const int frame = top->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, top);
  const int title = top->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, top);
  return QSize(2 * frame, title + frame);
}

void FrmMain::SetWindowSize(int insideWidth, int outerHeight) {
  QWidget* top = TopWindow();
  const QSize border = WindowBorder();
  const QSize want(insideWidth + border.width(), outerHeight);
  if (top != this && !top->isVisible()) resize(insideWidth, outerHeight - border.height());
  if (top->size() != want) top->resize(want);
}

void FrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing the window raises its resize handling, which places the cursor.
  FormResize();
}

void FrmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void FrmMain::FormResize() {
  if (!viewReady) return;
  QWidget* top = TopWindow();
  if (top->isMinimized()) return;
  if (resizing) return;  // a nested run from our own size changes
  resizing = -1;
  imageReady = -1;
  if (!limitForm) limitForm = MakeLimitForm(top);
  const int tx = twipsPerPixelX, ty = twipsPerPixelY;
  ResizeInput in;
  // Widths are the window's inside widths (the frame's borders come on top); heights are
  // outer heights, as the fixed-height rule counts the border.
  in.newWidth = width() * tx;
  const QPoint mouse = QCursor::pos();
  const QRect frame = top->frameGeometry();
  const QPoint topLeft = top->parentWidget() ? top->parentWidget()->mapToGlobal(frame.topLeft()) : frame.topLeft();
  in.rightEdgeDragged = RightEdgeDragged(mouse.x(), topLeft.x(), topLeft.x() + frame.width());
  // A size set by code or by the window manager (no button held) drags no edge: the
  // picture keeps its scroll position.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) in.rightEdgeDragged = dataInfo.Direction != 1;
  in.windowHeight = top->height() * ty;
  in.innerHeight = height() * ty;
  in.direction = dataInfo.Direction;
  in.cols = PictureColumns(dataInfo);
  in.scrollValue = scrollValue;
  in.formWidth = formWidth;
  in.minFormWidth = minFormWidth;
  in.picbWidth = viewLayout.picb.width;
  in.minPictureWidth = minPictureWidth;
  in.hscTop = viewLayout.hsc.top;
  in.aScopeWidth = aScopeWidth;
  const ResizeResult r = ResizeWindow(Metrics(), in, viewLayout.picb.left);
  formWidth = r.formWidth;
  pictureWidth = r.picbWidth;
  viewLayout.picb.width = r.picbWidth;
  viewLayout.pica.left = r.picaLeft;
  viewLayout.hsc.width = r.hscWidth;
  viewLayout.ClrBar.left = r.clrBarLeft;
  viewLayout.yabar.left = r.yabarLeft;
  viewLayout.ybar.width = r.ybarWidth;
  PlaceControls();
  if (r.scrollRange) SetScrollBounds(r.scrollRange->min, r.scrollRange->max);
  if (r.scrollValue) {
    scrollValue = *r.scrollValue;
    hsc->SetValue(scrollValue);
  }
  if (r.updateCursorAndBlit) {
    UpdateCursor();
    BlitBModeImage(hsc->Value());
  }
  if (r.limiterMinWidth && limitForm) limitForm->SetMinWidth(*r.limiterMinWidth);
  if (limitForm) {
    limitForm->SetMinHeight(r.windowHeight);
    limitForm->SetMaxHeight(r.windowHeight);
  }
  ApplyLimits(top, limitForm.get(), WindowBorder().width());
  SetWindowSize(Px(r.windowWidth, tx), Px(r.windowHeight, ty));
  resizing = 0;
}

}  // namespace tq

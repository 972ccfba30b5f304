/*
 * Works out the data window's geometry in twips from the screen's twips per pixel and DPI. Pixel
 * multiples from ComputeLayoutMetrics feed ComputeEdges, which chains the left panel, depth scale,
 * picture and A-scope from left to right. InitLayout sets every control's rectangle, and ReLayout
 * redoes only the horizontal placement when a panel is toggled. Picture heights, scroll range,
 * blit rectangle and resize results are derived here too. CLimitForm holds a window's minimum and
 * maximum track size in pixels and registers itself in a LimiterRegistry, which answers by window
 * handle.
 */
#include "view/layout.h"

#include <algorithm>
#include <cmath>

#include "systemdata/language_texts.h"
#include "measurement/measurement.h"
#include "view/coordinates.h"

namespace tq {

namespace {

int32_t Round(double v) { return int32_t(RoundHalfEven(v)); }

// Design geometry of the left-panel labels (left, top, width, height in twips).
constexpr TwipRect kDesignLblCursor{90, 3195, 2355, 225};
constexpr TwipRect kDesignLblCursorX[2] = {{180, 3450, 1005, 225}, {1290, 3480, 1125, 225}};
constexpr TwipRect kDesignLblCursorY[2] = {{120, 3930, 825, 225}, {1320, 3870, 1125, 225}};
constexpr TwipRect kDesignLblYuudenritu[2] = {{120, 4200, 1185, 225}, {1320, 4080, 1125, 225}};
constexpr TwipRect kDesignGpsDate{120, 4440, 4995, 225};
constexpr TwipRect kDesignLocation{120, 4680, 4995, 225};
constexpr TwipRect kDesignLblTire[2] = {{120, 4920, 615, 225}, {1320, 4920, 1335, 225}};
constexpr TwipRect kDesignLblSpeed[2] = {{120, 5160, 855, 225}, {1320, 5160, 1095, 225}};

void PlaceLefts(const LayoutMetrics& lm, WindowLayout& l) {
  const HorizontalEdges& e = l.edges;
  const int32_t half = lm.markerListWidth / 2;
  // Value labels start just past half the marker list width, so captions take the left half and
  // values the right.
  const int32_t valueColumn = half + lm.pixels5X + lm.pixels10Y;
  l.mklist.left = e.leftPanelX;
  l.lblCursor.left = e.leftPanelX;
  l.lblCursorX[0].left = l.lblCursorY[0].left = lm.pixels5X + lm.pixels10Y;
  l.lblCursorX[1].left = l.lblCursorY[1].left = valueColumn;
  l.lblYuudenritu[0].left = e.leftPanelX;
  l.lblYuudenritu[1].left = valueColumn;
  l.lbl_GPSDate.left = l.lbl_Location.left = e.leftPanelX;
  l.lblTire[0].left = e.leftPanelX;
  l.lblTire[1].left = l.lblYuudenritu[1].left;
  l.lblSpeed[0].left = e.leftPanelX;
  l.lblSpeed[1].left = l.lblTire[1].left;
  l.picd.left = e.depthScaleX;
  l.picb.left = e.pictureX;
  l.hsc.left = e.pictureX;
  l.ybar.left = e.pictureX + lm.pixels2X;
  l.pica.left = e.aScopeX;
  l.ClrBar.left = e.aScopeX;
  l.yabar.left = e.aScopeX + lm.pixels2X;
}

}  // namespace

QString MarkerListHeaderRow() {
  const auto& t = gLanguageTexts.MarkerList;
  return t[0].rightJustified(5, QLatin1Char(' ')) + t[1].rightJustified(8, QLatin1Char(' ')) +
         t[2].rightJustified(8, QLatin1Char(' '));
}

QPoint NewChildWindowPosition(int shown, QSize window, QSize workspace, int step) {
  // Windows cascade diagonally by step and wrap once they would leave the workspace. With
  // workspace 1000×800, window 600×500 and step 100, across is 4, down is 3 and places is 4, so
  // the sixth window (shown 5) goes to (100, 100).
  if (step <= 0) return QPoint(0, 0);
  const int across = (workspace.width() - window.width()) / step;
  const int down = (workspace.height() - window.height()) / step;
  const int places = std::max(1, std::min(across, down) + 1);
  const int k = std::max(0, shown) % places;
  return QPoint(k * step, k * step);
}

// 96 dpi gives 15 twips per pixel and 120 dpi gives 12; a DPI of zero or below falls back to 15.
int32_t TwipsPerPixelForDpi(double dpi) { return dpi > 0 ? Round(1440.0 / dpi) : 15; }

LayoutMetrics ComputeLayoutMetrics(double screenTwipsPerPixelX, double screenTwipsPerPixelY,
                                   int32_t screenDpi) {
  LayoutMetrics lm;
  lm.screenDpi = screenDpi;
  lm.twipsPerPixelX = std::max(1, Round(screenTwipsPerPixelX));
  lm.twipsPerPixelY = std::max(1, Round(screenTwipsPerPixelY));
  const int32_t x = lm.twipsPerPixelX, y = lm.twipsPerPixelY;
  lm.pixels2X = 2 * x, lm.pixels4X = 4 * x, lm.pixels5X = 5 * x, lm.pixels10X = 10 * x;
  lm.pixels2Y = 2 * y, lm.pixels5Y = 5 * y, lm.pixels10Y = 10 * y, lm.pixels24Y = 24 * y;
  lm.initialPictureHeight = 310 * y;
  lm.depthScaleWidth = 54 * x;
  lm.aScopeWidth = 132 * x;
  // Both marker-list sizes use the unrounded screen ratio. At 96 dpi and 15 twips per pixel they
  // are 3300 × 3450 twips; at 120 dpi and 12 the width is 3450 + 24 × 12 = 3738.
  lm.markerListHeight = Round(screenTwipsPerPixelY * 220 * screenDpi / 96.0);
  lm.markerListWidth = Round(screenTwipsPerPixelX * 230 * screenDpi / 96.0 +
                             (screenDpi - 96) * screenTwipsPerPixelX);
  return lm;
}

HorizontalEdges ComputeEdges(const LayoutMetrics& lm, int32_t pictureWidth,
                             int32_t minPictureWidth, bool leftPanelShown, bool showAScope) {
  HorizontalEdges e;
  e.leftPanelX = lm.pixels5X;
  // With 15 twips per pixel and a 3450-wide marker list, the depth scale starts at 3600 and the
  // picture at 4410. A 6060-wide picture puts the A-scope at 10470 and the form width at 12600
  // when the A-scope is shown.
  e.depthScaleX = leftPanelShown ? lm.markerListWidth + 2 * lm.pixels5X : lm.pixels5X;
  e.pictureX = e.depthScaleX + lm.depthScaleWidth;
  e.aScopeX = e.pictureX + pictureWidth;
  const int32_t a = showAScope ? lm.aScopeWidth : 0;
  e.formWidth = e.aScopeX + a + lm.pixels10X;
  // The minimum form width follows the same chain with the minimum picture width, so the window
  // can never shrink the picture below 202 pixels.
  e.minFormWidth = e.pictureX + minPictureWidth + a + lm.pixels10X;
  return e;
}

WindowLayout InitLayout(const LayoutMetrics& lm, bool leftPanelShown, bool showAScope) {
  WindowLayout l;
  l.pictureWidth = 404 * lm.twipsPerPixelX;
  l.minPictureWidth = 202 * lm.twipsPerPixelX;
  l.edges = ComputeEdges(lm, l.pictureWidth, l.minPictureWidth, leftPanelShown, showAScope);
  const int32_t half = lm.markerListWidth / 2;
  const int32_t onePixel = lm.twipsPerPixelY;

  l.mklist = {0, lm.pixels5Y, lm.markerListWidth, lm.markerListHeight};
  // The left panel is stacked top-down: each row's top is the previous row's bottom plus a small
  // gap, so changing one height moves everything below it.
  l.lblCursor = {0, lm.markerListHeight + 2 * lm.pixels5Y, lm.markerListWidth,
                 kDesignLblCursor.height};
  for (int i = 0; i < 2; ++i) {
    l.lblCursorX[i] = {0, l.lblCursor.bottom() + lm.pixels2Y, half, kDesignLblCursorX[i].height};
  }
  for (int i = 0; i < 2; ++i) {
    l.lblCursorY[i] = {0, l.lblCursorX[0].bottom() + lm.pixels2Y, half,
                       kDesignLblCursorY[i].height};
  }
  l.lblYuudenritu[0] = {0, l.lblCursorY[1].bottom() + lm.pixels2Y, lm.markerListWidth,
                        kDesignLblYuudenritu[0].height};
  l.lblYuudenritu[1] = {0, l.lblYuudenritu[0].top, kDesignLblYuudenritu[1].width,
                        kDesignLblYuudenritu[1].height};
  l.lbl_GPSDate = {0, l.lblYuudenritu[0].bottom() + onePixel, kDesignGpsDate.width,
                   kDesignGpsDate.height};
  l.lbl_Location = {0, l.lbl_GPSDate.top + 240, kDesignLocation.width, kDesignLocation.height};
  l.lblTire[0] = {0, l.lbl_Location.bottom() + onePixel, kDesignLblTire[0].width,
                  kDesignLblTire[0].height};
  l.lblTire[1] = {0, l.lblTire[0].top, kDesignLblTire[1].width, kDesignLblTire[1].height};
  l.lblSpeed[0] = {0, l.lblTire[0].bottom() + onePixel, 0, kDesignLblSpeed[0].height};
  l.lblSpeed[1] = {0, l.lblSpeed[0].top, kDesignLblSpeed[1].width, kDesignLblSpeed[1].height};

  const int32_t barTop = lm.pixels5Y + 22 * lm.twipsPerPixelY;
  const int32_t h = lm.initialPictureHeight;
  l.picd = {0, lm.pixels5Y, lm.depthScaleWidth, h};
  l.picb = {0, lm.pixels5Y, l.pictureWidth, h};
  l.hsc = {0, lm.pixels5Y + h, l.pictureWidth, kScrollBarHeight};
  // The vertical bar starts at the picture's right edge, 2 pixels wide. It is 24 pixels shorter
  // than the picture and begins 22 pixels below its top.
  l.xbar = {l.edges.aScopeX - lm.pixels2X, barTop, lm.pixels2X, h - lm.pixels24Y};
  l.ybar = {0, barTop, l.pictureWidth - lm.pixels4X, lm.pixels2Y};
  l.pica = {0, lm.pixels5Y, lm.aScopeWidth, h};
  l.ClrBar = {0, lm.pixels5Y, 132 * lm.twipsPerPixelX, 20 * lm.twipsPerPixelY};
  l.yabar = {0, barTop, lm.aScopeWidth - lm.pixels4X, lm.pixels2Y};
  l.hata = l.maka = {0, 0, 11 * lm.twipsPerPixelX, 11 * lm.twipsPerPixelY};
  l.arrow = {0, 0, 7 * lm.twipsPerPixelX, 11 * lm.twipsPerPixelY};
  // All lefts above were set to 0 and are filled in here. The speed caption width must come after
  // this, because it is measured between the tire lefts.
  PlaceLefts(lm, l);
  l.lblSpeed[0].width = l.lblTire[1].left - l.lblTire[0].left - 1;

  l.windowWidth = l.edges.formWidth;
  // 110 pixels below the scroll bar leave room for whatever sits under the picture.
  l.windowHeight = l.hsc.bottom() + 110 * lm.twipsPerPixelY;
  return l;
}

void ReLayout(const LayoutMetrics& lm, bool leftPanelShown, bool showAScope,
              WindowLayout& layout) {
  // Widths, tops and picture width stay as they are; only lefts, edges and the window width follow
  // the panel and A-scope switches.
  layout.edges =
      ComputeEdges(lm, layout.pictureWidth, layout.minPictureWidth, leftPanelShown, showAScope);
  PlaceLefts(lm, layout);
  layout.windowWidth = layout.edges.formWidth;
}

PictureHeights PictureStepHeights(const LayoutMetrics& lm, bool m50, int16_t coverMagnification,
                                  int32_t picbTop) {
  const bool half = coverMagnification != 0;
  // These heights, in picture rows, are one row taller for M30 than the ones SetPictureHeight
  // uses.
  const int32_t rows = m50 ? (half ? 408 : 792) : (half ? 281 : 537);
  PictureHeights h;
  h.pictureHeight = rows * lm.twipsPerPixelY;
  h.xbarHeight = h.pictureHeight - lm.pixels24Y;
  h.hscTop = picbTop + h.pictureHeight;
  h.windowHeight = m50 ? (half ? 7140 : 12900) : (half ? 5427 : 9075);
  return h;
}

std::optional<PictureHeights> SetPictureHeight(const LayoutMetrics& lm, int32_t fileType,
                                               int16_t coverMagnification, int32_t picbTop) {
  // File types outside 6..10 give no heights. A full picture sets the window height to 9075 twips,
  // while a half picture only marks that the form height is to be recorded.
  if (fileType < 6 || fileType > 10) return std::nullopt;
  const bool half = coverMagnification != 0;
  const bool m50 = IsModelM50(fileType);
  const int32_t rows = m50 ? (half ? 408 : 792) : (half ? 280 : 536);
  PictureHeights h;
  h.pictureHeight = rows * lm.twipsPerPixelY;
  h.xbarHeight = h.pictureHeight - lm.pixels24Y;
  h.hscTop = picbTop + h.pictureHeight;
  if (!half) {
    h.windowHeight = 9075;
  } else {
    h.recordFormHeight = true;
  }
  return h;
}

ScrollRange ComputeScrollRange(int32_t cols, double visibleWidth, int16_t direction) {
  ScrollRange r;
  const double spare = cols - visibleWidth;
  if (spare > 0) {
    // With 1000 columns and 400 visible, the far end of the range is 601. Direction 1 puts it in
    // min, leaving the range mirrored.
    const int32_t top = Round(spare + 1);
    if (direction == 1) {
      r.min = top;
    } else {
      r.max = top;
    }
  }
  return r;
}

BlitRect BModeBlitRect(bool m50, int16_t coverMagnification, int16_t direction, bool wideRange,
                       int32_t cols, int32_t scrollValue, double visibleWidth) {
  const bool half = coverMagnification != 0;
  BlitRect r;
  r.height = m50 ? (half ? 408 : 792) : (half ? 280 : 536);
  const int32_t w = Round(visibleWidth);
  // Outside direction 1, the scroll value counts columns from the left and the image is drawn one
  // pixel left of the box.
  if (direction != 1) {
    r.sourceX = scrollValue - 1;
    r.destX = -1;
    r.width = wideRange ? cols : w;
  } else if (visibleWidth > cols) {
    r.sourceX = 0;
    // A picture narrower than the box is right-aligned: 300 columns in a 400-wide box start at x
    // 101.
    r.destX = Round(visibleWidth - cols + 1);
    r.width = cols;
  } else {
    // In direction 1, columns are counted from the right. With 1000 columns and 400 visible, value
    // 1 shows source columns 600 onward and value 601 shows them from column 0.
    r.sourceX = Round(cols - visibleWidth - (scrollValue - 1));
    r.destX = 0;
    r.width = wideRange ? cols : w;
  }
  return r;
}

ResizeResult ResizeWindow(const LayoutMetrics& lm, const ResizeInput& in, int32_t picbLeft) {
  ResizeResult r;
  const int32_t tpp = std::max(1, lm.twipsPerPixelX);
  if (in.newWidth > in.minFormWidth) {
    // delta is positive when the window shrinks. The picture box loses the same twips, and w is
    // its width in picture columns without the frame.
    const int32_t delta = in.formWidth - in.newWidth;
    r.formWidth = in.newWidth;
    r.windowWidth = in.newWidth;
    r.picbWidth = in.picbWidth - delta;
    const int32_t w = Round(double(r.picbWidth) / tpp) - lm.pictureFramePixels;
    int64_t value = in.scrollValue;
    ScrollRange range;
    if (in.direction == 1) {
      if (in.cols - w > 0) {
        range.min = in.cols - w + 1;
        // Shifting the value by the lost pixels keeps the picture column at the fixed edge in
        // place. For example, narrowing by 1500 twips at 15 twips per pixel moves the value 100
        // columns.
        if (in.rightEdgeDragged) value += delta / tpp;
        if (value > range.min) value = range.min;
      } else {
        value = 1;
      }
    } else {
      if (in.cols - w > 0) {
        range.max = in.cols - w + 1;
        if (!in.rightEdgeDragged) value += delta / tpp;
        if (value > range.max) value = range.max;
      } else {
        value = 1;
      }
    }
    // Results below 1, from widening or from small ranges, are clamped to the first column.
    if (value < 1) value = 1;
    r.scrollRange = range;
    r.scrollValue = int32_t(value);
    r.updateCursorAndBlit = true;
  } else {
    r.windowWidth = in.minFormWidth;
    r.formWidth = in.minFormWidth;
    r.picbWidth = in.minPictureWidth;
    r.limiterMinWidth = r.windowWidth;
    // The box takes its narrowest width: the range follows it, so that the end of the
    // picture stays in reach; the position stays where it was unless it now lies past
    // the range. The picture and the cursor are shown again at the new width.
    const int32_t w = Round(double(r.picbWidth) / tpp) - lm.pictureFramePixels;
    const int32_t top = in.cols - w > 0 ? in.cols - w + 1 : 1;
    ScrollRange range;
    if (in.direction == 1) range.min = top;
    else range.max = top;
    r.scrollRange = range;
    if (in.scrollValue > top) r.scrollValue = top;
    if (in.scrollValue < 1) r.scrollValue = 1;
    r.updateCursorAndBlit = true;
  }
  r.picaLeft = picbLeft + r.picbWidth;
  r.hscWidth = r.picbWidth;
  r.clrBarLeft = r.picaLeft;
  r.yabarLeft = r.picaLeft + lm.pixels2X;
  r.ybarWidth = r.picbWidth - lm.pixels4X;
  // The window must reach below both the scroll bar and the lowest statistics label, each with the
  // window border and 120 twips added; the larger of the two wins.
  const int32_t border = in.windowHeight - in.innerHeight;
  const int32_t h1 = in.hscTop + kScrollBarHeight + border + 120;
  const int32_t h2 = kLowestStatisticsLabelBottom + border + 120;
  r.windowHeight = std::max(h1, h2);
  return r;
}

// ---- CLimitForm ---------------------------------------------------------------------

CLimitForm::CLimitForm(double screenWidthTwips, double screenHeightTwips, double twipsPerPixelX,
                       double twipsPerPixelY)
    : screenWidthTwips_(screenWidthTwips),
      screenHeightTwips_(screenHeightTwips),
      tppX_(std::max(1, Round(twipsPerPixelX))),
      tppY_(std::max(1, Round(twipsPerPixelY))) {
  // Until set, both maximum sizes are the whole screen in pixels.
  maxWidth_ = screenWidthPixels();
  maxHeight_ = screenHeightPixels();
}

// Twips are rounded first and then divided as integers, so 19200 twips at 15 twips per pixel give
// 1280 pixels.
int32_t CLimitForm::screenWidthPixels() const { return Round(screenWidthTwips_) / tppX_; }
int32_t CLimitForm::screenHeightPixels() const { return Round(screenHeightTwips_) / tppY_; }

CLimitForm::~CLimitForm() {
  // Unhooking on destruction keeps the registry from holding a pointer to a destroyed limiter.
  if (registry_) registry_->UnhookWindow(this);
}

bool CLimitForm::Initialize(intptr_t hwnd, LimiterRegistry* registry) {
  // Initializing with the same handle again changes nothing and returns false. Otherwise the
  // limiter moves out of its former registry into the given one, or the shared one when none is
  // given.
  if (hwnd == hwnd_) return false;
  if (registry_) registry_->UnhookWindow(this);
  hwnd_ = hwnd;
  registry_ = registry ? registry : &WindowLimiters();
  registry_->HookWindow(this);
  return true;
}

// Setters take twips and store whole pixels, so 3000 twips at 15 is 200 pixels. Zero or negative
// resets the maximums to the screen size and the minimums to 0.
void CLimitForm::SetMaxWidth(int32_t v) { maxWidth_ = v <= 0 ? screenWidthPixels() : v / tppX_; }
void CLimitForm::SetMaxHeight(int32_t v) {
  maxHeight_ = v <= 0 ? screenHeightPixels() : v / tppY_;
}
void CLimitForm::SetMinWidth(int32_t v) { minWidth_ = v <= 0 ? 0 : v / tppX_; }
void CLimitForm::SetMinHeight(int32_t v) { minHeight_ = v <= 0 ? 0 : v / tppY_; }

}  // namespace tq

namespace tq {

void LimiterRegistry::HookWindow(CLimitForm* limiter) {
  // A limiter is registered at most once, so one UnhookWindow call removes it completely.
  if (std::find(limiters_.begin(), limiters_.end(), limiter) != limiters_.end()) return;
  limiters_.push_back(limiter);
}

void LimiterRegistry::UnhookWindow(CLimitForm* limiter) {
  limiters_.erase(std::remove(limiters_.begin(), limiters_.end(), limiter), limiters_.end());
}

bool LimiterRegistry::IsHooked(intptr_t hwnd) const {
  return std::any_of(limiters_.begin(), limiters_.end(),
                     [hwnd](const CLimitForm* l) { return l->hwnd() == hwnd; });
}

std::optional<CLimitForm::TrackSize> LimiterRegistry::Answer(intptr_t hwnd) const {
  for (const CLimitForm* l : limiters_) {
    // When several limiters share a handle, the earliest hooked one answers.
    if (l->hwnd() == hwnd) return l->trackSize();
  }
  return std::nullopt;
}

LimiterRegistry& WindowLimiters() {
  // The shared registry is built on first use and lives until program exit.
  static LimiterRegistry registry;
  return registry;
}

}  // namespace tq

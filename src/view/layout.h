#pragma once
// Layout of the data window in twips: the pixel metrics, the first layout and the
// horizontal re-layout, the picture heights by model and cover magnification, the
// scroll range, and the arithmetic of the resize handler (fixed height, width down to
// the narrowest). The window places its child widgets with absolute geometry from these
// rectangles (converted to pixels with its twips per pixel).

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <vector>

namespace tq {

struct TwipRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t right() const { return left + width; }
  int32_t bottom() const { return top + height; }
  bool operator==(const TwipRect&) const = default;
};

// Twips per pixel of a logical resolution: round(1440 / dpi).
int32_t TwipsPerPixelForDpi(double dpi);

struct LayoutMetrics {
  int32_t twipsPerPixelX = 15;
  int32_t twipsPerPixelY = 15;
  int32_t pixels2X = 30, pixels4X = 60, pixels5X = 75, pixels10X = 150;
  int32_t pixels2Y = 30, pixels5Y = 75, pixels10Y = 150, pixels24Y = 360;
  int32_t initialPictureHeight = 310 * 15;
  int32_t depthScaleWidth = 54 * 15;
  int32_t aScopeWidth = 132 * 15;
  int32_t markerListHeight = 220 * 15;
  int32_t markerListWidth = 230 * 15;
  int32_t screenDpi = 96;
  // Frame of the picture box (a sunken 3-D border) in pixels, both sides together:
  // the inside width is the outer width less this.
  int32_t pictureFramePixels = 4;
};

// The metrics of a screen: its unrounded twips per pixel across and down and the
// logical dots per inch of the window's device.
LayoutMetrics ComputeLayoutMetrics(double screenTwipsPerPixelX, double screenTwipsPerPixelY,
                                   int32_t screenDpi);

// Horizontal edges of the panels.
struct HorizontalEdges {
  int32_t leftPanelX = 0;
  int32_t depthScaleX = 0;
  int32_t pictureX = 0;
  int32_t aScopeX = 0;
  int32_t formWidth = 0;
  int32_t minFormWidth = 0;
};
HorizontalEdges ComputeEdges(const LayoutMetrics& lm, int32_t pictureWidth,
                             int32_t minPictureWidth, bool leftPanelShown, bool showAScope);

// Design geometry of the statistics grid's lowest label (never moved by code).
constexpr int32_t kLowestStatisticsLabelBottom = 6465 + 210;
// Design height of the scroll bar.
constexpr int32_t kScrollBarHeight = 255;

// Every control the layout places.
struct WindowLayout {
  HorizontalEdges edges;
  int32_t pictureWidth = 0;
  int32_t minPictureWidth = 0;
  TwipRect mklist;
  TwipRect lblCursor;
  std::array<TwipRect, 2> lblCursorX;
  std::array<TwipRect, 2> lblCursorY;
  std::array<TwipRect, 2> lblYuudenritu;
  TwipRect lbl_GPSDate;
  TwipRect lbl_Location;
  std::array<TwipRect, 2> lblTire;
  std::array<TwipRect, 2> lblSpeed;
  TwipRect picd, picb, hsc, xbar, ybar, pica, ClrBar, yabar;
  TwipRect hata, maka, arrow;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
};

// The header row an empty marker list gets at the first layout: "MARKERLIST" texts 0, 1
// and 2 right-aligned in fields of 5, 8 and 8 characters (a longer text kept whole).
QString MarkerListHeaderRow();

// The first layout (the window's pictureWidth 404 and minPictureWidth 202 pixels).
WindowLayout InitLayout(const LayoutMetrics& lm, bool leftPanelShown, bool showAScope);
// Moves every control but xbar to the lefts of the new edges; tops, heights and the
// picture width stay.
void ReLayout(const LayoutMetrics& lm, bool leftPanelShown, bool showAScope,
              WindowLayout& layout);

// Heights of the picture boxes by model and cover magnification.
struct PictureHeights {
  int32_t pictureHeight = 0;  // picb, pica, picd
  int32_t xbarHeight = 0;
  int32_t hscTop = 0;
  std::optional<int32_t> windowHeight;  // empty: unchanged
  bool recordFormHeight = false;        // formHeight = window height
};
// At load: does nothing (empty) unless fileType is 6..10.
std::optional<PictureHeights> SetPictureHeight(const LayoutMetrics& lm, int32_t fileType,
                                               int16_t coverMagnification, int32_t picbTop);
// In the picture step of every redraw (and after the cover magnification command).
PictureHeights PictureStepHeights(const LayoutMetrics& lm, bool m50, int16_t coverMagnification,
                                  int32_t picbTop);

// The scroll bar range for cols picture columns and a visible width of w pixels.
struct ScrollRange {
  int32_t min = 1;
  int32_t max = 1;
  bool operator==(const ScrollRange&) const = default;
};
ScrollRange ComputeScrollRange(int32_t cols, double visibleWidth, int16_t direction);

// The copy of the marker picture onto the picture box for scroll position v: source
// column, destination column, width and height in pixels (the destination may start
// left of the box; the box clips).
struct BlitRect {
  int32_t sourceX = 0;
  int32_t destX = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const BlitRect&) const = default;
};
BlitRect BModeBlitRect(bool m50, int16_t coverMagnification, int16_t direction, bool wideRange,
                       int32_t cols, int32_t scrollValue, double visibleWidth);

// Which edge the user drags: the right one when the mouse is at least as far from the
// window's left edge as from its right edge (screen pixels).
inline bool RightEdgeDragged(int32_t mouseX, int32_t windowLeft, int32_t windowRight) {
  return std::abs(int64_t(mouseX) - windowLeft) >= std::abs(int64_t(windowRight) - mouseX);
}

// The resize handler.
struct ResizeInput {
  int32_t newWidth = 0;         // the window width, rounded
  bool rightEdgeDragged = true;
  int32_t windowHeight = 0;     // outer height
  int32_t innerHeight = 0;      // client height
  int16_t direction = 0;
  int32_t cols = 0;             // picture columns
  int32_t scrollValue = 1;
  int32_t formWidth = 0;
  int32_t minFormWidth = 0;
  int32_t picbWidth = 0;
  int32_t minPictureWidth = 0;
  int32_t hscTop = 0;
  int32_t aScopeWidth = 0;
};
struct ResizeResult {
  int32_t windowWidth = 0;
  int32_t formWidth = 0;
  int32_t picbWidth = 0;
  std::optional<ScrollRange> scrollRange;  // empty: unchanged
  std::optional<int32_t> scrollValue;      // empty: unchanged
  std::optional<int32_t> limiterMinWidth;  // twips
  bool updateCursorAndBlit = false;
  int32_t picaLeft = 0;
  int32_t hscWidth = 0;
  int32_t clrBarLeft = 0;
  int32_t yabarLeft = 0;
  int32_t ybarWidth = 0;
  int32_t windowHeight = 0;  // also the limiter's minimum and maximum height
};
ResizeResult ResizeWindow(const LayoutMetrics& lm, const ResizeInput& in, int32_t picbLeft);

class LimiterRegistry;

// The window-size limiter: the track-size limits of one window, written in twips and
// kept in pixels. Bound once to its window, it registers with the registry, which
// answers the window's track-size query; it unregisters when it ends.
class CLimitForm {
 public:
  // screen size in twips and the screen's twips per pixel (unrounded)
  CLimitForm(double screenWidthTwips, double screenHeightTwips, double twipsPerPixelX,
             double twipsPerPixelY);
  ~CLimitForm();
  CLimitForm(const CLimitForm&) = delete;
  CLimitForm& operator=(const CLimitForm&) = delete;
  // False when hwnd is the bound window already; otherwise binds and registers.
  bool Initialize(intptr_t hwnd, LimiterRegistry* registry = nullptr);
  intptr_t hwnd() const { return hwnd_; }

  int32_t MaxWidth() const { return maxWidth_; }
  int32_t MaxHeight() const { return maxHeight_; }
  int32_t MinWidth() const { return minWidth_; }
  int32_t MinHeight() const { return minHeight_; }
  void SetMaxWidth(int32_t newMaxWidth);
  void SetMaxHeight(int32_t newMaxHeight);
  void SetMinWidth(int32_t newMinWidth);
  void SetMinHeight(int32_t newMinHeight);

  struct TrackSize {
    int32_t minWidth, minHeight, maxWidth, maxHeight;
  };
  // The answer to the track-size query, in pixels.
  TrackSize trackSize() const { return {minWidth_, minHeight_, maxWidth_, maxHeight_}; }

 private:
  int32_t screenWidthPixels() const;
  int32_t screenHeightPixels() const;
  LimiterRegistry* registry_ = nullptr;
  double screenWidthTwips_, screenHeightTwips_;
  int32_t tppX_, tppY_;
  intptr_t hwnd_ = 0;
  int32_t maxWidth_ = 0, maxHeight_ = 0, minWidth_ = 0, minHeight_ = 0;
};

// The limiters of all windows, in the order they registered. The first limiter of a
// window answers its track-size query.
class LimiterRegistry {
 public:
  void HookWindow(CLimitForm* limiter);
  void UnhookWindow(CLimitForm* limiter);
  bool IsHooked(intptr_t hwnd) const;
  std::optional<CLimitForm::TrackSize> Answer(intptr_t hwnd) const;

 private:
  std::vector<CLimitForm*> limiters_;
};
// The program's registry.
LimiterRegistry& WindowLimiters();

// Where a new child window of `window` pixels (frame included) opens in a workspace of
// `workspace` pixels that already shows `shown` child windows: a cascade from the top
// left corner, one `step` (the height of a title bar) down and right per window, that
// starts over at the corner where the next step would reach past the workspace. A window
// larger than the workspace opens in the corner, and the workspace scrolls to the rest.
QPoint NewChildWindowPosition(int shown, QSize window, QSize workspace, int step);

}  // namespace tq

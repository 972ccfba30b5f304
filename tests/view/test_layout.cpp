/*
 * Tests the pure layout arithmetic: how twips per pixel and dpi become LayoutMetrics, and how
 * those metrics place the window's panels and labels in twips, first through InitLayout and then
 * ReLayout. It also covers picture heights per file type, scroll ranges, the source rectangle for
 * the B-mode blit and resize results, plus the CLimitForm size limiter and the LimiterRegistry
 * that answers for hooked window handles. Every layout call takes the metrics from
 * ComputeLayoutMetrics, so most tests start from 96 dpi at 15 twips per pixel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "systemdata/language_texts.h"
#include "measurement/measurement.h"
#include "view/layout.h"

namespace tq {
namespace {

TEST(Layout, MetricsScaleWithTheScreen) {
  // 1440 twips per inch divided by dpi: 96 gives 15, 120 gives 12, 144 gives 10.
  EXPECT_EQ(TwipsPerPixelForDpi(96), 15);
  EXPECT_EQ(TwipsPerPixelForDpi(120), 12);
  EXPECT_EQ(TwipsPerPixelForDpi(144), 10);
  // At 96 dpi each size is a pixel count times 15: a 230 by 220 marker list, a 310 picture, and 24
  // pixels as 360.
  LayoutMetrics lm = ComputeLayoutMetrics(15, 15, 96);
  EXPECT_EQ(lm.markerListWidth, 230 * 15);
  EXPECT_EQ(lm.markerListHeight, 220 * 15);
  EXPECT_EQ(lm.initialPictureHeight, 310 * 15);
  EXPECT_EQ(lm.pixels24Y, 360);
  // 120 dpi: 230 x 1.25 + 24 = 311.5 pixels across, 275 down.
  lm = ComputeLayoutMetrics(12, 12, 120);
  // 3738 is 311.5 x 12 and 3300 is 275 x 12.
  EXPECT_EQ(lm.markerListWidth, 3738);
  EXPECT_EQ(lm.markerListHeight, 3300);
  EXPECT_EQ(lm.aScopeWidth, 132 * 12);
}

// The edges chain from left to right. The marker list ends at 3450 and a 150 gap puts the depth
// scale at 3600. Its 810 width puts the picture at 4410, the 6060 picture puts the A-scope at
// 10470, and the form adds the 1980 A-scope and 150. The minimum width counts half the picture
// (3030).
TEST(Layout, FirstLayoutAt96Dpi) {
  const LayoutMetrics lm = ComputeLayoutMetrics(15, 15, 96);
  const WindowLayout l = InitLayout(lm, true, true);
  EXPECT_EQ(l.edges.depthScaleX, 3450 + 150);
  EXPECT_EQ(l.edges.pictureX, 4410);
  EXPECT_EQ(l.edges.aScopeX, 4410 + 6060);
  EXPECT_EQ(l.edges.formWidth, 10470 + 1980 + 150);
  EXPECT_EQ(l.edges.minFormWidth, 4410 + 3030 + 1980 + 150);
  EXPECT_EQ(l.mklist, (TwipRect{75, 75, 3450, 3300}));
  // Labels stack below the marker list; each top is the previous top plus its height plus a gap,
  // e.g. 3450 + 225 + 30 = 3705.
  EXPECT_EQ(l.lblCursor, (TwipRect{75, 3450, 3450, 225}));
  EXPECT_EQ(l.lblCursorX[0], (TwipRect{225, 3705, 1725, 225}));
  EXPECT_EQ(l.lblCursorX[1], (TwipRect{1950, 3705, 1725, 225}));
  EXPECT_EQ(l.lblCursorY[1].top, 3705 + 225 + 30);
  EXPECT_EQ(l.lblYuudenritu[0], (TwipRect{75, 4215, 3450, 225}));
  EXPECT_EQ(l.lblYuudenritu[1], (TwipRect{1950, 4215, 1125, 225}));
  EXPECT_EQ(l.lbl_GPSDate.top, 4440 + 15);
  EXPECT_EQ(l.lbl_Location.top, 4455 + 240);
  EXPECT_EQ(l.lblTire[0].top, 4695 + 225 + 15);
  EXPECT_EQ(l.lblTire[1].left, 1950);
  EXPECT_EQ(l.lblSpeed[0], (TwipRect{75, 4935 + 225 + 15, 1950 - 75 - 1, 225}));
  EXPECT_EQ(l.picb, (TwipRect{4410, 75, 6060, 4650}));
  EXPECT_EQ(l.picd, (TwipRect{3600, 75, 810, 4650}));
  EXPECT_EQ(l.hsc, (TwipRect{4410, 4725, 6060, kScrollBarHeight}));
  // xbar sits 30 twips inside the picture's right edge, starts 330 below its top and is 360
  // shorter than it.
  EXPECT_EQ(l.xbar, (TwipRect{10470 - 30, 75 + 330, 30, 4650 - 360}));
  EXPECT_EQ(l.ybar, (TwipRect{4440, 405, 6000, 30}));
  EXPECT_EQ(l.pica, (TwipRect{10470, 75, 1980, 4650}));
  EXPECT_EQ(l.ClrBar, (TwipRect{10470, 75, 1980, 300}));
  EXPECT_EQ(l.yabar, (TwipRect{10500, 405, 1920, 30}));
  EXPECT_EQ(l.windowWidth, l.edges.formWidth);
  EXPECT_EQ(l.windowHeight, 4725 + kScrollBarHeight + 1650);
}

// The first text is padded on the left to five characters ("  No.") and the second to eight ("
// X"). The saved texts are restored at the end so other tests see the originals.
TEST(Layout, MarkerListHeaderRow) {
  const LanguageTexts saved = gLanguageTexts;
  gLanguageTexts.MarkerList[0] = "No.";
  gLanguageTexts.MarkerList[1] = "Distance";
  gLanguageTexts.MarkerList[2] = "Depth-of-cover";
  EXPECT_EQ(MarkerListHeaderRow(), "  No.DistanceDepth-of-cover");
  gLanguageTexts.MarkerList[1] = "X";
  EXPECT_EQ(MarkerListHeaderRow(), "  No.       XDepth-of-cover");
  gLanguageTexts = saved;
}

TEST(Layout, WindowOptionsMoveThePanels) {
  const LayoutMetrics lm = ComputeLayoutMetrics(15, 15, 96);
  WindowLayout l = InitLayout(lm, true, true);
  const WindowLayout first = l;
  // With the second flag false the window loses exactly the A-scope width while the picture and
  // A-scope keep their places.
  ReLayout(lm, true, false, l);
  EXPECT_EQ(l.windowWidth, first.windowWidth - lm.aScopeWidth);
  EXPECT_EQ(l.picb, first.picb);
  EXPECT_EQ(l.pica.left, first.pica.left);  // the A-scope keeps its place
  // With the first flag false the depth scale moves to the margin at 75 and everything to its
  // right shifts left by the same amount.
  ReLayout(lm, false, true, l);
  EXPECT_EQ(l.picd.left, 75);
  EXPECT_EQ(l.picb.left, 75 + 810);
  EXPECT_EQ(l.hsc.left, 75 + 810);
  EXPECT_EQ(l.ybar.left, 75 + 810 + 30);
  EXPECT_EQ(l.xbar, first.xbar);  // never moved by the re-layout
  EXPECT_EQ(l.picb.width, first.picb.width);
  EXPECT_EQ(l.picb.top, first.picb.top);
}

TEST(Layout, PictureHeights) {
  const LayoutMetrics lm = ComputeLayoutMetrics(15, 15, 96);
  // An unknown file type yields no heights at all.
  EXPECT_FALSE(SetPictureHeight(lm, kFileTypeUnknown, 0, 75).has_value());
  auto h = SetPictureHeight(lm, kFileTypeWqd, 0, 75);
  EXPECT_EQ(h->pictureHeight, 536 * 15);
  EXPECT_EQ(h->xbarHeight, 536 * 15 - 360);
  EXPECT_EQ(h->hscTop, 75 + 536 * 15);
  EXPECT_EQ(h->windowHeight, 9075);
  // This call gives no window height but sets recordFormHeight instead.
  h = SetPictureHeight(lm, kFileTypeTxd, 1, 75);
  EXPECT_EQ(h->pictureHeight, 408 * 15);
  EXPECT_FALSE(h->windowHeight.has_value());
  EXPECT_TRUE(h->recordFormHeight);
  struct {
    bool m50;
    int16_t cover;
    int rows, window;
  } steps[] = {{false, 0, 537, 9075}, {false, 1, 281, 5427}, {true, 0, 792, 12900},
               {true, 1, 408, 7140}};
  for (auto s : steps) {
    const PictureHeights p = PictureStepHeights(lm, s.m50, s.cover, 75);
    EXPECT_EQ(p.pictureHeight, s.rows * 15);
    EXPECT_EQ(p.windowHeight, s.window);
    EXPECT_EQ(p.hscTop, 75 + s.rows * 15);
  }
}

TEST(Layout, ScrollRange) {
  // A scan no wider than the picture gives 1..1. 1000 columns in 400 give 601 = 1000 - 400 + 1,
  // written in reverse order for direction 1. 801 / 2 is 400 by integer division.
  EXPECT_EQ(ComputeScrollRange(300, 400, 0), (ScrollRange{1, 1}));
  EXPECT_EQ(ComputeScrollRange(300, 400, 1), (ScrollRange{1, 1}));
  EXPECT_EQ(ComputeScrollRange(1000, 400, 0), (ScrollRange{1, 601}));
  EXPECT_EQ(ComputeScrollRange(1000, 400, 1), (ScrollRange{601, 1}));
  EXPECT_EQ(ComputeScrollRange(801 / 2, 400, 0), (ScrollRange{1, 1}));
  EXPECT_EQ(ComputeScrollRange(401, 400, 1), (ScrollRange{2, 1}));
}

TEST(Layout, BlitOfTheMarkerPicture) {
  // Direction 0: picture column 0 shows source column v.
  EXPECT_EQ(BModeBlitRect(false, 0, 0, false, 1000, 50, 400), (BlitRect{49, -1, 400, 536}));
  EXPECT_EQ(BModeBlitRect(true, 1, 0, true, 500, 1, 400), (BlitRect{0, -1, 500, 408}));
  // Direction 1: position 1 shows the right-hand end, the largest its left-hand end.
  EXPECT_EQ(BModeBlitRect(true, 0, 1, false, 1000, 1, 400), (BlitRect{600, 0, 400, 792}));
  EXPECT_EQ(BModeBlitRect(true, 0, 1, false, 1000, 601, 400), (BlitRect{0, 0, 400, 792}));
  // A short mirrored picture ends at the right edge.
  EXPECT_EQ(BModeBlitRect(false, 1, 1, false, 300, 1, 400), (BlitRect{0, 101, 300, 280}));
}

TEST(Layout, ResizeKeepsThePictureStillAndTheHeightFixed) {
  const LayoutMetrics lm = ComputeLayoutMetrics(15, 15, 96);
  const WindowLayout l = InitLayout(lm, true, true);
  ResizeInput in;
  in.formWidth = l.edges.formWidth;
  in.minFormWidth = l.edges.minFormWidth;
  in.picbWidth = l.picb.width;
  in.minPictureWidth = l.minPictureWidth;
  in.hscTop = 75 + 537 * 15;
  in.windowHeight = 9500;
  in.innerHeight = 9000;
  in.cols = 1000;
  in.scrollValue = 100;
  in.direction = 0;

  // Left edge 30 pixels inward: the picture keeps its place, the position moves by 30.
  in.newWidth = in.formWidth - 450;
  in.rightEdgeDragged = false;
  ResizeResult r = ResizeWindow(lm, in, l.picb.left);
  EXPECT_EQ(r.picbWidth, l.picb.width - 450);
  EXPECT_EQ(r.scrollValue, 130);
  EXPECT_EQ(r.scrollRange, (ScrollRange{1, 1000 - (374 - 4) + 1}));
  EXPECT_EQ(r.picaLeft, l.picb.left + r.picbWidth);
  EXPECT_EQ(r.ybarWidth, r.picbWidth - 60);
  EXPECT_EQ(r.yabarLeft, r.picaLeft + 30);
  EXPECT_TRUE(r.updateCursorAndBlit);
  EXPECT_FALSE(r.limiterMinWidth.has_value());
  // The height follows the scroll bar: its top plus its height plus 500 and 120.
  EXPECT_EQ(r.windowHeight, in.hscTop + kScrollBarHeight + 500 + 120);
  EXPECT_TRUE(RightEdgeDragged(950, 100, 1000));
  EXPECT_TRUE(RightEdgeDragged(550, 100, 1000));
  EXPECT_FALSE(RightEdgeDragged(120, 100, 1000));
  // The right edge: the position stays.
  in.rightEdgeDragged = true;
  EXPECT_EQ(ResizeWindow(lm, in, l.picb.left).scrollValue, 100);
  // Mirrored: the right edge moves the position, clamped to the range.
  in.direction = 1;
  in.scrollValue = 620;
  // 631 = 1000 - 370 + 1 is the range's low end in mirrored order, and position 620 is pulled up
  // to it.
  r = ResizeWindow(lm, in, l.picb.left);
  EXPECT_EQ(r.scrollRange, (ScrollRange{631, 1}));
  EXPECT_EQ(r.scrollValue, 631);
  // A short scan: range 1..1 and position 1.
  in.cols = 200;
  r = ResizeWindow(lm, in, l.picb.left);
  EXPECT_EQ(r.scrollRange, (ScrollRange{1, 1}));
  EXPECT_EQ(r.scrollValue, 1);
  // Narrower than the narrowest: snap back, the limiter set; the range follows the
  // narrowest box (202 - 4 pixels inside) so the end stays in reach, and the position
  // stays unless it lies past the range.
  in.newWidth = in.minFormWidth - 15;
  in.cols = 1000;
  in.scrollValue = 700;
  // 803 = 1000 - 198 + 1; 700 lies inside that range, so no new position is returned.
  r = ResizeWindow(lm, in, l.picb.left);
  EXPECT_EQ(r.windowWidth, in.minFormWidth);
  EXPECT_EQ(r.picbWidth, l.minPictureWidth);
  EXPECT_EQ(r.limiterMinWidth, in.minFormWidth);
  EXPECT_EQ(r.scrollRange, (ScrollRange{1000 - 198 + 1, 1}));
  EXPECT_FALSE(r.scrollValue.has_value());
  EXPECT_TRUE(r.updateCursorAndBlit);
  in.direction = 0;
  in.scrollValue = 900;
  r = ResizeWindow(lm, in, l.picb.left);
  EXPECT_EQ(r.scrollRange, (ScrollRange{1, 803}));
  EXPECT_EQ(r.scrollValue, 803);
  in.cols = 200;
  // 200 - 198 + 1 = 3.
  EXPECT_EQ(ResizeWindow(lm, in, l.picb.left).scrollRange, (ScrollRange{1, 3}));
  // A half-height picture: the statistics labels set the height.
  in.hscTop = 75 + 281 * 15;
  EXPECT_EQ(ResizeWindow(lm, in, l.picb.left).windowHeight, kLowestStatisticsLabelBottom + 620);
}

// The constructor takes the screen size in twips and twips per pixel and keeps pixels. 4500 / 15 =
// 300, and 4514 also gives 300 by integer division. Negative input gives 0; a max of 0 restores
// the screen's 1920. 9075 / 15 = 605. Initialize succeeds once per limiter, and the registry
// answers only for the handle it hooked.
TEST(Layout, SizeLimiter) {
  LimiterRegistry registry;  // outlives the limiter, which leaves it when it ends
  CLimitForm limiter(1920 * 15, 1080 * 15, 15, 15);
  EXPECT_EQ(limiter.MaxWidth(), 1920);
  EXPECT_EQ(limiter.MaxHeight(), 1080);
  EXPECT_EQ(limiter.MinWidth(), 0);
  limiter.SetMinWidth(4500);
  EXPECT_EQ(limiter.MinWidth(), 300);
  limiter.SetMinWidth(4514);
  EXPECT_EQ(limiter.MinWidth(), 300);
  limiter.SetMinWidth(-1);
  EXPECT_EQ(limiter.MinWidth(), 0);
  limiter.SetMaxWidth(3000);
  EXPECT_EQ(limiter.MaxWidth(), 200);
  limiter.SetMaxWidth(0);
  EXPECT_EQ(limiter.MaxWidth(), 1920);
  limiter.SetMinHeight(9075);
  limiter.SetMaxHeight(9075);
  EXPECT_EQ(limiter.trackSize().minHeight, 605);
  EXPECT_EQ(limiter.trackSize().maxHeight, 605);
  EXPECT_TRUE(limiter.Initialize(42, &registry));
  EXPECT_FALSE(limiter.Initialize(42, &registry));
  EXPECT_EQ(limiter.hwnd(), 42);
  EXPECT_EQ(registry.Answer(42)->maxHeight, 605);
  EXPECT_FALSE(registry.Answer(7).has_value());
}

// Both limiters hook handle 9. The first one registered answers (3000 / 15 = 200) while it lives,
// and a repeated HookWindow adds no duplicate. When it ends the second answers (6000 / 15 = 400),
// and the handle is unhooked only after the last limiter ends.
TEST(Layout, TwoLimitersOnOneWindow) {
  LimiterRegistry registry;
  auto first = std::make_unique<CLimitForm>(1920 * 15, 1080 * 15, 15, 15);
  auto second = std::make_unique<CLimitForm>(1920 * 15, 1080 * 15, 15, 15);
  first->SetMinWidth(3000);
  second->SetMinWidth(6000);
  first->Initialize(9, &registry);
  second->Initialize(9, &registry);
  registry.HookWindow(first.get());  // registering again changes nothing
  EXPECT_EQ(registry.Answer(9)->minWidth, 200);
  first.reset();  // the first ends: the window stays hooked, the second answers
  EXPECT_TRUE(registry.IsHooked(9));
  EXPECT_EQ(registry.Answer(9)->minWidth, 400);
  second.reset();
  EXPECT_FALSE(registry.IsHooked(9));
}

}  // namespace
}  // namespace tq

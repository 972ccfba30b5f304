// Settings read from a file can hold anything: the view's routines must answer every
// combination with a result or a failure, never a crash or an endless loop.
#include <gtest/gtest.h>

#include <cstdint>

#include "view/bmode_image.h"
#include "view/cursor.h"
#include "view/depth_scale.h"
#include "view/view_fixtures.h"

namespace tq {
namespace {

// This is a linear congruential step with the Numerical Recipes constants. Dropping the low 8 bits
// avoids their short cycles, and the fixed seed makes every run draw the same sequence.
template <typename T, size_t N>
T Pick(const T (&values)[N], uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return values[(seed >> 8) % N];
}

TEST(ViewRobustness, OddSettingsNeverCrash) {
  testing::InstallSyntheticTables();
  // Each list mixes valid values with out-of-range ones: negative values, zero, huge values and
  // empty units.
  const int16_t ranges[] = {-4, -1, 0, 1, 2, 3, 4, 5, 6, 100};
  const int16_t directions[] = {0, 1, 5, -1};
  const int16_t covers[] = {0, 1, 7};
  const int32_t adjusts[] = {-1000, -100, -99, 0, 4, 2000000000};
  const char* units[] = {"m", "cm", "mm", "inch", "", "ns"};
  const int32_t scales[] = {0, 1};
  const int32_t lines[] = {-5, 0, 3, 100000};
  const int32_t counts[] = {0, 1, 2, 3, 7, 9};
  const int16_t capacities[] = {0, 5, 8000, -3};
  const int32_t dataSizes[] = {0, 9, 100000};
  const int32_t colors[] = {-1, 0, 5, 11, 12, 99};
  const double ers[] = {0, 8.0, 1.9, 20.0, 20.1, -3, 1e300};
  const int32_t cursorsX[] = {-5, 0, 1, 4, 9, 1 << 30};
  const int32_t cursorsY[] = {-5, 0, 1, 300, 800, 1 << 30};

  uint32_t seed = 12345;
  for (int round = 0; round < 400; ++round) {
    // Rounds alternate, even rounds M30 and odd rounds M50.
    const bool m50 = round % 2 == 1;
    // Values span -35000 to 34999, beyond 16 bits, so the routines also see samples out of range.
    auto value = [](int t, int s) { return (t * 977 + s * 131) % 70000 - 35000; };
    // Only 7 traces are built, while TraceCount, capacity and XDataSize may claim 0, 9, 100000 or
    // negative sizes.
    Measurement m = m50 ? testing::MakeProcessedM50(7, value) : testing::MakeProcessedM30(7, value);
    DataInfo& d = m.dataInfo;
    d.ViewRange = Pick(ranges, seed);
    d.Direction = Pick(directions, seed);
    d.CoverMagnification = Pick(covers, seed);
    d.XAdjust = Pick(adjusts, seed);
    d.XUnit = Pick(units, seed);
    d.YUnit = Pick(units, seed);
    d.XScale = Pick(scales, seed);
    d.ProcessingLine = Pick(lines, seed);
    d.TraceCount = Pick(counts, seed);
    m.traceCapacity = Pick(capacities, seed);
    d.XDataSize = Pick(dataSizes, seed);
    d.Color = Pick(colors, seed);
    d.Er = Pick(ers, seed);
    if (m50) m.processed768M50.row(1)[0] = 1;

    QImage image;
    const bool built = MakeBModeImage(m, image);
    // A false return or a null image is accepted. Only a built picture must have its model's fixed
    // height.
    if (built && !image.isNull()) {
      EXPECT_EQ(image.height(), m50 ? kBModeHeightM50 : kBModeHeightM30);
    }
    std::vector<int32_t> rows;
    QImage scale;
    DrawDepthScale(m, rows, scale);
    CursorControls c;
    c.picbWidth = 404 * 15;
    c.picbHeight = 792 * 15;
    c.picbInsideWidth = 400;
    c.picaHeight = 792 * 15;
    c.picaInsideWidth = 128;
    // Cursor positions of up to 1 << 30 go far past the 400 by 792 inside area.
    UpdateCursor(m, c, Pick(cursorsX, seed), Pick(cursorsY, seed), true, true);
    (m50 ? DrawClrBarM50 : DrawClrBarM30)(d.Color, kPictureBoxBackground);
  }
}

}  // namespace
}  // namespace tq

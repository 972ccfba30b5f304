// Writes the pictures of a synthetic scan to PNG files for a person to look at, when
// TQ_VIEW_PREVIEW_DIR names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <cmath>
#include <memory>

#include "systemdata/system_tables.h"
#include "view/bmode_image.h"
#include "view/cursor.h"
#include "view/depth_scale.h"
#include "view/view_fixtures.h"

namespace tq {
namespace {

// A scan with the surface wave on top and three rebars as hyperbolas.
int32_t Scan(int t, int s, int full) {
  // depth is the sample's fraction of the trace. For example, s = 768 of 1536 gives 0.5.
  const double depth = double(s) / full;
  // The surface wave is a sine whose amplitude falls by a factor of e every 60 samples.
  double v = 9000 * std::sin(s * 0.09) * std::exp(-s / 60.0);
  for (double rebarTrace : {150.0, 400.0, 650.0}) {
    const double dx = (t - rebarTrace) * 0.004;
    // arrival traces a hyperbola with its apex of 0.3 at the rebar's trace. Fifty traces away, dx
    // = 0.2 and arrival = sqrt(0.09 + 0.04) ≈ 0.36.
    const double arrival = std::sqrt(0.3 * 0.3 + dx * dx);
    const double d = depth - arrival;
    // Each echo is a narrow Gaussian envelope with ringing, centred where depth equals arrival.
    v += 14000 * std::exp(-d * d * 4000) * std::cos(d * 500);
  }
  return int32_t(v);
}

TEST(ViewPreview, WritePngs) {
  const QString dir = qEnvironmentVariable("TQ_VIEW_PREVIEW_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TQ_VIEW_PREVIEW_DIR not set";
  testing::InstallSyntheticTables();
  // Readable colours while the pictures are made: a blue-white-red ramp in the colour
  // columns and a grey ramp in the others; the synthetic table comes back afterwards.
  auto saved = std::make_unique<decltype(gColorTableM50)>(gColorTableM50);
  // This covers each of the 12 colour columns and every 16-bit value.
  for (int c = 0; c <= 11; ++c) {
    for (int v = -32768; v <= 32767; ++v) {
      // a grows with |v| and saturates at 255 once |v| reaches 16320.
      const int a = std::min(255, std::abs(v) / 64);
      int32_t colour;
      if (c <= 2 || (c >= 5 && c <= 7)) {
        // Positive values keep the low byte at 255 and negative values keep the third byte at 255.
        // The other two bytes fall by a, so values near zero are white.
        colour = v >= 0 ? (255 | ((255 - a) << 8) | ((255 - a) << 16))
                        : ((255 - a) | ((255 - a) << 8) | (255 << 16));
      } else {
        // Each step of 256 in v moves the grey one level from 128, so v = -32768 gives 0 and v =
        // 32767 gives 255.
        const int g = std::clamp(128 + v / 256, 0, 255);
        colour = g | (g << 8) | (g << 16);
      }
      gColorTableM50(c, v) = colour;
    }
  }
  auto savedDepth = std::make_unique<decltype(gDepthTableM50)>(gDepthTableM50);
  for (int k = 20; k <= 200; ++k) {
    // Depth grows linearly with s and falls with sqrt(k / 10). For example, k = 80 and s = 1536
    // give 12 * 150 / 2.83 ≈ 636.
    for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s / 128.0 * 150.0 / std::sqrt(k / 10.0);
  }
  // Each shot yields one set of PNGs under its name. An er of 0 switches the vertical unit to ns.
  struct Shot {
    const char* name;
    int16_t range, cover, direction;
    int32_t color;
    const char* xUnit;
    double er;
  } shots[] = {
      {"m50_standard", 1, 0, 0, 0, "m", 8.0},  {"m50_shallow_mirrored", 0, 0, 1, 6, "cm", 6.2},
      {"m50_deepW_half", 5, 1, 0, 1, "inch", 0.0},
  };
  for (const Shot& s : shots) {
    // A fresh 800-trace measurement per shot keeps one shot's settings out of the next.
    Measurement m = testing::MakeProcessedM50(800, [](int t, int smp) { return Scan(t, smp, 1536); });
    m.dataInfo.ViewRange = s.range;
    m.dataInfo.CoverMagnification = s.cover;
    m.dataInfo.Direction = s.direction;
    m.dataInfo.Color = s.color;
    m.dataInfo.XUnit = s.xUnit;
    m.dataInfo.YUnit = s.er == 0 ? "ns" : "cm";
    m.dataInfo.Er = s.er;
    m.dataInfo.ProcessingLine = 300;
    // Column 0 is the flag word, which the fixture leaves 0. Traces 100 and 500 get 1.
    m.processed768M50.at(100, 0) = 1;
    m.processed768M50.at(500, 0) = 1;
    QImage picture, scale;
    std::vector<int32_t> rows;
    ASSERT_TRUE(MakeBModeImageM50(m, picture));
    ASSERT_TRUE(DrawDepthScaleM50(m.dataInfo, rows, scale));
    picture.save(QDir(dir).filePath(QString("%1_picture.png").arg(s.name)));
    // The window's middle as the user sees it: scale, the first 404 columns, A-scope with
    // the colour bar over its top.
    CursorControls controls;
    // The box sizes are the inside pixel sizes times 15.
    controls.picbWidth = 404 * 15;
    controls.picbHeight = 792 * 15;
    controls.picbInsideWidth = 404;
    controls.picaHeight = 792 * 15;
    controls.picaInsideWidth = 128;
    const CursorUpdate cursor = UpdateCursorM50(m, controls, 150, 300, true, true);
    QImage aScope(132, 792, QImage::Format_RGB32);
    // With no A-scope points, an empty list is painted, leaving only the background and axis.
    PaintAScope(aScope, cursor.aScope.value_or(std::vector<QPoint>{}), cursor.aScopeAxisBottom,
                kPictureBoxBackground);
    // The window is the 50-pixel scale, 404 picture columns and the 132-pixel A-scope side by
    // side.
    QImage window(50 + 404 + 132, 792, QImage::Format_RGB32);
    window.fill(kPictureBoxBackground);
    {
      QPainter p(&window);
      p.drawImage(0, 0, scale);
      // When Direction is 1, the window takes the picture's last 404 columns instead of its first.
      p.drawImage(50, 0, picture, s.direction == 1 ? picture.width() - 404 : 0, 0, 404, 792);
      p.drawImage(454, 0, aScope);
      p.drawImage(454, 0, DrawClrBarM50(s.color).image);
      // A one-pixel white line is drawn for ProcessingLine 300, 22 rows lower.
      p.fillRect(50, 300 + 22, 404, 1, Qt::white);
    }
    window.save(QDir(dir).filePath(QString("%1_window.png").arg(s.name)));
    scale.save(QDir(dir).filePath(QString("%1_scale.png").arg(s.name)));
    DrawClrBarM50(s.color).image.save(QDir(dir).filePath(QString("%1_bar.png").arg(s.name)));
  }
  // M30: a 12-bit scan centred on 2048, mirrored, in the standard W range.
  auto savedGradation = std::make_unique<decltype(gGradationTableM30)>(gGradationTableM30);
  const auto savedPalette = gColorPaletteM30;
  const auto savedGrey = gGreyPaletteM30;
  for (int g = 0; g <= 11; ++g) {
    // Levels 1 to 256 map to 1 to 128: level 1 gives 1 and level 256 gives 257 / 2 = 128.
    for (int level = 1; level <= 256; ++level) gGradationTableM30(g, level) = (level + 1) / 2;
  }
  for (int i = 0; i <= 128; ++i) {
    // a is four times the distance from index 64, so index 0 and index 128 both saturate at 255.
    const int a = std::min(255, std::abs(i - 64) * 4);
    gColorPaletteM30[i] = i >= 64 ? (255 | ((255 - a) << 8) | ((255 - a) << 16))
                                  : ((255 - a) | ((255 - a) << 8) | (255 << 16));
    // The level is doubled, capped at 255 and copied into all three bytes by multiplying by
    // 0x010101.
    gGreyPaletteM30[i] = std::min(255, i * 2) * 0x010101;
  }
  {
    Measurement m = testing::MakeProcessedM30(
        900, [](int t, int smp) { return 2048 + Scan(t, smp, 1024) / 16; });
    m.dataInfo.ViewRange = 4;
    m.dataInfo.Direction = 1;
    m.dataInfo.Color = 0;
    m.dataInfo.XUnit = "m";
    m.dataInfo.ProcessingLine = 200;
    // The flag word of trace 301 gets 48.
    m.processed512M30.at(301, 0) = 48;
    QImage picture;
    ASSERT_TRUE(MakeBModeImageM30(m, picture));
    picture.save(QDir(dir).filePath("m30_standardW_mirrored_picture.png"));
    DrawClrBarM30(0).image.save(QDir(dir).filePath("m30_bar.png"));
  }
  *(&gGradationTableM30) = *savedGradation;
  gColorPaletteM30 = savedPalette;
  gGreyPaletteM30 = savedGrey;
  gColorTableM50 = *saved;
  gDepthTableM50 = *savedDepth;
}

}  // namespace
}  // namespace tq

/*
 * Fills the program's global palettes, gradation, colour and depth tables and its language texts
 * with patterned values, and builds a measurement and images whose contents follow from their
 * coordinates, so export tests can predict exact output. InstallExportTables and
 * InstallExportTexts overwrite shared globals for every later test; MakeExportMeasurement fills
 * both trace matrices of one model from one sample function.
 */
#include "export/export_fixture.h"

#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "view/bmode_image.h"

namespace tq::testing {

void InstallExportTables() {
  for (int i = 0; i <= 128; ++i) {
    gColorPaletteM30[size_t(i)] = i | (1 << 8);
    gGreyPaletteM30[size_t(i)] = i * 0x010101;
  }
  for (int g = 0; g <= 11; ++g) {
    for (int level = 1; level <= 256; ++level) gGradationTableM30(g, level) = std::min(level, 128);
  }
  for (int c = 0; c <= 11; ++c) {
    int32_t* row = gColorTableM50.row(c);
    for (int v = -32768; v <= 32767; ++v) {
      const int u = v + 32768;
      // Each M50 entry packs the high byte of the shifted sample, the row and its low byte; v =
      // -32512 gives u = 256, so 1 | (c << 8).
      row[u] = (u >> 8) | (c << 8) | ((u & 255) << 16);
    }
  }
  for (int k = 20; k <= 200; ++k) {
    // Depth is s * 1000 / k, so k = 100 and s = 50 give 500.
    for (int s = 1; s <= 1024; ++s) gDepthTableM30(k, s) = float(s * 1000.0 / k);
    for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s * 1000.0 / k;
  }
}

namespace {
template <size_t N>
void Fill(std::array<QString, N>& texts, const char* tag) {
  // Each entry is the tag followed by its index, as CUR0, CUR1.
  for (size_t i = 0; i < N; ++i) texts[i] = QStringLiteral("%1%2").arg(QLatin1String(tag)).arg(i);
}
}  // namespace

void InstallExportTexts() {
  LanguageTexts& t = gLanguageTexts;
  Fill(t.PrcsCap, "PRCS");
  Fill(t.Cursor, "CUR");
  Fill(t.DataCap, "DATA");
  Fill(t.Menu3, "SENS");
  Fill(t.Tire, "TIRE");
  t.Tire[3].clear();
  Fill(t.Speed, "SPD");
  t.Speed[9].clear();
  Fill(t.Jpeg, "J");
  Fill(t.MarkerList, "E");
  for (int n = 1; n <= 40; ++n) gMessageTexts[size_t(n)] = QStringLiteral("MSG%1").arg(n);
}

Measurement MakeExportMeasurement(bool m50, int traces, const SampleFn& value) {
  Measurement m;
  m.fileType = m50 ? kFileTypeZtx : kFileTypeWqd;
  m.fileName = {QStringLiteral("/data/LINE01.ZTX"), QStringLiteral("LINE01.ZTX")};
  DataInfo& d = m.dataInfo;
  d.TraceCount = traces;
  d.XDataSize = traces;
  d.Date = QStringLiteral("2024/05/01 10:20:30");
  d.DataNo = 7;
  d.Direction = 0;
  d.Er = 8.0;
  d.Color = 0;
  d.Processing = 1;
  d.Stc = 0;
  d.Gain = 3;
  d.ViewRange = 0;
  d.CoverMagnification = 0;
  m.traceCapacity = int16_t(traces);
  const int fine = m50 ? kSamplesM50x2 : kSamplesM30x2;
  const int coarse = m50 ? kSamplesM50 : kSamplesM30;
  TraceMatrix& f = m50 ? m.processed1536M50 : m.processed1024M30;
  TraceMatrix& c = m50 ? m.processed768M50 : m.processed512M30;
  f.resize(1, traces, fine);
  c.resize(1, traces, coarse);
  for (int t = 1; t <= traces; ++t) {
    for (int s = 1; s <= fine; ++s) f.at(t, s) = value ? value(t, s) : (m50 ? 0 : 2048);
    // The coarse matrix takes every second fine sample: coarse s = 3 reads value(t, 6). With no
    // function, every sample is 2048 for M30 and 0 for M50.
    for (int s = 1; s <= coarse; ++s) c.at(t, s) = value ? value(t, 2 * s) : (m50 ? 0 : 2048);
  }
  return m;
}

// Column 300 gives red 44, green 1, blue 200.
QRgb ColumnColour(int column) { return qRgb(column & 255, (column >> 8) & 255, 200); }

QImage MakeMarkImage(const Measurement& m) {
  // At least one column, even when PictureColumns gives zero or less.
  const int width = std::max(1, PictureColumns(m.dataInfo));
  QImage image(width, m.isM50() ? kBModeHeightM50 : kBModeHeightM30, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, ColumnColour(x));
  }
  return image;
}

QImage MakeScaleImage(const Measurement& m) {
  QImage image(50, m.isM50() ? 792 : 536, QImage::Format_RGB32);
  image.fill(kScaleColour);
  return image;
}

}  // namespace tq::testing

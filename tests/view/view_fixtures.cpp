/*
 * Fills the global system tables with simple, decodable values and builds processed measurements
 * from a sample function for the view tests. InstallSyntheticTables writes the tables only on its
 * first call in a process. MakeProcessedM30 and MakeProcessedM50 fill both resolutions of a
 * model's processed arrays through Fill.
 */
#include "view/view_fixtures.h"

#include <algorithm>

#include "systemdata/system_tables.h"

namespace tq::testing {

void InstallSyntheticTables() {
  // The static flag makes every later call a no-op, so a test that overwrites a table must put it
  // back itself.
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int g = 0; g <= 11; ++g) {
    for (int level = 1; level <= 256; ++level) gGradationTableM30(g, level) = std::min(level, 128);
  }
  for (int i = 0; i <= 128; ++i) {
    gColorPaletteM30[i] = i | (1 << 8);
    gGreyPaletteM30[i] = i | (i << 8) | (i << 16);
  }
  for (int c = 0; c <= 11; ++c) {
    for (int v = -32768; v <= 32767; ++v) {
      const int u = v + 32768;
      // Offsetting v makes u run from 0 to 65535. For example, v = 0 gives u = 32768: the low byte
      // is 128, the second byte is c and the third byte is 0.
      gColorTableM50(c, v) = (u >> 8) | (c << 8) | ((u & 255) << 16);
    }
  }
  for (int k = 20; k <= 200; ++k) {
    for (int s = 1; s <= 1024; ++s) gDepthTableM30(k, s) = float(s * 1000.0 / k);
    for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s * 1000.0 / k;
  }
}

// This inverts the table: for v = 0, red 128 and blue 0 give 32768 - 32768 = 0.
int DecodeM50(QRgb pixel) { return ((qRed(pixel) << 8) | qBlue(pixel)) - 32768; }
int DecodeM50Column(QRgb pixel) { return qGreen(pixel); }

namespace {

void Fill(TraceMatrix& matrix, int firstRow, int traces, int lastCol, const SampleFn& value,
          int factor) {
  matrix.resize(firstRow, traces, lastCol);
  for (int t = 1; t <= traces; ++t) {
    // With factor 2, column s of the half-resolution array holds value(t, 2s).
    for (int s = 1; s <= lastCol; ++s) matrix.at(t, s) = value(t, s * factor);
  }
}

}  // namespace

// The stored-resolution arrays hold the value of the even doubled sample (half-sample h
// is sample 2h), so value(t, s) reads the same through either array.
Measurement MakeProcessedM30(int traces, const SampleFn& value) {
  Measurement m;
  m.fileType = kFileTypeWqd;
  m.dataInfo.TraceCount = traces;
  m.dataInfo.Direction = 0;
  Fill(m.processed1024M30, 1, traces, kSamplesM30x2, value, 1);
  Fill(m.processed512M30, 1, traces, kSamplesM30, value, 2);
  return m;
}

Measurement MakeProcessedM50(int traces, const SampleFn& value) {
  Measurement m;
  m.fileType = kFileTypeZtx;
  m.dataInfo.TraceCount = traces;
  m.dataInfo.Direction = 0;
  m.traceCapacity = 8000;
  m.dataInfo.XDataSize = traces;
  Fill(m.processed1536M50, 1, traces, kSamplesM50x2, value, 1);
  Fill(m.processed768M50, 1, traces, kSamplesM50, value, 2);
  return m;
}

}  // namespace tq::testing

#pragma once
// The permittivity at which the depth table of the measurement's model places the sample
// shown at a display row at a depth the user knows.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace tq {

struct Measurement;

// Number of the message shown when the typed depth lies outside the table at the row.
constexpr int kMessageDepthOutsideTable = 22;

// Shows message `number` of gMessageTexts (exclamation icon, OK button) titled `title`.
// The data window passes its message-box adapter; tests record the call.
using ShowMessageFn = std::function<void(int number, const QString& title)>;

// Depths of one table row at permittivity x 10 = 20..200 (index 0 = 2.0).
using DepthColumnM30 = std::array<float, 181>;
using DepthColumnM50 = std::array<double, 181>;

struct PermittivityResult {
  // The sample lies outside the depth tables (or the depth does not fit in single
  // precision): there is no value and nothing was shown; the calling command reports
  // errorText in its own error box and keeps the permittivity it has.
  bool error = false;
  QString errorText;
  // Otherwise the permittivity to adopt: 2.0..20.0 in steps of 0.1, or the measurement's
  // current one (in single precision) after message 22.
  float value = 0.0f;
};

// Permittivity x 10 (20..200) found for depth v (mm) in one table row, or 0 when v lies
// outside it. M30 compares in single precision, M50 in double.
int FindPermittivityIndexM30(float v, const DepthColumnM30& depths);
int FindPermittivityIndexM50(double v, const DepthColumnM50& depths);

// The permittivity for a depth typed in centimetres (> 0) at the cursor's display row
// (1 at the top of the picture), under the measurement's display range and cover
// magnification. Shows message 22 through showMessage when the depth lies outside the
// table at that row; never changes the measurement.
PermittivityResult CalcPermittivityFromDepth(const Measurement& m, double depthCm,
                                             int32_t cursorRow,
                                             const ShowMessageFn& showMessage);

// The same calculation for the sample index halfSample of the stored trace (1..512 for
// M30, 1..768 for M50), with the program's depth tables. depthCm > 0.
PermittivityResult CalcPermittivityFromDepthAtSample(const Measurement& m, double depthCm,
                                                     int32_t halfSample,
                                                     const ShowMessageFn& showMessage);

}  // namespace tq

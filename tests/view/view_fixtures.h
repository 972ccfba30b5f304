#pragma once
// Synthetic system tables and processed measurements for the view tests.
//
// Tables (installed by InstallSyntheticTables):
//   M30 gradation g, level L -> palette index min(L, 128) (+0 for every g)
//   M30 colour palette i -> red i, green 1, blue 0; grey palette i -> (i, i, i)
//   M50 colour table column c, value v -> red (v + 32768) >> 8, green c, blue (v + 32768) & 255
//   depth tables: k, s -> s * 1000 / k millimetres
// so an M50 pixel tells the sample value it shows (DecodeM50).

#include <QImage>

#include <functional>

#include "measurement/measurement.h"

namespace tq::testing {

void InstallSyntheticTables();

// The sample value an M50 pixel shows under the synthetic colour table.
int DecodeM50(QRgb pixel);
// The M50 column an M50 pixel was looked up in.
int DecodeM50Column(QRgb pixel);

using SampleFn = std::function<int32_t(int trace, int sample)>;

// A measurement whose processed traces hold value(t, s) (flag words 0).
Measurement MakeProcessedM30(int traces, const SampleFn& value);
Measurement MakeProcessedM50(int traces, const SampleFn& value);

}  // namespace tq::testing

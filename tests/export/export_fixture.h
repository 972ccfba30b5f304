#pragma once
// Small system tables, language texts and processed measurements for the export tests.
//
// Tables: M30 gradation g, level L -> palette index min(L, 128); colour palette i ->
// red i, green 1; grey palette i -> (i, i, i). M50 colour column c, value v -> red
// (v + 32768) >> 8, green c, blue (v + 32768) & 255. Depth tables: k, s -> s * 1000 / k mm.
// Language texts: every caption entry n of a tag reads "<tag><n>" (e.g. "PRCS2").

#include <QImage>

#include <functional>

#include "measurement/measurement.h"

namespace tq::testing {

void InstallExportTables();
void InstallExportTexts();

using SampleFn = std::function<int32_t(int trace, int sample)>;

// A processed measurement of n traces (file type 7 for M30, 10 for M50) whose display
// samples are value(t, s), with the date 2024/05/01 and data number 7.
Measurement MakeExportMeasurement(bool m50, int traces, const SampleFn& value = {});

// A marked picture as wide as the picture columns, each column its own colour
// (ColumnColour), and a depth scale of one colour.
QImage MakeMarkImage(const Measurement& m);
QImage MakeScaleImage(const Measurement& m);
QRgb ColumnColour(int column);
constexpr QRgb kScaleColour = 0xFF3050A0;

}  // namespace tq::testing

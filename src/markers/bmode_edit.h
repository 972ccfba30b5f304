#pragma once
// The B-mode edit commands that need no window: the processing mode of each menu item,
// the peaks of a processed trace, snapping the cursor to the strongest echo near it,
// stepping it through the peaks of its trace, and reading the depth typed for the
// permittivity back-calculation.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

// Items of the B-mode edit menu (the pop-up Menu10 and the menu bar's Menu14).
enum BModeEditItem : int {
  kEditAddMarker = 0,
  kEditDeleteMarkers = 1,
  kEditMarkerGroup = 2,
  kEditAutoMarker = 3,
  kEditFirstProcessing = 4,
  kEditUserSurfaceWave = 6,
  kEditAverageWave = 9,
  kEditLastProcessing = 10,
  kEditPeakFilter = 11,
  kEditPermittivity = 12,
  kEditItemCount = 13,
};

// The processing mode an item 4..10 selects (4 raw 0, 5 fixed surface wave 1, 6 user
// surface wave 5, 7 manual surface wave 2, 8 subtraction 3, 9 average wave 4, 10 the
// automatic sensitivity 6); -1 for other items.
int ProcessingModeOfItem(int item);
// The item of a processing mode (the inverse), -1 outside 0..6.
int ItemOfProcessingMode(int mode);

// Samples (1..limit) of the processed trace (processed512M30 or processed768M50) at the
// apex of each run of values above 2048, in depth order; the shallowest of equal values.
std::vector<int32_t> FindTracePeaks(const Measurement& m, int32_t trace);

// The cursor as the snap and the peak step leave it.
struct EditCursor {
  int32_t cursorX = 1;
  int32_t cursorY = 1;
  int32_t peakJumpTrace = 0;
  int32_t peakJumpRow = 0;
  bool operator==(const EditCursor&) const = default;
};

// Moves the cursor onto the strongest echo of the 21 x 21 traces and samples around it
// (traces 2..n - 1 only). M30 takes values in classes of 256 and the shallowest of the
// strongest class; M50 the shallowest of the strongest value. Without any candidate the
// cursor stays.
EditCursor SnapCursorToEcho(const Measurement& m, EditCursor c);

// One step of the peak walk on the cursor's trace: the first press goes to the trace's
// strongest sample; pressing again where the last step left the cursor goes to the
// strongest peak that is weaker than the sample under it.
EditCursor StepCursorToPeak(const Measurement& m, EditCursor c);

// The depth in centimetres that the answer to the back-calculation's prompt names: the
// number as typed ("." decimal sign), x 2.54 when the depth unit is "inch". Empty when
// the answer is no number or the depth is not above 0.
std::optional<double> BackCalculationDepthCm(const QString& answer, const QString& yUnit);

}  // namespace tq

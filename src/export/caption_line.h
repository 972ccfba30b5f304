#pragma once
// The caption line under an exported picture: processing mode and peak filter,
// permittivity, sensitivity, device model and, for QTZ-M50, tire option and survey speed.

#include <QString>

#include <cstdint>
#include <optional>

#include "measurement/measurement.h"

namespace tq {

// The line SetTitleText2 builds for a window holding m. Options: 0 includes the item
// (SensPrint the sensitivity, UseModelPrint the model tag, UseSpeedPrint the speed of an
// M50 window). An empty optional when a value lies outside its caption table (processing
// mode, sensitivity entry, tire option, speed caption): the caller's failure.
std::optional<QString> SetTitleText2(const Measurement& m, int16_t SensPrint, int16_t UseModelPrint,
                                     int16_t UseSpeedPrint);

}  // namespace tq

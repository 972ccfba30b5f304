#pragma once
// The marker list of a data window and its statistics, built from the marker store:
// a header row, one row per marker (number, distance, depth or time, pitch) with the
// row's marker code, the row to select, and the captions of the statistics grid
// (items 4 to 10, 12 and 13 of lblMaker).
//
// Marker codes: M30 rows carry the marker's number, M50 rows the number plus one.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "measurement/measurement.h"
#include "view/coordinates.h"

namespace tq {

struct MarkerListRow {
  QString text;
  int32_t itemData = 0;
};

struct MarkerList {
  std::vector<MarkerListRow> rows;  // row 0 is the header
  int selectedRow = -1;             // -1: no row selected
  // Captions the run writes; an item left empty keeps what it showed.
  std::array<std::optional<QString>, 14> labels;
  // False when the run stopped on a failure (the rows built so far stay).
  bool ok = true;
};

// A distance in metres (seconds on a time axis) in the pattern of a distance unit: "m"
// 0.0000, "cm" 0.00, "mm" 0.0, "inch" 0.00; empty for any other unit. The marker list,
// the marker CSV and the workbooks write their distances and pitches with it.
std::optional<QString> DistanceInUnit(const QString& unit, double metres);
// A depth in centimetres in the pattern of a depth unit: "m" 0.000, "cm" 0.0, "mm" 0,
// "inch" 0.00; empty for any other unit.
std::optional<QString> DepthInUnit(const QString& unit, double cm);

// The header row of the list for the measurement's units.
QString MarkerListHeader(const DataInfo& info);

// The list of an M30 measurement; selectedMarker picks the selected row.
MarkerList BuildMarkerListM30(const Measurement& m, int32_t selectedMarker, const DepthLookup& depthMm);
// The list of an M50 measurement: the group markerGroup, or all three groups.
MarkerList BuildMarkerListM50(const Measurement& m, int32_t markerGroup, bool showAllGroups,
                              const DepthLookup& depthMm);

// The marker a list row's code names: the M30 entry index, or the M50 group and slot.
struct MarkerRef {
  int group = 0;  // M50 only
  int index = 0;  // M30 entry (from 0) or M50 slot (1..99)
};
std::optional<MarkerRef> DecodeMarkerCode(const Measurement& m, int32_t itemData);

}  // namespace tq

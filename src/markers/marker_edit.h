#pragma once
// The marker list's editing commands on the store (delete a listed marker, compact,
// sort) and what a list row tells the cursor labels.

#include <QString>

#include <cstdint>
#include <optional>

#include "measurement/measurement.h"
#include "view/cursor.h"

namespace tq {

// Deletes the marker a row's code names: an M30 entry is emptied and the selection
// cleared; an M50 slot is freed in the group the code names. False when the code names
// no marker (the header row).
bool DeleteListedMarker(Measurement& m, int32_t itemData, int32_t& selectedMarker);

// Packs the markers without gaps in their order: the whole M30 list (renumbering it;
// the selection is cleared), or the used slots of one M50 group into its first slots.
// Returns the number of markers packed.
int CompactMarkersM30(Measurement& m, int32_t& selectedMarker);
int CompactMarkersM50(Measurement& m, int group);

// Compacts, then sorts by trace and, at one trace, by depth. Ascending puts the
// shallower marker first at one trace in both models; descending keeps the shallower
// first in M30 and puts the deeper first in M50.
void SortMarkersM30(Measurement& m, bool descending, int32_t& selectedMarker);
void SortMarkersM50(Measurement& m, int group, bool descending);

// The cursor labels written from a list row's text: the distance, the depth or time,
// and the permittivity (a caption and value each; an empty value keeps its label).
struct RowReadout {
  LabelPair distance;
  LabelPair depth;
  LabelPair permittivity;
};
RowReadout ReadoutOfRow(const DataInfo& info, const QString& rowText);

// The number a text begins with, "." as decimal point, up to the first character that
// cannot belong to it; 0 when it begins with no number.
double LeadingNumber(const QString& text);

}  // namespace tq

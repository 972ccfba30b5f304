#pragma once
// The marker store of a data window: adding a marker at the cursor and deleting markers
// by selection or by number, for both models. M30 keeps its markers in one growing list
// (entry i is marker i + 1, an entry with X + Y <= 0 is empty); M50 in three groups of 99
// slots (group g, slot s is marker g x 100 + s).
//
// The operations change the measurement's markers and the window's selection, then run
// the window's redraws through the hooks of MarkerWindow: the list, the overlay and the
// copy to the screen.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

// Message numbers of the marker commands.
constexpr int kMsgMarkerRedrawFailed = 18;
constexpr int kMsgGroupFull = 12;
constexpr int kMsgDeletePrompt = 27;  // also the answer that is not a number list
constexpr int kMsgMarkerNumberOutOfRange = 28;

// Size the "ALL" deletion gives the M30 list (entries 0..42).
constexpr int kEmptyMarkerListM30 = 43;

// What the store operations read and change of a data window.
struct MarkerWindow {
  MarkerWindow(Measurement& measurement, int32_t& group, int32_t& selected, int32_t& deleteNoPrompt)
      : m(measurement), markerGroup(group), selectedMarker(selected), deleteWithoutPrompt(deleteNoPrompt) {}

  Measurement& m;
  int32_t& markerGroup;          // current M50 group, 0..2
  int32_t& selectedMarker;       // number of the selected marker, 0 for none
  int32_t& deleteWithoutPrompt;  // one-shot: delete selectedMarker without asking
  int32_t cursorX = 1;
  int32_t cursorY = 1;
  // The window's redraws after a change: the marker list, the overlay (both false on
  // failure) and the copy of the overlay to the screen.
  std::function<bool()> refreshMarkerList;
  std::function<bool()> drawMarkers;
  std::function<void()> blit;
  // The number that begins the list's last row (GetLastMarkerNo).
  std::function<int32_t()> lastMarkerNo;
};

// Shows message `number` with the exclamation icon, titled with the file's path.
void ShowMarkerMessage(const Measurement& m, int number);

// Adds a marker at the cursor. True on success.
bool AddMarkerM30(MarkerWindow& w);
bool AddMarkerM50(MarkerWindow& w);

// Deletes the selected marker (deleteWithoutPrompt set) or the markers the user names
// in the input box: "ALL", a number, a range "n-m" or a list "a+b+c". True on success.
bool DeleteMarkersM30(MarkerWindow& w);
bool DeleteMarkersM50(MarkerWindow& w);

// The marker number at the start of a list row (its first five characters), or 999
// when they are no whole number (the header row).
int32_t MarkerNoOfRow(const QString& rowText);

}  // namespace tq

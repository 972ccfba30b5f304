#pragma once
// The rules of the view menus (sensitivity, gradation, direction, display range, cover
// magnification, distance and depth units): what a choice sets, which redraw it runs,
// what it records after a successful redraw and what it takes back after a failed one.
// The window runs the redraw and the widgets in between.

#include <cstdint>

#include "measurement/measurement.h"
#include "view/view_settings.h"

namespace tq {

enum class ViewMenu {
  Sensitivity,         // Menu3
  Gradation,           // Menu4
  Direction,           // Menu6
  DisplayRange,        // Menu12
  CoverMagnification,  // Menu15
  DistanceUnit,        // Menu16_0
  DepthUnit,           // Menu16_1
};

// The redraw a choice runs.
enum class ViewRedraw {
  Full,                  // RefreshView with all five steps
  AllButCursor,          // RefreshView with process, picture, scale and list
  ScaleListCursor,       // BlitDepthScale, the marker list, the cursor readout
};

struct ViewMenuRule {
  ViewRedraw redraw = ViewRedraw::Full;
  bool checkFirst = false;      // the item is checked before the redraw
  bool failureMessage = false;  // a failed redraw shows message 13
  bool examined = true;         // false: the redraw's result is not looked at
  bool setsModified = true;     // a success marks the window modified
  bool resizeAfter = false;     // the resize handler runs after the redraw
  bool cursorAfter = false;     // the cursor readout is updated after the redraw
  bool rowDepthsFirst = false;  // the row depths are rebuilt before the redraw
};
ViewMenuRule RuleOf(ViewMenu menu);

// Writes the choice into dataInfo (and checks the item where the rule says so first).
void ApplyViewMenuChoice(Measurement& m, ViewMenu menu, int item, ViewMenuState& menus);
// After a successful redraw: check marks and the snapshot the writers store.
void CommitViewMenuChoice(Measurement& m, ViewMenu menu, int item, ViewMenuState& menus);
// After a failed redraw: gradation and direction come back from the check marks;
// sensitivity and units keep the new value.
void RevertViewMenuChoice(Measurement& m, ViewMenu menu, const ViewMenuState& menus);

}  // namespace tq

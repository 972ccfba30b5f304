/*
 * Maps each view menu to its rule and carries a choice through three steps: ApplyViewMenuChoice
 * writes it into dataInfo before the redraw, then CommitViewMenuChoice runs after a successful
 * redraw and RevertViewMenuChoice after a failed one. Sensitivity, gradation and direction are
 * checked only on commit, so their check marks keep the last accepted choice, and revert reads
 * gradation and direction back from them. Display range, cover magnification and the units are
 * checked at apply time, as their rules' checkFirst says.
 */
#include "view/view_commands.h"

namespace tq {

namespace {

// Clears the first count items (never past N) and checks item when it lies inside that span. Items
// at count and beyond keep their state, and an item of -1 or beyond count leaves the span all
// cleared.
template <size_t N>
void Check(std::array<MenuItemState, N>& items, int item, size_t count = N) {
  for (size_t i = 0; i < count && i < N; ++i) items[i].checked = false;
  if (item >= 0 && size_t(item) < count && size_t(item) < N) items[size_t(item)].checked = true;
}

// Returns the index of the first checked item among the first count items, or -1 when none is
// checked.
template <size_t N>
int FirstChecked(const std::array<MenuItemState, N>& items, size_t count = N) {
  for (size_t i = 0; i < count && i < N; ++i) {
    if (items[i].checked) return int(i);
  }
  return -1;
}

// Items 0..3 give their kUnitItems caption; any other item gives an empty unit.
QString UnitOfItem(int item) {
  return item >= 0 && item < 4 ? QString::fromLatin1(kUnitItems[item]) : QString();
}

}  // namespace

ViewMenuRule RuleOf(ViewMenu menu) {
  ViewMenuRule r;
  switch (menu) {
    case ViewMenu::Sensitivity:
      r.failureMessage = true;
      break;
    case ViewMenu::Gradation:
      r.failureMessage = true;
      break;
    case ViewMenu::Direction:
      r.failureMessage = true;
      r.cursorAfter = true;
      r.resizeAfter = true;
      break;
    case ViewMenu::DisplayRange:
      r.redraw = ViewRedraw::AllButCursor;
      r.checkFirst = true;
      r.examined = false;
      r.resizeAfter = true;
      r.cursorAfter = true;  // on the same trace and row (CursorAfterRangeChange)
      break;
    case ViewMenu::CoverMagnification:
      r.checkFirst = true;
      r.examined = false;
      r.setsModified = false;
      r.resizeAfter = true;
      r.rowDepthsFirst = true;
      break;
    case ViewMenu::DistanceUnit:
      r.checkFirst = true;
      r.failureMessage = true;
      r.cursorAfter = true;
      r.resizeAfter = true;
      break;
    case ViewMenu::DepthUnit:
      r.redraw = ViewRedraw::ScaleListCursor;
      r.checkFirst = true;
      break;
  }
  return r;
}

void ApplyViewMenuChoice(Measurement& m, ViewMenu menu, int item, ViewMenuState& menus) {
  DataInfo& d = m.dataInfo;
  switch (menu) {
    case ViewMenu::Sensitivity: {
      const Sensitivity s = SensitivityOfMenu3Item(item);
      d.Stc = s.Stc;
      d.Gain = s.Gain;
      break;
    }
    case ViewMenu::Gradation:
      d.Color = item;
      break;
    case ViewMenu::Direction:
      // Item 0 stores Direction 1 and every other item stores 0; SetMenuCheck and
      // RevertViewMenuChoice use the same pairing.
      d.Direction = item == 0 ? 1 : 0;
      break;
    case ViewMenu::DisplayRange:
      Check(menus.Menu12, item);
      d.ViewRange = int16_t(item);
      break;
    case ViewMenu::CoverMagnification:
      Check(menus.Menu15, item);
      d.CoverMagnification = int16_t(item);
      break;
    case ViewMenu::DistanceUnit:
      Check(menus.Menu16_0, item);
      d.XUnit = UnitOfItem(item);
      break;
    case ViewMenu::DepthUnit:
      Check(menus.Menu16_1, item);
      d.YUnit = UnitOfItem(item);
      break;
  }
}

void CommitViewMenuChoice(Measurement& m, ViewMenu menu, int item, ViewMenuState& menus) {
  const DataInfo& d = m.dataInfo;
  switch (menu) {
    case ViewMenu::Sensitivity:
      Check(menus.Menu3, item);
      m.fileStc = d.Stc;
      m.fileGain = d.Gain;
      break;
    case ViewMenu::Gradation:
      // Gradation has 12 items on M50 and 10 otherwise, so on M30 items 10 and 11 are neither
      // cleared nor checked.
      Check(menus.Menu4, item, m.isM50() ? 12 : 10);
      m.fileColor = int16_t(d.Color);
      break;
    case ViewMenu::Direction:
      Check(menus.Menu6, item);
      m.fileDirection = d.Direction;
      break;
    case ViewMenu::DisplayRange:
      m.fileViewRange = d.ViewRange;
      break;
    case ViewMenu::CoverMagnification:
      break;  // not saved with the file
    case ViewMenu::DistanceUnit:
      m.fileXUnit = d.XUnit;
      break;
    case ViewMenu::DepthUnit:
      m.fileYUnit = d.YUnit;
      break;
  }
}

void RevertViewMenuChoice(Measurement& m, ViewMenu menu, const ViewMenuState& menus) {
  DataInfo& d = m.dataInfo;
  switch (menu) {
    case ViewMenu::Gradation: {
      // Because gradation is checked only on commit, the marks still hold the last accepted
      // choice; when none is checked, Color keeps the failed value.
      const int checked = FirstChecked(menus.Menu4, m.isM50() ? 12 : 10);
      if (checked >= 0) d.Color = checked;
      break;
    }
    case ViewMenu::Direction:
      d.Direction = menus.Menu6[0].checked ? 1 : 0;
      break;
    default:
      break;
  }
}

}  // namespace tq

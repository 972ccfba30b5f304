#pragma once
// The view settings of a data window: the defaults of Default.ini applied at load over
// the file's own settings (which are kept as the snapshot the writers store), the menu
// check marks, visibility and enabled states derived from the settings, and the small
// rules of the view menus.

#include <QString>

#include <array>
#include <cstdint>

#include "measurement/measurement.h"

namespace tq {

// Takes the snapshot of the file's settings (fileEr .. fileYUnit) and then replaces the
// live settings with the model's Default.ini defaults (gDefaultSettings; -1 keeps the
// file's value).
void ApplyDefaultViewM30(Measurement& m);
void ApplyDefaultViewM50(Measurement& m);
void ApplyDefaultView(Measurement& m);

struct MenuItemState {
  bool checked = false;
  bool visible = true;
  bool enabled = true;
  bool operator==(const MenuItemState&) const = default;
};

// The menu items whose state follows from the window's settings.
struct ViewMenuState {
  std::array<MenuItemState, 13> Menu1{};   // the menu bar (item 1 sensitivity)
  std::array<MenuItemState, 15> Menu3{};   // sensitivity
  std::array<MenuItemState, 12> Menu4{};   // gradation
  std::array<MenuItemState, 9> Menu5{};    // depth calibration
  std::array<MenuItemState, 2> Menu6{};    // direction
  std::array<MenuItemState, 13> Menu10{};  // B-mode edit (pop-up copy)
  std::array<MenuItemState, 6> Menu12{};   // display range
  std::array<MenuItemState, 13> Menu14{};  // B-mode edit (menu bar)
  std::array<MenuItemState, 2> Menu15{};   // cover magnification
  std::array<MenuItemState, 2> Menu16{};   // unit submenus: distance, depth
  std::array<MenuItemState, 4> Menu16_0{};  // distance units mm, cm, m, inch
  std::array<MenuItemState, 4> Menu16_1{};  // depth units
  std::array<MenuItemState, 3> Menu17_0{};  // marker groups
  std::array<MenuItemState, 3> Menu18_0{};
};

// Sets the check marks, visibility and enabled states at load (the menus are fresh, so
// the sensitivity and gradation items are only checked, never cleared).
void SetMenuCheck(const Measurement& m, int32_t markerGroup, ViewMenuState& menus);

// The units offered by Menu16_0 and Menu16_1, by item.
inline constexpr const char* kUnitItems[4] = {"mm", "cm", "m", "inch"};

// Sensitivity of a Menu3 item: item 0 automatic (Stc 2, Gain 0), 1..7 shallow, 8..14 deep.
struct Sensitivity {
  int16_t Stc = 0;
  int16_t Gain = 0;
  bool operator==(const Sensitivity&) const = default;
};
Sensitivity SensitivityOfMenu3Item(int item);
// The Menu3 item of a sensitivity, -1 for none.
int Menu3ItemOf(int16_t stc, int16_t gain);

// The Menu5 item that a permittivity checks: the seven steps compared at one decimal,
// 7 for the time axis (rounds to 0.0), 8 for any other value.
int Menu5ItemOfPermittivity(double er);

// Where the cursor stands after the display range changed from oldRange to the range in
// info: on the same trace and display row, kept inside the picture.
struct CursorPosition {
  int32_t cursorX = 1;
  int32_t cursorY = 1;
  bool operator==(const CursorPosition&) const = default;
};
CursorPosition CursorAfterRangeChange(const Measurement& m, int16_t oldRange, int32_t cursorX,
                                      int32_t cursorY);

}  // namespace tq

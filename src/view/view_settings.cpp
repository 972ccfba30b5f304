/*
 * Turns the Default.ini defaults of the file's model into live view settings and derives the menu
 * states from those settings. ApplyDefaultView picks the M30 or M50 key set. It packs that set
 * into ModelKeys and hands it to ApplyOverrides after the file's values have been snapshotted.
 * SetMenuCheck then reads the resulting dataInfo into check marks, visibility and enabled flags
 * through the Menu3 and Menu5 item mappings. CursorAfterRangeChange keeps the cursor on its trace
 * when the display range changes.
 */
#include "view/view_settings.h"

#include <algorithm>

#include "systemdata/settings.h"
#include "view/coordinates.h"
#include "view/cursor.h"

namespace tq {

namespace {

struct ModelKeys {
  int16_t permittivitySetting;
  float permittivity;
  int16_t gradation;
  int16_t direction;
  int16_t sensitivity;
  int16_t range;
  int16_t processing;
  int16_t unit;
  QString distanceUnit;
  QString depthUnit;
};

void ApplyOverrides(Measurement& m, const ModelKeys& k, bool m50) {
  DataInfo& d = m.dataInfo;
  // The permittivity is taken only when its setting key is 0 and the depth index is not 7.
  if (k.permittivitySetting == 0 && d.DepthIndex != 7) d.Er = double(k.permittivity);
  if (k.gradation != -1) d.Color = k.gradation;
  if (k.direction != -1) d.Direction = k.direction;
  // A sensitivity below 0 is no step of either coding and keeps the file's.
  if (k.sensitivity >= 0) {
    const int16_t v = k.sensitivity;
    // M50 stores a Menu3 item. M30 stores 0..9: 0..4 are shallow with Gain v+1 and 5 and up are
    // deep with Gain v-4, so 4 gives Stc 0 Gain 5 and 5 gives Stc 1 Gain 1.
    if (m50) {
      const Sensitivity s = SensitivityOfMenu3Item(v);
      d.Stc = s.Stc;
      d.Gain = s.Gain;
    } else if (v >= 5) {
      d.Stc = 1;
      d.Gain = int16_t(v - 4);
    } else {
      d.Stc = 0;
      d.Gain = int16_t(v + 1);
    }
  }
  if (k.range != -1) d.ViewRange = k.range;
  if (k.processing != -1) d.Processing = k.processing;
  // Cover magnification always comes from the defaults and has no -1 case.
  d.CoverMagnification = gDefaultSettings.PuttingOnMagnification;
  // A single unit key decides both captions, so they are replaced together or not at all.
  if (k.unit != -1) {
    d.XUnit = k.distanceUnit;
    d.YUnit = k.depthUnit;
  }
}

void SetChecked(MenuItemState* items, size_t count, int index) {
  for (size_t i = 0; i < count; ++i) items[i].checked = false;
  if (index >= 0 && size_t(index) < count) items[index].checked = true;
}

}  // namespace

void ApplyDefaultViewM30(Measurement& m) {
  // The snapshot must come first so that the writers store the file's own values, not the
  // defaults.
  m.snapshotFileViewSettings();
  const DefaultSettings& s = gDefaultSettings;
  ApplyOverrides(m,
                 {s.RelativePermittivitySettingM30, s.RelativePermittivityM30,
                  s.GradationSystemM30, s.DirectionM30, s.SensitivityM30, s.IndicationRangeM30,
                  s.PictureProcM30, s.Unit, s.DistanceUnit, s.DepthUnit},
                 false);
}

void ApplyDefaultViewM50(Measurement& m) {
  m.snapshotFileViewSettings();
  const DefaultSettings& s = gDefaultSettings;
  ApplyOverrides(m,
                 {s.RelativePermittivitySettingM50, s.RelativePermittivityM50,
                  s.GradationSystemM50, s.DirectionM50, s.SensitivityM50, s.IndicationRangeM50,
                  s.PictureProcM50, s.UnitM50, s.DistanceUnitM50, s.DepthUnitM50},
                 true);
}

void ApplyDefaultView(Measurement& m) {
  if (m.isM50()) {
    ApplyDefaultViewM50(m);
  } else {
    ApplyDefaultViewM30(m);
  }
}

Sensitivity SensitivityOfMenu3Item(int item) {
  // Items 0 and below mean automatic. Items 8 and up are deep with Gain item-7, so 14 gives Stc 1
  // Gain 7; no upper bound is applied.
  if (item <= 0) return {2, 0};
  if (item <= 7) return {0, int16_t(item)};
  return {1, int16_t(item - 7)};
}

int Menu3ItemOf(int16_t stc, int16_t gain) {
  if (stc == 2) return 0;
  // Inverse of SensitivityOfMenu3Item: Stc 1 Gain 3 gives 10. The result is not bounded, so
  // SetMenuCheck checks it against the menu size.
  if (stc == 0 || stc == 1) return stc * 7 + gain;
  return -1;
}

int Menu5ItemOfPermittivity(double er) {
  // For example, er 8.0 gives 80 tenths, which matches step index 3.
  const double tenths = RoundHalfEven(10.0 * er);
  static constexpr int kSteps[7] = {107, 98, 89, 80, 74, 68, 62};
  for (int i = 0; i < 7; ++i) {
    if (tenths == kSteps[i]) return i;
  }
  return tenths == 0 ? 7 : 8;
}

void SetMenuCheck(const Measurement& m, int32_t markerGroup, ViewMenuState& menus) {
  const DataInfo& d = m.dataInfo;
  const bool m50 = m.isM50();
  // 1, 2: sensitivity and gradation (fresh menus: nothing to clear).
  const int item3 = Menu3ItemOf(d.Stc, d.Gain);
  if (item3 >= 0 && item3 < int(menus.Menu3.size())) menus.Menu3[item3].checked = true;
  if (d.Color >= 0 && d.Color < int(menus.Menu4.size())) menus.Menu4[d.Color].checked = true;
  // 3 to 5.
  SetChecked(menus.Menu5.data(), menus.Menu5.size(), Menu5ItemOfPermittivity(d.Er));
  SetChecked(menus.Menu12.data(), menus.Menu12.size(), d.ViewRange);
  SetChecked(menus.Menu15.data(), menus.Menu15.size(), d.CoverMagnification);
  // 6: units, checked only where a caption matches.
  for (int i = 0; i < 4; ++i) {
    if (d.XUnit == QLatin1String(kUnitItems[i])) menus.Menu16_0[i].checked = true;
    if (d.YUnit == QLatin1String(kUnitItems[i])) menus.Menu16_1[i].checked = true;
  }
  // 7.
  menus.Menu16[0].enabled = d.XScale == 0;
  menus.Menu16[1].enabled = d.Er != 0;
  // 8.
  SetChecked(menus.Menu6.data(), menus.Menu6.size(), d.Direction != 0 ? 0 : 1);
  // 9: processing in both B-mode edit menus.
  static constexpr int kProcessingItem[7] = {4, 5, 7, 8, 9, 6, 10};
  for (auto* menu : {&menus.Menu10, &menus.Menu14}) {
    for (int i = 4; i <= 10; ++i) (*menu)[i].checked = false;
    // Processing 0..6 maps through kProcessingItem, so processing 5 checks item 6; any other value
    // leaves items 4..10 of both menus clear.
    if (d.Processing >= 0 && d.Processing <= 6) (*menu)[kProcessingItem[d.Processing]].checked = true;
  }
  // 10.
  menus.Menu1[1].enabled = d.Processing != 6;
  // 11: items of one model only.
  for (int i : {0, 6, 7, 13, 14}) menus.Menu3[i].visible = m50;
  // The sensitivity items hidden on M30 (0, 6, 7, 13, 14) are the ones the M30 coding in
  // ApplyOverrides never reaches, since it yields items 1..5 and 8..12. Gradation items 10 and 11
  // are likewise M50 only.
  menus.Menu4[10].visible = m50;
  menus.Menu4[11].visible = m50;
  menus.Menu10[10].visible = false;
  menus.Menu14[10].visible = false;
  // 12.
  if (d.Peak == 1) {
    menus.Menu10[11].checked = true;
    menus.Menu14[11].checked = true;
  }
  // 13: marker groups.
  menus.Menu10[2].visible = m50;
  menus.Menu14[2].visible = m50;
  if (m50 && markerGroup >= 0 && markerGroup < 3) {
    menus.Menu17_0[markerGroup].checked = true;
    menus.Menu18_0[markerGroup].checked = true;
  }
}

CursorPosition CursorAfterRangeChange(const Measurement& m, int16_t oldRange, int32_t cursorX,
                                      int32_t cursorY) {
  const DataInfo& d = m.dataInfo;
  // The trace the cursor column shows in the old range (the first of a W pair).
  const int64_t trace = IsWideRange(oldRange) ? 2 * int64_t(cursorX) - 1 : cursorX;
  // Coming from a wide range, cursor column 5 is trace 9; a narrow new range then puts the cursor
  // on column 9 and a wide one on column 5. The int64 keeps 2*cursorX from overflowing.
  int64_t column = IsWideRange(d.ViewRange) ? (trace + 1) / 2 : trace;
  // The upper bound is at least 1, so clamp keeps its low bound at or below its high one when
  // LastCursorColumn or LastCursorRow returns 0 or less.
  column = std::clamp<int64_t>(column, 1, std::max<int32_t>(1, LastCursorColumn(d)));
  const int32_t row = std::clamp(cursorY, 1, std::max<int32_t>(1, LastCursorRow(m)));
  return {int32_t(column), row};
}

}  // namespace tq

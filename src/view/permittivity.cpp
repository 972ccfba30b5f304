/*
 * Turns depth calibration menu clicks into a PermittivityChoice and keeps the dialog's value in
 * two globals. The dialog model loads gPermittivityX10 clamped to 20..200, and close() writes back
 * the apply-to-all flag and, unless cancelled, the value. ChooseMenu5Item then maps the button and
 * value to the window's change.
 */
#include "view/permittivity.h"

#include <algorithm>

#include "systemdata/language_texts.h"
#include "view/coordinates.h"
#include "view/view_text.h"

namespace tq {

int16_t gPermittivityX10 = 80;
int16_t gPermittivityApplyAll = 0;

int16_t PermittivityDialogPreset(const DataInfo& info) {
  // Depth index 7 is the time-axis item, so the dialog starts at 8.0.
  if (info.DepthIndex == 7) return 80;
  // Er 6.25 gives 62.5, rounded half to even to 62; the clamp keeps the cast inside int16_t, and
  // the model clamps again to 20..200.
  const double tenths = RoundHalfEven(10.0 * info.Er);
  return int16_t(std::clamp(tenths, -32768.0, 32767.0));
}

PermittivityDialogModel::PermittivityDialogModel()
    : value_(std::clamp<int16_t>(gPermittivityX10, 20, 200)) {}

void PermittivityDialogModel::setValue(int16_t v) { value_ = std::clamp<int16_t>(v, 20, 200); }

QString PermittivityDialogModel::numText() const {
  return gLanguageTexts.Cursor[3] + QLatin1Char(':') + FormatFixed(value_ / 10.0, 1) +
         QStringLiteral("εr");
}

void PermittivityDialogModel::close(Button button) {
  closedBy_ = button;
  gPermittivityApplyAll = button == Button::ApplyToAll ? 1 : 0;
  // Cancel leaves gPermittivityX10 untouched, but every button resets gPermittivityApplyAll.
  if (button != Button::Cancel) gPermittivityX10 = value_;
}

PermittivityChoice ChooseMenu5Item(int item, std::optional<PermittivityDialogModel::Button> button,
                                   int16_t dialogValueX10) {
  PermittivityChoice c;
  if (item >= 0 && item <= 7) {
    c.changes = true;
    c.er = kMenu5Items[item].er;
    c.depthIndex = kMenu5Items[item].depthIndex;
    c.checkedItem = item;
    return c;
  }
  // Any other item number, or item 8 with no button or with Cancel, returns changes false.
  if (item != 8 || !button || *button == PermittivityDialogModel::Button::Cancel) return c;
  c.changes = true;
  // Dialog value 62 gives Er 6.2; depth index 8 marks a dialog value, apart from the fixed items
  // 0..7.
  c.er = dialogValueX10 / 10.0;
  c.depthIndex = 8;
  c.checkedItem = 8;
  c.applyToAll = *button == PermittivityDialogModel::Button::ApplyToAll;
  return c;
}

}  // namespace tq

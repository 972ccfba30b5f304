#pragma once
// Choosing the relative permittivity of a data window: the depth calibration menu
// (seven fixed values, the time axis, or a value from the permittivity dialog) and the
// dialog's own logic. The window applies the outcome: axis, row depths, marker list and
// cursor readout; the picture itself is not rebuilt.

#include <QString>

#include <cstdint>
#include <optional>

#include "measurement/measurement.h"

namespace tq {

// The permittivity x 10 handed to the dialog and back, and the dialog's answer (1 when
// "apply to all windows" closed it).
extern int16_t gPermittivityX10;
extern int16_t gPermittivityApplyAll;

// Menu5 items 0..7: the permittivity they set (0 = time axis); item 8 asks the dialog.
struct Menu5Item {
  double er;
  int32_t depthIndex;
};
inline constexpr Menu5Item kMenu5Items[8] = {{10.7, 0}, {9.8, 1}, {8.9, 2}, {8.0, 3},
                                             {7.4, 4},  {6.8, 5}, {6.2, 6}, {0.0, 7}};

// What the dialog starts from: 80 on the time axis, else round(10 Er).
int16_t PermittivityDialogPreset(const DataInfo& info);

// The dialog: the edited value (permittivity x 10, 20..200, the range of its scroll bar).
class PermittivityDialogModel {
 public:
  enum class Button { Ok = 0, Cancel = 1, ApplyToAll = 2 };
  // Loads from gPermittivityX10; a value the scroll bar cannot take is brought into
  // 20..200.
  PermittivityDialogModel();
  int16_t value() const { return value_; }
  void setValue(int16_t v);  // the scroll bar moved
  // "<caption>:<value / 10 as 0.0>εr"
  QString numText() const;
  // A button closed the dialog: writes gPermittivityApplyAll and, for OK and apply to
  // all, gPermittivityX10. Closing from the title bar is Cancel.
  void close(Button button);
  std::optional<Button> closedBy() const { return closedBy_; }

 private:
  int16_t value_;
  std::optional<Button> closedBy_;
};

// What a Menu5 click does to its window.
struct PermittivityChoice {
  bool changes = false;          // false: nothing at all changes (dialog cancelled)
  bool applyToAll = false;       // call SetDielectric(er, 8) on every open window
  double er = 0;
  int32_t depthIndex = 0;
  int checkedItem = 0;           // the Menu5 item to check after a successful redraw
};
// Items 0..7 set their value. For item 8 the caller has run the dialog (preset with
// PermittivityDialogPreset) and passes the button that closed it and its value; Cancel
// leaves the window as it was.
PermittivityChoice ChooseMenu5Item(int item, std::optional<PermittivityDialogModel::Button> button,
                                   int16_t dialogValueX10);

}  // namespace tq

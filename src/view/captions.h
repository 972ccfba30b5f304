#pragma once
// The texts of the data window: menu and label captions from the language texts, the
// window caption that sums up the file and its view settings, and the survey-speed
// caption.

#include <QString>

#include <optional>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

// One caption of a control array item ("Menu1", 3) or of a single control ("lblCursor", 0).
struct ControlCaption {
  QString control;
  int index = 0;
  QString text;
  bool operator==(const ControlCaption&) const = default;
};

// Everything SetMenuText puts on the window, in its order, from gLanguageTexts and
// gMessageTexts. Besides the captions the window hides menu2(7) (report creation) and
// shows Menu7(0) (the settings dialog).
std::vector<ControlCaption> SetMenuText();

// The survey-speed caption: "SPEED" at Speed + 1, or at SpeedSub x 2 + Speed + 4 for a
// file of a device application later than 1.5.13. Empty optional when that index lies
// outside the texts (the caller's error).
std::optional<QString> GetSpeedCaption(const Measurement& m);

// The tire and speed values a ZTX read puts into lblTire(1) and lblSpeed(1): "TIRE" at
// TireOp + 1 and the survey-speed caption. Other files keep the dash of SetMenuText
// (empty optional), and so does a file whose entry lies outside the texts.
struct TireAndSpeedCaptions {
  QString tire;
  QString speed;
  bool operator==(const TireAndSpeedCaptions&) const = default;
};
std::optional<TireAndSpeedCaptions> ZtxTireAndSpeedCaptions(const Measurement& m);

// The sensitivity, processing (with the peak filter's mark) and display-range fields of
// the window caption, each "  [label : value]". Empty optional for a sensitivity range
// other than 0, 1 and 2 or an index outside its texts.
std::optional<QString> ViewSettingFields(const DataInfo& d);

// The window caption: fName followed by "  [label : value]" for date, data number,
// sensitivity, processing, display range, tire and speed; the date in the general form,
// or as it stands when it is no date. An empty text for a sensitivity range other than
// 0, 1 and 2; an empty optional for an index outside its texts (the caller's error).
std::optional<QString> SetTitleText(const Measurement& m, const QString& fName);

}  // namespace tq

#pragma once
// The options of measurement-dump that work on a data window: the file is loaded into a
// hidden window as the batch conversion loads it (the Default.ini of the SystemData
// folder applied, processed, drawn, listed), the --set fields are applied and the window
// redrawn, then each option runs in this order: detection, list, marker picture,
// composed picture, JPEG with its marker CSV, workbook.

#include <QString>

#include <functional>
#include <optional>

#include "json_writer.h"
#include "measurement/measurement.h"

namespace tq::dump {

struct WindowOptions {
  std::optional<int> detect;  // 0 from the start, 1 from the end
  bool list = false;
  QString markerPicture;   // PNG of the marked B-mode picture
  QString compose;         // PNG of the composed export picture
  QString exportJpeg;      // NAME.jpg, with NAME.csv beside it
  QString exportWorkbook;  // NAME.xlsx, the per-file workbook
  bool any() const {
    return detect || list || !markerPicture.isEmpty() || !compose.isEmpty() || !exportJpeg.isEmpty() ||
           !exportWorkbook.isEmpty();
  }
};

// Loads the settings and language texts of the SystemData folder and installs what the
// window's exports need. False (with the reason) when the folder cannot be read.
bool PrepareWindowRun(QString* why);

// Runs the options on a window of file and writes their keys ("windowLoaded", then
// "detected", "listOk", "listRows", "statistics" as asked). applySets changes the
// window's view settings after the load. False when the window did not load or an
// output file could not be written.
bool RunWindowOptions(const QString& file, const std::function<void(DataInfo&)>& applySets, bool anySets,
                      const WindowOptions& options, JsonWriter& j);

}  // namespace tq::dump

#pragma once
// What a data window hands to the report slot it was opened for: the export image of the
// whole measurement, the file name as the item's title, and the header texts the
// measurement rewrites (date, equipment, settings line and, for a device ZTX file, the
// four comment fields). Headless: the report window applies a delivery to its boxes, the
// report test tool to its records.
//
// LoadForReport reads a file the way a data window's load does (defaults of the settings,
// processing, the B-mode picture with its markers, the depth scale), so that a delivery
// can be made without a window.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "export/compose.h"
#include "measurement/measurement.h"
#include "report/report_workbook.h"

namespace tq {

// The header boxes a delivery can rewrite (indexes of the nine header fields).
enum ReportHeaderField {
  kHeaderTitle = 0,
  kHeaderProject = 1,
  kHeaderSite = 2,
  kHeaderDate = 3,
  kHeaderMeasurer = 4,
  kHeaderPosition = 5,
  kHeaderEquipment = 6,
  kHeaderSettings = 7,
  kHeaderRemarks = 8,
};

struct SlotDelivery {
  QImage image;     // the composed export image (null when composing failed)
  QString title;    // the file name without folder
  bool m50 = false;
  // The new text of each header box; an empty optional leaves the box as it is.
  std::array<std::optional<QString>, 9> headerTexts;
};

// The composer's options of a report delivery: the whole file, the A-scope as the print
// settings say, no date lines, no cross cursor, no caption line.
ExportOptions ReportDeliveryOptions(int16_t aModePrint, const QDateTime& now);

// The delivery of a loaded measurement; language "JP" gives the Japanese built-in texts.
SlotDelivery MakeSlotDelivery(const ComposeSource& source, const QString& language);

// The header lines of a delivery, one by one (the Japanese texts when japanese).
QString ReportEquipmentLine(bool m50, bool japanese);
QString ReportDateLine(const DataInfo& info, bool japanese);
// Empty optional when the sensitivity range is not 0, 1 or 2 (the box keeps its text).
std::optional<QString> ReportSettingsLine(const DataInfo& info, bool japanese);

// The delivery into data slot `slot` of the report model: the slot's record gets its
// image (HasImage 1), its title and its marker tables (the model and marker counts), the
// header records take the delivered header texts, the image goes into the slot's holder
// of pictures, and the slot state becomes 2 (taken in by the report window's next
// activation). Returns what was delivered, for the report window's boxes.
SlotDelivery DeliverToReportSlot(int16_t slot, const ComposeSource& source, const QString& language,
                                 ReportPictures& pictures);

// What a data window holds after its load, without the window.
struct LoadedMeasurement {
  Measurement measurement;
  QImage markImage;
  QImage scaleImage;
  ComposeSource source() const;
};
// Reads path and draws it as a data window's load does; an empty pointer with *error set
// (the message-21 text and the failing stage) when the file cannot be read.
std::unique_ptr<LoadedMeasurement> LoadForReport(const QString& path, QString* error = nullptr);

}  // namespace tq

#pragma once
// The delivery of a measurement to a report data slot, as far as it needs no window: the
// options of the delivered image, the texts the delivery writes into the report's header
// and title boxes, and the records it changes (image flag, marker tables, slot state).
// The data window opened for a slot and headless tools both deliver through these.

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

#include "export/compose.h"
#include "measurement/measurement.h"
#include "report/page_model.h"

namespace tq {

// The export options of a delivered image: the whole file, the A-scope panel as the
// print settings say (aModePrint), no date lines, cross cursor, caption or settings line.
ExportOptions ReportDeliveryOptions(int16_t aModePrint, const QDate& creationDate);

// What a delivery writes besides the image: header box texts by header index (unset:
// the box keeps its text) and the data title.
struct DeliveryTexts {
  std::array<std::optional<QString>, kHeaderItemCount> header;
  QString title;
};

// The texts of a delivery in Japanese or English: the comment fields of a device ZTX
// file (company, site, measurer, position; an empty field leaves its box), the
// measurement date, the equipment and, for sensitivity modes 0 to 2, the settings line
// (the window caption's settings fields; none when a value lies outside its texts).
// A date text that is no date is written as it stands.
DeliveryTexts ReportDeliveryTexts(const Measurement& m, bool japanese);

// The data slot a data window was opened for, in the use it had then.
struct SlotRequest {
  int16_t slot = -1;
  uint32_t use = 0;
};
SlotRequest RequestSlot(int16_t slot);
// True while the slot is in the report and has not been freed (nor the report loaded
// again) since the request: only then may its delivery fill the slot.
bool SlotStillAsks(const SlotRequest& request);

// The records of a delivery to slot: HasImage 1, the model and marker tables filled from
// the measurement, slot state 2 (taken in by the report window's next activation).
// Returns the texts for the caller's boxes (in the language of gDefaultSettings); the
// caller stores the image. Nothing happens for a slot outside 0..29.
DeliveryTexts DeliverToSlot(int16_t slot, const Measurement& m);

}  // namespace tq

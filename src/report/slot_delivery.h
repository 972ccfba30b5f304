#pragma once
// The filling of report slots: a photo file into a photo slot, and the delivery of a
// measurement to a data slot from what a data window holds after its load, and that load
// without a window.
//
// LoadForReport reads a file the way a data window's load does (defaults of the settings,
// processing, the B-mode picture with its markers, the depth scale), so that a delivery
// can be made without a window.

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

#include "export/compose.h"
#include "measurement/measurement.h"
#include "report/handoff.h"
#include "report/report_workbook.h"

namespace tq {

// Reads a photo file into photo slot `slot` as the photo dialog does (see report_photo.h)
// and marks the slot's picture loaded. False, with *error set (why, in the report's
// language) and the slot as it was, when the file cannot be read as a picture or the
// slot lies outside 0..9.
bool LoadReportPhoto(int16_t slot, const QString& path, ReportPictures& pictures, QString* error = nullptr);
// A photo read into photo slot `slot`, which is marked loaded.
void PutReportPhoto(int16_t slot, ReadPhoto photo, ReportPictures& pictures);
// Why a photo file could not be read, in the report's language (the decoder's words
// after it, when it has any).
QString ReportPhotoFailureText(PhotoFailure failure, const QString& detail);

// The whole delivery into data slot `slot`: the export image of the measurement (the
// report's options) into the slot's picture holder (at print size and encoded for the
// workbook at once, EncodeReportDataImage), the records of the hand-off
// (DeliverToSlot), and the delivered header texts and title into the header and data
// records. Returns the texts for the report window's boxes.
DeliveryTexts DeliverToReportSlot(int16_t slot, const ComposeSource& source, ReportPictures& pictures);

// The delivery for a data window opened for a slot: DeliverToReportSlot when the slot
// still asks for it (SlotStillAsks); else nothing changes and the result is empty.
std::optional<DeliveryTexts> DeliverToRequestedSlot(const SlotRequest& request, const ComposeSource& source,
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

/*
 * Fills report slots: a photo file is read and put into a photo holder with its slot's record
 * marked loaded, and a measurement is composed into a data slot's image, which is shrunk and
 * encoded at once, with the hand-off's header texts and title copied into the header and data
 * records. LoadForReport builds a LoadedMeasurement without a window by classifying, reading,
 * processing and drawing the file in the order a data window's load does. Its source() then feeds
 * DeliverToReportSlot. Besides the ReportPictures passed in, the deliveries write the shared
 * records gHeaderItems, gDataItems and gPhotoItems.
 */
#include "report/slot_delivery.h"

#include "program/open_read.h"
#include "markers/marker_overlay.h"
#include "measurement/file_type.h"
#include "processing/processing.h"
#include "report/page_model.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/bmode_image.h"
#include "view/captions.h"
#include "view/depth_scale.h"
#include "view/view_settings.h"

namespace tq {

QString ReportPhotoFailureText(PhotoFailure failure, const QString& detail) {
  // The reason comes in the language of the settings. The decoder's detail, when there is any,
  // follows it in parentheses. An empty detail gives the reason alone.
  const QString why = PhotoFailureText(failure, SettingsLanguageIsJapanese());
  return detail.isEmpty() ? why : why + QStringLiteral(" (") + detail + QStringLiteral(")");
}

void PutReportPhoto(int16_t slot, ReadPhoto photo, ReportPictures& pictures) {
  // A slot outside the photo range is ignored without a word: neither the pictures nor the records
  // change.
  if (slot < 0 || slot >= kPhotoSlots) return;
  // Image and source are moved in together, so a slot's photo and its file data always belong to
  // the same read.
  pictures.photos[size_t(slot)] = std::move(photo.image);
  pictures.photoSources[size_t(slot)] = std::move(photo.source);
  gPhotoItems[size_t(slot)].PictureLoaded = 1;
}

bool LoadReportPhoto(int16_t slot, const QString& path, ReportPictures& pictures, QString* error) {
  // The slot is checked before anything is read, so a bad slot never opens the file.
  if (slot < 0 || slot >= kPhotoSlots) {
    if (error) *error = QStringLiteral("no photo slot %1").arg(slot);
    return false;
  }
  PhotoFailure failure = PhotoFailure::None;
  QString detail;
  // failure and detail describe a failed read. They only become the error text, in the report's
  // language, when no photo comes back.
  std::optional<ReadPhoto> photo = ReadReportPhoto(path, &failure, &detail);
  if (!photo) {
    if (error) *error = ReportPhotoFailureText(failure, detail);
    return false;
  }
  PutReportPhoto(slot, std::move(*photo), pictures);
  return true;
}

DeliveryTexts DeliverToReportSlot(int16_t slot, const ComposeSource& source, ReportPictures& pictures) {
  // An out-of-range slot returns empty texts and leaves every record and picture as it was.
  if (slot < 0 || slot >= kDataSlots) return {};
  {
    std::optional<ComposeResult> composed =
        MakeJPG(source, ReportDeliveryOptions(gDefaultSettings.AModePrint, QDate::currentDate()));
    // A failed compose leaves a null image in the slot, which is an empty holder. The records and
    // texts below are still delivered.
    pictures.dataImages[size_t(slot)] = composed ? std::move(composed->image) : QImage();
  }
  // The slot keeps the image at print size only.
  EncodeReportDataImage(pictures, slot);
  // The measurement is dereferenced here, so source.measurement must point to one.
  const DeliveryTexts texts = DeliverToSlot(slot, *source.measurement);
  // Only the header entries that the hand-off fills overwrite gHeaderItems. Entries it leaves
  // empty keep their current text.
  for (size_t i = 0; i < texts.header.size(); ++i)
    if (texts.header[i]) gHeaderItems[i].Text = *texts.header[i];
  gDataItems[size_t(slot)].TitleText = texts.title;
  return texts;
}

std::optional<DeliveryTexts> DeliverToRequestedSlot(const SlotRequest& request, const ComposeSource& source,
                                                    ReportPictures& pictures) {
  // When the slot no longer asks for this delivery (SlotStillAsks), neither the pictures nor the
  // records are touched.
  if (!SlotStillAsks(request)) return std::nullopt;
  return DeliverToReportSlot(request.slot, source, pictures);
}

ComposeSource LoadedMeasurement::source() const {
  ComposeSource s;
  // The source points into this object's own measurement and images, so it is valid only while
  // this LoadedMeasurement lives.
  s.measurement = &measurement;
  s.markImage = markImage;
  s.scaleImage = scaleImage;
  return s;
}

std::unique_ptr<LoadedMeasurement> LoadForReport(const QString& path, QString* error) {
  auto loaded = std::make_unique<LoadedMeasurement>();
  Measurement& m = loaded->measurement;
  // The full path and its file-name part are stored together. The file-name part also becomes the
  // caption below.
  m.fileName = {path, FileNameOfPath(path)};
  // Every failure returns an empty pointer and sets *error to the message-21 text followed by the
  // stage, which may be empty.
  const auto fail = [&](const QString& stage) {
    if (error) *error = MessageText(21) + stage;
    return std::unique_ptr<LoadedMeasurement>();
  };
  QString stage;
  if (!ClassifyForLoad(m, &stage)) return fail(stage);
  m.dataInfo.XUnit = QStringLiteral("m");
  m.dataInfo.YUnit = QStringLiteral("cm");
  InstallProcessingHooks();
  // Only a TXD file names the stage at which its read stopped. Other file types fail with the
  // message-21 text alone.
  if (!ReadMeasurementFile(m, NullLoadObserver())) return fail(m.fileType == kFileTypeTxd ? m.loadErrorStage : QString());
  ApplyDefaultView(m);
  // The window's first drawing: caption, processing, picture with markers, depth scale.
  QImage base;
  std::vector<int32_t> depthOfRow;
  const bool m50 = IsModelM50(m.fileType);
  // A ShowALLMarker setting of 0 makes the M50 drawing show every group. Other models take the M30
  // drawing, which has no group choice.
  const bool showAllGroups = gDefaultSettings.ShowALLMarker == 0;
  // The steps run in order and stop at the first one that fails. Each one uses what the one before
  // produced: the caption, the processed data, the base picture, then the markers drawn over it.
  if (!SetTitleText(m, m.fileName[1]) || !ProcessData(m, 0) || !MakeBModeImage(m, base) ||
      !(m50 ? DrawMarkersM50(m, 0, showAllGroups, base, gDefaultSettings.MarkerFontSize, loaded->markImage)
            : DrawMarkersM30(m, base, gDefaultSettings.MarkerFontSize, loaded->markImage)) ||
      !DrawDepthScale(m, depthOfRow, loaded->scaleImage)) {
    return fail(m.fileType == kFileTypeTxd ? m.loadErrorStage : QString());
  }
  return loaded;
}

}  // namespace tq

#include "report/slot_delivery.h"

#include "app/open_read.h"
#include "markers/marker_overlay.h"
#include "measurement/file_type.h"
#include "measurement/header_texts.h"
#include "processing/processing.h"
#include "report/marker_grid.h"
#include "report/page_model.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/bmode_image.h"
#include "view/captions.h"
#include "view/depth_scale.h"
#include "view/view_settings.h"
#include "view/view_text.h"

namespace tq {

namespace {

// A comment field as its box shows it: the UTF-8 text up to its first zero byte.
template <size_t N>
std::optional<QString> CommentText(const std::array<uint8_t, N>& field) {
  if (field[0] == 0) return std::nullopt;
  QString text = Utf8Decode(QByteArrayView(reinterpret_cast<const char*>(field.data()), qsizetype(N)));
  const qsizetype nul = text.indexOf(QChar(0));
  if (nul >= 0) text.truncate(nul);
  return text;
}

}  // namespace

ExportOptions ReportDeliveryOptions(int16_t aModePrint, const QDateTime& now) {
  ExportOptions o;
  o.AChk = aModePrint;
  o.SL = 1;
  o.EL = 0;
  o.DChk = 1;
  o.MjDChk = 1;
  o.MjD = QDate();
  o.MkDChk = 1;
  o.MkD = now.date();
  o.CursorPrint = 1;
  o.SensPrint = 1;
  o.UseModelPrint = 1;
  o.UsedCom = 1;
  o.UseSpeedPrint = 1;
  return o;
}

QString ReportEquipmentLine(bool m50, bool japanese) {
  return (japanese ? QStringLiteral("使用機器：") : QStringLiteral("Equipment：")) +
         (m50 ? QStringLiteral("QTZ-M50") : QStringLiteral("QTZ-M30"));
}

QString ReportDateLine(const DataInfo& info, bool japanese) {
  // A date text that is no date (kept as it stands by the readers) is shown as it stands.
  const std::optional<QDateTime> date = ParseDateText(info.Date);
  return (japanese ? QStringLiteral("測定日：") : QStringLiteral("Date:")) +
         (date ? GeneralDateText(*date) : info.Date.trimmed());
}

std::optional<QString> ReportSettingsLine(const DataInfo& info, bool japanese) {
  const std::optional<QString> fields = ViewSettingFields(info);
  if (!fields) return std::nullopt;
  return (japanese ? QStringLiteral("測定設定：") : QStringLiteral("Setting：")) + *fields;
}

SlotDelivery MakeSlotDelivery(const ComposeSource& source, const QString& language) {
  const Measurement& m = *source.measurement;
  const bool japanese = language == QStringLiteral("JP");
  SlotDelivery d;
  d.m50 = IsModelM50(m.fileType);
  const ExportOptions options = ReportDeliveryOptions(gDefaultSettings.AModePrint, QDateTime::currentDateTime());
  if (const auto composed = MakeJPG(source, options)) d.image = composed->image;
  if (m.fileType == kFileTypeZtx) {
    const ZtxHeader& h = m.ztxHeader;
    const auto label = [&](const char* jp, const char* en, const std::optional<QString>& text) {
      return text ? std::optional<QString>((japanese ? QString::fromUtf8(jp) : QString::fromUtf8(en)) + *text)
                  : std::nullopt;
    };
    d.headerTexts[kHeaderTitle] = label("会社名：", "CompanyName:", CommentText(h.CompanyName));
    d.headerTexts[kHeaderSite] = label("現場名：", "Site name:", CommentText(h.Location));
    d.headerTexts[kHeaderMeasurer] = label("測定者：", "Measurer:", CommentText(h.UserName));
    d.headerTexts[kHeaderPosition] = label("測定位置：", "Position:", CommentText(h.Region));
  }
  d.headerTexts[kHeaderEquipment] = ReportEquipmentLine(d.m50, japanese);
  d.headerTexts[kHeaderDate] = ReportDateLine(m.dataInfo, japanese);
  d.headerTexts[kHeaderSettings] = ReportSettingsLine(m.dataInfo, japanese);
  d.title = m.fileName[1];
  return d;
}

SlotDelivery DeliverToReportSlot(int16_t slot, const ComposeSource& source, const QString& language,
                                 ReportPictures& pictures) {
  const size_t s = size_t(slot);
  DataItem& item = gDataItems.at(s);
  item.HasImage = 1;
  item.Model = 0;
  SlotDelivery d = MakeSlotDelivery(source, language);
  pictures.dataImages[s] = d.image;
  FillMarkerGrids(slot, *source.measurement);
  for (size_t i = 0; i < d.headerTexts.size(); ++i) {
    if (d.headerTexts[i]) gHeaderItems[i].Text = *d.headerTexts[i];
  }
  item.TitleText = d.title;
  gSlotState[s] = 2;
  return d;
}

ComposeSource LoadedMeasurement::source() const {
  ComposeSource s;
  s.measurement = &measurement;
  s.markImage = markImage;
  s.scaleImage = scaleImage;
  return s;
}

std::unique_ptr<LoadedMeasurement> LoadForReport(const QString& path, QString* error) {
  auto loaded = std::make_unique<LoadedMeasurement>();
  Measurement& m = loaded->measurement;
  m.fileName = {path, FileNameOfPath(path)};
  const auto fail = [&](const QString& stage) {
    if (error) *error = MessageText(21) + stage;
    return std::unique_ptr<LoadedMeasurement>();
  };
  QString stage;
  if (!ClassifyForLoad(m, &stage)) return fail(stage);
  m.dataInfo.XUnit = QStringLiteral("m");
  m.dataInfo.YUnit = QStringLiteral("cm");
  InstallProcessingHooks();
  if (!ReadMeasurementFile(m, NullLoadObserver())) return fail(m.fileType == kFileTypeTxd ? m.loadErrorStage : QString());
  ApplyDefaultView(m);
  // The window's first drawing: caption, processing, picture with markers, depth scale.
  QImage base;
  std::vector<int32_t> depthOfRow;
  const bool m50 = IsModelM50(m.fileType);
  const bool showAllGroups = gDefaultSettings.ShowALLMarker == 0;
  if (!SetTitleText(m, m.fileName[1]) || !ProcessData(m, 0) || !MakeBModeImage(m, base) ||
      !(m50 ? DrawMarkersM50(m, 0, showAllGroups, base, gDefaultSettings.MarkerFontSize, loaded->markImage)
            : DrawMarkersM30(m, base, gDefaultSettings.MarkerFontSize, loaded->markImage)) ||
      !DrawDepthScale(m, depthOfRow, loaded->scaleImage)) {
    return fail(m.fileType == kFileTypeTxd ? m.loadErrorStage : QString());
  }
  return loaded;
}

}  // namespace tq

/*
 * Builds what a report delivery needs besides the image: fixed export options, header and title
 * texts from a measurement, and the record changes of a data slot. A window takes a SlotRequest
 * when it opens, holding the slot's use counter. Before delivering, SlotStillAsks compares that
 * counter and the slot's Used flag, so a slot freed or reused meanwhile is not filled.
 * DeliverToSlot then sets the slot's records and returns texts for the caller's boxes.
 */
#include "report/handoff.h"

#include "measurement/date_text.h"
#include "measurement/header_texts.h"
#include "report/marker_grid.h"
#include "systemdata/settings.h"
#include "view/captions.h"

namespace tq {

namespace {

// The settings line: sensitivity, processing and display range in brackets, as the window
// caption shows them. Empty for a sensitivity mode other than 0 to 2 or a value outside
// its texts.
std::optional<QString> SettingsLine(const DataInfo& d, bool japanese) {
  const std::optional<QString> fields = ViewSettingFields(d);
  // Without fields the result is empty, so header 7 stays unset and its box keeps its text.
  if (!fields) return std::nullopt;
  return (japanese ? QStringLiteral("測定設定：") : QStringLiteral("Setting：")) + *fields;
}

}  // namespace

ExportOptions ReportDeliveryOptions(int16_t aModePrint, const QDate& creationDate) {
  return ExportOptions{.AChk = aModePrint, .SL = 1, .EL = 0, .DChk = 1, .MjDChk = 1, .MjD = QDate(),
                       .MkDChk = 1, .MkD = creationDate, .CursorPrint = 1, .SensPrint = 1,
                       .UseModelPrint = 1, .UsedCom = 1, .UseSpeedPrint = 1};
}

DeliveryTexts ReportDeliveryTexts(const Measurement& m, bool japanese) {
  DeliveryTexts out;
  // Only kFileTypeZtx carries comment fields; the converted ZTX type skips this block.
  if (m.fileType == kFileTypeZtx) {
    const ZtxHeader& h = m.ztxHeader;
    struct Field {
      int header;
      QByteArrayView bytes;
      const char* ja;
      const char* en;
    };
    const Field fields[] = {
        {0, QByteArrayView(h.CompanyName.data(), h.CompanyName.size()), "会社名：", "CompanyName:"},
        {2, QByteArrayView(h.Location.data(), h.Location.size()), "現場名：", "Site name:"},
        {4, QByteArrayView(h.UserName.data(), h.UserName.size()), "測定者：", "Measurer:"},
        {5, QByteArrayView(h.Region.data(), h.Region.size()), "測定位置：", "Position:"},
    };
    // A zero first byte marks an empty field, whose header entry stays unset.
    for (const Field& f : fields)
      if (f.bytes.front() != 0)
        out.header[size_t(f.header)] = QString::fromUtf8(japanese ? f.ja : f.en) + CommentFieldText(f.bytes);
  }
  // Headers 6 and 3 are always set, so a delivery always overwrites those boxes.
  out.header[6] = (japanese ? QStringLiteral("使用機器：") : QStringLiteral("Equipment：")) +
                  (m.isM50() ? QStringLiteral("QTZ-M50") : QStringLiteral("QTZ-M30"));
  out.header[3] = (japanese ? QStringLiteral("測定日：") : QStringLiteral("Date:")) +
                  MeasurementDateText(m.dataInfo.Date, DateForm::General);
  out.header[7] = SettingsLine(m.dataInfo, japanese);
  // The title comes from fileName[1], not from the path in fileName[0].
  out.title = m.fileName[1];
  return out;
}

SlotRequest RequestSlot(int16_t slot) {
  if (slot < 0 || slot >= kDataSlots) return {};
  // Records the slot's current use counter; an invalid slot gives slot -1, which SlotStillAsks
  // rejects.
  return SlotRequest{slot, gSlotUse[size_t(slot)]};
}

bool SlotStillAsks(const SlotRequest& request) {
  const int16_t s = request.slot;
  // DeleteReportItem increments gSlotUse, so a request taken before a delete no longer matches.
  return s >= 0 && s < kDataSlots && gDataItems[size_t(s)].Used == 1 && gSlotUse[size_t(s)] == request.use;
}

DeliveryTexts DeliverToSlot(int16_t slot, const Measurement& m) {
  if (slot < 0 || slot >= kDataSlots) return {};
  DataItem& d = gDataItems[size_t(slot)];
  d.HasImage = 1;
  d.Model = 0;
  FillMarkerGrids(slot, m);
  // The report window takes in a slot in state 2 on its next activation.
  gSlotState[size_t(slot)] = 2;
  return ReportDeliveryTexts(m, SettingsLanguageIsJapanese());
}

}  // namespace tq

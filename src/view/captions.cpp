/*
 * Builds every caption text of the data window from gLanguageTexts. SetMenuText returns a flat
 * list of (control, item, text) entries, and the caller applies them in that order. The other
 * functions pick texts by indexes derived from the measurement's DataInfo and header. The private
 * At guard returns an empty optional when a derived index falls outside its array, so a bad value
 * never reads past a text table. SetTitleText reuses ViewSettingFields and GetSpeedCaption, so the
 * title and the tire/speed labels show the same values.
 */
#include "view/captions.h"

#include "measurement/date_text.h"
#include "systemdata/language_texts.h"
#include "view/view_text.h"

namespace tq {

namespace {

// Appends count entries for items firstItem, firstItem+1, ... taken from texts[firstText...]. For
// example ("Menu16", 0, Cursor, 1, 2) gives Menu16(0) = Cursor[1] and Menu16(1) = Cursor[2].
template <size_t N>
void AddRange(std::vector<ControlCaption>& out, const char* control, int firstItem,
              const std::array<QString, N>& texts, size_t firstText, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    out.push_back({QString::fromLatin1(control), firstItem + int(i), texts[firstText + i]});
  }
}

// The index is checked as 64-bit, so a negative value or one past N gives an empty optional
// instead of a read.
template <size_t N>
std::optional<QString> At(const std::array<QString, N>& texts, int64_t index) {
  if (index < 0 || index >= int64_t(N)) return std::nullopt;
  return texts[size_t(index)];
}

// Field("No", "5") gives "  [No : 5]". The title is a plain concatenation of such parts.
QString Field(const QString& label, const QString& value) {
  return QStringLiteral("  [") + label + QStringLiteral(" : ") + value + QLatin1Char(']');
}

}  // namespace

std::vector<ControlCaption> SetMenuText() {
  const LanguageTexts& t = gLanguageTexts;
  std::vector<ControlCaption> out;
  AddRange(out, "Menu1", 0, t.Menu1, 0, 13);
  AddRange(out, "menu2", 1, t.Menu2, 0, 11);
  AddRange(out, "Menu3", 0, t.Menu3, 0, 15);
  AddRange(out, "Menu4", 0, t.Menu4, 0, 12);
  AddRange(out, "Menu5", 0, t.Menu5, 0, 9);
  AddRange(out, "Menu6", 0, t.Menu6, 0, 2);
  // Control names and text arrays do not pair by number from here on: Menu12 takes Menu11, Menu15
  // takes Menu12, and Menu13 takes MarkerList[5..8].
  AddRange(out, "Menu12", 0, t.Menu11, 0, 6);
  AddRange(out, "Menu15", 0, t.Menu12, 0, 2);
  AddRange(out, "Menu16", 0, t.Cursor, 1, 2);
  AddRange(out, "Menu13", 0, t.MarkerList, 5, 4);
  AddRange(out, "Menu10", 0, t.Menu10, 0, 13);
  // Menu10 and Menu14 get the same 13 texts.
  AddRange(out, "Menu14", 0, t.Menu10, 0, 13);
  AddRange(out, "Menu7", 0, t.Menu7, 0, 3);
  AddRange(out, "Menu8", 0, t.Menu8, 0, 3);
  out.push_back({QStringLiteral("Menu9"), 0, t.Menu9});
  // This single item comes from the message texts, not from the language texts.
  out.push_back({QStringLiteral("Menu9"), 1, MessageText(37)});
  AddRange(out, "Menu19_0", 0, t.Menu19, 0, 2);
  // Items and texts pair by position: lblMaker(0) gets MarkerList[13], lblMaker(12) gets
  // MarkerList[2], and so on.
  const int makerItems[6] = {0, 1, 2, 3, 12, 13};
  const size_t makerTexts[6] = {13, 10, 11, 12, 2, 9};
  for (int i = 0; i < 6; ++i) {
    out.push_back({QStringLiteral("lblMaker"), makerItems[i], t.MarkerList[makerTexts[i]]});
  }
  out.push_back({QStringLiteral("lblCursor"), 0, t.Cursor[0]});
  out.push_back({QStringLiteral("lblCursorX"), 0, t.Cursor[1]});
  out.push_back({QStringLiteral("lblCursorY"), 0, t.Cursor[2]});
  out.push_back({QStringLiteral("lblYuudenritu"), 0, t.Cursor[3]});
  // The value halves of the cursor labels start empty. The tire and speed values start as "-",
  // which ZtxTireAndSpeedCaptions may replace.
  out.push_back({QStringLiteral("lblCursorX"), 1, QString()});
  out.push_back({QStringLiteral("lblCursorY"), 1, QString()});
  out.push_back({QStringLiteral("lblYuudenritu"), 1, QString()});
  out.push_back({QStringLiteral("lblTire"), 0, t.Tire[0]});
  out.push_back({QStringLiteral("lblSpeed"), 0, t.Speed[0]});
  out.push_back({QStringLiteral("lblTire"), 1, QStringLiteral("-")});
  out.push_back({QStringLiteral("lblSpeed"), 1, QStringLiteral("-")});
  AddRange(out, "Menu21_0", 0, t.Menu21, 0, 2);
  return out;
}

std::optional<QString> GetSpeedCaption(const Measurement& m) {
  const auto& v = m.ztxHeader.AppVer;
  // Compares the first three version parts in order. 1.5.14 and 2.0.0 count as later; 1.5.13 and
  // 1.4.99 do not.
  const bool later = v[0] > 1 || (v[0] == 1 && v[1] > 5) || (v[0] == 1 && v[1] == 5 && v[2] > 13);
  // Speed[0] is the label heading, so values start at 1. For example, SpeedSub 1 and Speed 2 give
  // 1·2+2+4 = 8 in the later form, and Speed 2 gives 3 in the older form.
  const int64_t index = later ? int64_t(m.dataInfo.SpeedSub) * 2 + m.dataInfo.Speed + 4
                              : int64_t(m.dataInfo.Speed) + 1;
  return At(gLanguageTexts.Speed, index);
}

std::optional<TireAndSpeedCaptions> ZtxTireAndSpeedCaptions(const Measurement& m) {
  // Only the two ZTX file types get values; every other type keeps its dash.
  if (m.fileType != kFileTypeZtx && m.fileType != kFileTypeZtxConverted) return std::nullopt;
  // Tire[0] is the heading of lblTire, hence the +1.
  const std::optional<QString> tire = At(gLanguageTexts.Tire, int64_t(m.dataInfo.TireOp) + 1);
  const std::optional<QString> speed = GetSpeedCaption(m);
  if (!tire || !speed) return std::nullopt;
  return TireAndSpeedCaptions{*tire, *speed};
}

std::optional<QString> ViewSettingFields(const DataInfo& d) {
  const LanguageTexts& t = gLanguageTexts;
  std::optional<QString> sensitivity;
  // Ranges 0 and 1 share Menu3 in blocks of 7 gains: Stc 1 with Gain 3 gives index 10. Range 2
  // always shows Menu3[0], whatever the gain.
  if (d.Stc == 0 || d.Stc == 1) sensitivity = At(t.Menu3, int64_t(d.Stc) * 7 + d.Gain);
  else if (d.Stc == 2) sensitivity = t.Menu3[0];
  const std::optional<QString> processing = At(t.PrcsCap, d.Processing);
  const std::optional<QString> range = At(t.Menu11, d.ViewRange);
  if (!sensitivity || !processing || !range) return std::nullopt;
  // PrcsCap[7] is appended to the processing value only when Peak is 1.
  return Field(t.DataCap[0], *sensitivity) + Field(t.DataCap[1], *processing + (d.Peak == 1 ? t.PrcsCap[7] : QString())) +
         Field(t.Menu1[4], *range);
}

std::optional<QString> SetTitleText(const Measurement& m, const QString& fName) {
  const DataInfo& d = m.dataInfo;
  const LanguageTexts& t = gLanguageTexts;
  // An unknown sensitivity range gives an empty title rather than an empty optional, before any
  // lookup runs.
  if (d.Stc != 0 && d.Stc != 1 && d.Stc != 2) return QString();
  const std::optional<QString> settings = ViewSettingFields(d);
  const std::optional<QString> tire = At(t.Tire, int64_t(d.TireOp) + 1);
  const std::optional<QString> speed = GetSpeedCaption(m);
  // Any failed lookup drops the whole title; no partial title is built.
  if (!settings || !tire || !speed) return std::nullopt;

  QString title = fName;
  title += Field(t.DataCap[2], MeasurementDateText(d.Date, DateForm::General));
  title += Field(t.DataCap[3], QString::number(d.DataNo));
  title += *settings;
  title += Field(t.Tire[0], *tire);
  title += Field(t.Speed[0], *speed);
  return title;
}

}  // namespace tq

#include "report/layout_file.h"

#include <QStringList>

#include <algorithm>
#include <vector>

#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "measurement/text_routines.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "report/page_model.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"

namespace tq {

namespace {

// One key of the file: its section, name and default, and the setting it fills (a
// number, or the sheet text).
struct LayoutKey {
  QString section;
  QString key;
  QString defaultValue;
  int16_t* number = nullptr;
  QString* text = nullptr;
};

// Every key in file order; the two counts fill *counts when it is given, else gPhotoNum
// and gDataNum.
std::vector<LayoutKey> LayoutKeys(ReportCounts* counts = nullptr) {
  const QString common = QStringLiteral("Common"), header = QStringLiteral("Header");
  const QString photo = QStringLiteral("Photo"), data = QStringLiteral("Data");
  std::vector<LayoutKey> keys = {
      {common, QStringLiteral("Sheet"), QStringLiteral("A4W"), nullptr, &gSheet},
      {common, QStringLiteral("PhotoNum"), QStringLiteral("2"), counts ? &counts->photoNum : &gPhotoNum},
      {common, QStringLiteral("DataNum"), QStringLiteral("10"), counts ? &counts->dataNum : &gDataNum},
      {common, QStringLiteral("PageBreak"), QStringLiteral("0"), &gPageBreak},
  };
  for (int i = 0; i < kHeaderItemCount; ++i) {
    const QString name = QStringLiteral("H_Text%1").arg(i);
    keys.push_back({header, name, QStringLiteral("1"), &gHeaderItems[size_t(i)].Show});
    keys.push_back({header, name + QLatin1Char('W'), QStringLiteral("0"), &gHeaderItems[size_t(i)].Wide});
  }
  keys.push_back({photo, QStringLiteral("PTitle"), QStringLiteral("1"), &gPTitle});
  keys.push_back({photo, QStringLiteral("PText1"), QStringLiteral("1"), &gPText1});
  keys.push_back({photo, QStringLiteral("PDir"), QStringLiteral("0"), &gPDir});
  keys.push_back({data, QStringLiteral("DNo"), QStringLiteral("1"), &gDNo});
  keys.push_back({data, QStringLiteral("DTitle"), QStringLiteral("1"), &gDTitle});
  keys.push_back({data, QStringLiteral("DMark"), QStringLiteral("1"), &gDMark});
  keys.push_back({data, QStringLiteral("DText1"), QStringLiteral("1"), &gDText1});
  keys.push_back({data, QStringLiteral("DSize"), QStringLiteral("0"), &gDSize});
  return keys;
}

constexpr int32_t kPathAccessError = 75;

void Fail(ReportLayoutFailure* failure, const QString& description, int32_t number) {
  if (!failure) return;
  failure->description = description;
  failure->number = number;
  failure->boxText = MessageText(40) + QStringLiteral("\r\r") + description + QLatin1Char('(') +
                     QString::number(number) + QLatin1Char(')');
}

IniDocument DocumentWithSettings(IniDocument document) {
  // The counts written are those the next report starts with.
  ReportCounts next = NextReportCounts();
  for (const LayoutKey& k : LayoutKeys(&next))
    document.setValue(k.section, k.key, k.text ? *k.text : QString::number(*k.number));
  return document;
}

// The format window's paper option of a sheet text: 0 "A4L" (and any text it does not
// know), 1 "A4W", 2 "A3W".
int SheetOptionOf(const QString& sheet) {
  return sheet == QLatin1String("A4W") ? 1 : sheet == QLatin1String("A3W") ? 2 : 0;
}

// The counts of the settings are the next report's again.
void ForgetNextReportCounts() { gNextPhotoNum = gNextDataNum = -1; }

}  // namespace

QString ReportLayoutPath(const QString& systemDataDir) {
  return systemDataDir + QStringLiteral("/ReportLayout.ini");
}

void SetReportLayoutDefaults() {
  ForgetNextReportCounts();
  for (const LayoutKey& k : LayoutKeys()) {
    if (k.text) *k.text = k.defaultValue;
    else *k.number = int16_t(k.defaultValue.toInt());
  }
}

int16_t ReadReportLayout(const QString& path, ReportLayoutFailure* failure) {
  ForgetNextReportCounts();
  IniDocument document;
  QString refused;
  // A missing file reads as an empty one: every key its default. So does one that is
  // refused, which is reported.
  document.load(path, &refused);
  QStringList bad;
  int32_t firstError = refused.isEmpty() ? 0 : kPathAccessError;
  if (!refused.isEmpty()) bad << refused;
  for (const LayoutKey& k : LayoutKeys()) {
    const std::optional<QString> stored = document.value(k.section, k.key);
    const QString text = stored ? TruncateToAnsiBytes(*stored, kIniMaxValueBytes) : k.defaultValue;
    if (k.text) {
      *k.text = text;
      continue;
    }
    int32_t error = 0;
    const std::optional<int16_t> value = ParseIntegerSetting(text, &error);
    if (value) {
      *k.number = *value;
      continue;
    }
    // The key takes its default and the read goes on with the next one.
    *k.number = int16_t(k.defaultValue.toInt());
    const bool japanese = SettingsLanguageIsJapanese();
    bad << (japanese ? QStringLiteral("ReportLayout.ini [%1] %2=%3: %4 (%5 を使います)")
                     : QStringLiteral("ReportLayout.ini [%1] %2=%3: %4 (%5 is used)"))
               .arg(k.section, k.key, text, IntegerSettingError(error, japanese), k.defaultValue);
    if (firstError == 0) firstError = error;
  }
  if (!bad.isEmpty()) {
    Fail(failure, bad.join(QLatin1Char('\r')), firstError);
    return 0;
  }
  if (failure) *failure = ReportLayoutFailure{};
  return -1;
}

int16_t WriteReportLayout(const QString& path, ReportLayoutFailure* failure) {
  IniDocument document;
  // The file's other lines are kept; one that is there but refused is left alone.
  if (QString refused; !document.load(path, &refused) && !refused.isEmpty()) {
    Fail(failure, refused, kPathAccessError);
    return 0;
  }
  if (QString why; !DocumentWithSettings(std::move(document)).save(path, &why)) {
    Fail(failure, QStringLiteral("%1: cannot be written (%2)").arg(path, why), kPathAccessError);
    return 0;
  }
  if (failure) *failure = ReportLayoutFailure{};
  return -1;
}

QByteArray DefaultReportLayoutBytes() {
  // The defaults, written without touching the settings in memory.
  IniDocument document;
  for (const LayoutKey& k : LayoutKeys()) document.setValue(k.section, k.key, k.defaultValue);
  return document.toBytes();
}

void InstallReportLayoutReader() {
  SetReportLayoutReader([] {
    ReportLayoutFailure failure;
    // A bad value or a refused file is shown, and start-up goes on with the defaults of
    // what could not be read; the file stays as it is until the format window's OK
    // writes it.
    if (ReadReportLayout(ReportLayoutPath(SystemDataDir()), &failure) == 0)
      ShowMessage(failure.boxText, ApplicationTitle(), MsgIcon::Exclamation);
    return true;
  });
}

ReportCounts NextReportCounts() {
  if (gNextPhotoNum >= 0 && gNextDataNum >= 0) return {gNextPhotoNum, gNextDataNum};
  return {gPhotoNum, gDataNum};
}

FormatChoice CurrentFormatChoice() {
  FormatChoice c;
  c.counts = NextReportCounts();
  c.sheetOption = SheetOptionOf(gSheet);
  c.pageBreakOption = gPageBreak >= 0 && gPageBreak <= 2 ? gPageBreak : -1;
  return c;
}

int16_t StoreFormatChoice(const FormatChoice& choice, bool reportOpen, const QString& path,
                          ReportLayoutFailure* failure) {
  const int16_t photos = std::clamp<int16_t>(choice.counts.photoNum, 0, kPhotoSlots);
  const int16_t data = std::clamp<int16_t>(choice.counts.dataNum, 1, kDataSlots);
  if (reportOpen) {
    // The open report keeps its slots, and gPhotoNum and gDataNum count them.
    gNextPhotoNum = photos;
    gNextDataNum = data;
  } else {
    ForgetNextReportCounts();
    gPhotoNum = photos;
    gDataNum = data;
  }
  gSheet = choice.sheetOption == 0   ? QStringLiteral("A4L")
           : choice.sheetOption == 1 ? QStringLiteral("A4W")
                                     : QStringLiteral("A3W");
  gPageBreak = choice.pageBreakOption >= 0 && choice.pageBreakOption <= 2 ? int16_t(choice.pageBreakOption) : 0;
  return WriteReportLayout(path, failure);
}

QString OpenReportKeepsItsLayoutText() {
  const std::optional<SheetGeometry> stored = SheetGeometryOf(gSheet);
  const QString storedSheet = stored ? QLatin1String(stored->sheet) : QStringLiteral("A4L");
  // While the report is open gPhotoNum and gDataNum count its items.
  const ReportCounts open{gPhotoNum, gDataNum};
  if (storedSheet == gReportSheet && ReportPageBreakOf(gPageBreak) == ReportPageBreakOf(gReportPageBreak) &&
      NextReportCounts() == open)
    return QString();
  const LanguageTexts& t = gLanguageTexts;
  const int sheetOption = SheetOptionOf(gReportSheet);
  static const char* const kSheets[3] = {"A4縦", "A4横", "A3横"};
  static const char* const kBreaks[3] = {"通常", "1ページに1データ", "なし"};
  const auto caption = [](const QString& loaded, const char* builtIn) {
    return loaded.isEmpty() ? QString::fromUtf8(builtIn) : loaded;
  };
  const QString paper = caption(t.SetLogo1[size_t(6 + sheetOption)], kSheets[sheetOption]);
  const int16_t kept = ReportPageBreakOf(gReportPageBreak);
  const QString breaks = caption(t.PageBreak[size_t(1 + kept)], kBreaks[kept]);
  if (SettingsLanguageIsJapanese()) {
    return QStringLiteral("開いているレポートは、用紙「%1」、ページ区切り「%2」、"
                          "測定データ数「%3」、写真数「%4」のままです。"
                          "新しい設定は次に開くレポートから使われます。")
        .arg(paper, breaks, QString::number(open.dataNum), QString::number(open.photoNum));
  }
  const auto items = [](int n, const char* one, const char* many) {
    return n == 0   ? QStringLiteral("no %1").arg(QLatin1String(many))
           : n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                    : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
  };
  return QStringLiteral("The open report keeps its paper (%1), page breaks (%2) and its %3 and %4. "
                        "The new settings apply to the next report.")
      .arg(paper, breaks, items(open.dataNum, "measurement", "measurements"), items(open.photoNum, "photo", "photos"));
}

}  // namespace tq

/*
 * Reads Default.ini into gDefaultSettings through a table of keys, each holding a member pointer
 * of its kind, then finds, decodes and splits the language file into gLanguageTexts and
 * gMessageTexts. Settings must come first, because their Language key chooses the language file.
 * Every failure deep in the readers is thrown as ReadMessageAbort and caught once, in ReadMessage
 * or ReadLanguageTexts, which turn it into a ReadMessageFailure and return 0; -1 means success.
 * Whatever was stored before the throw stays stored.
 */
#include "systemdata/settings.h"

#include "systemdata/language_texts.h"
#include "measurement/text_routines.h"
#include "platform/ini_file.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <optional>

namespace tq {

DefaultSettings gDefaultSettings;

bool SettingsLanguageIsJapanese() { return gDefaultSettings.Language == QLatin1String("JP"); }

namespace {

using D = DefaultSettings;
// One-letter kind names keep each key of the table on one line.
constexpr SettingKind I = SettingKind::Integer;
constexpr SettingKind S = SettingKind::Single;
constexpr SettingKind T = SettingKind::Text;

// #key turns the member name into the ini key name, so a key and its field always share a name;
// only the member pointer matching the kind is set.
#define TQ_INT(sec, key, def) {sec, #key, def, I, &D::key, nullptr, nullptr}
#define TQ_SGL(sec, key, def) {sec, #key, def, S, nullptr, &D::key, nullptr}
#define TQ_TXT(sec, key, def) {sec, #key, def, T, nullptr, nullptr, &D::key}

// In the order ReadMessage reads them.
const SettingKey kKeys[] = {
    TQ_INT("Tab", Tab, "2"),
    TQ_TXT("Language", Language, "JP"),
    TQ_INT("PictureProc", GradationSystemM30, "-1"),
    TQ_INT("PictureProc", GradationSystemM50, "-1"),
    TQ_INT("PictureProc", IndicationRangeM30, "-1"),
    TQ_INT("PictureProc", IndicationRangeM50, "-1"),
    TQ_INT("PictureProc", DirectionM30, "-1"),
    TQ_INT("PictureProc", DirectionM50, "-1"),
    TQ_INT("PictureProc", SensitivityM30, "-1"),
    TQ_INT("PictureProc", SensitivityM50, "-1"),
    TQ_INT("PictureProc", RelativePermittivitySettingM30, "1"),
    TQ_SGL("PictureProc", RelativePermittivityM30, "8"),
    TQ_INT("PictureProc", RelativePermittivitySettingM50, "1"),
    TQ_SGL("PictureProc", RelativePermittivityM50, "8"),
    TQ_INT("PictureProc", PuttingOnMagnification, "0"),
    TQ_INT("PictureProc", PictureProcM30, "-1"),
    TQ_INT("PictureProc", PictureProcM50, "-1"),
    TQ_INT("PictureProc", Unit, "-1"),
    TQ_TXT("PictureProc", DistanceUnit, "m"),
    TQ_TXT("PictureProc", DepthUnit, "cm"),
    TQ_INT("PictureProc", UnitM50, "-1"),
    TQ_TXT("PictureProc", DistanceUnitM50, "m"),
    TQ_TXT("PictureProc", DepthUnitM50, "cm"),
    TQ_INT("PrintProc", AModePrint, "1"),
    TQ_INT("PrintProc", CrossCursorPrint, "1"),
    TQ_INT("PrintProc", SensPrint, "1"),
    TQ_INT("PrintProc", UseModelPrint, "1"),
    TQ_INT("PrintProc", UseSpeedPrint, "1"),
    TQ_INT("PrintProc", ShowALLMarker, "1"),
    TQ_INT("PrintProc", MeasurementDatePrint, "1"),
    TQ_INT("PrintProc", CreationDatePrint, "1"),
    TQ_INT("PrintProc", PrintingForm, "1"),
    TQ_INT("PrintProc", OutputExcel, "0"),
    TQ_INT("PrintProc", OutputExcelFontIndex, "0"),
    TQ_TXT("PrintProc", OutputExcelFontName, "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"),
    TQ_INT("Settings", MarkerFontSize, "15"),
};

#undef TQ_INT
#undef TQ_SGL
#undef TQ_TXT

}  // namespace

const SettingKey* SettingKeys(int* count) {
  if (count) *count = int(std::size(kKeys));
  return kKeys;
}

const SettingKey* FindSettingKey(const QString& key) {
  for (const SettingKey& k : kKeys)
    if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

// Converts the same default texts that ReadSettings falls back on, so a missing file and this
// function give equal settings; LanguageLoaded has no key of its own and is copied.
DefaultSettings DefaultSettingsDefaults() {
  DefaultSettings d;
  for (const SettingKey& k : kKeys) {
    const QString text = QString::fromUtf8(k.defaultValue);
    switch (k.kind) {
      case SettingKind::Integer: d.*k.integerField = int16_t(text.toInt()); break;
      case SettingKind::Single: d.*k.singleField = text.toFloat(); break;
      case SettingKind::Text: d.*k.textField = text; break;
    }
  }
  d.LanguageLoaded = d.Language;
  return d;
}

QString DefaultIniPath(const QString& systemDataDir) {
  return systemDataDir + QStringLiteral("/Default.ini");
}

QString LanguageFilePath(const QString& systemDataDir, const QString& language) {
  const QString folder = systemDataDir + QStringLiteral("/Laini/");
  const QString name = language + QStringLiteral(".ini");
  // The exact name is tried first, so the folder is listed only when that misses.
  if (QFileInfo::exists(folder + name)) return folder + name;
  // The files were named on a system that ignores case: "jp" still finds JP.ini.
  const QStringList files = QDir(folder).entryList(QDir::Files);
  for (const QString& f : files)
    if (f.compare(name, Qt::CaseInsensitive) == 0) return folder + f;
  // When nothing matches, the exact-case path is returned, so the later read fails naming that
  // path.
  return folder + name;
}

std::optional<int16_t> ParseIntegerSetting(const QString& text, int32_t* error) {
  // Blanks around the value are trimmed away before parsing.
  const std::optional<double> value = ParseDotDecimal(text.trimmed());
  if (!value || !std::isfinite(*value)) {
    if (error) *error = kReadMessageBadNumber;
    return std::nullopt;
  }
  // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, 32767.4 gives 32767 and
  // passes, while 32767.5 gives 32768 and fails with kReadMessageOverflow.
  const double r = std::nearbyint(*value);
  if (r < -32768.0 || r > 32767.0) {
    if (error) *error = kReadMessageOverflow;
    return std::nullopt;
  }
  return int16_t(r);
}

QString IntegerSettingError(int32_t error, bool japanese) {
  if (error == kReadMessageOverflow) return japanese ? QStringLiteral("範囲外の値です") : QStringLiteral("out of range");
  // Every error number other than kReadMessageOverflow, 0 included, is described as not a number.
  return japanese ? QStringLiteral("数値ではありません") : QStringLiteral("not a number");
}

namespace {

// Carries the description and failure number from the throw point to the one catch in ReadMessage
// or ReadLanguageTexts, so reading stops at the first error.
struct ReadMessageAbort {
  QString description;
  int32_t number;
};

int16_t IntegerSetting(const QString& text, const SettingKey& key) {
  int32_t error = 0;
  const std::optional<int16_t> value = ParseIntegerSetting(text, &error);
  // For example, Tab=x gives "Default.ini [Tab] Tab=x: not a number" with number
  // kReadMessageBadNumber.
  if (!value)
    throw ReadMessageAbort{QStringLiteral("Default.ini [%1] %2=%3: %4")
                               .arg(QLatin1String(key.section), QLatin1String(key.key), text,
                                    IntegerSettingError(error)),
                           error};
  return *value;
}

float SingleSetting(const QString& text, const SettingKey& key) {
  const std::optional<double> value = ParseDotDecimal(text.trimmed());
  // A value such as 1e39 is finite as a double but beyond FLT_MAX, and is rejected as not a
  // number.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > double(FLT_MAX))
    throw ReadMessageAbort{QStringLiteral("Default.ini [%1] %2=%3: not a number")
                               .arg(QLatin1String(key.section), QLatin1String(key.key), text),
                           kReadMessageBadNumber};
  return float(*value);
}

void ReadSettings(const QString& iniPath) {
  // A file that is there but refused (a FIFO, a device, too large) is reported; a missing
  // one gives every key its default.
  if (QString refused; !IniDocument().load(iniPath, &refused) && !refused.isEmpty())
    throw ReadMessageAbort{refused, kReadMessageFileRefused};
  for (const SettingKey& k : kKeys) {
    // A key absent from the file gets the same default text that DefaultSettingsDefaults uses.
    const QString text = ReadIniString(QLatin1String(k.section), QLatin1String(k.key),
                                       QString::fromUtf8(k.defaultValue), iniPath);
    switch (k.kind) {
      case SettingKind::Integer: gDefaultSettings.*k.integerField = IntegerSetting(text, k); break;
      case SettingKind::Single: gDefaultSettings.*k.singleField = SingleSetting(text, k); break;
      case SettingKind::Text: gDefaultSettings.*k.textField = text; break;
    }
    // Comparing member pointers picks out the Language key, so LanguageLoaded keeps the text as
    // read.
    if (k.textField == &DefaultSettings::Language) gDefaultSettings.LanguageLoaded = text;
  }
}

// The largest language file read (the program's own are some ten kilobytes).
constexpr qint64 kMaxLanguageFileBytes = 4 << 20;

QByteArray LanguageFileBytes(const QString& path) {
  QString why;
  auto bytes = ReadRegularFile(path, kMaxLanguageFileBytes, &why);
  // The reason ReadRegularFile gives is put after the path in the description.
  if (!bytes) throw ReadMessageAbort{QStringLiteral("%1: %2").arg(path, why), kReadMessageNoLanguageFile};
  return *std::move(bytes);
}

// The language file's lines: UTF-16LE (a leading byte-order mark is skipped), ended by
// CR LF, LF or CR.
QStringList LanguageLines(const QByteArray& bytes) {
  QStringDecoder decode(QStringConverter::Utf16LE);
  QString text = decode(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // CR LF must be replaced before a lone CR, or each CR LF would become two breaks with an empty
  // line between them.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Only the empty piece after a final line break is dropped; a blank line inside has an empty
  // tag, matches nothing and is skipped.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void ReadLanguageBytes(const QByteArray& bytes, const QString& name) {
  const QStringList lines = LanguageLines(bytes);
  // One buffer for every line, never cleared: a short line leaves the later buffer as an
  // earlier line filled them. Field k (from 1) goes to slot k.
  std::array<QString, 100> buffer;
  for (const QString& line : lines) {
    int k = 1;
    qsizetype start = 0;
    for (;;) {
      const qsizetype comma = line.indexOf(QLatin1Char(','), start);
      // Checked before the store: a line's 100th field throws, and 99 fields still pass.
      if (k >= int(buffer.size()))
        throw ReadMessageAbort{QStringLiteral("%1: a line holds more than 99 fields").arg(name),
                               kReadMessageTooManyFields};
      // A length of -1 takes the rest of the line; "A,,B" gives an empty second field, and fields
      // are not trimmed.
      buffer[size_t(k)] = line.mid(start, comma < 0 ? -1 : comma - start);
      if (comma < 0) break;
      start = comma + 1;
      ++k;
    }
    const QString tag = buffer[1].toUpper();
    if (tag.startsWith(QLatin1String("MSG"))) {
      bool ok = false;
      const int n = tag.mid(3).toInt(&ok);
      // Comparing with the rebuilt tag rejects forms such as "MSG01" that toInt accepts; MSG41 and
      // above are skipped. Only the second field is kept, so a message holds the text before its
      // first comma.
      if (ok && n >= 1 && n <= kMessageCount && tag == QStringLiteral("MSG%1").arg(n))
        gMessageTexts[size_t(n)] = buffer[2];
      continue;
    }
    const LanguageTag* t = FindLanguageTag(tag);
    if (!t) continue;
    QString* field = t->field(gLanguageTexts);
    // Only count values are copied, and values beyond them are ignored; the extra Tire and Speed
    // slot is never written.
    for (int i = 0; i < t->count; ++i) field[i] = buffer[size_t(i + 2)];
  }
}

// The language code names a file in Laini; a code that reaches out of it names none.
bool PlainLanguageCode(const QString& code) {
  // A code such as "en/x" contains '/', so it is refused as well.
  return !code.isEmpty() && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\')) &&
         code != QLatin1String("..") && code != QLatin1String(".");
}

void Report(const ReadMessageAbort& e, ReadMessageFailure* failure) {
  if (!failure) return;
  failure->description = e.description;
  failure->number = e.number;
  // Message 40 is whatever the last language load left, possibly empty; an example result is
  // message 40, "\r\r", then "Default.ini [Tab] Tab=x: not a number(13)".
  failure->boxText = gMessageTexts[40] + QStringLiteral("\r\r") + e.description + QStringLiteral("(") +
                     QString::number(e.number) + QStringLiteral(")");
}

}  // namespace

int16_t ReadLanguageTexts(const QByteArray& bytes, ReadMessageFailure* failure) {
  try {
    // No path is known here, so failure texts name "language file".
    ReadLanguageBytes(bytes, QStringLiteral("language file"));
  } catch (const ReadMessageAbort& e) {
    Report(e, failure);
    return 0;
  }
  // Cleared on success, so a failure struct reused from an earlier call holds nothing stale.
  if (failure) *failure = ReadMessageFailure{};
  return -1;
}

int16_t ReadMessage(const QString& systemDataDir, ReadMessageFailure* failure) {
  try {
    ReadSettings(DefaultIniPath(systemDataDir));
    const QString language = gDefaultSettings.Language;
    // Checked only after ReadSettings, since Language comes from Default.ini.
    if (!PlainLanguageCode(language))
      throw ReadMessageAbort{QStringLiteral("language \"%1\": file not found").arg(language),
                             kReadMessageNoLanguageFile};
    const QString path = LanguageFilePath(systemDataDir, language);
    // The path is passed as the name, so a too-many-fields failure names the file.
    ReadLanguageBytes(LanguageFileBytes(path), path);
  } catch (const ReadMessageAbort& e) {
    Report(e, failure);
    return 0;
  }
  if (failure) *failure = ReadMessageFailure{};
  return -1;
}

}  // namespace tq

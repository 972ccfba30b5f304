#pragma once
// User settings kept in SystemData/Default.ini, and ReadMessage, which loads them
// together with the language texts (language_texts.h).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tq {

// One field per key of Default.ini. Starts empty (numbers 0, texts empty) until the
// first ReadMessage; DefaultSettingsDefaults() gives every field at its key's default.
struct DefaultSettings {
  int16_t Tab = 0;
  QString Language;
  QString LanguageLoaded;
  int16_t AModePrint = 0;
  int16_t GradationSystemM30 = 0;
  int16_t GradationSystemM50 = 0;
  int16_t DirectionM30 = 0;
  int16_t DirectionM50 = 0;
  int16_t MeasurementDatePrint = 0;
  int16_t CreationDatePrint = 0;
  int16_t PrintingForm = 0;
  int16_t RelativePermittivitySettingM30 = 0;
  float RelativePermittivityM30 = 0.0f;
  int16_t RelativePermittivitySettingM50 = 0;
  float RelativePermittivityM50 = 0.0f;
  int16_t IndicationRangeM30 = 0;
  int16_t IndicationRangeM50 = 0;
  int16_t SensitivityM30 = 0;
  int16_t SensitivityM50 = 0;
  int16_t CrossCursorPrint = 0;
  int16_t SensPrint = 0;
  int16_t UseModelPrint = 0;
  int16_t PuttingOnMagnification = 0;
  int16_t PictureProcM30 = 0;
  int16_t PictureProcM50 = 0;
  int16_t Unit = 0;
  QString DistanceUnit;
  QString DepthUnit;
  int16_t UnitM50 = 0;
  QString DistanceUnitM50;
  QString DepthUnitM50;
  int16_t UseSpeedPrint = 0;
  int16_t ShowALLMarker = 0;
  int16_t OutputExcel = 0;
  int16_t OutputExcelFontIndex = 0;
  QString OutputExcelFontName;
  int16_t MarkerFontSize = 0;

  bool operator==(const DefaultSettings&) const = default;
};

extern DefaultSettings gDefaultSettings;
// The settings' language is Japanese ("JP"): the texts the program composes itself follow it.
bool SettingsLanguageIsJapanese();

// How a key's text becomes its field.
enum class SettingKind { Integer, Single, Text };

// One key of Default.ini: section, key, default text, kind, and the field it fills.
struct SettingKey {
  const char* section;
  const char* key;
  const char* defaultValue;  // UTF-8
  SettingKind kind;
  int16_t DefaultSettings::*integerField;
  float DefaultSettings::*singleField;
  QString DefaultSettings::*textField;
};

// Every key in the order ReadMessage reads it ("Language" once; it fills both
// Language and LanguageLoaded).
const SettingKey* SettingKeys(int* count);
// The key of that name (case-insensitive), or nullptr.
const SettingKey* FindSettingKey(const QString& key);

// Every field at its key's default (what a missing Default.ini gives).
DefaultSettings DefaultSettingsDefaults();

// Texts shown when start-up cannot load its files; built in, since the language
// texts may be what failed.
inline constexpr const char kFileOpenErrText[] = "FileOpenErr";

// Paths of the files beside the program (systemDataDir = <program folder>/SystemData).
QString DefaultIniPath(const QString& systemDataDir);
// The language file of that code in Laini; the name compares without regard to case.
QString LanguageFilePath(const QString& systemDataDir, const QString& language);

// Why ReadMessage failed: the error box it asks for (warning icon, OK, titled with the
// application's title) holds boxText = message 40 + "\r\r" + description + "(" + number + ")".
struct ReadMessageFailure {
  QString description;
  int32_t number = 0;
  QString boxText;
};

// Failure numbers of ReadMessage.
enum ReadMessageError : int32_t {
  kReadMessageOverflow = 6,        // a numeric key beyond the 16-bit range
  kReadMessageBadNumber = 13,      // a numeric key is empty or no number
  kReadMessageNoLanguageFile = 53, // the language text file is missing or unreadable
  kReadMessageTooManyFields = 9,   // a language line with more than 99 fields
  kReadMessageFileRefused = 75,    // Default.ini is there but no regular file, or too large
};

// A whole number as a settings file holds it: a fraction rounds to the nearest integer
// (halves to even). Empty text or no number fails with kReadMessageBadNumber, a value
// beyond 16 bits with kReadMessageOverflow (in *error).
std::optional<int16_t> ParseIntegerSetting(const QString& text, int32_t* error = nullptr);
// "not a number" or "out of range", the description of such a failure (in Japanese when
// japanese is set).
QString IntegerSettingError(int32_t error, bool japanese = false);

// Loads Default.ini into gDefaultSettings and the language text file named by its
// Language into gLanguageTexts and gMessageTexts. -1 on success, 0 on failure; on
// failure *failure (when given) says what to show. What was set before the failure
// stays set. Headless: the caller shows the box.
int16_t ReadMessage(const QString& systemDataDir, ReadMessageFailure* failure = nullptr);

// The second half of ReadMessage: the bytes of a language file (UTF-16LE) into
// gLanguageTexts and gMessageTexts. -1 on success, 0 on failure, as ReadMessage.
int16_t ReadLanguageTexts(const QByteArray& bytes, ReadMessageFailure* failure = nullptr);

}  // namespace tq

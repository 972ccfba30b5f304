/*
 * Turns the stored DefaultSettings into a widget-free model of the settings dialog, and turns that
 * model back into Default.ini keys and in-memory fields. LoadSettingsDialog builds each model tab
 * through TabFor and ChoiceFor, where a negative stored value selects button 1 (keep the file's
 * value). WriteSettingsDialog reverses this through the Write helpers, each of which writes one
 * key with WriteKey and then sets the matching field of s. CheckSettingsPermittivities checks both
 * permittivity boxes and returns the first failure's message. WriteSettingsTab records the open
 * tab and sets gSettingsClosed by itself.
 */
#include "program/frame_settings_dialog.h"

#include <QDir>

#include <cmath>

#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "measurement/text_routines.h"

namespace tq {

namespace {

void WriteKey(const char* key, const QString& value, const QString& iniPath) {
  // A key missing from the key table is written under the "PictureProc" section.
  const SettingKey* k = FindSettingKey(QString::fromLatin1(key));
  WriteIniString(QString::fromLatin1(k ? k->section : "PictureProc"), QString::fromLatin1(key), value, iniPath);
}

QString Num(int v) { return QString::number(v); }

// A list shown for a stored value: negative keeps the file's (button 1, list disabled).
SettingsChoice ChoiceFor(int value, int keepIndex, int entries) {
  SettingsChoice c;
  // A negative stored value means "keep the file's value", so the list shows keepIndex and stays
  // disabled.
  if (value < 0) {
    c.button = 1;
    c.index = keepIndex;
  } else {
    c.button = 0;
    // A stored value past the list gives no selection; for example, gradation 11 against M30's 10
    // entries gives index -1.
    c.index = value < entries ? value : -1;
  }
  return c;
}

SettingsModelTab TabFor(int16_t permSetting, float perm, int16_t gradation, int gradationEntries, int16_t direction,
                        int16_t sensitivity, int sensitivityEntries, int16_t range, int16_t processing, int16_t unit,
                        const QString& distanceUnit, const QString& depthUnit) {
  SettingsModelTab t;
  // Any nonzero stored setting selects the keep button.
  t.permittivityButton = permSetting != 0 ? 1 : 0;
  // Up to 7 significant digits, about a float's precision, so 6.5f shows as "6.5".
  t.permittivityText = QString::number(double(perm), 'g', 7);
  t.gradation = ChoiceFor(gradation, 0, gradationEntries);
  // Stored 1 shows list position 0 and stored 0 shows position 1; any other value selects the keep
  // button. WriteDirection maps positions back the same way.
  if (direction == 1) t.direction = {0, 0};
  else if (direction == 0) t.direction = {0, 1};
  else t.direction = {1, 0};
  // On the keep button the sensitivity list shows position 2.
  t.sensitivity = ChoiceFor(sensitivity, 2, sensitivityEntries);
  t.range = ChoiceFor(range, 0, kRangeEntries);
  // Processing codes skip 3, so the stored code is turned into a list position. On the keep button
  // the list shows position 1.
  if (processing < 0) t.processing = {1, 1};
  else t.processing = {0, ProcessingPositionOfCode(processing)};
  const QStringList units = UnitEntries();
  // On the keep button the unit boxes still show "m" and "cm".
  if (unit < 0) {
    t.unitButton = 1;
    t.distanceUnit = QStringLiteral("m");
    t.depthUnit = QStringLiteral("cm");
  } else {
    t.unitButton = 0;
    // A stored unit that is not one of UnitEntries shows no selection (an empty text).
    t.distanceUnit = units.contains(distanceUnit) ? distanceUnit : QString();
    t.depthUnit = units.contains(depthUnit) ? depthUnit : QString();
  }
  return t;
}

// Maps the language code, in any case, to its list entry. An unknown code, or an entry missing
// from the list, gives -1 through indexOf.
int SelectedLanguage(const QStringList& entries, const QString& language) {
  const QString code = language.toUpper();
  const QString want = code == QLatin1String("JP")   ? QStringLiteral("Japanese")
                       : code == QLatin1String("EN") ? QStringLiteral("English")
                                                     : QString();
  return want.isEmpty() ? -1 : int(entries.indexOf(want));
}

// Any button other than 0, including -1 for none selected, writes "1".
QString ButtonValue01(int button) { return button == 0 ? QStringLiteral("0") : QStringLiteral("1"); }

void WritePermittivity(const char* settingKey, const char* valueKey, const SettingsModelTab& t, int16_t& setting,
                       float& value, const QString& iniPath) {
  // With no button selected (-1), the setting key is left alone. The value key is written in every
  // case.
  if (t.permittivityButton == 0 || t.permittivityButton == 1) {
    WriteKey(settingKey, Num(t.permittivityButton), iniPath);
    setting = int16_t(t.permittivityButton);
  }
  WriteKey(valueKey, t.permittivityText, iniPath);
  // If the text does not parse, the field keeps its previous value, even though the text itself
  // was written to the file.
  value = float(ParseDotDecimal(t.permittivityText.trimmed()).value_or(value));
}

void WriteChoice(const char* key, const SettingsChoice& c, int16_t& field, const QString& iniPath) {
  // The keep button, or no button, is stored as -1.
  const int v = c.button == 0 ? c.index : -1;
  WriteKey(key, Num(v), iniPath);
  field = int16_t(v);
}

void WriteDirection(const char* key, const SettingsChoice& c, int16_t& field, const QString& iniPath) {
  // Position 0 is stored as 1 and any other position as 0, the inverse of TabFor.
  const int v = c.button == 0 ? (c.index == 0 ? 1 : 0) : -1;
  WriteKey(key, Num(v), iniPath);
  field = int16_t(v);
}

void WriteProcessing(const char* key, const SettingsChoice& c, int16_t& field, const QString& iniPath) {
  // The position is turned back into a code, skipping code 3; for example, position 3 is stored as
  // 4.
  const int v = c.button == 0 ? ProcessingCodeOfPosition(c.index) : -1;
  WriteKey(key, Num(v), iniPath);
  field = int16_t(v);
}

void WriteUnits(const char* unitKey, const char* distanceKey, const char* depthKey, const SettingsModelTab& t,
                int16_t& unit, QString& distance, QString& depth, const QString& iniPath) {
  // On the keep button only -1 is written, and the unit texts keep their earlier values in the
  // file and in s.
  if (t.unitButton == 0) {
    WriteKey(unitKey, QStringLiteral("0"), iniPath);
    unit = 0;
    WriteKey(distanceKey, t.distanceUnit, iniPath);
    distance = t.distanceUnit;
    WriteKey(depthKey, t.depthUnit, iniPath);
    depth = t.depthUnit;
  } else {
    WriteKey(unitKey, QStringLiteral("-1"), iniPath);
    unit = -1;
  }
}

// The permittivity check of one box.
bool PermittivityValid(const QString& text, QString* why) {
  // Blank, unparsable, infinite or NaN text gives message 6 alone. A number outside 2 to 20
  // inclusive adds message 17; for example, "1.5" fails and "20" passes.
  const std::optional<double> v = ParseDotDecimal(text.trimmed());
  if (text.trimmed().isEmpty() || !v || !std::isfinite(*v)) {
    *why = MessageText(6);
    return false;
  }
  if (*v < 2.0 || *v > 20.0) {
    *why = MessageText(6) + QLatin1Char(' ') + MessageText(17);
    return false;
  }
  return true;
}

}  // namespace

QStringList UnitEntries() {
  return {QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"), QStringLiteral("inch")};
}

QStringList LanguageEntries(const QStringList& fileNames) {
  QStringList out;
  for (const QString& name : fileNames) {
    // The last four characters of each name are dropped before the code is read, so "en.ini" gives
    // "EN" and then "English". Shorter names and any other codes are skipped. Duplicates are kept.
    if (name.size() <= 4) continue;
    const QString code = name.left(name.size() - 4).toUpper();
    if (code == QLatin1String("JP")) out << QStringLiteral("Japanese");
    else if (code == QLatin1String("EN")) out << QStringLiteral("English");
  }
  return out;
}

QStringList LanguageFolderFiles(const QString& systemDataDir) {
  // Lists the Laini subfolder, hidden files included, in the order the file system returns them.
  return QDir(systemDataDir + QStringLiteral("/Laini")).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
}

// Code 3 has no list position, so positions from 3 up are one below their codes: position 3 is
// code 4 and position 4 is code 5.
int ProcessingCodeOfPosition(int position) { return position < 3 ? position : position + 1; }
int ProcessingPositionOfCode(int code) { return code < 3 ? code : code - 1; }

SettingsDialogModel LoadSettingsDialog(const DefaultSettings& s, const QStringList& languageFileNames) {
  SettingsDialogModel m;
  m.tab = s.Tab;
  m.m50 = TabFor(s.RelativePermittivitySettingM50, s.RelativePermittivityM50, s.GradationSystemM50,
                 kGradationEntriesM50, s.DirectionM50, s.SensitivityM50, kSensitivityEntriesM50, s.IndicationRangeM50,
                 s.PictureProcM50, s.UnitM50, s.DistanceUnitM50, s.DepthUnitM50);
  m.languageEntries = LanguageEntries(languageFileNames);
  m.languageIndex = SelectedLanguage(m.languageEntries, s.Language);
  m.m30 = TabFor(s.RelativePermittivitySettingM30, s.RelativePermittivityM30, s.GradationSystemM30,
                 kGradationEntriesM30, s.DirectionM30, s.SensitivityM30, kSensitivityEntriesM30, s.IndicationRangeM30,
                 s.PictureProcM30, s.Unit, s.DistanceUnit, s.DepthUnit);
  m.magnification = s.PuttingOnMagnification;
  m.AModePrint = s.AModePrint;
  m.MeasurementDatePrint = s.MeasurementDatePrint;
  m.CreationDatePrint = s.CreationDatePrint;
  m.PrintingForm = s.PrintingForm;
  m.CrossCursorPrint = s.CrossCursorPrint;
  m.SensPrint = s.SensPrint;
  m.UseModelPrint = s.UseModelPrint;
  m.UseSpeedPrint = s.UseSpeedPrint;
  m.ShowALLMarker = s.ShowALLMarker;
  m.OutputExcel = s.OutputExcel;
  // The font list holds a single entry taken from the language texts, and index 0 selects it.
  m.fontEntries = {gLanguageTexts.OutputExcel[2]};
  m.fontIndex = 0;
  m.markerFontSizeText = QString::number(s.MarkerFontSize);
  return m;
}

QString CheckSettingsPermittivities(const SettingsDialogModel& m) {
  QString why;
  // M30 is checked first, so when both boxes fail only M30's message is returned.
  if (!PermittivityValid(m.m30.permittivityText, &why)) return why;
  if (!PermittivityValid(m.m50.permittivityText, &why)) return why;
  return QString();
}

void WriteSettingsTab(int tab, const QString& iniPath) {
  WriteKey("Tab", Num(tab), iniPath);
  gDefaultSettings.Tab = int16_t(tab);
  // -1 marks that the settings dialog has been closed in this run.
  gSettingsClosed = -1;
}

void WriteSettingsDialog(const SettingsDialogModel& m, DefaultSettings& s, const QString& iniPath) {
  // 1. Language (unchanged without a selection); LanguageLoaded stays.
  QString language = s.Language;
  // A missing or out-of-range selection, or an entry that is neither language, keeps s.Language.
  // The Language key is still written.
  if (m.languageIndex >= 0 && m.languageIndex < m.languageEntries.size()) {
    const QString entry = m.languageEntries[m.languageIndex].toUpper();
    if (entry == QLatin1String("JAPANESE")) language = QStringLiteral("JP");
    else if (entry == QLatin1String("ENGLISH")) language = QStringLiteral("EN");
  }
  WriteKey("Language", language, iniPath);
  s.Language = language;
  // 2 to 5. Print options and the Excel font.
  const struct {
    const char* key;
    int button;
    // A pointer to member lets one loop set each field of s.
    int16_t DefaultSettings::*field;
  } options[] = {{"AModePrint", m.AModePrint, &DefaultSettings::AModePrint},
                 {"MeasurementDatePrint", m.MeasurementDatePrint, &DefaultSettings::MeasurementDatePrint},
                 {"CrossCursorPrint", m.CrossCursorPrint, &DefaultSettings::CrossCursorPrint},
                 {"CreationDatePrint", m.CreationDatePrint, &DefaultSettings::CreationDatePrint},
                 {"SensPrint", m.SensPrint, &DefaultSettings::SensPrint}};
  for (const auto& o : options) {
    WriteKey(o.key, ButtonValue01(o.button), iniPath);
    s.*o.field = int16_t(o.button == 0 ? 0 : 1);
  }
  // Any PrintingForm other than 0 or 1, including -1, is stored as 2.
  const int form = m.PrintingForm == 0 ? 0 : m.PrintingForm == 1 ? 1 : 2;
  WriteKey("PrintingForm", Num(form), iniPath);
  s.PrintingForm = int16_t(form);
  const struct {
    const char* key;
    int button;
    int16_t DefaultSettings::*field;
  } more[] = {{"UseModelPrint", m.UseModelPrint, &DefaultSettings::UseModelPrint},
              {"UseSpeedPrint", m.UseSpeedPrint, &DefaultSettings::UseSpeedPrint},
              {"ShowALLMarker", m.ShowALLMarker, &DefaultSettings::ShowALLMarker},
              {"OutputExcel", m.OutputExcel, &DefaultSettings::OutputExcel}};
  for (const auto& o : more) {
    WriteKey(o.key, ButtonValue01(o.button), iniPath);
    s.*o.field = int16_t(o.button == 0 ? 0 : 1);
  }
  WriteKey("OutputExcelFontIndex", Num(m.fontIndex), iniPath);
  s.OutputExcelFontIndex = int16_t(m.fontIndex);
  // The index is written as it stands, but an index outside the list writes an empty font name.
  const QString font = m.fontIndex >= 0 && m.fontIndex < m.fontEntries.size() ? m.fontEntries[m.fontIndex] : QString();
  WriteKey("OutputExcelFontName", font, iniPath);
  s.OutputExcelFontName = font;
  // 6 to 11. The model tabs, M30 before M50 at each step.
  WritePermittivity("RelativePermittivitySettingM30", "RelativePermittivityM30", m.m30,
                    s.RelativePermittivitySettingM30, s.RelativePermittivityM30, iniPath);
  WritePermittivity("RelativePermittivitySettingM50", "RelativePermittivityM50", m.m50,
                    s.RelativePermittivitySettingM50, s.RelativePermittivityM50, iniPath);
  WriteChoice("GradationSystemM30", m.m30.gradation, s.GradationSystemM30, iniPath);
  WriteChoice("GradationSystemM50", m.m50.gradation, s.GradationSystemM50, iniPath);
  WriteDirection("DirectionM30", m.m30.direction, s.DirectionM30, iniPath);
  WriteDirection("DirectionM50", m.m50.direction, s.DirectionM50, iniPath);
  WriteChoice("SensitivityM30", m.m30.sensitivity, s.SensitivityM30, iniPath);
  WriteChoice("SensitivityM50", m.m50.sensitivity, s.SensitivityM50, iniPath);
  WriteChoice("IndicationRangeM30", m.m30.range, s.IndicationRangeM30, iniPath);
  WriteChoice("IndicationRangeM50", m.m50.range, s.IndicationRangeM50, iniPath);
  WriteProcessing("PictureProcM30", m.m30.processing, s.PictureProcM30, iniPath);
  WriteProcessing("PictureProcM50", m.m50.processing, s.PictureProcM50, iniPath);
  // 12. Cover magnification, one key for both models.
  WriteKey("PuttingOnMagnification", Num(m.magnification), iniPath);
  s.PuttingOnMagnification = int16_t(m.magnification);
  // 13. Units.
  WriteUnits("Unit", "DistanceUnit", "DepthUnit", m.m30, s.Unit, s.DistanceUnit, s.DepthUnit, iniPath);
  WriteUnits("UnitM50", "DistanceUnitM50", "DepthUnitM50", m.m50, s.UnitM50, s.DistanceUnitM50, s.DepthUnitM50,
             iniPath);
  // 14. Marker font size: only a whole number the settings file can hold again.
  const std::optional<double> size = ParseDotDecimal(m.markerFontSizeText.trimmed());
  if (size && std::isfinite(*size)) {
    // Rounds in the current rounding mode, which by default sends halves to even (10.5 becomes
    // 10). Out-of-range or unparsable text writes nothing. When a value is accepted, the raw text
    // goes to the file and the rounded number goes to the field.
    const double r = std::nearbyint(*size);
    if (r >= -32768.0 && r <= 32767.0) {
      s.MarkerFontSize = int16_t(r);
      WriteKey("MarkerFontSize", m.markerFontSizeText, iniPath);
    }
  }
}

}  // namespace tq

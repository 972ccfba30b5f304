/*
 * Holds one table of every setting: its ini section, its key name, the default as text, its kind,
 * and a pointer-to-member into DefaultSettings for the one field of that kind. Lookups walk this
 * table by key name, ignoring case. The defaults are built by parsing each default text into its
 * field. Paths of the default and language ini files are formed under the system data folder.
 */
#include "app/settings.h"

#include <iterator>

namespace tq {

DefaultSettings gDefaultSettings;

namespace {

using D = DefaultSettings;
// Single-letter aliases keep each table row on one line.
constexpr SettingKind I = SettingKind::Integer;
constexpr SettingKind S = SettingKind::Single;
constexpr SettingKind T = SettingKind::Text;

// Each macro stringizes the key, so the ini key name and the DefaultSettings field always share
// one spelling. Only the pointer that matches the kind is set; the other two stay null.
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

// count may be null; when given, it receives the number of rows in kKeys.
const SettingKey* SettingKeys(int* count) {
  if (count) *count = int(std::size(kKeys));
  return kKeys;
}

// A linear search that returns the first row whose key matches case-insensitively, so "tab" finds
// Tab. It returns nullptr when no row matches.
const SettingKey* FindSettingKey(const QString& key) {
  for (const SettingKey& k : kKeys)
    if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

// Integers are parsed with toInt and narrowed to int16_t, so "-1" becomes -1. Singles use toFloat,
// so "8" becomes 8.0f. Text is copied as it stands.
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
  // Copied after the loop, once Language has received its default "JP".
  d.LanguageLoaded = d.Language;
  return d;
}

QString DefaultIniPath(const QString& systemDataDir) {
  return systemDataDir + QStringLiteral("/Default.ini");
}

// For "/d" and "JP" this gives "/d/Laini/JP.ini"; no separator is added or removed.
QString LanguageFilePath(const QString& systemDataDir, const QString& language) {
  return systemDataDir + QStringLiteral("/Laini/") + language + QStringLiteral(".ini");
}

int16_t ReadMessage(const QString& systemDataDir, ReadMessageFailure* failure) {
  (void)systemDataDir;
  if (failure) *failure = {QStringLiteral("not yet available"), 0, QString()};
  return 0;
}

}  // namespace tq

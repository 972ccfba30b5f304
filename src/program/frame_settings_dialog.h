#pragma once
// The settings dialog without its widgets: what it shows for the current settings, the
// checks of OK, and the keys OK writes to Default.ini in their order. The dialog
// (app/ui/frm_default_set.h) maps its controls to and from this model.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "systemdata/settings.h"

namespace tq {

// One frame of a model tab with its two option buttons (0: use the value chosen here,
// 1: keep the file's value) and its list.
struct SettingsChoice {
  int button = 1;    // 0 or 1; -1 none selected
  int index = -1;    // selected list position; -1 none
  bool enabled() const { return button == 0; }
};

struct SettingsModelTab {
  int permittivityButton = 1;  // 0 use the text, 1 keep the file's
  QString permittivityText;
  SettingsChoice gradation, direction, sensitivity, range, processing;
  int unitButton = 1;
  QString distanceUnit, depthUnit;  // the selected texts; empty: no selection
};

struct SettingsDialogModel {
  int tab = 0;
  QStringList languageEntries;  // "Japanese", "English" in the folder's order
  int languageIndex = -1;
  // General tab: the selected button of each print option (-1 none).
  int AModePrint = 0, MeasurementDatePrint = 0, CrossCursorPrint = 0, CreationDatePrint = 0, SensPrint = 0,
      PrintingForm = 0, UseModelPrint = 0, UseSpeedPrint = 0, ShowALLMarker = 0, OutputExcel = 0;
  QStringList fontEntries;  // the one entry of the Excel font list
  int fontIndex = -1;
  QString markerFontSizeText;
  SettingsModelTab m30, m50;
  int magnification = 0;  // one choice for both tabs
};

// Entry counts of the model tabs' lists.
constexpr int kGradationEntriesM30 = 10, kGradationEntriesM50 = 12;
constexpr int kSensitivityEntriesM30 = 10, kSensitivityEntriesM50 = 15;
constexpr int kRangeEntries = 6, kProcessingEntries = 5;
QStringList UnitEntries();  // "mm", "cm", "m", "inch"

// The language entries from the names of the files of the language folder, in order.
QStringList LanguageEntries(const QStringList& fileNames);
// The names of the language folder's files in the folder's own order.
QStringList LanguageFolderFiles(const QString& systemDataDir);

// What the dialog shows when it opens.
SettingsDialogModel LoadSettingsDialog(const DefaultSettings& s, const QStringList& languageFileNames);

// The processing code of a list position and back (code 3 cannot be chosen).
int ProcessingCodeOfPosition(int position);
int ProcessingPositionOfCode(int code);

// OK's permittivity checks, the M30 box first: the text to show (message 6, or message 6,
// a blank and message 17), or an empty text when both are valid.
QString CheckSettingsPermittivities(const SettingsDialogModel& m);

// Both buttons: the open tab to the key Tab and gDefaultSettings.Tab; gSettingsClosed.
void WriteSettingsTab(int tab, const QString& iniPath);

// OK after the checks: writes every key in order and sets its field of s.
void WriteSettingsDialog(const SettingsDialogModel& m, DefaultSettings& s, const QString& iniPath);

}  // namespace tq

#pragma once
// The headless steps of start-up: the texts shown before the language file is loaded,
// loading the files start-up needs, the frame's restored size and the language check of
// the frame's activation.

#include <QSize>
#include <QString>

#include <functional>

namespace tq {

// "Already running." (Japanese under a Japanese locale) for a second start without files.
QString AlreadyRunningText(bool japaneseLocale);
// Whether the user's locale is Japanese (the original's locale identifier 1041).
bool UserLocaleIsJapanese();

// ReadMessage over the program's SystemData; a failure shows its error box (message
// 40, two carriage returns, description, "(" number ")", warning icon). True on success,
// and then Qt's own texts and the desktop adapters' follow the loaded language.
bool ReadMessageWithBox();

// The report layout reader run at start-up. Until the report builder installs its own,
// an absent ReportLayout.ini is a success (every key keeps its default) and so is a
// present one (nothing reads its keys yet).
using ReportLayoutReader = std::function<bool()>;
void SetReportLayoutReader(ReportLayoutReader reader);
bool ReadReportLayout();

// Start-up's loads in order: settings and language texts, report layout, system tables.
// True when all succeed; otherwise *failureText is the built-in text to show
// ("FileOpenErr" or "ColorTable,STCTable Read Err").
bool LoadStartupFiles(QString* failureText);

// The frame's restored size for a screen of dpiX dots per inch across (both sides use
// the across value): 1280 x 1000 pixels at 96 dpi.
QSize FrameRestoredSize(int dpiX);

// Twips per pixel of a screen: round(1440 / dpi), halves to even.
int TwipsPerPixel(double dpi);

// The frame's activation reloads the texts when the settings dialog changed the language.
bool LanguageNeedsRefresh();

// "Ver. 1.2.3" (splash, with the dot) and "Ver 1.2.3" (about box).
QString SplashVersionText();
QString AboutVersionText();

}  // namespace tq

#pragma once
// The language of what the desktop adapters show on their own: their few texts (below)
// and Qt's own texts (the buttons of message boxes, the file dialogs), whose Japanese
// translations, shipped with Qt, are loaded while the language is Japanese. The program
// sets it each time it loads its language texts.

#include <QString>

namespace tq {

void SetUiLanguageJapanese(bool japanese);
bool UiLanguageIsJapanese();
// True while Qt's own Japanese texts are loaded.
bool QtJapaneseTextsLoaded();

// When the browser could not be started for a web address.
QString BrowserNotOpenedText(const QString& address);
// Before a print goes to a PDF file because no printer is installed.
QString NoPrinterText();
// The title of the save dialog that chooses that PDF file.
QString PrintToFileTitle();

}  // namespace tq

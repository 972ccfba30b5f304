/*
 * Keeps the chosen interface language in a flag and installs or removes Qt's Japanese translator
 * to match it; each text function picks its string from the flag on every call.
 */
#include "platform/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tq {

namespace {
// Japanese until the first call sets the flag; gQtTexts is non-null exactly while the translator
// is installed.
bool gJapanese = true;
QTranslator* gQtTexts = nullptr;  // Qt's Japanese texts while installed
}  // namespace

void SetUiLanguageJapanese(bool japanese) {
  gJapanese = japanese;
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application only the flag changes; a later call, once the application exists,
  // installs the translator.
  if (!app) return;
  // A second call with the same value changes nothing, so the translator is installed at most
  // once.
  if (japanese && !gQtTexts) {
    auto* texts = new QTranslator(app);
    // "qt" holds every module's texts (qtbase: the dialogs and the buttons).
    if (texts->load(QLocale(QLocale::Japanese), QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(texts)) {
      gQtTexts = texts;
    } else {
      delete texts;  // without Qt's translations its texts stay English
    }
  } else if (!japanese && gQtTexts) {
    // The translator is removed from the application before it is deleted.
    QCoreApplication::removeTranslator(gQtTexts);
    delete gQtTexts;
    gQtTexts = nullptr;
  }
}

bool UiLanguageIsJapanese() { return gJapanese; }

bool QtJapaneseTextsLoaded() { return gQtTexts != nullptr; }

QString BrowserNotOpenedText(const QString& address) {
  if (gJapanese) return QStringLiteral("ブラウザーを開けませんでした。\r") + address;
  return QStringLiteral("No web browser could be opened for\r") + address;
}

QString PrintToFileTitle() {
  if (gJapanese) return QStringLiteral("ファイルへ印刷");
  return QStringLiteral("Print to file");
}

QString NoPrinterText() {
  if (gJapanese) return QStringLiteral("プリンターがありません。印刷はPDFファイルに保存します。");
  return QStringLiteral("No printer is installed. The print is saved as a PDF file.");
}

}  // namespace tq

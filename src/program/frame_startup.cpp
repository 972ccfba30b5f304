/*
 * Runs start-up's loads (message and settings texts, then report layout, then system tables) and
 * stops at the first failure with a fixed text. It also supplies the texts shown before the
 * language is known, the frame's DPI-scaled size, twips per pixel and the version strings. The
 * report layout step calls whichever reader SetReportLayoutReader installed.
 */
#include "program/frame_startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "platform/messages.h"
#include "platform/ui_language.h"

#ifndef TQ_VERSION_MAJOR
// Defaults used only when the build defines no version numbers.
#define TQ_VERSION_MAJOR 0
#define TQ_VERSION_MINOR 1
#define TQ_VERSION_PATCH 0
#endif

namespace tq {

namespace {
// Empty until SetReportLayoutReader is called; ReadReportLayout then reports success.
ReportLayoutReader gReportLayoutReader;

QString VersionNumbers() {
  return QStringLiteral("%1.%2.%3").arg(TQ_VERSION_MAJOR).arg(TQ_VERSION_MINOR).arg(TQ_VERSION_PATCH);
}
}  // namespace

QString AlreadyRunningText(bool japaneseLocale) {
  return japaneseLocale ? QStringLiteral("既に起動しています") : QStringLiteral("Already running.");
}

bool UserLocaleIsJapanese() { return QLocale::system().language() == QLocale::Japanese; }

bool ReadMessageWithBox() {
  ReadMessageFailure failure;
  // A nonzero result means the texts were read.
  if (ReadMessage(SystemDataDir(), &failure) != 0) {
    // Qt's own texts and the adapters' follow the program's language.
    SetUiLanguageJapanese(gDefaultSettings.LanguageLoaded.compare(QLatin1String("JP"), Qt::CaseInsensitive) == 0);
    return true;
  }
  QString text = failure.boxText;
  // The failure's own box text takes priority; otherwise the box is built from message 40, the
  // description and the error number.
  if (text.isEmpty())
    text = MessageText(40) + QStringLiteral("\r\r") + failure.description + QLatin1Char('(') +
           QString::number(failure.number) + QLatin1Char(')');
  ShowMessage(text, ApplicationTitle(), MsgIcon::Exclamation);
  return false;
}

void SetReportLayoutReader(ReportLayoutReader reader) { gReportLayoutReader = std::move(reader); }

bool ReadReportLayout() {
  if (gReportLayoutReader) return gReportLayoutReader();
  return true;
}

bool LoadStartupFiles(QString* failureText) {
  // Evaluation stops early, so the report layout is not read when messages fail; both failures
  // give the same text.
  if (!ReadMessageWithBox() || !ReadReportLayout()) {
    *failureText = QString::fromLatin1(kFileOpenErrText);
    return false;
  }
  QString why;
  if (!LoadSystemTables(SystemDataDir(), &why)) {
    *failureText = QString::fromLatin1(kSystemTablesFailureText);
    return false;
  }
  return true;
}

QSize FrameRestoredSize(int dpiX) {
  const double scale = double(dpiX) / 96.0;
  // For example, dpiX 120 gives a scale of 1.25 and a size of 1600 x 1250.
  return QSize(int(std::nearbyint(scale * 1280)), int(std::nearbyint(scale * 1000)));
}

int TwipsPerPixel(double dpi) {
  // Non-positive dpi returns 15, the value for 96 dpi. A dpi of 120 gives 12.
  if (dpi <= 0) return 15;
  return int(std::nearbyint(1440.0 / dpi));
}

bool LanguageNeedsRefresh() { return gDefaultSettings.Language != gDefaultSettings.LanguageLoaded; }

QString SplashVersionText() { return QStringLiteral("Ver. ") + VersionNumbers(); }
QString AboutVersionText() { return QStringLiteral("Ver ") + VersionNumbers(); }

}  // namespace tq

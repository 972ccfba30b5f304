/*
 * Sends every web-address open through one replaceable opener. OpenWebAddress checks the address
 * and hands its trimmed form to gOpener, which by default logs it and passes it to
 * QDesktopServices. InstallShellOpener swaps the opener and returns the previous one;
 * RecordingShell calls it in its constructor and destructor.
 */
#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/event_log.h"
#include "platform/messages.h"
#include "platform/ui_language.h"

namespace tq {

namespace {
class DesktopShell : public ShellOpener {
 public:
  bool openAddress(const QString& address) override {
    LogEvent(QStringLiteral("open-address"), address);
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
  }
};

DesktopShell gDesktopShell;
ShellOpener* gOpener = &gDesktopShell;
}  // namespace

bool IsWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  // A relative address has no scheme and is refused here, before the scheme test.
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  return !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address) {
  if (!IsWebAddress(address)) return false;
  return gOpener->openAddress(address.trimmed());
}

bool OpenWebAddressOrTell(const QString& address) {
  if (OpenWebAddress(address)) return true;
  ShowMessage(BrowserNotOpenedText(address.trimmed()), ApplicationTitle(), MsgIcon::Exclamation);
  return false;
}

ShellOpener* InstallShellOpener(ShellOpener* opener) {
  ShellOpener* previous = gOpener;
  // Null brings back the desktop opener, so gOpener is never null.
  gOpener = opener ? opener : &gDesktopShell;
  return previous;
}

RecordingShell::RecordingShell() { previous_ = InstallShellOpener(this); }
// Puts back what was installed before, so shells destroyed in reverse order unwind correctly.
RecordingShell::~RecordingShell() { InstallShellOpener(previous_); }

}  // namespace tq

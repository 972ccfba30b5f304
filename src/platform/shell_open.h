#pragma once
// Opening a web address in the user's browser. Only http and https addresses are
// opened; anything else (a file path, a command, another scheme) is refused, so a
// setting or a file's text can never make the program start something else.
// Tests install a RecordingShell to see what would have been opened.

#include <QString>
#include <QStringList>

namespace tq {

class ShellOpener {
 public:
  virtual ~ShellOpener() = default;
  virtual bool openAddress(const QString& address) = 0;
};

// True when address is an absolute http or https address with a host.
bool IsWebAddress(const QString& address);

// Opens a web address through the installed opener (default: QDesktopServices). Returns
// false for a refused address or when the desktop could not open it.
bool OpenWebAddress(const QString& address);

// OpenWebAddress, and when nothing opened, a message box that says so (with the address).
bool OpenWebAddressOrTell(const QString& address);

ShellOpener* InstallShellOpener(ShellOpener* opener);

// Test double: records the addresses handed to the desktop. Installs itself while it lives.
class RecordingShell : public ShellOpener {
 public:
  RecordingShell();
  ~RecordingShell() override;
  RecordingShell(const RecordingShell&) = delete;
  RecordingShell& operator=(const RecordingShell&) = delete;
  bool openAddress(const QString& address) override {
    opened << address;
    return !noBrowser;
  }
  QStringList opened;
  bool noBrowser = false;  // true: the desktop opens nothing

 private:
  ShellOpener* previous_ = nullptr;
};

}  // namespace tq

#pragma once
// The menu bar of a main window reached from the keyboard as on the desktop the program
// comes from: F10, or Alt pressed and released alone, selects the bar's first menu
// without opening it, whichever control of the window has the focus; the arrows then
// walk the bar and Down or Enter opens a menu. Menu captions need no accelerator for it.

class QMainWindow;

namespace tq {

// Installs the keys for window (for as long as it lives).
void InstallMenuBarKeys(QMainWindow* window);

}  // namespace tq

#pragma once
// A request to end the program from outside (SIGTERM or SIGINT, as a desktop session or
// a terminal sends it) becomes a call on the event loop, so the program closes its
// windows the way the user closing the frame would.

#include <functional>

namespace tq {

// Installs the handlers; onQuit runs on the event loop once per signal. It runs from the
// program's own loop, never inside an open modal window's: the modal window (a dialog, a
// message box) is closed first, as its Esc would close it, and onQuit waits until it has
// gone, so that no window is deleted under the command that opened the dialog.
void InstallQuitSignalHandler(std::function<void()> onQuit);

// Runs work once no modal window is open, closing the modal windows one by one.
void RunOutsideModalWindows(std::function<void()> work);

}  // namespace tq

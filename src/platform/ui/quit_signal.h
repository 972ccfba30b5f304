#pragma once
// A request to end the program from outside (SIGTERM or SIGINT, as a desktop session or
// a terminal sends it) becomes a call on the event loop, so the program closes its
// windows the way the user closing the frame would.

#include <functional>

namespace tq {

// Installs the handlers; onQuit runs on the event loop once per signal.
void InstallQuitSignalHandler(std::function<void()> onQuit);

}  // namespace tq

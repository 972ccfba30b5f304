#pragma once
// What the program puts into its libraries at start, after the desktop adapters: the
// processing hooks, the data window's File and Print commands (export, batch conversion,
// report), the workbook writer and the report layout reader. Tests that drive the windows
// as the program does install the same.

namespace tq {

void InstallProgramCommands();

}  // namespace tq

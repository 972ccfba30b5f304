#pragma once
// A driver of the real program for end-to-end tests. When the environment variable
// TQ_TEST_DRIVER names a file, the program reads the lines appended to it (every 100 ms)
// and runs each as a command on its windows, as a user's click or drop would:
//
//   trigger NAME          triggers the action or clicks the button of that object name
//   press NAME left|right presses a mouse button in the middle of the named widget
//   drop NAME PATH...     drops files (one path per argument, tab-separated) on the widget
//   files PATH...         the next open or save dialog answers with these paths (none:
//                         the dialog is cancelled)
//   grab NAME PATH        saves a picture of the named widget (the whole frame: "frame")
//   menubar               logs "menubar\t<index of the frame bar's selected menu, -1 for
//                         none>\t<open|closed>" (whether that menu is open)
//   place NAME            logs "place\tNAME\t<x>\t<y>\t<width>\t<height>", the widget's
//                         rectangle on the screen in pixels
//   popup                 logs "popup\t<object name of the open pop-up menu, none for none>"
//
// Names are object names; an action is also found in a menu not shown (a data window's).
// A command that opens a modal window returns when that window closes; the lines that
// follow meanwhile run on it.
// Arguments are separated by tabs. Each command logs "driver\t<line>" to the event log
// (see event_log.h) after it ran, or "driver\tfailed <line>" when its object is missing.
// Every open, save or folder dialog logs "dialog\t<the path it starts at>" when asked for.
// Without the variable nothing is read.

namespace tq {

void StartTestDriverFromEnvironment();

}  // namespace tq

#pragma once
// Small helpers for windows that live in the frame's work area as subwindows (or stand
// alone when there is no work area).

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace tq {

// Shows the window (its subwindow when it has one), raises it and makes it the area's
// active subwindow.
void BringForward(QWidget* window, QMdiArea* area);

// Puts a fixed-size dialog window into the area as a subwindow with a title bar and no
// buttons, deleted when it closes. Not yet shown.
QMdiSubWindow* AddDialogSubWindow(QMdiArea* area, QWidget* window);

// Closes the window, through its subwindow when it has one.
void CloseWindow(QWidget* window);

// Lets Ctrl+F4 close the subwindow as its close button does, the desktop's convention for
// a window inside a frame: the Close item of its system menu, which answers the keys of
// the active subwindow, gets Ctrl+F4 beside the platform's close keys (some desktops leave
// it out). Nothing for a subwindow without a system menu.
void GiveCloseKey(QMdiSubWindow* sub);

}  // namespace tq

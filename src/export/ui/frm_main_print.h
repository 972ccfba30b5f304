#pragma once
// The print submenu of a data window's File menu: the screen print (the window as it
// looks, frame and title bar included) and the measurement print (the composed image on
// A4 landscape). Both print on the installed printer without a dialog.

#include <QImage>

#include <cstdint>

namespace tq {

class FrmMain;

// CaptureForm: the window's pixels with its frame (the child window around it when it
// has one).
QImage CaptureForm(const FrmMain& w);

// Menu21_0(0) and (1). A page that could not be printed shows message 2.
void ScreenPrint(FrmMain& w);
void MeasurementPrint(FrmMain& w);

// Puts the two print commands on every data window's File menu.
void InstallPrintCommands();

}  // namespace tq

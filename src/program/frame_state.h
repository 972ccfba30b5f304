#pragma once
// Program-wide state of the frame: the open data windows, the paths of the current
// opener, the report flag and the frame itself, as the rest of the program reaches them.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;

namespace tq {

class FrmMain;

// The open data windows. Slot 0 stays empty on the frame's open roads; a closed window
// leaves its slot empty and the array keeps its size. A window's Tag is its slot index.
// Slots hold the FrmMain widgets (see view/ui/frm_main.h, DataWindowAt()).
extern std::vector<QPointer<QObject>> gDataWindows;

// The paths the current opener is about to open, in order.
extern QStringList gOpenList;

// -1 while the next data window is created for a report slot, else 0.
extern int16_t gOpenForReport;

// What data windows and dialogs ask of the frame window.
class FrameServices {
 public:
  virtual ~FrameServices() = default;
  // Opens files dropped on the frame or on a data window (each in a new data window).
  virtual void openDroppedFiles(const QStringList& paths) = 0;
  // The frame's File menu: 1 open, 7 report, 9 convert all, 11 exit.
  virtual void fileMenu(int index) = 0;
  // The settings dialog and the about box, modal over the frame, whichever window asked
  // for them (a data window may be closed while they are open).
  virtual void showSettingsDialog() = 0;
  virtual void showAbout() = 0;
  // The home page in the user's browser.
  virtual void openHomePage() = 0;
  // The note and comment editor for a data window, modal.
  virtual void showNoteEditor(FrmMain* window) = 0;
  // The settings and language texts were read again: the frame and every open data
  // window show their texts in the language loaded now.
  virtual void textsReloaded() = 0;
  // Puts a new data window into the frame's work area (hidden until it shows itself).
  virtual void adoptDataWindow(QWidget* window) = 0;
};

// The frame, once start-up has made it; nullptr before and in headless runs.
extern FrameServices* gMdiFrame;

// -1 once the settings dialog has been closed in this run.
extern int16_t gSettingsClosed;

// The SystemData folder beside the program, or the one set for tests: by
// SetSystemDataDir, else by the environment variable TQ_SYSTEM_DATA.
QString SystemDataDir();
void SetSystemDataDir(const QString& dir);

// The home page opened by the Help menu and the about box.
QString HomePageAddress();

// Places a new window in the next slot and returns its index.
int AppendDataWindowSlot(QObject* window);
// Empties slot index; when it is the last slot the array shrinks by it. Other slots
// (filled meanwhile by someone else) are never touched.
void DropDataWindowSlot(int index);
// Empties the slot named by a window's Tag text; a Tag that names no slot does nothing.
void ClearDataWindowSlotByTag(const QString& tag);
// Empties the slot that holds window, if any.
void ClearDataWindowSlotOf(const QObject* window);
// The number of slots that hold a window.
int OpenDataWindowCount();

}  // namespace tq

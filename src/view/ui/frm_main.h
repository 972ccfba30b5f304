#pragma once
// FrmMain, the data window: one child window of the frame per open measurement. It owns
// the measurement and the view state, loads its file (SetFile, SetFile2), shows the
// load's progress, and handles its own activation, closing and drops.
//
// The class is spread over several files by concern:
//   frm_main.cpp          creation (Form.Load), activation, closing, drops, menus' dispatch
//   frm_main_load.cpp     the load road (SetFile, SetFile2) and the progress procedures
//   frm_main_file.cpp     saving from the close prompt and the File menu's save commands
//   frm_main_view.cpp     the view steps of the load road (picture height, defaults at
//                         load, scroll range, redraw, menu checks, colour bar, cursor)
// Drawing code goes into further frm_main_*.cpp files of its own.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "program/modified_flag.h"
#include "program/open_progress.h"
#include "markers/marker_store.h"
#include "measurement/measurement.h"
#include "view/bmode_image.h"
#include "view/layout.h"
#include "view/view_settings.h"
#include "view/ui/scan_scroll_bar.h"

#include <QImage>
#include <QPoint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QListWidget;
class QMdiArea;

namespace tq {

class PictureBox;

class FrmMain : public QWidget, public LoadObserver {
  Q_OBJECT
 public:
  // Creates the window and runs its load: defaults, captions, metrics, first layout.
  explicit FrmMain(QWidget* parent = nullptr);
  ~FrmMain() override;

  // --- Loading (public methods called by the openers) -----------------------------
  // Loads the file at path; true when the window is shown with its measurement. On
  // failure the window has shown message 21 and unloaded itself.
  bool SetFile2(const QString& pOpenFile);
  // Loads the file chosen in the window's own open dialog (or preset in batch mode).
  bool SetFile();
  void SetFileName(const QString& path, const QString& name);
  void SetAllJpegCHK(int16_t flag) { batchJpegMode = flag; }

  // Progress milestones of a load; each does nothing unless the load shows progress.
  void SetProgress(int percent);
  void AdvanceReadProgress(int trace);
  void AdvanceUpsampleProgress(int row);
  void AdvanceProcessProgress(int trace);
  void AdvanceImageProgress(int trace);
  // The load milestone of `step` after `done` traces or rows, shown when the window shows progress.
  void AdvanceProgress(LoadProgressStep step, int done);

  // --- Header texts (from the note and comment editor) ----------------------------
  void SetNote(const QString& strNote);
  void SetComment(const QString& text2, const QString& text3, const QString& text4, const QString& text5,
                  int16_t iMeasDir);

  // --- Lifecycle -------------------------------------------------------------------
  // Form.Activate / Form.Deactivate, run by the frame when the window (de)activates.
  void Activate();
  void Deactivate();
  // Every text of the window in the language loaded now: the captions, the window
  // caption, and what the captions stand in for until then: the cursor readout, the
  // tire and speed values, the statistics captions with their units, the marker list's
  // header and the GPS lines.
  void RefreshTexts();
  // Unloads the window as the load's failure does: no prompt (nothing is modified yet).
  void UnloadSelf();
  // Form.OLEDragDrop: a drop on the window goes to the frame, which opens every dropped
  // file in a new data window.
  void OLEDragDrop(const QMimeData* data);
  // The menus this window puts on the frame's menu bar while it is active.
  QList<QMenu*> menuBarMenus() const;
  // True while SetFile/SetFile2 runs; the window cannot be closed meanwhile.
  bool isLoading() const { return loading_; }
  // True once the window has unloaded (it is deleted soon after).
  bool isUnloaded() const { return unloaded_; }

  // --- Menu commands -----------------------------------------------------------------
  void menu2Click(int index);  // File
  void Menu21_0Click(int index);  // File, print: 0 screen, 1 measurement
  void MenuExportCsvClick(int index);  // File, export: 0 the data CSV
  void Menu7Click(int index);  // Settings
  void Menu9Click(int index);  // Help

  // --- The view steps of the load road (frm_main_view.cpp) ---------------------------
  int16_t SetMenuText();
  QString SetTitleText(const QString& name);
  void SetPictureHeight();
  void ApplyDefaultViewM30();
  void ApplyDefaultViewM50();
  void SetScrollRange();
  bool RefreshView(int32_t position, int16_t process, int16_t picture, int16_t scale, int16_t list,
                   int16_t cursor);
  void SetMenuCheck();
  void DrawClrBarM30(int32_t gradation);
  void DrawClrBarM50(int32_t gradation);
  // Puts a drawn colour bar on screen and gives the cursor bars its colours.
  void ShowColourBar(const ColourBar& bar);
  void UpdateCursorM30();
  void UpdateCursorM50();
  void InitLayout();
  void ReleasePictures();

  // --- Redraw, blitting and scrolling (frm_main_draw.cpp) ---------------------------
  bool RefreshViewM50(int32_t position, int16_t process, int16_t picture, int16_t scale, int16_t list,
                      int16_t cursor);
  // The load's first redraw: every step as RefreshView, but a marker list stopped by a
  // stored marker does not fail the load.
  bool RefreshLoadedView();
  bool BlitBModeImage(int32_t position);
  bool BlitDepthScale();
  // hsc.Change: the scroll position changed.
  void HscChange();
  // The scroll bar's range: Min greater than Max in a mirrored window (the bar then runs
  // backwards).
  int32_t ScrollMin() const;
  int32_t ScrollMax() const;
  void SetScrollBounds(int32_t min, int32_t max);
  void ReLayout();
  void ApplyWindowOptions();
  // The layout metrics of this window's screen.
  LayoutMetrics Metrics() const;
  // Form.Resize: fixed height, width down to the narrowest.
  void FormResize();

  // --- Cursor, keys and mouse (frm_main_cursor.cpp) ---------------------------------
  void PicbKeyDown(int key, int shift);
  void PicbMouseDown(int button, int shift, double x, double y);
  void PicbMouseMove(int button, int shift, double x, double y);
  void UpdateCursor();

  // --- View menus and window options (frm_main_menus.cpp) ---------------------------
  void Menu3Click(int index);   // sensitivity
  void Menu4Click(int index);   // gradation
  void Menu5Click(int index);   // depth calibration
  void Menu6Click(int index);   // direction
  void Menu12Click(int index);  // display range
  void Menu15Click(int index);  // cover magnification
  void Menu16_0Click(int index);  // distance unit
  void Menu16_1Click(int index);  // depth unit
  void Menu8Click(int index);   // window
  // The window menu's list of the frame's open child windows, the active one checked;
  // choosing one activates it. Rebuilt each time the menu opens.
  void RefreshWindowList();
  // Sets the permittivity (0: time axis) and redraws the axis, list and cursor readout.
  bool SetDielectric(double er, int item);
  void SetDispSet(int16_t SW1, int16_t SW2, int16_t SW3, int16_t SW4, int16_t SW5, int16_t SW6, int16_t SW7,
                  int16_t SW8, int16_t SW9, int16_t SW10);
  // Settings menu item 1: the window options dialog, then the re-layout and redraws.
  void ShowWindowOptions();
  // Puts the check marks of viewMenus on the menu actions.
  void ApplyMenuState();

  // --- Markers (frm_main_markers.cpp) ------------------------------------------------
  // Adding at the cursor and deleting by selection or by number; true on success. The
  // B-mode edit menu marks the window modified on success.
  bool AddMarkerM30();
  bool AddMarkerM50();
  bool DeleteMarkersM30();
  bool DeleteMarkersM50();
  // The number that begins the marker list's last row; 999 for the header alone.
  int32_t GetLastMarkerNo();
  // Rebuild the marker list with its statistics, and the marker picture from the B-mode
  // picture; false on failure.
  bool RefreshMarkerListM30();
  bool RefreshMarkerListM50();
  bool DrawMarkersM30();
  bool DrawMarkersM50();
  // The twins of the window's model.
  bool RefreshMarkerList();
  bool DrawMarkers();
  // Menu1.Click for the marker list edit menu (8) and the B-mode edit menu (9): enables
  // the marker items by whether the list holds a marker.
  void MarkerMenusOpening(int index);
  // The marker list commands: 0 delete the selected row's marker, 1 compact, 2 ascending,
  // 3 descending. Menu13 (menu bar) runs the command of the same index.
  void Menu11Click(int index);
  void Menu13Click(int index) { Menu11Click(index); }
  // mklist.MouseUp: left button jumps to the row's marker, right button pops up the list
  // commands; then the cursor labels show the row's values.
  void MklistMouseUp(int button);

  // --- B-mode edit menu, marker commands and shortcuts (frm_main_edit.cpp) ---------
  // Menu10 (the picture's pop-up) and Menu14 (menu bar) carry the same 13 items: 0 add a
  // marker, 1 delete markers, 2 marker group (M50), 3 automatic detection (menu bar),
  // 4..10 processing modes, 11 peak filter, 12 permittivity from a known depth.
  void Menu10Click(int index);
  void Menu14Click(int index) { Menu10Click(index); }
  // Marker group (Menu17_0 in the pop-up, Menu18_0 on the menu bar).
  void Menu17_0Click(int index) { Menu18_0Click(index); }
  void Menu18_0Click(int index);
  // Automatic marker detection: 0 from the start, 1 from the end.
  void Menu19_0Click(int index);
  // Replaces the markers with the detected apexes after the user confirms; true when
  // done. No user input reaches the program while it runs; a failure keeps the markers.
  bool RunAutoMarker(int fromEnd);
  bool isDetecting() const { return detecting_; }
  // picb.KeyUp and picb.MouseUp (the right button opens the pop-up).
  void PicbKeyUp(int key, int shift);
  void PicbMouseUp(int button, int shift, double x, double y);
  // Opens the pop-up B-mode edit menu at a screen position.
  void ShowEditPopup(const QPoint& globalPos);
  // Puts the B-mode edit menus' states of viewMenus on their actions.
  void ApplyEditMenuState();
  // dValue rounded to iDigit decimals, halves away from zero.
  static double Rounding(double dValue, int iDigit);

  // --- Saving (frm_main_file.cpp) -------------------------------------------------
  // Writes the measurement in place (WQD for type 7, ZTX for 9 and 10); clears modified
  // on success. A WQD save first asks about a note the file cannot keep; No: false with
  // *cancelled set.
  bool SaveInPlace(bool* cancelled = nullptr);
  // Asks for a path and writes the model's writable format there (a WQD save first asks
  // about the note, as SaveInPlace). Cancelled: false with *cancelled set.
  bool SaveAs(bool* cancelled = nullptr);
  // The save question a close asks of a window with changes (Yes saves, No leaves the
  // changes unsaved), without closing it: false when the user cancelled or the save failed
  // (its message shown), so the window must stay.
  bool AskToSaveChanges();

  // --- The measurement and its names as the rest of the program uses them ------------
  Measurement measurement;
  std::array<QString, 2>& fileName = measurement.fileName;
  int32_t& fileType = measurement.fileType;
  DataInfo& dataInfo = measurement.dataInfo;
  ZtxHeader& ztxHeader = measurement.ztxHeader;

  // The window's slot in gDataWindows, as decimal text.
  QString Tag;
  // The report window that opened this window for a slot.
  QPointer<QObject> FormName;

  // --- Members of the window ---------------------------------------------------------
  int32_t twipsPerPixelX = 15, twipsPerPixelY = 15;
  int32_t pixels2X = 0, pixels4X = 0, pixels5X = 0, pixels10X = 0;
  int32_t pixels2Y = 0, pixels5Y = 0, pixels10Y = 0, pixels24Y = 0;
  int32_t initialPictureHeight = 0, depthScaleWidth = 0, aScopeWidth = 0;
  int32_t markerListHeight = 0, markerListWidth = 0;
  int32_t leftPanelX = 0, depthScaleX = 0, pictureX = 0, aScopeX = 0;
  int32_t pictureWidth = 0, minPictureWidth = 0;
  int32_t formWidth = 0, minFormWidth = 0, formTop = 0, formHeight = 0;
  int32_t screenDpi = 96;
  int16_t viewReady = 0;
  int16_t imageReady = 0;
  int16_t isActive = 0;
  int16_t resizing = 0;
  int32_t scrollValue = 1;
  int32_t cursorX = 1, cursorY = 1;
  ModifiedFlag modified;
  int16_t showAScope = 1, showMarkerList = 1, showCursorInfo = 1, showPermittivity = 1, showGpsPosition = 1,
          showMarkerInfo = 1, showTire = 1, showSpeed = 1;
  int16_t polarityMode = 0;
  int16_t showAllGroupsOption = 0;
  int16_t leftPanelShown = 1;
  int32_t polarityApplied = 0;
  int16_t showAllGroups = 0;
  int32_t selectedMarker = 0;
  int32_t deleteWithoutPrompt = 0;
  int32_t markerGroup = 0;  // the current M50 marker group, 0..2
  int32_t peakJumpTrace = 0, peakJumpRow = 0;
  int16_t jpegDialogOpen = 0;
  QPointer<QWidget> jpegForm;
  QString jpegFilePath;
  int16_t batchJpegMode = 0;
  int16_t reportPickMode = 0;
  int16_t progressShown = 0;

  // --- Controls ----------------------------------------------------------------------
  ScanScrollBar* hsc = nullptr;
  std::array<QLabel*, 2> lblCursorX{}, lblCursorY{}, lblYuudenritu{}, lblTire{}, lblSpeed{};
  // The marker statistics grid below the cursor readout (captions 0..3, 12, 13; the
  // marker list fills the values). It keeps its design places.
  std::array<QLabel*, 14> lblMaker{};
  std::array<QAction*, 13> Menu10{};  // B-mode edit, pop-up copy (Menu1(13))
  std::array<QAction*, 13> Menu14{};  // B-mode edit, menu bar (Menu1(9))
  std::array<QAction*, 3> Menu17_0{};  // marker group in the pop-up
  std::array<QAction*, 3> Menu18_0{};  // marker group on the menu bar
  std::array<QAction*, 2> Menu19_0{};  // automatic detection: from the start, from the end
  std::array<QPushButton*, 2> Command1{};
  // Menu1(0..14): File, sensitivity, gradation, depth calibration, display range, cover
  // magnification, units, direction, marker list edit, B-mode edit, settings, window,
  // help, and the two pop-up copies.
  std::array<QMenu*, 15> Menu1{};
  std::array<QAction*, 12> menu2{};  // File menu items by index
  QMenu* printMenu = nullptr;         // the print submenu of menu2(6)
  std::array<QAction*, 2> Menu21_0{};  // its items: screen print, measurement print
  QMenu* exportMenu = nullptr;        // the export submenu of menu2(10), never offered
  std::array<QAction*, 1> MenuExportCsv{};  // its item: the data CSV
  std::array<QAction*, 3> Menu7{};   // Settings menu items
  std::array<QAction*, 2> Menu9{};   // Help menu items
  std::array<QAction*, 15> Menu3{};   // sensitivity
  std::array<QAction*, 12> Menu4{};   // gradation
  std::array<QAction*, 9> Menu5{};    // depth calibration
  std::array<QAction*, 2> Menu6{};    // direction
  std::array<QAction*, 6> Menu12{};   // display range
  std::array<QAction*, 2> Menu15{};   // cover magnification
  std::array<QMenu*, 2> Menu16{};     // unit submenus
  std::array<QAction*, 4> Menu16_0{};  // distance units
  std::array<QAction*, 4> Menu16_1{};  // depth units
  std::array<QAction*, 3> Menu8{};    // window
  std::array<QAction*, 4> Menu11{};   // marker list commands, the list's pop-up (Menu1(14))
  std::array<QAction*, 4> Menu13{};   // the same commands on the menu bar (Menu1(8))

  // --- The view's controls and pictures ----------------------------------------------
  PictureBox* picb = nullptr;    // the B-mode picture
  PictureBox* picd = nullptr;    // the depth or time scale
  PictureBox* pica = nullptr;    // the A-scope
  PictureBox* ClrBar = nullptr;  // the colour bar over the A-scope
  QWidget* xbar = nullptr;
  QWidget* ybar = nullptr;
  QWidget* yabar = nullptr;
  QLabel* lblCursor = nullptr;
  QLabel* lbl_GPSDate = nullptr;
  QLabel* lbl_Location = nullptr;
  QListWidget* mklist = nullptr;
  WindowLayout viewLayout;
  QImage baseImage;   // the B-mode picture
  QImage markImage;   // its copy with the markers, the source of every blit
  QImage scaleImage;  // the depth or time scale
  std::vector<int32_t> depthOfRow;
  ViewMenuState viewMenus;
  std::unique_ptr<CLimitForm> limitForm;
  // The A-scope as last painted: a cursor update that gives the same trace repaints nothing.
  std::vector<QPoint> aScopeShown;
  int32_t aScopeAxisShown = -1;

  // LoadObserver: the readers' trace count, milestones and yields.
  void traceCountKnown(int traces) override { dataInfo.TraceCount = traces; }
  void advanceRead(int trace) override { AdvanceReadProgress(trace); }
  void advanceUpsample(int row) override { AdvanceUpsampleProgress(row); }
  void yieldToEvents() override;

 signals:
  // The window has shown its measurement (end of a successful load).
  void loaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormLoad();
  void CreateControls();
  void PlaceStatisticsGrid();
  void EnableSuppliedFileCommands();
  void CreateMenus();
  void CreateViewControls();
  void CreateViewMenus();
  void CreateMarkerControls();
  void CreateEditMenus();
  MarkerWindow MarkerStoreWindow();
  void PlaceControls();
  // The picture step's heights of the picture boxes, bars and scroll bar, and the window height.
  void ApplyPictureHeights(bool m50);
  void ViewMenuClick(int menu, int item);
  QWidget* TopWindow() const;
  // Sizes the window (the subwindow around it when there is one) to an inside width and
  // an outer height in pixels.
  void SetWindowSize(int insideWidth, int outerHeight);
  QSize WindowBorder() const;
  void ShowWindow();
  bool FailLoad(bool withStage);
  void ShowTireAndSpeed();
  void BeginProgress();
  void EndProgress();
  bool QueryUnloadAndUnload();
  void ClearOwnDataWindowSlot();

  bool loading_ = false;
  bool detecting_ = false;
  bool unloaded_ = false;
  bool shown_ = false;  // the load finished and the window was shown
  QList<QAction*> windowListActions_;
};

// Tiles the shown child windows of area horizontally: full-width strips from the top,
// the front window first (each window's own size limits apply).
void TileHorizontally(QMdiArea* area);

// The data window in a slot of gDataWindows, or nullptr.
FrmMain* DataWindowAt(int index);
// Closes the data windows slot by slot from slot 0 up (a window with changes asks
// first). False when a window stayed open (its question was cancelled); the windows
// before it stay closed and the later ones are not asked.
bool CloseDataWindowsBySlot();
// True when window holds a slot of gDataWindows.
bool InDataWindowList(const FrmMain* window);
// RefreshTexts of every data window in gDataWindows.
void RefreshEveryDataWindowText();

// The report hand-off (the decide button of a window opened for a report slot): run at
// the end of a successful load when reportPickMode is -1. Installed by the report builder.
using ReportHandOff = std::function<void(FrmMain&)>;
void SetReportHandOff(ReportHandOff handOff);

// A File menu command that another subsystem supplies (4 JPEG, 5 copy, 9 convert all):
// the item runs it and is enabled while one is installed. An empty command removes it.
using FileMenuCommand = std::function<void(FrmMain&)>;
void SetFileMenuCommand(int index, FileMenuCommand command);
bool HasFileMenuCommand(int index);
// The save-as dialog's suggested name: the file title with ".WQD" (M30) or ".ZTX" (M50)
// appended, unless it already ends so in any letter case.
QString SaveAsSuggestedName(const QString& title, bool m50);
// The print submenu's commands (0 screen print, 1 measurement print), supplied the same
// way; the print item is enabled while one is installed.
void SetPrintMenuCommand(int index, FileMenuCommand command);
bool HasPrintMenuCommand(int index);

}  // namespace tq

#include "view/ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "program/frame_close.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "program/open_paths.h"
#include "measurement/date_text.h"
#include "systemdata/settings.h"
#include "platform/event_log.h"
#include "platform/messages.h"
#include "platform/ui/event_yield.h"
#include "platform/ui/quit_signal.h"
#include "view/ui/form_label.h"
#include "view/ui/picture_box.h"

namespace tq {

namespace {
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }
}  // namespace

FrmMain* DataWindowAt(int index) {
  if (index < 0 || index >= int(gDataWindows.size())) return nullptr;
  return qobject_cast<FrmMain*>(gDataWindows[size_t(index)].data());
}

bool CloseDataWindowsBySlot() {
  const int U = int(gDataWindows.size()) - 1;
  for (int i = 0; i <= U; ++i) {
    QPointer<FrmMain> w = DataWindowAt(i);
    if (!w || w->isUnloaded()) continue;
    QWidget* top = w.data();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) top = sub;
    top->close();
    if (w && !w->isUnloaded()) return false;
  }
  return true;
}

bool InDataWindowList(const FrmMain* window) {
  for (size_t i = 0; i < gDataWindows.size(); ++i)
    if (DataWindowAt(int(i)) == window) return true;
  return false;
}

void RefreshEveryDataWindowText() {
  for (size_t i = 0; i < gDataWindows.size(); ++i)
    if (FrmMain* w = DataWindowAt(int(i)); w && !w->isUnloaded()) w->RefreshTexts();
}

FrmMain::FrmMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmMain"));
  setAcceptDrops(true);
  CreateControls();
  CreateViewControls();
  CreateMenus();
  CreateViewMenus();
  CreateMarkerControls();
  CreateEditMenus();
  // The picture takes the keys when the window becomes active (a click elsewhere in the
  // window moves the focus, and the frame restores it there on the next activation).
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(picb);
  FormLoad();
}

FrmMain::~FrmMain() {
  // Menus live outside the widget tree while the frame shows them on its menu bar.
  for (QMenu* m : Menu1) delete m;
}

void FrmMain::FormLoad() {
  // 2, 3: window options.
  leftPanelShown = showAScope = showMarkerList = showCursorInfo = showPermittivity = showGpsPosition =
      showMarkerInfo = showTire = showSpeed = 1;
  polarityMode = 0;
  showAllGroupsOption = 0;
  polarityApplied = polarityMode;
  if (gDefaultSettings.ShowALLMarker == 0) {
    showAllGroups = -1;
    showAllGroupsOption = 1;
  } else {
    showAllGroups = 0;
    showAllGroupsOption = 0;
  }
  // 4: captions.
  if (SetMenuText() == 0) ShowMessage(QStringLiteral("FormOpenErr"), QString(), MsgIcon::Exclamation);
  // 5, 6: metrics of the screen.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
  const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
  screenDpi = RoundHalfEven(dpiX);
  twipsPerPixelX = TwipsPerPixel(dpiX);
  twipsPerPixelY = TwipsPerPixel(dpiY);
  pixels2X = 2 * twipsPerPixelX;
  pixels4X = 4 * twipsPerPixelX;
  pixels5X = 5 * twipsPerPixelX;
  pixels10X = 10 * twipsPerPixelX;
  pixels2Y = 2 * twipsPerPixelY;
  pixels5Y = 5 * twipsPerPixelY;
  pixels10Y = 10 * twipsPerPixelY;
  pixels24Y = 24 * twipsPerPixelY;
  initialPictureHeight = 310 * twipsPerPixelY;
  depthScaleWidth = 54 * twipsPerPixelX;
  aScopeWidth = 132 * twipsPerPixelX;
  PlaceStatisticsGrid();
  const double tppX = dpiX > 0 ? 1440.0 / dpiX : 15.0;
  const double tppY = dpiY > 0 ? 1440.0 / dpiY : 15.0;
  markerListHeight = RoundHalfEven(tppY * 220 * screenDpi / 96.0);
  markerListWidth = RoundHalfEven(tppX * 230 * screenDpi / 96.0 + (screenDpi - 96) * tppX);
  // 7.
  imageReady = 0;
  pictureWidth = 404 * twipsPerPixelX;
  minPictureWidth = 202 * twipsPerPixelX;
  viewReady = 0;
  // 8: placeholders until the file is read (the M30 keys, whatever the model).
  const DefaultSettings& s = gDefaultSettings;
  dataInfo.Color = s.GradationSystemM30;
  dataInfo.Direction = s.DirectionM30;
  dataInfo.ProcessingLine = 0;
  dataInfo.DataNo = 0;
  const QString now = FormatDate(QDateTime::currentDateTime(), DateForm::General);
  dataInfo.Date = now;
  dataInfo.Er = 8.0;
  dataInfo.TraceCount = 0;
  dataInfo.Peak = 0;
  dataInfo.Processing = 1;
  if (s.SensitivityM30 == -1) {
    dataInfo.Stc = 0;
    dataInfo.Gain = 3;
  } else if (s.SensitivityM30 >= 5) {
    dataInfo.Stc = 1;
    dataInfo.Gain = int16_t(s.SensitivityM30 - 4);
  } else {
    dataInfo.Stc = 0;
    dataInfo.Gain = int16_t(s.SensitivityM30 + 1);
  }
  dataInfo.Time = now;
  dataInfo.XAdjust = 0;
  dataInfo.XScale = 0;
  dataInfo.DepthIndex = 0;
  dataInfo.ViewRange = s.IndicationRangeM30;
  dataInfo.CoverMagnification = s.PuttingOnMagnification;
  dataInfo.XUnit = QStringLiteral("m");
  dataInfo.YUnit = QStringLiteral("cm");
  // 9.
  hsc->SetRange(1, 1);
  hsc->SetValue(1);
  // 10.
  resizing = 0;
  cursorX = cursorY = 1;
  scrollValue = 1;
  modified = 0;
  jpegDialogOpen = 0;
  batchJpegMode = 0;
  selectedMarker = 0;
  deleteWithoutPrompt = 0;
  peakJumpTrace = peakJumpRow = 0;
  // 11.
  reportPickMode = gOpenForReport;
  Command1[0]->setVisible(reportPickMode != 0);
  Command1[1]->setVisible(reportPickMode != 0);
  // 12.
  InitLayout();
}

void FrmMain::CreateControls() {
  hsc = new ScanScrollBar(this);
  hsc->setObjectName(QStringLiteral("hsc"));
  hsc->setSingleStep(10);
  hsc->setPageStep(100);
  for (int i = 0; i < 2; ++i) {
    lblCursorX[size_t(i)] = new QLabel(this);
    lblCursorY[size_t(i)] = new QLabel(this);
    lblYuudenritu[size_t(i)] = new QLabel(this);
    lblTire[size_t(i)] = new QLabel(this);
    lblSpeed[size_t(i)] = new QLabel(this);
  }
  for (size_t i = 0; i < lblMaker.size(); ++i) {
    auto* l = new FormLabel(this);
    l->setObjectName(QStringLiteral("lblMaker%1").arg(i));
    l->setFrameShape(QFrame::Box);  // a single fixed border
    l->setAlignment(Qt::AlignCenter);
    // Inside its border a grid label has 12 rows: an 11-pixel font keeps a CJK caption's
    // ink off the border.
    QFont font = l->font();
    font.setPixelSize(11);
    l->setFont(font);
    // Items 0..3 and 11..13 are transparent; the value labels paint their background.
    l->setAutoFillBackground(!(i <= 3 || i >= 11));
    lblMaker[i] = l;
  }
  Command1[0] = new QPushButton(QStringLiteral("決定"), this);
  Command1[1] = new QPushButton(QStringLiteral("キャンセル"), this);
}

void FrmMain::CreateMenus() {
  for (size_t i = 0; i < Menu1.size(); ++i) {
    Menu1[i] = new QMenu;
    Menu1[i]->setObjectName(QStringLiteral("Menu1_%1").arg(i));
  }
  QMenu* file = Menu1[0];
  auto add = [](QMenu* menu, auto&& handler) {
    QAction* a = menu->addAction(QString());
    QObject::connect(a, &QAction::triggered, menu, handler);
    return a;
  };
  for (int i = 1; i <= 11; ++i) {
    if (i == 4 || i == 11) file->addSeparator();
    if (i == 6) {
      // Print: a submenu of its own.
      printMenu = file->addMenu(QString());
      printMenu->setObjectName(QStringLiteral("Menu21"));
      menu2[6] = printMenu->menuAction();
      for (int k = 0; k < 2; ++k) {
        Menu21_0[size_t(k)] = add(printMenu, [this, k] { Menu21_0Click(k); });
        Menu21_0[size_t(k)]->setObjectName(QStringLiteral("FrmMain_Menu21_0_%1").arg(k));
      }
      continue;
    }
    if (i == 10) {
      // Export: a submenu holding the data CSV, hidden and disabled at every activation.
      exportMenu = file->addMenu(QString());
      exportMenu->setObjectName(QStringLiteral("MenuExport"));
      menu2[10] = exportMenu->menuAction();
      MenuExportCsv[0] = add(exportMenu, [this] { MenuExportCsvClick(0); });
      MenuExportCsv[0]->setText(QStringLiteral("CSVファイル"));
      continue;
    }
    menu2[size_t(i)] = add(file, [this, i] { menu2Click(i); });
    menu2[size_t(i)]->setObjectName(QStringLiteral("FrmMain_menu2_%1").arg(i));
  }
  // Report creation (7) is the frame's; the export submenu (10) is never offered.
  menu2[7]->setVisible(false);
  menu2[10]->setVisible(false);
  menu2[10]->setEnabled(false);
  EnableSuppliedFileCommands();
  for (int i = 0; i < 3; ++i) {
    Menu7[size_t(i)] = add(Menu1[10], [this, i] { Menu7Click(i); });
    Menu7[size_t(i)]->setObjectName(QStringLiteral("FrmMain_Menu7_%1").arg(i));
  }
  for (int i = 0; i < 2; ++i) Menu9[size_t(i)] = add(Menu1[12], [this, i] { Menu9Click(i); });
}

void FrmMain::EnableSuppliedFileCommands() {
  for (int i : {4, 5, 9}) menu2[size_t(i)]->setEnabled(HasFileMenuCommand(i));
  menu2[6]->setEnabled(HasPrintMenuCommand(0) || HasPrintMenuCommand(1));
  for (int k = 0; k < 2; ++k) Menu21_0[size_t(k)]->setEnabled(HasPrintMenuCommand(k));
}

void FrmMain::PlaceStatisticsGrid() {
  // Design geometry in twips: left, top, width, height of items 0..13.
  static constexpr int kGrid[14][4] = {
      {120, 5505, 2025, 225}, {120, 5985, 1005, 210},  {120, 6225, 1005, 225},  {120, 6465, 1005, 210},
      {1140, 5985, 1005, 210}, {1140, 6225, 1005, 225}, {1140, 6465, 1005, 210}, {2160, 5985, 1005, 210},
      {2160, 6225, 1005, 225}, {2160, 6465, 1005, 210}, {2160, 5505, 1005, 210}, {120, 5745, 1005, 210},
      {1140, 5745, 1005, 210}, {2160, 5745, 1005, 210}};
  const auto px = [](int twips, int tpp) { return int(std::lround(double(twips) / std::max(1, tpp))); };
  for (size_t i = 0; i < lblMaker.size(); ++i) {
    const int* g = kGrid[i];
    lblMaker[i]->setGeometry(px(g[0], twipsPerPixelX), px(g[1], twipsPerPixelY), px(g[2], twipsPerPixelX),
                             px(g[3], twipsPerPixelY));
  }
}

QList<QMenu*> FrmMain::menuBarMenus() const {
  QList<QMenu*> out;
  for (int i = 0; i <= 12; ++i) {
    QMenu* m = Menu1[size_t(i)];
    if (m && !m->isEmpty() && m->menuAction()->isVisible()) out << m;
  }
  return out;
}

void FrmMain::Activate() {
  isActive = -1;
  menu2[10]->setVisible(false);
  menu2[10]->setEnabled(false);
  menu2[11]->setEnabled(true);
  menu2[2]->setEnabled(fileType == kFileTypeWqd || fileType == kFileTypeZtxConverted || fileType == kFileTypeZtx);
  menu2[3]->setEnabled(true);
  EnableSuppliedFileCommands();
  if (fileType == kFileTypeM30Text || fileType == kFileTypeWqd || fileType == kFileTypeZtx)
    Menu7[2]->setVisible(true);
  else if (fileType == kFileTypeTxd || fileType == kFileTypeZtxConverted)
    Menu7[2]->setVisible(false);
  if (Menu1[0]->title() != gLanguageTexts.Menu1[0]) RefreshTexts();
}

void FrmMain::RefreshTexts() {
  if (SetMenuText() == 0) ShowMessage(QStringLiteral("FormOpenErr"), QString(), MsgIcon::Exclamation);
  setWindowTitle(SetTitleText(fileName[1]));
  ShowTireAndSpeed();
  // A window still loading gets its list and readout from the load.
  if (!viewReady) return;
  RefreshMarkerList();
  UpdateCursor();
}

void FrmMain::Deactivate() { isActive = 0; }

void FrmMain::yieldToEvents() { YieldToEvents(YieldingCommand::DataWindow); }

void FrmMain::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  if (loading_ || detecting_ || !QueryUnloadAndUnload()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool FrmMain::QueryUnloadAndUnload() {
  // Form.QueryUnload: the JPEG dialog goes with its window.
  if (jpegDialogOpen && jpegForm) {
    jpegForm->close();
    delete jpegForm.data();
  }
  // Form.Unload.
  const bool mayClose = AskToSaveChanges();
  if (!mayClose) return false;
  ReleasePictures();
  ClearOwnDataWindowSlot();
  unloaded_ = true;
  LogEvent(QStringLiteral("closed"), fileName[0]);
  return true;
}

bool FrmMain::AskToSaveChanges() {
  return ConfirmCloseDataWindow(modified != 0, fileType, fileName[0], [this](SaveRoad road) {
    bool cancelled = false;
    const bool saved = road == SaveRoad::SaveAs ? SaveAs(&cancelled) : SaveInPlace(&cancelled);
    if (saved) return SaveOutcome::Saved;
    return cancelled ? SaveOutcome::Cancelled : SaveOutcome::Failed;
  });
}

// A window opened for a report slot carries the slot number in its Tag: it clears the
// entry that holds it; every other window the entry its Tag names.
void FrmMain::ClearOwnDataWindowSlot() {
  if (reportPickMode == -1) ClearDataWindowSlotOf(this);
  else ClearDataWindowSlotByTag(Tag);
}

void FrmMain::UnloadSelf() {
  modified = 0;
  ReleasePictures();
  ClearOwnDataWindowSlot();
  unloaded_ = true;
  // A window that was shown says it went, as one closed by the user does.
  if (shown_) LogEvent(QStringLiteral("closed"), fileName[0]);
  QWidget* top = this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) top = sub;
  top->hide();
  top->deleteLater();
}

void FrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FrmMain::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  OLEDragDrop(event->mimeData());
}

void FrmMain::OLEDragDrop(const QMimeData* data) {
  const QStringList paths = PathsFromDroppedUrls(data->urls());
  // A data window never opens a drop into itself: the frame opens new windows.
  if (gMdiFrame && !paths.isEmpty()) gMdiFrame->openDroppedFiles(paths);
}

namespace {
std::map<int, FileMenuCommand>& FileMenuCommands() {
  static std::map<int, FileMenuCommand> commands;
  return commands;
}
void RunFileMenuCommand(FrmMain& w, int index) {
  const auto it = FileMenuCommands().find(index);
  if (it != FileMenuCommands().end()) it->second(w);
}
}  // namespace

namespace {
std::map<int, FileMenuCommand>& PrintMenuCommands() {
  static std::map<int, FileMenuCommand> commands;
  return commands;
}
}  // namespace

void SetPrintMenuCommand(int index, FileMenuCommand command) {
  if (command) PrintMenuCommands()[index] = std::move(command);
  else PrintMenuCommands().erase(index);
}

bool HasPrintMenuCommand(int index) { return PrintMenuCommands().count(index) != 0; }

void FrmMain::Menu21_0Click(int index) {
  const QuitHold hold;  // as under the File menu's commands
  const auto it = PrintMenuCommands().find(index);
  if (it != PrintMenuCommands().end()) it->second(*this);
}

void SetFileMenuCommand(int index, FileMenuCommand command) {
  if (command) FileMenuCommands()[index] = std::move(command);
  else FileMenuCommands().erase(index);
}

bool HasFileMenuCommand(int index) { return FileMenuCommands().count(index) != 0; }

void FrmMain::menu2Click(int index) {
  // Close and Exit end windows themselves. Under every other command the program does
  // not end: a request to end it that comes while the command lets events run (its
  // progress, the clipboard, a dialog of its own) waits until the command is over.
  std::optional<QuitHold> hold;
  if (index != 8 && index != 11) hold.emplace();
  switch (index) {
    case 1:
      if (gMdiFrame) gMdiFrame->fileMenu(1);
      break;
    case 2: {
      bool cancelled = false;
      if (SaveInPlace(&cancelled)) ShowMessage(MessageText(3), fileName[0], MsgIcon::Information);
      else if (!cancelled) ShowMessage(MessageText(2), fileName[0], MsgIcon::Exclamation);
      break;
    }
    case 3: {
      bool cancelled = false;
      if (SaveAs(&cancelled)) ShowMessage(MessageText(3), fileName[0], MsgIcon::Information);
      else if (!cancelled) ShowMessage(MessageText(2), fileName[0], MsgIcon::Exclamation);
      break;
    }
    case 6:
    case 10:
      // Submenu parents: nothing happens here.
      break;
    case 8: {
      // Close this window; a window with changes asks first.
      QWidget* top = this;
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) top = sub;
      top->close();
      break;
    }
    case 11:
      // Exit: the program ends once every data window has closed. Chosen while a scan
      // loads or a detection runs, it waits for the end of that, as the frame's close does.
      if (QuitHeld()) {
        QuitWhenReleased([self = QPointer<FrmMain>(this)] {
          if (self && !self->isUnloaded()) self->menu2Click(11);
          else if (gMdiFrame) gMdiFrame->fileMenu(11);
        });
        break;
      }
      if (CloseDataWindowsBySlot() && gMdiFrame) gMdiFrame->fileMenu(11);
      break;
    default:
      RunFileMenuCommand(*this, index);
      break;
  }
}

void FrmMain::Menu7Click(int index) {
  switch (index) {
    case 0: {
      // This window may be closed while the dialog is open.
      const QPointer<FrmMain> self(this);
      if (gMdiFrame) gMdiFrame->showSettingsDialog();
      ReadMessageWithBox();
      // The frame and every open window take the texts read now, this one even when
      // it was opened outside the window list.
      if (gMdiFrame) gMdiFrame->textsReloaded();
      else RefreshEveryDataWindowText();
      if (self && !InDataWindowList(this)) RefreshTexts();
      break;
    }
    case 1:
      ShowWindowOptions();
      break;
    case 2:
      if (gMdiFrame) gMdiFrame->showNoteEditor(this);
      break;
    default:
      break;
  }
}

void FrmMain::Menu9Click(int index) {
  if (!gMdiFrame) return;
  if (index == 0) gMdiFrame->showAbout();
  if (index == 1) gMdiFrame->openHomePage();
}

}  // namespace tq

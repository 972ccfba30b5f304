// The view menus of the data window (sensitivity, gradation, depth calibration, display
// range, cover magnification, units, direction), the window menu with synchronised
// scrolling, and the window options.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "platform/messages.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/quit_signal.h"
#include "platform/wait_cursor.h"
#include "view/bmode_image.h"
#include "view/coordinates.h"
#include "view/depth_scale.h"
#include "view/permittivity.h"
#include "view/view_commands.h"
#include "view/ui/frm_dielectric.h"
#include "view/ui/frm_main.h"
#include "view/ui/frm_window_option.h"
#include "view/ui/picture_box.h"

namespace tq {

namespace {
// Adds N checkable actions to menu and stores each in items[i]. When captions holds fewer than N
// strings, the remaining actions get empty text, and any extra captions are ignored. The
// connection's context is the menu, so the click handlers are disconnected when the menu is
// destroyed.
template <size_t N>
void AddItems(QMenu* menu, std::array<QAction*, N>& items, const QStringList& captions,
              const std::function<void(int)>& handler) {
  for (size_t i = 0; i < N; ++i) {
    QAction* a = menu->addAction(i < size_t(captions.size()) ? captions[int(i)] : QString());
    a->setCheckable(true);
    const int index = int(i);
    // Qt has already flipped a checkable action's mark when triggered fires. Flipping it back
    // keeps the old mark until the handler's ApplyMenuState writes the state it settled on.
    QObject::connect(a, &QAction::triggered, menu, [handler, index, a](bool) {
      // The check marks follow the window's state, not the click.
      a->setChecked(!a->isChecked());
      handler(index);
    });
    items[i] = a;
  }
}

// Copies the checked, visible and enabled flags from the model array onto the actions, up to the
// shorter of the two arrays. For example, 15 actions against 16 states leaves the last state
// unused. Null slots are skipped.
template <size_t N, size_t M>
void Put(const std::array<QAction*, N>& actions, const std::array<MenuItemState, M>& states) {
  for (size_t i = 0; i < N && i < M; ++i) {
    if (!actions[i]) continue;
    actions[i]->setChecked(states[i].checked);
    actions[i]->setVisible(states[i].visible);
    actions[i]->setEnabled(states[i].enabled);
  }
}

// Shows message text number with the window's file path, with the exclamation icon.
void MessageOf(const FrmMain& w, int number) {
  ShowMessage(MessageText(number), w.fileName[0], MsgIcon::Exclamation);
}
}  // namespace

// The order of each caption list fixes the index its handler receives. For example, Menu12 index 3
// is 浅W, and Menu5 index 8 is the permittivity setting that Menu5Click tests for.
void FrmMain::CreateViewMenus() {
  AddItems(Menu1[1], Menu3,
           {QStringLiteral("自動感度調整"), QStringLiteral("-2浅"), QStringLiteral("-1浅"), QStringLiteral("auto浅"),
            QStringLiteral("+1浅"), QStringLiteral("+2浅"), QStringLiteral("+3浅"), QStringLiteral("+4浅"),
            QStringLiteral("-2深"), QStringLiteral("-1深"), QStringLiteral("auto深"), QStringLiteral("+1深"),
            QStringLiteral("+2深"), QStringLiteral("+3深"), QStringLiteral("+4深")},
           [this](int i) { Menu3Click(i); });
  AddItems(Menu1[2], Menu4,
           {QStringLiteral("カラー1-絶対値"), QStringLiteral("カラー1-ｵﾌｾｯﾄ"), QStringLiteral("カラー2-絶対値"),
            QStringLiteral("カラー2-ｵﾌｾｯﾄ"), QStringLiteral("カラー3-絶対値"), QStringLiteral("カラー3-ｵﾌｾｯﾄ"),
            QStringLiteral("モノクロ1-絶対値"), QStringLiteral("モノクロ1-ｵﾌｾｯﾄ"), QStringLiteral("モノクロ2-絶対値"),
            QStringLiteral("モノクロ2-ｵﾌｾｯﾄ"), QStringLiteral("モノクロ3-ｵﾌｾｯﾄ"), QStringLiteral("モノクロ4-ｵﾌｾｯﾄ")},
           [this](int i) { Menu4Click(i); });
  AddItems(Menu1[3], Menu5,
           {QStringLiteral("+3  [ 10.7 ]"), QStringLiteral("+2  [  9.8 ]"), QStringLiteral("+1  [  8.9 ]"),
            QStringLiteral("+0  [  8.0 ]"), QStringLiteral("-1  [  7.4 ]"), QStringLiteral("-2  [  6.8 ]"),
            QStringLiteral("-3  [  6.2 ]"), QStringLiteral("ns  [ 時間 ]"), QStringLiteral("比誘電率設定")},
           [this](int i) { Menu5Click(i); });
  AddItems(Menu1[4], Menu12,
           {QStringLiteral("浅"), QStringLiteral("標準"), QStringLiteral("深"), QStringLiteral("浅W"),
            QStringLiteral("標準W"), QStringLiteral("深W")},
           [this](int i) { Menu12Click(i); });
  AddItems(Menu1[5], Menu15, {QStringLiteral("等倍"), QStringLiteral("1/2倍")}, [this](int i) { Menu15Click(i); });
  // Distance and depth are two submenus under Menu1[6], each given the same four units. Their
  // enabled state comes from viewMenus.Menu16 in ApplyMenuState.
  Menu16[0] = Menu1[6]->addMenu(QStringLiteral("距離"));
  Menu16[1] = Menu1[6]->addMenu(QStringLiteral("深さ"));
  const QStringList units = {QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"), QStringLiteral("inch")};
  AddItems(Menu16[0], Menu16_0, units, [this](int i) { Menu16_0Click(i); });
  AddItems(Menu16[1], Menu16_1, units, [this](int i) { Menu16_1Click(i); });
  AddItems(Menu1[7], Menu6, {QStringLiteral("正方向"), QStringLiteral("逆方向")}, [this](int i) { Menu6Click(i); });
  // Three window commands, matching Menu8Click's cases: cascade, tile, and a third item that is
  // the only checkable one.
  for (int i = 0; i < 3; ++i) {
    QAction* a = Menu1[11]->addAction(QString());
    a->setCheckable(i == 2);
    Menu8[size_t(i)] = a;
    connect(a, &QAction::triggered, this, [this, a, i] {
      if (a->isCheckable()) a->setChecked(!a->isChecked());  // Menu8Click sets the mark
      Menu8Click(i);
    });
  }
  // The window menu also lists the frame's open child windows.
  connect(Menu1[11], &QMenu::aboutToShow, this, [this] { RefreshWindowList(); });
  Menu7[1]->setEnabled(true);
}

// viewMenus is the model the handlers change; this pushes it onto every view menu action and then
// refreshes the edit menu.
void FrmMain::ApplyMenuState() {
  const ViewMenuState& s = viewMenus;
  Put(Menu3, s.Menu3);
  Put(Menu4, s.Menu4);
  Put(Menu5, s.Menu5);
  Put(Menu6, s.Menu6);
  Put(Menu12, s.Menu12);
  Put(Menu15, s.Menu15);
  Put(Menu16_0, s.Menu16_0);
  Put(Menu16_1, s.Menu16_1);
  for (size_t i = 0; i < 2; ++i) {
    if (!Menu16[i]) continue;
    Menu16[i]->menuAction()->setEnabled(s.Menu16[i].enabled);
  }
  Menu1[1]->menuAction()->setEnabled(s.Menu1[1].enabled);
  ApplyEditMenuState();
}

// The choice is applied to the model, the view is redrawn as the menu's rule says, and then the
// choice is either reverted or committed. Commit happens only after a redraw the rule accepts.
void FrmMain::ViewMenuClick(int menuCode, int item) {
  const ViewMenu menu = ViewMenu(menuCode);
  const ViewMenuRule rule = RuleOf(menu);
  // The old range and scroll position are kept for the cursor remap and for restoring the scroll
  // position after a direction change.
  const int16_t oldRange = dataInfo.ViewRange;
  const int32_t oldScroll = hsc->Value();
  ApplyViewMenuChoice(measurement, menu, item, viewMenus);
  ApplyMenuState();
  if (menu == ViewMenu::Direction) {
    SetScrollRange();
    hsc->SetValue(oldScroll);
  }
  // When the rule asks, the row depth table is rebuilt before the redraw. A fileType of 8 or above
  // takes the M50 builder.
  if (rule.rowDepthsFirst) {
    if (fileType >= 8) BuildRowDepthsM50(dataInfo, depthOfRow);
    else BuildRowDepthsM30(dataInfo, depthOfRow);
  }
  bool ok = true;
  {
    // The wait cursor is scoped to the redraw alone, so it is gone before any failure message
    // appears.
    WaitCursor wait;
    // Full and AllButCursor differ only in RefreshView's last flag (1 or 0). ScaleListCursor moves
    // the cursor only when both the scale blit and the list refresh succeed.
    switch (rule.redraw) {
      case ViewRedraw::Full:
        ok = RefreshView(hsc->Value(), 1, 1, 1, 1, 1);
        break;
      case ViewRedraw::AllButCursor:
        ok = RefreshView(hsc->Value(), 1, 1, 1, 1, 0);
        break;
      case ViewRedraw::ScaleListCursor:
        ok = BlitDepthScale() && RefreshMarkerList();
        if (ok) UpdateCursor();
        break;
    }
  }
  // A rule that is not examined counts any redraw result as success, so that menu is never
  // reverted.
  if (!rule.examined) ok = true;
  // On failure the model goes back to the old choice and the scroll range and position are
  // restored. The actions are then reset so the marks show the old choice again; message 13
  // appears only when the rule asks for it.
  if (!ok) {
    RevertViewMenuChoice(measurement, menu, viewMenus);
    if (menu == ViewMenu::Direction) {
      SetScrollRange();
      hsc->SetValue(oldScroll);
    }
    ApplyMenuState();
    if (rule.failureMessage) MessageOf(*this, 13);
    return;
  }
  CommitViewMenuChoice(measurement, menu, item, viewMenus);
  ApplyMenuState();
  // A new gradation needs the colour bar redrawn for the new colour table.
  if (menu == ViewMenu::Gradation) {
    if (fileType >= 8) DrawClrBarM50(dataInfo.Color);
    else DrawClrBarM30(dataInfo.Color);
  }
  if (menu == ViewMenu::DisplayRange || menu == ViewMenu::CoverMagnification) {
    // The cursor stays on its trace and row in the new range, and inside the picture
    // when the cover magnification halves its rows.
    const CursorPosition p = CursorAfterRangeChange(measurement, oldRange, cursorX, cursorY);
    cursorX = p.cursorX;
    cursorY = p.cursorY;
    // A new display range also clears peakJumpTrace.
    if (menu == ViewMenu::DisplayRange) peakJumpTrace = 0;
  }
  if (rule.resizeAfter) {
    // The handler settles the scroll range and position for the new picture width.
    FormResize();
    // While the view is not ready, the scroll range is set here as well.
    if (!viewReady) SetScrollRange();
  }
  // A display range change always moves the cursor, whatever the rule's cursorAfter says.
  if (rule.cursorAfter || menu == ViewMenu::DisplayRange) UpdateCursor();
  if (rule.setsModified) modified = -1;
}

void FrmMain::Menu3Click(int index) { ViewMenuClick(int(ViewMenu::Sensitivity), index); }
void FrmMain::Menu4Click(int index) { ViewMenuClick(int(ViewMenu::Gradation), index); }
void FrmMain::Menu6Click(int index) { ViewMenuClick(int(ViewMenu::Direction), index); }
void FrmMain::Menu12Click(int index) { ViewMenuClick(int(ViewMenu::DisplayRange), index); }
void FrmMain::Menu15Click(int index) { ViewMenuClick(int(ViewMenu::CoverMagnification), index); }
void FrmMain::Menu16_0Click(int index) { ViewMenuClick(int(ViewMenu::DistanceUnit), index); }
void FrmMain::Menu16_1Click(int index) { ViewMenuClick(int(ViewMenu::DepthUnit), index); }

void FrmMain::Menu5Click(int index) {
  // Applied to every window, the value lets events run between the windows: a request to
  // end the program waits until every window has it.
  const QuitHold hold;
  // For items 0 to 7 no dialog runs, so button stays empty and value stays 0. ChooseMenu5Item
  // decides from these alone.
  std::optional<PermittivityDialogModel::Button> button;
  int16_t value = 0;
  // The dialog reads its preset from gPermittivityX10 and leaves the entered value in the same
  // global. gPermittivityApplyAll is cleared first so an earlier apply-to-all does not carry over.
  if (index == 8) {
    gPermittivityApplyAll = 0;
    gPermittivityX10 = PermittivityDialogPreset(dataInfo);
    FrmDielectric dialog(this);
    RunModalDialog(dialog);
    // Closing by Escape or the title bar is Cancel.
    button = dialog.model().closedBy().value_or(PermittivityDialogModel::Button::Cancel);
    value = gPermittivityX10;
  }
  const PermittivityChoice c = ChooseMenu5Item(index, button, value);
  if (!c.changes) return;
  // last is fixed before the loop and the current size is checked too. A window closed during
  // processEvents shortens the loop without reading past the end, and a window opened meanwhile is
  // not visited. Item 8 marks the dialog entry as checked.
  if (c.applyToAll) {
    const size_t last = gDataWindows.size();
    for (size_t i = 0; i < last && i < gDataWindows.size(); ++i) {
      if (FrmMain* w = DataWindowAt(int(i))) w->SetDielectric(c.er, 8);
      QCoreApplication::processEvents();
    }
    // A window outside the window list (opened on its own) still takes its own value.
    if (!InDataWindowList(this)) SetDielectric(c.er, 8);
    return;
  }
  // Er and DepthIndex are set before the scale blit that reads them. The depth unit submenu is
  // usable only when Er is nonzero.
  dataInfo.Er = c.er;
  dataInfo.DepthIndex = c.depthIndex;
  if (Menu16[1]) Menu16[1]->menuAction()->setEnabled(dataInfo.Er != 0);
  viewMenus.Menu16[1].enabled = dataInfo.Er != 0;
  // Only after the scale is drawn does the mark move to c.checkedItem. The row depths, marker list
  // and cursor then follow, and the value is kept in the file as fileEr.
  if (BlitDepthScale()) {
    for (size_t i = 0; i < viewMenus.Menu5.size(); ++i) viewMenus.Menu5[i].checked = int(i) == c.checkedItem;
    ApplyMenuState();
    if (fileType >= 8) BuildRowDepthsM50(dataInfo, depthOfRow);
    else BuildRowDepthsM30(dataInfo, depthOfRow);
    RefreshMarkerList();
    UpdateCursor();
    measurement.fileEr = float(dataInfo.Er);
    modified = -1;
  } else {
    // DepthIndex goes back to whichever Menu5 item is still checked, since the mark was not moved.
    for (size_t i = 0; i < viewMenus.Menu5.size(); ++i) {
      if (viewMenus.Menu5[i].checked) {
        dataInfo.DepthIndex = int32_t(i);
        break;
      }
    }
    MessageOf(*this, 13);
  }
}

// Does the same work as Menu5Click's success path, but ignores the scale blit result and always
// returns true. The depth submenu's action follows through viewMenus in ApplyMenuState.
bool FrmMain::SetDielectric(double er, int item) {
  dataInfo.Er = er;
  dataInfo.DepthIndex = item;
  viewMenus.Menu16[1].enabled = er != 0;
  BlitDepthScale();
  for (size_t i = 0; i < viewMenus.Menu5.size(); ++i) viewMenus.Menu5[i].checked = int(i) == item;
  ApplyMenuState();
  if (fileType >= 8) BuildRowDepthsM50(dataInfo, depthOfRow);
  else BuildRowDepthsM30(dataInfo, depthOfRow);
  RefreshMarkerList();
  UpdateCursor();
  modified = -1;
  measurement.fileEr = float(dataInfo.Er);
  return true;
}

namespace {
// Returns the MDI area of the sub-window holding w, or null when w is not inside a sub-window.
QMdiArea* AreaOf(const QWidget* w) {
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  return sub ? sub->mdiArea() : nullptr;
}
}  // namespace

void TileHorizontally(QMdiArea* area) {
  if (!area) return;
  // The shown child windows, the front one first; minimised ones keep their place.
  QList<QMdiSubWindow*> subs;
  // StackingOrder runs from back to front, so walking it backwards puts the front window at the
  // top.
  const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
    if ((*it)->isVisible() && !(*it)->isMinimized()) subs << *it;
  if (subs.isEmpty()) return;
  const QRect r = area->viewport()->rect();
  const int n = int(subs.size());
  // Worked example: a viewport 600 high with 7 windows gives strips of 85, and the last window
  // takes 600 − 510 = 90. qMax keeps a strip at least 1 pixel high when there are more windows
  // than pixels.
  const int strip = qMax(1, r.height() / n);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = subs[i];
    // A maximised window is returned to normal before it is given its strip.
    if (sub->isMaximized()) sub->showNormal();
    // Each window gets a strip of the full width; its own limits keep a fixed height.
    const int top = r.top() + i * strip;
    const int height = i == n - 1 ? r.bottom() + 1 - top : strip;
    sub->setGeometry(r.left(), top, r.width(), height);
  }
}

// The actions added on the last opening, separator included, are removed and then rebuilt from the
// current sub-windows.
void FrmMain::RefreshWindowList() {
  QMenu* menu = Menu1[11];
  for (QAction* a : windowListActions_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  windowListActions_.clear();
  QMdiArea* area = AreaOf(this);
  if (!area) return;
  QList<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    // Unloaded data windows and hidden sub-windows are left out of the list.
    if (auto* w = qobject_cast<FrmMain*>(sub->widget()); w && w->isUnloaded()) continue;
    if (!sub->isHidden()) subs << sub;
  }
  if (subs.isEmpty()) return;
  windowListActions_ << menu->addSeparator();
  int number = 1;
  for (QMdiSubWindow* sub : subs) {
    QString title = sub->windowTitle();
    // Doubling & keeps Qt from reading a title's ampersand as a mnemonic. Only the first nine
    // entries get &1 to &9 accelerators.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* a = menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
    ++number;
    a->setCheckable(true);
    a->setChecked(sub == area->activeSubWindow());
    // The guard drops the click when the sub-window has closed before the action fires.
    QPointer<QMdiSubWindow> target(sub);
    connect(a, &QAction::triggered, this, [area, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      area->setActiveSubWindow(target);
    });
    windowListActions_ << a;
  }
}

void FrmMain::Menu8Click(int index) {
  QMdiArea* area = AreaOf(this);
  switch (index) {
    case 0:
      if (area) area->cascadeSubWindows();
      break;
    case 1:
      TileHorizontally(area);
      break;
    case 2: {
      // The mark was flipped back on trigger, so isChecked still holds the old state here. Every
      // data window, this one included, gets the inverted mark.
      const bool check = !Menu8[2]->isChecked();
      for (size_t i = 0; i < gDataWindows.size(); ++i)
        if (FrmMain* w = DataWindowAt(int(i))) w->Menu8[2]->setChecked(check);
      Menu8[2]->setChecked(check);
      break;
    }
    default:
      break;
  }
}

// The ten switches are stored in argument order, and SW7 is the polarity mode.
void FrmMain::SetDispSet(int16_t SW1, int16_t SW2, int16_t SW3, int16_t SW4, int16_t SW5, int16_t SW6, int16_t SW7,
                         int16_t SW8, int16_t SW9, int16_t SW10) {
  showAScope = SW1;
  showMarkerList = SW2;
  showCursorInfo = SW3;
  showPermittivity = SW4;
  showGpsPosition = SW5;
  showMarkerInfo = SW6;
  polarityMode = SW7;
  showTire = SW8;
  showSpeed = SW9;
  showAllGroupsOption = SW10;
}

void FrmMain::ShowWindowOptions() {
  FrmWindowOption dialog(this);
  // sw is indexed 1 to 10 in the dialog's order; slot 0 is unused and slot 7 is skipped. The other
  // switches show as 1 only when they equal 1. Polarity is passed as its own value.
  const int16_t sw[11] = {0, showAScope, showMarkerList, showCursorInfo, showPermittivity, showGpsPosition,
                          showMarkerInfo, 0, showTire, showSpeed, showAllGroupsOption};
  for (int k = 1; k <= 10; ++k)
    if (k != 7) dialog.Select(k, sw[k] == 1 ? 1 : 0);
  // showAllGroups is kept so the list and marker picture are redrawn only when it differs after
  // the dialog.
  const int16_t oldShowAll = showAllGroups;
  dialog.Select(7, polarityMode);
  dialog.SetfrmID(Tag.toInt());
  RunModalDialog(dialog);
  ReLayout();
  if (showAllGroups != oldShowAll) {
    // The list and the marker picture now show one group or all three.
    RefreshMarkerList();
    DrawMarkers();
    BlitBModeImage(hsc->Value());
  }
  // A new polarity is recorded as applied. The processing line moves to the cursor's trace when
  // GetXPos finds one, then the whole view is redrawn and the cursor refreshed.
  if (polarityMode != polarityApplied) {
    polarityApplied = polarityMode;
    if (const auto t = GetXPos(measurement, cursorX)) dataInfo.ProcessingLine = *t;
    {
      WaitCursor wait;
      RefreshView(hsc->Value(), 1, 1, 1, 1, 1);
    }
    UpdateCursor();
  }
}

}  // namespace tq

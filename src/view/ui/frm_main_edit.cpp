// The B-mode edit commands of the data window: the menu that the window carries twice
// (the picture's pop-up Menu10 and the menu bar's Menu14), the marker group, automatic
// marker detection, the processing modes and the peak filter, the permittivity from a
// known depth, and the picture's keyboard shortcuts.

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <cmath>
#include <exception>
#include <optional>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "markers/auto_marker.h"
#include "markers/bmode_edit.h"
#include "platform/input_box.h"
#include "platform/messages.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/progress_window.h"
#include "platform/ui/quit_signal.h"
#include "platform/wait_cursor.h"
#include "processing/permittivity.h"
#include "view/coordinates.h"
#include "view/depth_scale.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"

namespace tq {

namespace {

// Message numbers passed to MessageText.
constexpr int kMsgEditFailed = 18;
constexpr int kMsgDepthPrompt = 31;
constexpr int kMsgDepthPromptInch = 38;

// Copies the checked, visible and enabled states pairwise, up to the shorter of the two arrays.
// Null actions, meaning items that were never created, are skipped.
template <size_t N, size_t M>
void PutStates(const std::array<QAction*, N>& actions, const std::array<MenuItemState, M>& states) {
  for (size_t i = 0; i < N && i < M; ++i) {
    if (!actions[i]) continue;
    actions[i]->setChecked(states[i].checked);
    actions[i]->setVisible(states[i].visible);
    actions[i]->setEnabled(states[i].enabled);
  }
}

// picb's key releases and right-button releases, which the picture box does not report.
class PicbEditFilter : public QObject {
 public:
  explicit PicbEditFilter(FrmMain* w) : QObject(w), w_(w) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The pop-up of Space and the right button runs its own loop: should the window have
    // gone meanwhile (this filter and the picture with it), the event ends here.
    const QPointer<FrmMain> w(w_);
    if (event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeated releases are ignored, so a held key acts once, on its real release.
      if (!key->isAutoRepeat()) w->PicbKeyUp(key->key(), ShiftMask(key->modifiers()));
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only right-button releases are reported, as button 2, in picture coordinates.
      if (mouse->button() == Qt::RightButton) {
        const QPoint p = mouse->position().toPoint();
        w->PicbMouseUp(2, ShiftMask(mouse->modifiers()), p.x(), p.y());
      }
    }
    if (!w) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  FrmMain* w_;
};

// The progress of a detection run in the shared progress window. Each update lets the
// program paint, but no key or mouse event is delivered until the run has finished.
class DetectionProgress : public AutoMarkerObserver {
 public:
  void setProgress(int percent) override {
    Frm_ProgressBar::instance()->setPercent(percent);
    // User input is excluded, so the progress bar paints while no key or click reaches the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
};

// A null list, or a list with fewer than two rows, counts as having no marker. This check gates
// deleting from the pop-up, the D and E keys, and Menu10Click.
bool HasListedMarker(const QListWidget* list) { return list && list->count() >= 2; }

}  // namespace

void FrmMain::CreateEditMenus() {
  // Both copies use this order, so index i is the same command in Menu10 and in Menu14.
  static const char* const kCaptions[kEditItemCount] = {
      "マーカ追加",         "マーカ削除",       "マーカＧｒ変更", "マーカ自動検出", "原画再生",
      "固定表面波処理",     "ユーザー表面波処理", "マニュアル表面波処理", "減算処理",  "平均波処理",
      "自動感度調整",       "ピーク処理",       "比誘電率逆算"};
  // Each Copy fills one menu. The pop-up Menu1[13] fills Menu10 and Menu17_0; the menu bar's
  // Menu1[9] fills Menu14 and Menu18_0. The menuBar flag picks the click handler.
  struct Copy {
    QMenu* menu;
    std::array<QAction*, 13>* items;
    std::array<QAction*, 3>* groups;
    bool menuBar;
  };
  for (const Copy& c : {Copy{Menu1[13], &Menu10, &Menu17_0, false}, Copy{Menu1[9], &Menu14, &Menu18_0, true}}) {
    for (int i = 0; i < kEditItemCount; ++i) {
      const QString caption = QString::fromUtf8(kCaptions[i]);
      QAction* a = nullptr;
      if (i == kEditMarkerGroup) {
        QMenu* sub = c.menu->addMenu(caption);
        for (int g = 0; g < 3; ++g) {
          QAction* item = sub->addAction(QStringLiteral("Gr %1").arg(g));
          item->setCheckable(true);
          connect(item, &QAction::triggered, this, [this, item, g, bar = c.menuBar] {
            // Qt has already flipped the check before triggered. Flipping it back means the check
            // changes only through the state the handler applies.
            item->setChecked(!item->isChecked());  // the marks follow markerGroup
            if (bar) Menu18_0Click(g);
            else Menu17_0Click(g);
          });
          (*c.groups)[size_t(g)] = item;
        }
        a = sub->menuAction();
      } else if (i == kEditAutoMarker) {
        QMenu* sub = c.menu->addMenu(caption);
        // Only the menu bar copy gets the two detection entries, with k passed as fromEnd. The
        // pop-up's submenu stays empty.
        if (c.menuBar) {
          for (int k = 0; k < 2; ++k) {
            QAction* item = sub->addAction(QString::fromUtf8(k == 0 ? "初めから" : "終わりから"));
            connect(item, &QAction::triggered, this, [this, k] { Menu19_0Click(k); });
            Menu19_0[size_t(k)] = item;
          }
        }
        a = sub->menuAction();
      } else {
        a = c.menu->addAction(caption);
        // Only the items from kEditFirstProcessing through kEditPeakFilter are checkable.
        a->setCheckable(i >= kEditFirstProcessing && i <= kEditPeakFilter);
        connect(a, &QAction::triggered, this, [this, a, i, bar = c.menuBar] {
          if (a->isCheckable()) a->setChecked(!a->isChecked());  // the marks follow the state
          if (bar) Menu14Click(i);
          else Menu10Click(i);
        });
      }
      (*c.items)[size_t(i)] = a;
    }
  }
  // The pop-up never offers the detection; neither copy offers item 10.
  viewMenus.Menu10[kEditAutoMarker].visible = false;
  viewMenus.Menu10[10].visible = false;
  viewMenus.Menu14[10].visible = false;
  // MarkerMenusOpening(9) runs each time before the menu bar's edit menu shows.
  connect(Menu1[9], &QMenu::aboutToShow, this, [this] { MarkerMenusOpening(9); });
  picb->installEventFilter(new PicbEditFilter(this));
  ApplyEditMenuState();
}

void FrmMain::ApplyEditMenuState() {
  // Before CreateEditMenus has built Menu10 there is nothing to apply.
  if (!Menu10[0]) return;
  // This is set again on every apply, so the pop-up's detection item stays hidden whatever state
  // was written into viewMenus.
  viewMenus.Menu10[kEditAutoMarker].visible = false;
  PutStates(Menu10, viewMenus.Menu10);
  PutStates(Menu14, viewMenus.Menu14);
  PutStates(Menu17_0, viewMenus.Menu17_0);
  PutStates(Menu18_0, viewMenus.Menu18_0);
}

void FrmMain::ShowEditPopup(const QPoint& globalPos) {
  const bool any = HasListedMarker(mklist);
  viewMenus.Menu10[kEditDeleteMarkers].enabled = any;
  // Delete is enabled both in viewMenus and on the action itself, since the pop-up opens straight
  // away without a full state apply.
  Menu10[kEditDeleteMarkers]->setEnabled(any);
  PopupMenu(*Menu1[13], globalPos);
}

void FrmMain::PicbMouseUp(int button, int shift, double x, double y) {
  (void)shift;
  if (button != 2) return;
  // The release point is mapped to screen coordinates so that the pop-up opens under the mouse.
  ShowEditPopup(picb->mapToGlobal(QPoint(int(x), int(y))));
}

void FrmMain::Menu10Click(int index) {
  const bool m50 = fileType >= kFileTypeTxd;
  // Shows the generic edit-failed text, with the detail on a new line when one is given.
  auto fail = [this](const QString& detail) {
    QString text = MessageText(kMsgEditFailed);
    if (!detail.isEmpty()) text += QStringLiteral("\r\n") + detail;
    ShowMessage(text, fileName[0], MsgIcon::Exclamation);
  };
  // The known-depth entry has an error box of its own: the error's text alone.
  auto failKnownDepth = [this](const QString& error) { ShowMessage(error, fileName[0], MsgIcon::Exclamation); };
  try {
    if (index == kEditAddMarker) {
      // modified becomes -1 only when the add succeeds.
      if (m50 ? AddMarkerM50() : AddMarkerM30()) modified = -1;
      return;
    }
    if (index == kEditDeleteMarkers) {
      if (!HasListedMarker(mklist)) return;
      if (m50 ? DeleteMarkersM50() : DeleteMarkersM30()) modified = -1;
      return;
    }
    // Reruns every refresh step. The WaitCursor's scope ends before UpdateCursor, so the busy
    // cursor stops first.
    const auto redraw = [this] {
      {
        WaitCursor wait;
        RefreshView(hsc->Value(), 1, 1, 1, 1, 1);
      }
      UpdateCursor();
    };
    if (index >= kEditFirstProcessing && index <= kEditLastProcessing - 1) {
      int32_t line = 0;
      if (index == 7 || index == 8) {
        const std::optional<int32_t> trace =
            m50 ? GetXPosM50r(dataInfo, cursorX) : GetXPosM30r(dataInfo, cursorX);
        if (!trace) {
          fail(QString());
          return;
        }
        line = *trace;
      }
      dataInfo.Processing = int16_t(ProcessingModeOfItem(index));
      dataInfo.ProcessingLine = line;
      redraw();
      for (auto* menu : {&viewMenus.Menu10, &viewMenus.Menu14}) {
        // Within both copies, only the chosen item between kEditFirstProcessing and
        // kEditLastProcessing stays checked. Choosing any processing enables the peak filter and
        // Menu1[1].
        for (int i = kEditFirstProcessing; i <= kEditLastProcessing; ++i) (*menu)[size_t(i)].checked = i == index;
        (*menu)[kEditPeakFilter].enabled = true;
      }
      viewMenus.Menu1[1].enabled = true;
      ApplyMenuState();
      measurement.fileProcessing = dataInfo.Processing;
      modified = -1;
      return;
    }
    if (index == kEditPeakFilter) {
      // Any nonzero Peak counts as on and toggles to 0; 0 toggles to 1.
      dataInfo.Peak = dataInfo.Peak != 0 ? 0 : 1;
      viewMenus.Menu10[kEditPeakFilter].checked = dataInfo.Peak != 0;
      viewMenus.Menu14[kEditPeakFilter].checked = dataInfo.Peak != 0;
      ApplyEditMenuState();
      redraw();
      modified = -1;
      return;
    }
    if (index == kEditPermittivity) {
      const bool inch = dataInfo.YUnit == QLatin1String("inch");
      const QString answer = InputBox(MessageText(inch ? kMsgDepthPromptInch : kMsgDepthPrompt));
      // An empty answer does nothing.
      if (answer.isEmpty()) return;
      // An answer that gives no depth in centimetres shows the generic failure.
      const std::optional<double> depth = BackCalculationDepthCm(answer, dataInfo.YUnit);
      if (!depth) {
        fail(QString());
        return;
      }
      const PermittivityResult r =
          CalcPermittivityFromDepth(measurement, *depth, cursorY, [](int number, const QString& title) {
            ShowMessage(MessageText(number), title, MsgIcon::Exclamation);
          });
      if (r.error) {
        failKnownDepth(r.errorText);
        return;
      }
      // On success, Er is set and the depth scale redrawn. The Menu5 check moves to item 8,
      // DepthIndex becomes 8, and the row depths are rebuilt. The marker list and cursor are then
      // refreshed from those depths.
      dataInfo.Er = double(r.value);
      BlitDepthScale();
      for (size_t i = 0; i < viewMenus.Menu5.size(); ++i) viewMenus.Menu5[i].checked = i == 8;
      ApplyMenuState();
      dataInfo.DepthIndex = 8;
      if (m50) BuildRowDepthsM50(dataInfo, depthOfRow);
      else BuildRowDepthsM30(dataInfo, depthOfRow);
      RefreshMarkerList();
      UpdateCursor();
      measurement.fileEr = float(dataInfo.Er);
      modified = -1;
      return;
    }
  } catch (const std::exception& e) {
    const QString error = QString::fromLocal8Bit(e.what());
    if (index == kEditPermittivity) failKnownDepth(error);
    else fail(error);
  }
}

void FrmMain::Menu18_0Click(int index) {
  // An index outside the M50 group count is ignored. Otherwise both copies check only the chosen
  // group, then its list and markers are redrawn and the picture is blitted at the current scroll.
  if (index < 0 || index >= kMarkerGroupsM50) return;
  for (int g = 0; g < kMarkerGroupsM50; ++g) {
    viewMenus.Menu17_0[size_t(g)].checked = g == index;
    viewMenus.Menu18_0[size_t(g)].checked = g == index;
  }
  ApplyEditMenuState();
  markerGroup = index;
  RefreshMarkerListM50();
  DrawMarkersM50();
  BlitBModeImage(hsc->Value());
}

void FrmMain::Menu19_0Click(int index) {
  // Only 0 and 1 are accepted. The list, markers, cursor and picture are refreshed whatever
  // RunAutoMarker returns.
  if (index != 0 && index != 1) return;
  RunAutoMarker(index);
  RefreshMarkerList();
  DrawMarkers();
  UpdateCursor();
  BlitBModeImage(hsc->Value());
}

bool FrmMain::RunAutoMarker(int fromEnd) {
  // Returns false at once while a detection is running or a file is loading.
  if (detecting_ || loading_) return false;
  const bool japanese = SettingsLanguageIsJapanese();
  const bool m50 = fileType >= kFileTypeTxd;
  // Any answer other than OK cancels before any state changes.
  if (ShowMessage(AutoMarkerConfirmText(japanese, m50, markerGroup), QString(), MsgIcon::Exclamation,
                  MsgButtons::OkCancel) != MsgAnswer::Ok)
    return false;
  // The four view settings are saved here. Detection runs with gain 5, STC 1 and view range 2, and
  // all four are restored after success, failure or an exception.
  const int16_t processing = dataInfo.Processing, gain = dataInfo.Gain, stc = dataInfo.Stc,
                range = dataInfo.ViewRange;
  Frm_ProgressBar* progress = Frm_ProgressBar::instance();
  progress->begin(AutoMarkerProgressCaption(japanese), AutoMarkerProgressTask(japanese));
  progress->setPercent(0);
  progress->show();
  // The window cannot be closed meanwhile, nor can the program: a request to end it
  // waits until the run is over.
  std::optional<QuitHold> hold;
  // Held in an optional so that it is released before the failure message appears.
  hold.emplace();
  detecting_ = true;
  dataInfo.Gain = 5;
  dataInfo.Stc = 1;
  dataInfo.ViewRange = 2;
  bool ok = false;
  std::vector<AutoMarkerApex> apexes;
  try {
    DetectionProgress observer;
    ok = FindAutoMarkerApexes(measurement, fromEnd, apexes, observer);
    if (ok) {
      // The markers change only once the whole search has succeeded.
      PlaceAutoMarkers(measurement, markerGroup, apexes);
      selectedMarker = 0;
      modified = -1;
    }
  } catch (const std::exception&) {
    // An exception is swallowed and reported with the same failure message as a failed search.
    ok = false;
  }
  dataInfo.Processing = processing;
  dataInfo.Gain = gain;
  dataInfo.Stc = stc;
  dataInfo.ViewRange = range;
  progress->hide();
  detecting_ = false;
  hold.reset();
  if (!ok) ShowMessage(MessageText(kMsgEditFailed), fileName[0], MsgIcon::Exclamation);
  return ok;
}

void FrmMain::PicbKeyUp(int key, int shift) {
  if (key == Qt::Key_Space) {
    // Space opens the pop-up at the mouse position, whatever the modifiers.
    ShowEditPopup(QCursor::pos());
    return;
  }
  if (shift != 1) return;  // Shift alone
  const bool m50 = fileType >= kFileTypeTxd;
  // Packs the cursor with the peak-jump trace and row that StepCursorToPeak carries from one L
  // press to the next.
  auto cursorState = [this] { return EditCursor{cursorX, cursorY, peakJumpTrace, peakJumpRow}; };
  auto snap = [&] {
    const EditCursor c = SnapCursorToEcho(measurement, cursorState());
    cursorX = c.cursorX;
    cursorY = c.cursorY;
    if (m50) UpdateCursorM50();
    else UpdateCursorM30();
  };
  switch (key) {
    case Qt::Key_M:
      Menu10Click(kEditAddMarker);
      break;
    case Qt::Key_D:
      if (!HasListedMarker(mklist)) break;
      // D sets deleteWithoutPrompt to 1 before deleting. E does the same, but first selects the
      // marker that GetLastMarkerNo returns.
      deleteWithoutPrompt = 1;
      Menu10Click(kEditDeleteMarkers);
      break;
    case Qt::Key_E:
      if (!HasListedMarker(mklist)) break;
      deleteWithoutPrompt = 1;
      selectedMarker = GetLastMarkerNo();
      Menu10Click(kEditDeleteMarkers);
      break;
    case Qt::Key_S:
      snap();
      break;
    case Qt::Key_P:
      // P snaps the cursor to the echo first, so the marker is added at the snapped point.
      snap();
      Menu10Click(kEditAddMarker);
      break;
    case Qt::Key_L: {
      // L changes only the row and the peak-jump state; cursorX is kept.
      const EditCursor c = StepCursorToPeak(measurement, cursorState());
      cursorY = c.cursorY;
      peakJumpTrace = c.peakJumpTrace;
      peakJumpRow = c.peakJumpRow;
      if (m50) UpdateCursorM50();
      else UpdateCursorM30();
      break;
    }
    default:
      break;
  }
}

// Rounds half away from zero to iDigit decimals. Example: 1.25 with 1 gives floor(12.5 + 0.5) / 10
// = 1.3, and -1.25 gives trunc(-12.5 - 0.5) / 10 = -1.3. A negative iDigit rounds to tens and
// above: 1234 with -1 gives 1230.
double FrmMain::Rounding(double dValue, int iDigit) {
  const double scale = std::pow(10.0, iDigit);
  if (dValue > 0) return std::floor(dValue * scale + 0.5) / scale;
  return std::trunc(dValue * scale - 0.5) / scale;
}

}  // namespace tq

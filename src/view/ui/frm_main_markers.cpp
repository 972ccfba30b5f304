// The markers of the data window: the store commands, the marker list with its
// statistics labels, the marker picture, and the list's commands and clicks.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include "systemdata/settings.h"
#include "systemdata/language_texts.h"
#include "markers/bmode_edit.h"
#include "markers/marker_edit.h"
#include "markers/marker_list.h"
#include "platform/ui/popup_menu.h"
#include "view/ui/picture_box.h"
#include "markers/marker_overlay.h"
#include "markers/marker_store.h"
#include "view/coordinates.h"
#include "view/ui/frm_main.h"

namespace tq {

namespace {
// mklist.MouseUp: a release of the left or right button on the list. A right click leaves the list's selection as it was.
class MklistMouse : public QObject {
 public:
  MklistMouse(FrmMain& w, QObject* parent) : QObject(parent), w_(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
    } else if (type == QEvent::MouseButtonRelease) {
      const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
      if (b == Qt::LeftButton || b == Qt::RightButton) {
        // The list selects on the press, so the row is already the current one. The
        // right button's pop-up runs its own loop: should the window have gone meanwhile
        // (the list and this filter with it), the event ends here.
        const QPointer<FrmMain> w(&w_);
        w->MklistMouseUp(b == Qt::LeftButton ? 1 : 2);
        if (!w) return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  FrmMain& w_;
};
}  // namespace

void FrmMain::CreateMarkerControls() {
  const QString captions[4] = {QStringLiteral("削除"), QStringLiteral("整列"), QStringLiteral("昇順"),
                               QStringLiteral("降順")};
  Menu1[8]->setTitle(QStringLiteral("マーカリスト編集"));
  Menu1[14]->setTitle(QStringLiteral("マーカリスト編集"));
  for (int i = 0; i < 4; ++i) {
    Menu13[size_t(i)] = Menu1[8]->addAction(captions[i]);
    connect(Menu13[size_t(i)], &QAction::triggered, this, [this, i] { Menu13Click(i); });
    Menu11[size_t(i)] = Menu1[14]->addAction(captions[i]);
    connect(Menu11[size_t(i)], &QAction::triggered, this, [this, i] { Menu11Click(i); });
  }
  Menu13[0]->setVisible(false);
  connect(Menu1[8], &QMenu::aboutToShow, this, [this] { MarkerMenusOpening(8); });
  // The rows line up in character columns, a double-byte character taking two.
  QFont mono(QStringLiteral("Noto Sans Mono CJK JP"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSize(9);
  mklist->setFont(mono);
  // The rows fill the list's width: the header's last field ends in padding blanks that
  // reach past the item margins by a pixel or two, which would bring up a scroll bar for
  // nothing to see. The list scrolls only up and down; blanks and the rare value longer
  // than its field end at the right edge, whole characters never cut to an ellipsis.
  mklist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mklist->setTextElideMode(Qt::ElideNone);
  mklist->setSelectionMode(QAbstractItemView::SingleSelection);
    mklist->viewport()->installEventFilter(new MklistMouse(*this, mklist->viewport()));
}


MarkerWindow FrmMain::MarkerStoreWindow() {
  MarkerWindow w{measurement, markerGroup, selectedMarker, deleteWithoutPrompt};
  w.cursorX = cursorX;
  w.cursorY = cursorY;
  const bool m50 = measurement.isM50();
  w.refreshMarkerList = [this, m50] { return m50 ? RefreshMarkerListM50() : RefreshMarkerListM30(); };
  w.drawMarkers = [this, m50] { return m50 ? DrawMarkersM50() : DrawMarkersM30(); };
  w.blit = [this] { BlitBModeImage(hsc->Value()); };
  w.lastMarkerNo = [this] { return GetLastMarkerNo(); };
  return w;
}

bool FrmMain::AddMarkerM30() {
  MarkerWindow w = MarkerStoreWindow();
  return tq::AddMarkerM30(w);
}

bool FrmMain::AddMarkerM50() {
  MarkerWindow w = MarkerStoreWindow();
  return tq::AddMarkerM50(w);
}

bool FrmMain::DeleteMarkersM30() {
  MarkerWindow w = MarkerStoreWindow();
  return tq::DeleteMarkersM30(w);
}

bool FrmMain::DeleteMarkersM50() {
  MarkerWindow w = MarkerStoreWindow();
  return tq::DeleteMarkersM50(w);
}

int32_t FrmMain::GetLastMarkerNo() {
  if (!mklist || mklist->count() == 0) return 999;
  return MarkerNoOfRow(mklist->item(mklist->count() - 1)->text());
}

bool FrmMain::RefreshMarkerList() { return measurement.isM50() ? RefreshMarkerListM50() : RefreshMarkerListM30(); }
bool FrmMain::DrawMarkers() { return measurement.isM50() ? DrawMarkersM50() : DrawMarkersM30(); }

namespace {
// Puts a built list and its captions on the window's list box and statistics grid.
bool ShowMarkerList(const MarkerList& list, QListWidget* mklist, const std::array<QLabel*, 14>& lblMaker) {
  QSignalBlocker block(mklist);
  mklist->clear();
  for (const MarkerListRow& row : list.rows) {
    auto* item = new QListWidgetItem(row.text, mklist);
    item->setData(Qt::UserRole, row.itemData);
  }
  if (!list.ok) return false;
  mklist->setCurrentRow(list.selectedRow);
  for (size_t i = 0; i < lblMaker.size(); ++i)
    if (list.labels[i] && lblMaker[i]) lblMaker[i]->setText(*list.labels[i]);
  return true;
}
}  // namespace

bool FrmMain::RefreshMarkerListM30() {
  return ShowMarkerList(BuildMarkerListM30(measurement, selectedMarker, DepthTableLookupM30()), mklist, lblMaker);
}

bool FrmMain::RefreshMarkerListM50() {
  return ShowMarkerList(
      BuildMarkerListM50(measurement, markerGroup, showAllGroups != 0, DepthTableLookupM50()), mklist, lblMaker);
}

bool FrmMain::DrawMarkersM30() {
  return tq::DrawMarkersM30(measurement, baseImage, gDefaultSettings.MarkerFontSize, markImage);
}

bool FrmMain::DrawMarkersM50() {
  return tq::DrawMarkersM50(measurement, markerGroup, showAllGroups != 0, baseImage, gDefaultSettings.MarkerFontSize,
                            markImage);
}

void FrmMain::MarkerMenusOpening(int index) {
  const bool holdsMarkers = mklist->count() > 1;
  if (index == 8) {
    for (QAction* a : Menu13) a->setEnabled(holdsMarkers);
  } else if (index == 9) {
    // The B-mode edit menu: delete follows the list; the user surface wave and the
    // average wave are always offered.
    viewMenus.Menu14[kEditDeleteMarkers].enabled = holdsMarkers;
    Menu14[kEditDeleteMarkers]->setEnabled(holdsMarkers);
    for (int item : {kEditUserSurfaceWave, kEditAverageWave}) {
      viewMenus.Menu14[size_t(item)].enabled = true;
      Menu14[size_t(item)]->setEnabled(true);
    }
  }
}

void FrmMain::Menu11Click(int index) {
  if (mklist->count() <= 1) return;
  const bool m50 = measurement.isM50();
  const std::vector<MarkerM30> copy = m50 ? std::vector<MarkerM30>() : measurement.markersM30;
  switch (index) {
    case 0: {
      QListWidgetItem* row = mklist->currentItem();
      // No marker row selected: nothing to delete.
      if (!row || mklist->currentRow() <= 0) return;
      if (!DeleteListedMarker(measurement, row->data(Qt::UserRole).toInt(), selectedMarker)) return;
      break;
    }
    case 1:
      if (m50) CompactMarkersM50(measurement, markerGroup);
      else CompactMarkersM30(measurement, selectedMarker);
      break;
    case 2:
    case 3:
      if (m50) SortMarkersM50(measurement, markerGroup, index == 3);
      else SortMarkersM30(measurement, index == 3, selectedMarker);
      break;
    default:
      return;
  }
  if (RefreshMarkerList() && DrawMarkers()) {
    BlitBModeImage(hsc->Value());
    modified = -1;
    return;
  }
  ShowMarkerMessage(measurement, kMsgMarkerRedrawFailed);
  if (!m50) measurement.markersM30 = copy;
}

void FrmMain::MklistMouseUp(int button) {
  if (!viewReady) return;
  setFocus();
  const bool m50 = measurement.isM50();
  const auto rowCode = [this] {
    QListWidgetItem* item = mklist->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
  };
  int r = mklist->currentRow();
  if (button == 1 && r > 0) {
    if (const std::optional<MarkerRef> ref = DecodeMarkerCode(measurement, rowCode())) {
      const int32_t X = m50 ? measurement.markersM50[size_t(ref->group)][size_t(ref->index)].X
                            : measurement.markersM30[size_t(ref->index)].X;
      const int32_t Y = m50 ? measurement.markersM50[size_t(ref->group)][size_t(ref->index)].Y
                            : measurement.markersM30[size_t(ref->index)].Y;
      const bool wide = IsWideRange(dataInfo.ViewRange);
      if (!wide) cursorX = X + 1;
      else cursorX = m50 ? X / 2 + 1 : (X + 1) / 2;
      if (m50) {
        if (const auto row = SampleToRowM50(dataInfo, 2 * Y + 1)) cursorY = *row + 1;
        UpdateCursorM50();
      } else {
        if (const auto row = SampleToRowM30(dataInfo, Y)) cursorY = *row;
        UpdateCursorM30();
      }
      // Bring the marker into view: M30 a quarter of the width from the left edge, M50
      // in the middle.
      const int32_t c = cursorX, s = scrollValue, w = picb->width();
      const int32_t E = dataInfo.Direction == 0 ? ScrollMax() : ScrollMin();
      const int32_t lead = m50 ? w / 2 : w / 4;
      const int32_t right = m50 ? s + (2 * w) / 3 : s + w / 2;
      std::optional<int32_t> P;
      if (c < s) P = c - lead > 0 ? c - lead : 1;
      else if (c > right) P = c - lead > E ? E : c - lead;
      if (P) hsc->SetValue(*P);
    }
  } else if (button == 2 && mklist->count() > 1 && r >= 0) {
    const int32_t v = rowCode();
    Menu11[0]->setText(MessageText(36) + QLatin1Char(' ') + QString::number(m50 ? v - 1 : v) + QLatin1Char(' ') +
                       gLanguageTexts.MarkerList[5]);
    Menu11[0]->setVisible(r != 0);
    for (int i = 1; i <= 3; ++i) Menu11[size_t(i)]->setText(gLanguageTexts.MarkerList[size_t(5 + i)]);
    const QPointer<FrmMain> self(this);
    PopupMenu(*Menu1[14], QCursor::pos());
    if (!self) return;
    r = mklist->currentRow();
  }
  if (r > 0) {
    const RowReadout o = ReadoutOfRow(dataInfo, mklist->currentItem()->text());
    const auto put = [](const std::array<QLabel*, 2>& labels, const LabelPair& pair) {
      if (labels[0]) labels[0]->setText(pair.caption);
      if (labels[1] && pair.value) labels[1]->setText(*pair.value);
    };
    put(lblCursorX, o.distance);
    put(lblCursorY, o.depth);
    put(lblYuudenritu, o.permittivity);
  }
  picb->setFocus();
}

}  // namespace tq

// The markers of the data window: the store commands, the marker list with its
// statistics labels, the marker picture, and the list's commands and clicks.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

#include "app/settings.h"
#include "markers/marker_list.h"
#include "markers/marker_overlay.h"
#include "markers/marker_store.h"
#include "view/coordinates.h"
#include "view/ui/frm_main.h"

namespace tq {

void FrmMain::CreateMarkerControls() {}

MarkerWindow FrmMain::MarkerStoreWindow() {
  MarkerWindow w{measurement, markerGroup, selectedMarker, deleteWithoutPrompt};
  w.cursorX = cursorX;
  w.cursorY = cursorY;
  const bool m50 = measurement.isM50();
  w.refreshMarkerList = [this, m50] { return m50 ? RefreshMarkerListM50() : RefreshMarkerListM30(); };
  w.drawMarkers = [this, m50] { return m50 ? DrawMarkersM50() : DrawMarkersM30(); };
  w.blit = [this] { BlitBModeImage(hsc->value()); };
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

void FrmMain::MarkerMenusOpening(int index) { (void)index; }
void FrmMain::Menu11Click(int index) { (void)index; }
void FrmMain::MklistMouseUp(int button) { (void)button; }

}  // namespace tq

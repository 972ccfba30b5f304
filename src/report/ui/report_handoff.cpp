// The report slot hand-off, both sides: the report window opens a data window for a
// slot (from a click through the window's open dialog, or for a dropped file), and the
// data window, once loaded in pick mode, delivers its image, texts and marker tables
// into the report window and closes.

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "program/frame_state.h"
#include "export/ui/frm_main_export.h"
#include "platform/clipboard.h"
#include "report/layout_engine.h"
#include "report/slot_delivery.h"
#include "report/ui/report_dialogs.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_widgets.h"
#include "systemdata/settings.h"
#include "view/ui/frm_main.h"

namespace tq {

namespace {

// The use of its slot that a pick window was opened for (see SlotRequest); its Tag holds
// the slot.
constexpr char kSlotUseProperty[] = "reportSlotUse";

// A data window for slot, appended to gDataWindows, in pick mode, its buttons wired.
FrmMain* NewPickWindow(frmExcelForm& form, int16_t slot) {
  gOpenForReport = -1;
  auto* window = new FrmMain;
  AppendDataWindowSlot(window);
  if (gMdiFrame) gMdiFrame->adoptDataWindow(window);
  window->Tag = QString::number(slot);
  window->setProperty(kSlotUseProperty, QVariant::fromValue(RequestSlot(slot).use));
  window->FormName = &form;
  QPointer<FrmMain> guard(window);
  for (int i = 0; i < 2; ++i) {
    QObject::connect(window->Command1[size_t(i)], &QPushButton::clicked, window, [guard, i] {
      if (guard) DataWindowCommand1Click(*guard, i);
    });
  }
  return window;
}

// Once the data window of a pick is gone (delivered, cancelled or not loaded), the report
// window comes back to the front; a window left open in pick mode keeps it.
void ComeBackAfterPick(frmExcelForm& form, const QPointer<FrmMain>& window) {
  if (!window || window->isUnloaded()) BringForward(&form, ReportArea());
}

}  // namespace

void frmExcelForm::ShowDelivery(int16_t slot, const DeliveryTexts& delivery) {
  FitDataPreview(slot);
  const auto show = [](QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);  // a long line shows its beginning
  };
  show(DText2[size_t(slot)], delivery.title);
  for (size_t i = 0; i < delivery.header.size(); ++i)
    if (delivery.header[i]) show(H_Text[i], *delivery.header[i]);
  for (ReportGridView* g : MK[size_t(slot)]) g->update();
  for (ReportGridView* g : MKNext[size_t(slot)]) g->update();
}

void frmExcelForm::OpenDataWindowForSlot(int16_t slot) {
  if (gReportPicking == -1) return;
  gReportPicking = -1;
  QPointer<FrmMain> window = NewPickWindow(*this, slot);
  if (!window->SetFile()) gReportPicking = 0;
  ComeBackAfterPick(*this, window);
}

bool frmExcelForm::OpenDataWindowForDrop(int16_t slot, const QString& path) {
  if (gDataItems[size_t(slot)].Used == 0) {
    const int16_t added = AddReportItem(work, kReportData, int16_t(slot - 1));
    if (added >= 0) FitDataPreview(added);
  }
  QPointer<FrmMain> window = NewPickWindow(*this, slot);
  gSlotState[size_t(slot)] = 1;
  const bool loaded = window->SetFile2(path);
  ComeBackAfterPick(*this, window);
  return loaded;
}

void DataWindowCommand1Click(FrmMain& window, int index) {
  if (index == 1) {
    gReportPicking = 0;
    window.UnloadSelf();
    return;
  }
  if (index != 0) return;
  auto* form = qobject_cast<frmExcelForm*>(window.FormName.data());
  bool ok = false;
  const int slot = window.Tag.toInt(&ok);
  if (!form || !ok || slot < 0 || slot >= kDataSlots) return;
  // A slot deleted (and perhaps used again) since the window opened no longer asks: the
  // delivery is dropped and the freed slot stays as its deletion left it.
  const QVariant use = window.property(kSlotUseProperty);
  const SlotRequest request{int16_t(slot), use.isValid() ? use.value<uint32_t>() : gSlotUse[size_t(slot)]};
  if (const std::optional<DeliveryTexts> d = DeliverToRequestedSlot(request, ComposeSourceOf(window), form->pictures)) {
    form->ShowDelivery(int16_t(slot), *d);
    ClearClipboard();
  }
  gReportPicking = 0;
  window.UnloadSelf();
}

void InstallReportCommands() {
  SetReportHandOff([](FrmMain& window) { DataWindowCommand1Click(window, 0); });
}

}  // namespace tq

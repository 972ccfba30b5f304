#include "export/ui/frm_main_print.h"

#include <QDate>
#include <QMdiSubWindow>
#include <QPixmap>

#include <optional>

#include "systemdata/language_texts.h"
#include "export/jpeg_file.h"
#include "export/print_picture.h"
#include "export/ui/frm_main_export.h"
#include "platform/messages.h"
#include "view/ui/frm_main.h"

namespace tq {

QImage CaptureForm(const FrmMain& w) {
  const QWidget* target = &w;
  if (auto* sub = qobject_cast<const QMdiSubWindow*>(w.parentWidget())) target = sub;
  else if (w.isWindow()) target = &w;
  // grab() is not const in Qt's API; it does not change the widget.
  return const_cast<QWidget*>(target)->grab().toImage();
}

namespace {
constexpr int kMsgPrintFailed = 19;
void ShowPrintFailure(const FrmMain& w) {
  ShowMessage(MessageText(kMsgPrintFailed), w.fileName[0], MsgIcon::Exclamation);
}
// After a print that printed nothing: a print the user cancelled (the choice of its
// file) is no failure.
void ReportPrintFailure(const FrmMain& w) {
  if (!PrintCancelled()) ShowPrintFailure(w);
}
}  // namespace

void ScreenPrint(FrmMain& w) {
  const QImage capture = CaptureForm(w);
  if (!PrintPictureToFitPage(capture, FolderOfPath(w.fileName[0]), PrintFileName(w.fileName[1])))
    ReportPrintFailure(w);
}

void MeasurementPrint(FrmMain& w) {
  const std::optional<ComposeResult> composed = MakeJPG(w, MeasurementPrintOptions(QDate::currentDate()));
  // A picture that could not be composed is not printed.
  if (!composed) ShowPrintFailure(w);
  else if (!PrintComposedPicture(composed->image, w.twipsPerPixelX, w.twipsPerPixelY, FolderOfPath(w.fileName[0]),
                                 PrintFileName(w.fileName[1])))
    ReportPrintFailure(w);
}

void InstallPrintCommands() {
  SetPrintMenuCommand(0, [](FrmMain& w) { ScreenPrint(w); });
  SetPrintMenuCommand(1, [](FrmMain& w) { MeasurementPrint(w); });
}

}  // namespace tq

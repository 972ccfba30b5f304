// The load road of a data window: SetFile2 (a path from an opener) and SetFile (the
// window's own open dialog, or a name preset by the batch conversion), and the progress
// procedures the readers, the processing and the picture builder report to.

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "program/open_paths.h"
#include "measurement/file_type.h"
#include "program/open_progress.h"
#include "program/open_read.h"
#include "systemdata/settings.h"
#include "platform/event_log.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/progress_window.h"
#include "platform/ui/quit_signal.h"
#include "view/captions.h"
#include "view/ui/frm_main.h"

namespace tq {

namespace {
ReportHandOff gReportHandOff;

// Keeps the loading flag set for the span of a load; the program cannot close meanwhile.
struct LoadingSpan {
  bool& flag;
  QuitHold hold;
  explicit LoadingSpan(bool& f) : flag(f) { flag = true; }
  ~LoadingSpan() { flag = false; }
};
}  // namespace

void SetReportHandOff(ReportHandOff handOff) { gReportHandOff = std::move(handOff); }

// The tire and speed of a ZTX file, as its reader leaves them on the window.
void FrmMain::ShowTireAndSpeed() {
  if (const auto captions = ZtxTireAndSpeedCaptions(measurement)) {
    lblTire[1]->setText(captions->tire);
    lblSpeed[1]->setText(captions->speed);
  }
}

void FrmMain::SetFileName(const QString& path, const QString& name) {
  fileName[0] = path;
  fileName[1] = name;
}

void FrmMain::BeginProgress() {
  progressShown = -1;
  Frm_ProgressBar* p = Frm_ProgressBar::instance();
  p->begin(LoadProgressCaption(gDefaultSettings.Language), LoadProgressText(gDefaultSettings.Language));
  SetProgress(0);
  p->show();
  yieldToEvents();
}

void FrmMain::EndProgress() {
  if (progressShown && Frm_ProgressBar::exists()) Frm_ProgressBar::instance()->hide();
  progressShown = 0;
}

void FrmMain::ShowWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // The sub-window wraps the window's own size (set by its layout) in its frame.
    const QSize wanted = size();
    if (QMdiArea* area = sub->mdiArea(); area && sub->isHidden()) {
      // First shown: inside the workspace, below and right of the windows shown before
      // it (the work area placed it by its size before the load).
      int shown = 0;
      for (QMdiSubWindow* other : area->subWindowList())
        if (other != sub && other->isVisible() && !other->isMinimized()) ++shown;
      const QSize border = WindowBorder();
      sub->move(NewChildWindowPosition(shown, wanted + border, area->viewport()->size(), border.height()));
    }
    sub->show();
    const QSize frame = sub->size() - sub->widget()->size();
    sub->resize(wanted + frame);
  }
  show();
  shown_ = true;
  LogEvent(QStringLiteral("opened"), fileName[0]);
}

bool FrmMain::FailLoad(bool withStage) {
  ShowMessage(MessageText(21) + (withStage ? measurement.loadErrorStage : QString()), fileName[0],
              MsgIcon::Exclamation);
  EndProgress();
  UnloadSelf();
  return false;
}

bool FrmMain::SetFile2(const QString& pOpenFile) {
  LoadingSpan span(loading_);
  measurement.loadErrorStage.clear();
  progressShown = 0;
  if (!batchJpegMode) {
    fileName[0] = pOpenFile;
    fileName[1] = FileNameOfPath(pOpenFile);
    if (fileName[0].isEmpty()) {
      UnloadSelf();
      return false;
    }
  }
  setWindowTitle(fileName[1]);
  yieldToEvents();

  QString stage;
  if (!ClassifyForLoad(measurement, &stage)) {
    measurement.loadErrorStage = stage;
    return FailLoad(true);
  }
  dataInfo.XUnit = QStringLiteral("m");
  dataInfo.YUnit = QStringLiteral("cm");

  BeginProgress();
  if (!ReadMeasurementFile(measurement, *this)) return FailLoad(fileType == kFileTypeTxd);
  ShowTireAndSpeed();
  SetPictureHeight();
  if (IsModelM50(fileType)) ApplyDefaultViewM50();
  else ApplyDefaultViewM30();
  SetScrollRange();
  hsc->SetValue(1);
  if (!RefreshLoadedView()) return FailLoad(fileType == kFileTypeTxd);
  SetProgress(99);
  SetMenuCheck();

  viewReady = -1;
  ShowWindow();
  if (IsModelM50(fileType)) DrawClrBarM50(dataInfo.Color);
  else DrawClrBarM30(dataInfo.Color);
  for (QLabel* l : {lblCursorX[1], lblCursorY[1], lblYuudenritu[1]}) l->repaint();
  EndProgress();

  reportPickMode = gOpenForReport;
  emit loaded();
  if (reportPickMode == -1 && gReportHandOff) gReportHandOff(*this);
  return true;
}

bool FrmMain::SetFile() {
  LoadingSpan span(loading_);
  if (!batchJpegMode) {
    FileDialogRequest req;
    req.kind = FileDialogRequest::OpenOne;
    req.owner = this;
    req.filters = {MessageText(33) + QStringLiteral("|*"), QStringLiteral("WQD|*.WQD;*.wqd"),
                   QStringLiteral("TXD|*.TXD;*.txd"), QStringLiteral("ZTX|*.ZTX;*.ztx")};
    const auto chosen = RunFileDialog(req);
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) {
      UnloadSelf();
      return false;
    }
    fileName[0] = chosen->first();
    fileName[1] = FileNameOfPath(fileName[0]);
  }
  if (fileName[0].isEmpty()) {
    UnloadSelf();
    return false;
  }
  setWindowTitle(fileName[1]);
  yieldToEvents();
  QString stage;
  if (!ClassifyForLoad(measurement, &stage)) return FailLoad(false);
  if (!ReadMeasurementFile(measurement, *this)) return FailLoad(false);
  ShowTireAndSpeed();
  SetPictureHeight();
  if (IsModelM50(fileType)) ApplyDefaultViewM50();
  else ApplyDefaultViewM30();
  SetScrollRange();
  hsc->SetValue(1);
  if (!RefreshLoadedView()) return FailLoad(false);
  SetMenuCheck();
  viewReady = -1;
  if (IsModelM50(fileType)) {
    UpdateCursorM50();
    DrawClrBarM50(dataInfo.Color);
  } else {
    UpdateCursorM30();
    DrawClrBarM30(dataInfo.Color);
  }
  ShowWindow();
  // A file chosen in the open dialog has opened: its folder is where the next starts.
  if (!batchJpegMode) RememberDialogFolder(fileName[0]);
  reportPickMode = gOpenForReport;
  emit loaded();
  if (reportPickMode == -1 && gReportHandOff) gReportHandOff(*this);
  return true;
}

void FrmMain::SetProgress(int percent) {
  if (progressShown != -1) return;
  Frm_ProgressBar::instance()->setPercent(percent);
  yieldToEvents();
}

void FrmMain::AdvanceProgress(LoadProgressStep step, int done) {
  if (progressShown != -1) return;
  const int p = LoadMilestonePercent(step, done, dataInfo.TraceCount);
  if (p >= 0) SetProgress(p);
}

void FrmMain::AdvanceReadProgress(int trace) { AdvanceProgress(LoadProgressStep::Read, trace); }
void FrmMain::AdvanceUpsampleProgress(int row) { AdvanceProgress(LoadProgressStep::Upsample, row); }
void FrmMain::AdvanceProcessProgress(int trace) { AdvanceProgress(LoadProgressStep::Process, trace); }
void FrmMain::AdvanceImageProgress(int trace) { AdvanceProgress(LoadProgressStep::Image, trace); }

}  // namespace tq

/*
 * Connects a data window to the headless export code. It copies the window's measurement,
 * pictures, cursor and marker list into plain records, picks the M30 or M50 variant from the
 * window's file type, and writes save results back into the window (jpegFilePath, the modified
 * flag and the caption). SetJpgFileName is the interactive route: save dialog, name cleanup, CSV
 * overwrite question, compose, save and stale CSV removal. SaveJPG runs the same compose-then-save
 * chain with a name passed in by the caller. The rest covers the clipboard copy, the single JPEG
 * dialog per window and the File menu registration.
 */
#include "export/ui/frm_main_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "export/ui/frm_jpeg.h"
#include "export/ui/frm_main_print.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "view/coordinates.h"
#include "view/ui/frm_main.h"

namespace tq {

// The record points at w.measurement rather than holding it, so it must not be used after the
// window is gone.
ComposeSource ComposeSourceOf(const FrmMain& w) {
  ComposeSource s;
  s.measurement = &w.measurement;
  s.markImage = w.markImage;
  s.scaleImage = w.scaleImage;
  s.cursorX = w.cursorX;
  s.cursorY = w.cursorY;
  s.screenDpi = w.screenDpi;
  return s;
}

MarkerListSummary ReadMarkerList(const FrmMain& w) {
  MarkerListSummary list;
  // Row 0 of the list is its header.
  list.listCount = w.mklist ? std::max(1, w.mklist->count()) : 1;
  // Copies captions only for indices present in both arrays; a null label leaves that entry as the
  // summary's default.
  for (size_t i = 0; i < list.lblMaker.size() && i < w.lblMaker.size(); ++i) {
    if (w.lblMaker[i]) list.lblMaker[i] = w.lblMaker[i]->text();
  }
  // The group index is narrowed to int16_t here.
  list.markerGroup = int16_t(w.markerGroup);
  list.showAllGroups = w.showAllGroups != 0;
  return list;
}

std::optional<ComposeResult> MakeJPGM30(const FrmMain& w, const ExportOptions& options) {
  return MakeJPGM30(ComposeSourceOf(w), options);
}

std::optional<ComposeResult> MakeJPGM50(const FrmMain& w, const ExportOptions& options) {
  return MakeJPGM50(ComposeSourceOf(w), options);
}

std::optional<ComposeResult> MakeJPG(const FrmMain& w, const ExportOptions& options) {
  // The file type alone decides which composer runs; both variants read the same ComposeSource.
  return IsModelM50(w.fileType) ? MakeJPGM50(w, options) : MakeJPGM30(w, options);
}

namespace {

// Both model variants share this body. The marker list is read fresh on every save, and the
// window's jpegFilePath is overwritten from each outcome.
SaveJpgOutcome SaveFile(FrmMain& w, const QImage& pics, const SaveJpgRequest& request, bool m50) {
  const MarkerListSummary list = ReadMarkerList(w);
  const SaveJpgOutcome out = m50 ? SaveJPGFileM50(w.measurement, pics, list, request)
                                 : SaveJPGFileM30(w.measurement, pics, list, request);
  w.jpegFilePath = out.jpegFilePath;
  if (out.dateChanged) {
    // -1 is the value this code stores for a modified window. The caption is then rebuilt from the
    // display name fileName[1].
    w.modified = -1;
    w.setWindowTitle(w.SetTitleText(w.fileName[1]));
  }
  return out;
}

}  // namespace

SaveJpgOutcome SaveJPGFileM30(FrmMain& w, const QImage& pics, const SaveJpgRequest& request) {
  return SaveFile(w, pics, request, false);
}

SaveJpgOutcome SaveJPGFileM50(FrmMain& w, const QImage& pics, const SaveJpgRequest& request) {
  return SaveFile(w, pics, request, true);
}

SaveJpgOutcome SaveJPG(FrmMain& w, const SaveJpgArgs& args) {
  ExportOptions options = args.options;
  // UsedCom is forced to 0 on a local copy before composing, as SetJpgFileName also does; the
  // caller's options are left unchanged.
  options.UsedCom = 0;
  const bool m50 = IsModelM50(w.fileType);
  const std::optional<ComposeResult> composed = MakeJPG(w, options);
  // When composing fails, a default outcome comes back and neither the disk nor the window is
  // touched.
  if (!composed) return SaveJpgOutcome();
  SaveJpgRequest r;
  r.SL = composed->SL;
  r.EL = composed->EL;
  r.DChk = options.DChk;
  r.MjD = composed->MjD;
  r.MFChk = args.MFChk;
  r.fpath = args.fpath;
  r.FName = args.FName;
  r.TopFlg = args.TopFlg;
  r.EndFlg = args.EndFlg;
  return m50 ? SaveJPGFileM50(w, composed->image, r) : SaveJPGFileM30(w, composed->image, r);
}

QString JpegSaveFilter(int16_t MFChk) {
  // MFChk 0 is the JPEG plus CSV form, 1 the xlsx form, and any other value plain JPEG.
  if (MFChk == 0) return QStringLiteral("(*.jpg;*.csv)|*.jpg;*.csv");
  if (MFChk == 1) return QStringLiteral("(*.xlsx)|*.xlsx");
  return QStringLiteral("(*.jpg)|*.jpg");
}

QString StripExportExtension(const QString& title, int16_t MFChk) {
  QStringList extensions;
  if (MFChk == 0) extensions = {QStringLiteral(".jpg"), QStringLiteral(".csv")};
  else if (MFChk == 1) extensions = {QStringLiteral(".xlsx")};
  else extensions = {QStringLiteral(".jpg")};
  for (const QString& e : extensions) {
    // A title that is only the extension is kept whole (".jpg" stays ".jpg"). The case is ignored
    // ("Scan.JPG" gives "Scan"), and only the first matching extension is cut once: with MFChk 0,
    // "a.csv.jpg" gives "a.csv".
    if (title.size() > e.size() && title.endsWith(e, Qt::CaseInsensitive)) return title.left(title.size() - e.size());
  }
  return title;
}

// options is taken by value, so forcing UsedCom to 0 below stays local to this call.
int16_t SetJpgFileName(FrmMain& w, ExportOptions options, int16_t MFChk) {
  // 1, 2. The save dialog.
  const QString dialogTitle = QStringLiteral("Save JPEG【") + w.fileName[1] + QStringLiteral("】");
  FileDialogRequest request;
  request.kind = FileDialogRequest::Save;
  request.title = dialogTitle;
  request.filters = {JpegSaveFilter(MFChk)};
  request.initialPath = DefaultExportName(w.fileName[1]).value_or(QString());
  request.startFolder = FolderOfPath(w.fileName[0]);
  request.confirmOverwrite = true;
  request.owner = &w;
  const std::optional<QStringList> chosen = RunFileDialog(request);
  // No result at all means the dialog was cancelled (2). An empty list or an empty first path
  // counts as a failure (1).
  if (!chosen) return 2;
  // 3, 4. Folder and name.
  const QString path = chosen->isEmpty() ? QString() : chosen->first();
  if (path.isEmpty()) return 1;
  const QString folder = FolderOfPath(path);
  // The name is the text after the last '/'. With no '/', lastIndexOf gives -1 and the whole path
  // is used.
  const QString name = StripExportExtension(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), MFChk);
  if (name.isEmpty()) return 1;
  const QString base = ExportBasePath(folder, name);
  // 5, 6. An existing marker CSV is replaced only when the user agrees.
  const QString csvPath = base + QStringLiteral(".csv");
  if (MFChk == 0 && QFileInfo::exists(csvPath)) {
    MessageRequest question;
    question.text = ExportBasePath(folder, name) + QStringLiteral(".csv") + MessageText(7) + QStringLiteral("\r\n") +
                    MessageText(8);
    question.title = dialogTitle;
    question.buttons = MsgButtons::YesNo;
    question.defaultNo = true;
    question.icon = MsgIcon::Exclamation;
    // Any answer but Yes declines, and this happens before anything is composed or written.
    if (ShowMessage(question) != MsgAnswer::Yes) return 1;
  }
  // 7. Compose.
  options.UsedCom = 0;
  const bool m50 = IsModelM50(w.fileType);
  const std::optional<ComposeResult> composed = MakeJPG(w, options);
  if (!composed) return 1;
  // 8. Save.
  SaveJpgRequest r;
  r.SL = composed->SL;
  r.EL = composed->EL;
  r.DChk = options.DChk;
  r.MjD = composed->MjD;
  r.MFChk = MFChk;
  r.fpath = folder;
  r.FName = name;
  // A single interactive save is both the first part and not the end part of an export.
  r.TopFlg = true;
  r.EndFlg = false;
  const SaveJpgOutcome out = m50 ? SaveJPGFileM50(w, composed->image, r) : SaveJPGFileM30(w, composed->image, r);
  if (!out.ok) return 1;
  // The new JPEG is in place: a marker CSV of an earlier export under this name no
  // longer belongs to it when this export had no marker to write.
  if (MFChk == 0 && !out.csvWritten && QFileInfo::exists(csvPath)) QFile::remove(csvPath);
  // The dialog folder is remembered only after a successful save.
  RememberDialogFolder(path);
  return 0;
}

namespace {

// The caption and date settings come from the global defaults, and today's date is taken at call
// time.
int16_t SaveCopy(FrmMain& w, bool m50) {
  const DefaultSettings& d = gDefaultSettings;
  CopySettings s;
  s.SensPrint = d.SensPrint;
  s.UseModelPrint = d.UseModelPrint;
  s.UseSpeedPrint = d.UseSpeedPrint;
  s.MeasurementDatePrint = d.MeasurementDatePrint;
  s.CreationDatePrint = d.CreationDatePrint;
  s.today = QDate::currentDate();
  const ComposeSource source = ComposeSourceOf(w);
  const std::optional<CopyPicture> picture = m50 ? SaveCopyM50(source, s) : SaveCopyM30(source, s);
  if (!picture) return 1;
  // A composing failure returns before this line and leaves the clipboard unchanged. After
  // clearing, a failed set leaves the clipboard empty.
  ClearClipboard();
  QCoreApplication::processEvents();
  if (!SetClipboardImage(picture->image)) return 1;
  QCoreApplication::processEvents();
  return 0;
}

}  // namespace

int16_t SaveCopyM30(FrmMain& w) { return SaveCopy(w, false); }
int16_t SaveCopyM50(FrmMain& w) { return SaveCopy(w, true); }

// Returns the window's cursor column.
int32_t RetPos(const FrmMain& w) { return w.cursorX; }

// Clearing the flag makes the next ShowJpegDialog build a new dialog instead of raising jpegForm.
void SetJpegCHK(FrmMain& w) { w.jpegDialogOpen = 0; }

void ShowJpegDialog(FrmMain& w) {
  // One dialog per window: a second use of the command brings the open one forward.
  if (w.jpegDialogOpen && w.jpegForm) {
    w.jpegForm->show();
    w.jpegForm->raise();
    w.jpegForm->activateWindow();
    return;
  }
  // A date text that is no date gives a null date: the dialog shows the text as it stands.
  const QDate measured = MeasurementDate(w.dataInfo);
  // The dialog is parented to the window's top-level widget. The flag is set to -1 and the pointer
  // is stored so that later calls find it.
  auto* dialog = new frmJpeg(w.window());
  w.jpegDialogOpen = -1;
  w.jpegForm = dialog;
  // Tag goes through QString::toInt, so a non-numeric tag is passed as 0.
  dialog->SetData(w, w.Tag.toInt(), w.dataInfo.TraceCount, measured, QDate::currentDate(), w.fileName[1],
                  FolderOfPath(w.fileName[0]));
  dialog->show();
}

// Registers File menu slots 4 (JPEG dialog) and 5 (clipboard copy, model chosen at run time), then
// the print submenu commands.
void InstallExportCommands() {
  SetFileMenuCommand(4, [](FrmMain& w) { ShowJpegDialog(w); });
  SetFileMenuCommand(5, [](FrmMain& w) {
    // The result is not shown.
    if (IsModelM50(w.fileType)) SaveCopyM50(w);
    else SaveCopyM30(w);
  });
  InstallPrintCommands();
}

}  // namespace tq

// Saving a data window: in place from the close prompt and the File menu, and the
// save-as command for files that cannot be written back to their own format; the data
// CSV of the export submenu. Also the header-text setters the note and comment editor
// calls.

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "program/frame_state.h"
#include "program/open_paths.h"
#include "program/note_save.h"
#include "program/open_read.h"
#include "measurement/data_csv.h"
#include "measurement/file_type.h"
#include "measurement/header_texts.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/quit_signal.h"
#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "view/ui/frm_main.h"

namespace tq {

QString SaveAsSuggestedName(const QString& title, bool m50) {
  const QString ext = m50 ? QStringLiteral(".ZTX") : QStringLiteral(".WQD");
  return title.endsWith(ext, Qt::CaseInsensitive) ? title : title + ext;
}

namespace {

// Writes the M30 measurement to path. A note the file cannot keep as it stands (the user
// agreed before) stays in the window as the file holds it.
bool WriteWqdAndKeepNoteAsStored(Measurement& m, const QString& path) {
  if (!WriteMeasurementWqd(m, path)) return false;
  m.dataInfo.Note = NoteAsStored(m.dataInfo.Note);
  return true;
}

}  // namespace

bool FrmMain::SaveInPlace(bool* cancelled) {
  if (cancelled) *cancelled = false;
  bool ok = false;
  if (fileType == kFileTypeWqd) {
    if (!ConfirmWqdNote(measurement.dataInfo.Note)) {
      if (cancelled) *cancelled = true;
      return false;
    }
    ok = WriteWqdAndKeepNoteAsStored(measurement, fileName[0]);
  } else if (fileType == kFileTypeZtx || fileType == kFileTypeZtxConverted) ok = WriteMeasurementZtx(measurement, fileName[0]);
  if (ok) modified = 0;
  return ok;
}

bool FrmMain::SaveAs(bool* cancelled) {
  if (cancelled) *cancelled = false;
  const bool m50 = IsModelM50(fileType);
  if (!m50 && !ConfirmWqdNote(measurement.dataInfo.Note)) {
    if (cancelled) *cancelled = true;
    return false;
  }
  FileDialogRequest req;
  req.kind = FileDialogRequest::Save;
  req.owner = this;
  req.filters = {m50 ? QStringLiteral("ZTX|*.ZTX;*.ztx") : QStringLiteral("WQD|*.WQD;*.wqd")};
  req.defaultSuffix = m50 ? QStringLiteral("ZTX") : QStringLiteral("WQD");
  req.title = QStringLiteral("Save【") + fileName[1] + QStringLiteral("】");
  req.initialPath = SaveAsSuggestedName(fileName[1], m50);
  req.startFolder = fileName[0].section(QLatin1Char('/'), 0, -2);
  req.confirmOverwrite = true;
  const auto chosen = RunFileDialog(req);
  if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) {
    if (cancelled) *cancelled = true;
    return false;
  }
  const QString path = chosen->first();
  const bool ok = m50 ? WriteMeasurementZtx(measurement, path) : WriteWqdAndKeepNoteAsStored(measurement, path);
  if (!ok) return false;
  RememberDialogFolder(path);
  fileName[0] = path;
  fileName[1] = FileNameOfPath(path);
  setWindowTitle(SetTitleText(fileName[1]));
  // The writer turned the file into one that can be saved in place.
  if (menu2[2]) menu2[2]->setEnabled(true);
  modified = 0;
  return true;
}

void FrmMain::MenuExportCsvClick(int index) {
  if (index != 0) return;
  const QuitHold hold;  // as under the File menu's commands
  FileDialogRequest req;
  req.kind = FileDialogRequest::Save;
  req.owner = this;
  req.filters = {QStringLiteral("CSV|*.CSV;*.csv")};
  req.defaultSuffix = QStringLiteral("CSV");
  req.title = QStringLiteral("Save【") + fileName[1] + QStringLiteral("】");
  // Offered beside the scan.
  const QString name = DataCsvDefaultName(fileName[1]);
  req.initialPath = fileName[0].isEmpty() ? name : QFileInfo(fileName[0]).dir().filePath(name);
  req.confirmOverwrite = true;
  const auto chosen = RunFileDialog(req);
  if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) return;
  const bool ok = ExportDataCsv(chosen->first(), measurement, [](int k) -> const double* {
    return gDepthTableM50.contains(k, 1) ? gDepthTableM50.row(k) : nullptr;
  });
  if (ok) {
    RememberDialogFolder(chosen->first());
    ShowMessage(MessageText(3), fileName[0], MsgIcon::Information);
  } else {
    ShowMessage(MessageText(2), fileName[0], MsgIcon::Exclamation);
  }
}

void FrmMain::SetNote(const QString& strNote) {
  tq::SetNote(measurement, strNote);
  modified = -1;
}

void FrmMain::SetComment(const QString& text2, const QString& text3, const QString& text4, const QString& text5,
                         int16_t iMeasDir) {
  tq::SetComment(measurement, text2, text3, text4, text5, iMeasDir);
  modified = -1;
}

}  // namespace tq

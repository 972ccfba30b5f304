#pragma once
// The image export of a data window: composing its picture (MakeJPGM30/M50), saving it
// (SaveJPGFileM30/M50), both in one call (SaveJPG), the save road of the JPEG dialog
// (SetJpgFileName) and the small accessors the export callers use. The headless work
// lives in export/compose.h and export/jpeg_file.h; these routines read the window.

#include <QDate>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

#include "export/compose.h"
#include "export/copy_picture.h"
#include "export/jpeg_file.h"

namespace tq {

class FrmMain;

// What the composer reads of the window: its measurement, marked picture, depth scale,
// cursor and screen.
ComposeSource ComposeSourceOf(const FrmMain& w);
// What the window's marker list shows: rows, statistics captions, current group.
MarkerListSummary ReadMarkerList(const FrmMain& w);

// The window's picture for the export options (the twin of its model). The result
// carries the range and date that the later steps use.
std::optional<ComposeResult> MakeJPGM30(const FrmMain& w, const ExportOptions& options);
std::optional<ComposeResult> MakeJPGM50(const FrmMain& w, const ExportOptions& options);
std::optional<ComposeResult> MakeJPG(const FrmMain& w, const ExportOptions& options);

// Saves a composed picture. Sets jpegFilePath; when the measurement date changed, marks
// the window modified and rebuilds its caption.
SaveJpgOutcome SaveJPGFileM30(FrmMain& w, const QImage& pics, const SaveJpgRequest& request);
SaveJpgOutcome SaveJPGFileM50(FrmMain& w, const QImage& pics, const SaveJpgRequest& request);

// Composes (caption line included) and saves: the road of the batch conversions, which
// pass "def" as folder and name. Fresh options per window.
struct SaveJpgArgs {
  ExportOptions options;
  int16_t MFChk = 0;
  QString fpath = QStringLiteral("def");
  QString FName = QStringLiteral("def");
  bool TopFlg = true;
  bool EndFlg = false;
};
SaveJpgOutcome SaveJPG(FrmMain& w, const SaveJpgArgs& args);

// The JPEG dialog's save: asks for the file, composes and saves. 0 saved, 1 failed or
// declined, 2 the save dialog was cancelled.
int16_t SetJpgFileName(FrmMain& w, ExportOptions options, int16_t MFChk);

// The file filter of the save dialog and the extensions a typed name loses, by form.
QString JpegSaveFilter(int16_t MFChk);
// The chosen title without an extension of the form's filter (letter case ignored).
QString StripExportExtension(const QString& title, int16_t MFChk);

// The File menu's copy: the window's whole picture with its caption and date lines on
// the clipboard. 0 done, 1 failed (nothing is shown; the clipboard is then empty or
// unchanged).
int16_t SaveCopyM30(FrmMain& w);
int16_t SaveCopyM50(FrmMain& w);

// Accessors.
int32_t RetPos(const FrmMain& w);
void SetJpegCHK(FrmMain& w);

// The File menu's JPEG command: the window's JPEG dialog, created and handed its data,
// or the one already open brought to the front.
void ShowJpegDialog(FrmMain& w);

// Puts the export commands on every data window's File menu.
void InstallExportCommands();

}  // namespace tq

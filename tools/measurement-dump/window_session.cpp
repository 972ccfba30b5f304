#include "window_session.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include <cstdio>
#include <memory>

#include "program/frame_state.h"
#include "export/ui/batch_convert.h"
#include "export/ui/frm_main_export.h"
#include "measurement/file_type.h"
#include "platform/temp_files.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "view/depth_scale.h"
#include "view/ui/frm_main.h"
#include "workbooks/workbook_writer.h"

namespace tq::dump {

namespace {

void Complain(const QString& what) { std::fprintf(stderr, "measurement-dump: %s\n", what.toLocal8Bit().constData()); }

// The arguments the batch conversion hands SaveJPG, written into the folder of path
// under its name without the extension.
SaveJpgArgs BatchArgsFor(const QString& path, int16_t form) {
  const QFileInfo info(path);
  SaveJpgArgs args = BatchSaveJpgArgs(info.absolutePath(), true, true);
  args.MFChk = form;
  args.FName = info.completeBaseName();
  return args;
}

void WriteDetected(FrmMain& w, JsonWriter& j) {
  const Measurement& m = w.measurement;
  j.key("detected");
  j.beginArray();
  if (m.isM50()) {
    for (int g = 0; g < kMarkerGroupsM50; ++g)
      for (int s = 1; s <= kMarkerSlotsM50; ++s) {
        const MarkerM50& mk = m.markersM50[size_t(g)][size_t(s)];
        if (mk.Used == 0) continue;
        j.raw(QStringLiteral("{\"group\": %1, \"slot\": %2, \"X\": %3, \"Y\": %4}")
                  .arg(g)
                  .arg(s)
                  .arg(mk.X)
                  .arg(mk.Y)
                  .toUtf8());
      }
  } else {
    for (const MarkerM30& mk : m.markersM30)
      if (!mk.isEmpty()) j.inlineArray({mk.X, mk.Y});
  }
  j.endArray();
}

void WriteList(FrmMain& w, JsonWriter& j) {
  j.key("listOk");
  j.value(w.RefreshMarkerList());
  j.key("listRows");
  j.beginArray();
  for (int i = 0; i < w.mklist->count(); ++i) j.value(w.mklist->item(i)->text());
  j.endArray();
  j.key("statistics");
  j.beginArray();
  for (int i = 4; i <= 10; ++i) j.value(w.lblMaker[size_t(i)] ? w.lblMaker[size_t(i)]->text() : QString());
  j.endArray();
}

// Through a temporary file and an atomic rename, as every output is written: a failed
// write leaves no part of a picture, and an older file stays as it was.
bool WritePng(const QImage& image, const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !QImageWriter(&buffer, "png").write(image)) {
    Complain(QStringLiteral("cannot write %1: the picture cannot be encoded").arg(path));
    return false;
  }
  QString why;
  if (SaveBytes(path, png, &why)) return true;
  Complain(QStringLiteral("cannot write %1: %2").arg(path, why));
  return false;
}

}  // namespace

bool PrepareWindowRun(QString* why) {
  ReadMessageFailure failure;
  if (ReadMessage(SystemDataDir(), &failure) == 0) {
    *why = failure.description;
    return false;
  }
  if (!LoadSystemTables(SystemDataDir(), why)) return false;
  InstallImageWorkbookWriter();
  return true;
}

bool RunWindowOptions(const QString& file, const std::function<void(DataInfo&)>& applySets, bool anySets,
                      const WindowOptions& options, JsonWriter& j) {
  // A window of slot 0, loaded by name as the batch conversion loads its files.
  gOpenForReport = 0;
  gDataWindows.assign(1, nullptr);
  std::unique_ptr<FrmMain> window = std::make_unique<FrmMain>();
  FrmMain& w = *window;
  gDataWindows[0] = &w;
  w.Tag = QStringLiteral("0");
  w.SetAllJpegCHK(-1);
  w.SetFileName(file, FileNameOfPath(file));
  const bool loaded = w.SetFile();
  j.key("windowLoaded");
  j.value(loaded);
  if (!loaded) {
    // The window unloads itself after a failed load; nothing is left to ask.
    window.release();
    return false;
  }
  if (anySets) {
    applySets(w.dataInfo);
    if (w.fileType >= kFileTypeTxd) BuildRowDepthsM50(w.dataInfo, w.depthOfRow);
    else BuildRowDepthsM30(w.dataInfo, w.depthOfRow);
    // Redrawn as the load draws, so the window is in the state a load with these settings leaves.
    if (!w.RefreshLoadedView()) Complain(QStringLiteral("the redraw after --set failed"));
  }

  bool ok = true;
  if (options.detect) {
    w.Menu19_0Click(*options.detect);
    WriteDetected(w, j);
  }
  if (options.list) WriteList(w, j);
  if (!options.markerPicture.isEmpty()) ok = WritePng(w.markImage, options.markerPicture) && ok;
  if (!options.compose.isEmpty()) {
    ExportOptions o = BatchSaveJpgArgs(QString(), true, true).options;
    o.UsedCom = 0;  // the caption line, as SaveJPG composes
    const std::optional<ComposeResult> composed = MakeJPG(w, o);
    if (composed) {
      ok = WritePng(composed->image, options.compose) && ok;
    } else {
      Complain(QStringLiteral("composing failed"));
      ok = false;
    }
  }
  if (!options.exportJpeg.isEmpty() && !SaveJPG(w, BatchArgsFor(options.exportJpeg, 0)).ok) {
    Complain(QStringLiteral("cannot write %1").arg(options.exportJpeg));
    ok = false;
  }
  if (!options.exportWorkbook.isEmpty()) {
    gExcelOneSheet = false;
    if (!SaveJPG(w, BatchArgsFor(options.exportWorkbook, 1)).ok) {
      Complain(QStringLiteral("cannot write %1").arg(options.exportWorkbook));
      ok = false;
    }
  }
  gDataWindows[0] = nullptr;
  return ok;
}

}  // namespace tq::dump

// batch-convert --jpeg|--workbook [--system-data DIR] OUTDIR FILE...
//
// Runs the frame's convert-files routine on the given files without showing anything:
// each file is opened in a data window of its own, exported into OUTDIR with the image
// options of the print settings in Default.ini (or their defaults) and closed again.
// --jpeg writes a JPEG and its marker CSV per file; --workbook puts every file into one
// batch workbook named by its creation time. Message boxes go to standard error.
//
// Prints "converted K of N in T ms" (T: the conversion alone, start-up aside). Exit
// status 0 when every file was converted, 1 otherwise, 2 on a usage error.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "export/jpeg_file.h"
#include "export/ui/batch_convert.h"
#include "export/ui/frm_main_export.h"
#include "processing/processing.h"
#include "systemdata/settings.h"
#include "workbooks/workbook_writer.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "batch-convert: %s\nusage: batch-convert --jpeg|--workbook [--system-data DIR] OUTDIR FILE...\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Headless: the data windows are made but never shown on a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments().mid(1);
  int form = -1;
  QString systemData = tq::SystemDataDir();
  QString outDir;
  QStringList files;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--jpeg") || args[i] == QLatin1String("--workbook")) {
      if (form >= 0) return Usage("one of --jpeg and --workbook only");
      form = args[i] == QLatin1String("--jpeg") ? 0 : 1;
    } else if (args[i] == QLatin1String("--system-data")) {
      if (++i >= args.size()) return Usage("--system-data takes a folder");
      systemData = args[i];
    } else if (outDir.isEmpty()) {
      outDir = args[i];
    } else {
      files << QFileInfo(args[i]).absoluteFilePath();
    }
  }
  if (form < 0) return Usage("--jpeg or --workbook is missing");
  if (outDir.isEmpty() || files.isEmpty()) return Usage("OUTDIR and at least one FILE are needed");
  if (!QDir(outDir).exists()) return Usage("OUTDIR is not a folder");

  tq::SetSystemDataDir(systemData);
  QString failure;
  if (!tq::LoadStartupFiles(&failure)) {
    std::fprintf(stderr, "batch-convert: %s\n", failure.toLocal8Bit().constData());
    return 1;
  }
  tq::InstallProcessingHooks();
  tq::InstallExportCommands();
  tq::InstallImageWorkbookWriter();
  tq::InstallBatchCommands();
  tq::gDataWindows.assign(1, nullptr);
  // The output form of the run; the other image options stay as Default.ini has them.
  tq::gDefaultSettings.PrintingForm = int16_t(form == 0 ? 0 : 1);
  tq::gExcelOneSheet = form == 1;

  QElapsedTimer clock;
  clock.start();
  int converted = 0;
  const bool ok = tq::ConvertFilePaths(files, QFileInfo(outDir).absoluteFilePath(), &converted);
  std::printf("converted %d of %lld in %lld ms\n", converted, static_cast<long long>(files.size()),
              static_cast<long long>(clock.elapsed()));
  return ok && converted == files.size() ? 0 : 1;
}

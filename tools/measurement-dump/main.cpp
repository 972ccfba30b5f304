// measurement-dump [--cell MATRIX:ROW:COL]... [--save-wqd OUT] [--save-ztx OUT]
//                  [--system-data DIR] [--set FIELD=VALUE]... [--polarity 0|1|2]
//                  [--process] [--permittivity-from-depth CM:ROW]
//                  [--detect start|end] [--list] [--marker-picture OUT.png]
//                  [--compose OUT.png] [--export-jpeg OUT.jpg] [--export-workbook OUT.xlsx] FILE
//
// Reads one measurement file with the library's readers and prints what was read as one
// JSON object: "ok", "stage", "fileType", "traceCapacity", "dataInfo", "markersM30",
// "markersM50", "cells", "autoGainCurve768" (M50 files) and, after a save, "saved". Exit
// status 0 when the file was read (and saved, when asked), 1 when reading failed (the
// JSON says how) or a save wrote nothing (stderr names the file), 2 on a usage error.
//
// --system-data loads the system tables from DIR first. --set changes a dataInfo field
// (Gain, Stc, Processing, ProcessingLine, Peak, Er) after the read. --process runs the
// processing pass of the file's model with the polarity of --polarity and adds
// "processed"; the cells are read after it. --permittivity-from-depth adds "permittivity":
// the value for a depth in cm at a display row, null when the depth lies outside the table
// there (message 22) or the row shows no sample of the tables ("permittivityError").
//
// The window options load FILE a second time, into a hidden data window as the batch
// conversion does, with the settings, language texts and tables of the SystemData folder
// (--system-data, else the one beside the program); --set changes the window's view
// settings after that load. Then, in this order: --detect runs the automatic detection
// on the current group and adds "detected" (M30 the marker store as [X, Y] pairs in
// number order, M50 the used slots as {"group", "slot", "X", "Y"}); --list adds "listOk",
// "listRows" (header first) and "statistics" (the statistics labels 4 to 10);
// --marker-picture writes the marked B-mode picture as PNG; --compose writes the picture
// the batch conversion composes (the print settings' image options) as PNG;
// --export-jpeg writes DIR/NAME.jpg and the marker CSV DIR/NAME.csv as the batch
// conversion writes its pair; --export-workbook writes the per-file workbook
// DIR/NAME.xlsx. "windowLoaded" tells whether the window loaded. A window that does not
// load, or an output that cannot be written, gives exit status 1.

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "program/frame_state.h"
#include "json_writer.h"
#include "window_session.h"
#include "measurement/file_type.h"
#include "measurement/m30_text_file.h"
#include "measurement/measurement.h"
#include "measurement/txd_file.h"
#include "measurement/wqd_file.h"
#include "measurement/text_routines.h"
#include "measurement/ztx_file.h"
#include "systemdata/system_tables.h"
#include "processing/permittivity.h"
#include "processing/processing.h"

namespace tq::dump {
namespace {

struct Cell {
  QString matrix;
  int row = 0;
  int col = 0;
};

struct Options {
  QString file;
  std::vector<Cell> cells;
  QString saveWqd;
  QString saveZtx;
  QString systemData;
  std::vector<std::pair<QString, QString>> sets;  // dataInfo field, value
  int32_t polarity = 0;
  bool process = false;
  std::optional<std::pair<double, int32_t>> permittivityFrom;  // depth in cm, display row
  WindowOptions window;
};

// The dataInfo fields that --set may change.
bool SetDataInfoField(DataInfo& d, const QString& field, const QString& value) {
  if (field == QLatin1String("Er")) {
    const auto v = ParseDotDecimal(value);
    if (!v) return false;
    d.Er = *v;
    return true;
  }
  bool ok = false;
  const qlonglong v = value.toLongLong(&ok);
  if (!ok) return false;
  auto fits16 = [v] { return v >= INT16_MIN && v <= INT16_MAX; };
  if (field == QLatin1String("ProcessingLine")) {
    if (v < INT32_MIN || v > INT32_MAX) return false;
    d.ProcessingLine = int32_t(v);
    return true;
  }
  int16_t* target = field == QLatin1String("Gain")         ? &d.Gain
                    : field == QLatin1String("Stc")        ? &d.Stc
                    : field == QLatin1String("Processing") ? &d.Processing
                    : field == QLatin1String("Peak")       ? &d.Peak
                                                           : nullptr;
  if (!target || !fits16()) return false;
  *target = int16_t(v);
  return true;
}

const TraceMatrix* MatrixByName(const Measurement& m, const QString& name) {
  static const std::pair<const char*, TraceMatrix Measurement::*> kMatrices[] = {
      {"raw512M30", &Measurement::raw512M30},
      {"raw1024M30", &Measurement::raw1024M30},
      {"processed512M30", &Measurement::processed512M30},
      {"processed1024M30", &Measurement::processed1024M30},
      {"raw768M50", &Measurement::raw768M50},
      {"original768M50", &Measurement::original768M50},
      {"raw1536M50", &Measurement::raw1536M50},
      {"original1536M50", &Measurement::original1536M50},
      {"processed768M50", &Measurement::processed768M50},
      {"processed1536M50", &Measurement::processed1536M50},
  };
  for (const auto& [n, member] : kMatrices)
    if (name == QLatin1String(n)) return &(m.*member);
  return nullptr;
}

void Usage(const QString& why) {
  std::fprintf(stderr, "measurement-dump: %s\n", why.toLocal8Bit().constData());
  std::fprintf(stderr,
               "usage: measurement-dump [--cell MATRIX:ROW:COL]... [--save-wqd OUT] [--save-ztx OUT]\n"
               "                        [--system-data DIR] [--set FIELD=VALUE]... [--polarity 0|1|2]\n"
               "                        [--process] [--permittivity-from-depth CM:ROW]\n"
               "                        [--detect start|end] [--list] [--marker-picture OUT.png]\n"
               "                        [--compose OUT.png] [--export-jpeg OUT.jpg]\n"
               "                        [--export-workbook OUT.xlsx] FILE\n");
}

std::optional<int> ParseInt(const QString& text) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// An output path with the extension ext (letter case ignored) and a name before it.
bool IsOutputPath(const QString& path, const char* ext) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return dot > slash + 1 && path.mid(dot + 1).compare(QLatin1String(ext), Qt::CaseInsensitive) == 0;
}

// Options that take one argument; add new ones here.
using Handler = std::function<bool(Options&, const QString& arg)>;
struct OptionSpec {
  const char* name;
  Handler handle;
};

const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> table = {
      {"--cell",
       [](Options& o, const QString& arg) {
         const QStringList parts = arg.split(QLatin1Char(':'));
         if (parts.size() != 3) return false;
         const auto row = ParseInt(parts[1]);
         const auto col = ParseInt(parts[2]);
         Measurement probe;
         if (!row || !col || !MatrixByName(probe, parts[0])) return false;
         o.cells.push_back({parts[0], *row, *col});
         return true;
       }},
      {"--save-wqd", [](Options& o, const QString& arg) { o.saveWqd = arg; return !arg.isEmpty(); }},
      {"--save-ztx", [](Options& o, const QString& arg) { o.saveZtx = arg; return !arg.isEmpty(); }},
      {"--system-data",
       [](Options& o, const QString& arg) { o.systemData = arg; return !arg.isEmpty(); }},
      {"--set",
       [](Options& o, const QString& arg) {
         const qsizetype eq = arg.indexOf(QLatin1Char('='));
         if (eq <= 0) return false;
         DataInfo probe;
         if (!SetDataInfoField(probe, arg.left(eq), arg.mid(eq + 1))) return false;
         o.sets.emplace_back(arg.left(eq), arg.mid(eq + 1));
         return true;
       }},
      {"--polarity",
       [](Options& o, const QString& arg) {
         const auto v = ParseInt(arg);
         if (!v || *v < 0 || *v > 2) return false;
         o.polarity = *v;
         return true;
       }},
      {"--permittivity-from-depth",
       [](Options& o, const QString& arg) {
         const QStringList parts = arg.split(QLatin1Char(':'));
         if (parts.size() != 2) return false;
         const auto depth = ParseDotDecimal(parts[0]);
         const auto row = ParseInt(parts[1]);
         if (!depth || !(*depth > 0) || !row) return false;
         o.permittivityFrom = std::pair{*depth, int32_t(*row)};
         return true;
       }},
      {"--detect",
       [](Options& o, const QString& arg) {
         if (arg != QLatin1String("start") && arg != QLatin1String("end")) return false;
         o.window.detect = arg == QLatin1String("end") ? 1 : 0;
         return true;
       }},
      {"--marker-picture",
       [](Options& o, const QString& arg) { o.window.markerPicture = arg; return IsOutputPath(arg, "png"); }},
      {"--compose", [](Options& o, const QString& arg) { o.window.compose = arg; return IsOutputPath(arg, "png"); }},
      {"--export-jpeg",
       [](Options& o, const QString& arg) { o.window.exportJpeg = arg; return IsOutputPath(arg, "jpg"); }},
      {"--export-workbook",
       [](Options& o, const QString& arg) { o.window.exportWorkbook = arg; return IsOutputPath(arg, "xlsx"); }},
  };
  return table;
}

std::optional<Options> ParseArguments(const QStringList& args) {
  Options o;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--process")) {  // the options without an argument
      o.process = true;
    } else if (a == QLatin1String("--list")) {
      o.window.list = true;
    } else if (a.startsWith(QLatin1String("--"))) {
      const OptionSpec* option = nullptr;
      for (const OptionSpec& s : OptionTable())
        if (a == QLatin1String(s.name)) option = &s;
      if (!option) {
        Usage(QStringLiteral("unknown option %1").arg(a));
        return std::nullopt;
      }
      if (i + 1 >= args.size()) {
        Usage(QStringLiteral("%1 needs an argument").arg(a));
        return std::nullopt;
      }
      if (!option->handle(o, args[++i])) {
        Usage(QStringLiteral("bad argument for %1: %2").arg(a, args[i]));
        return std::nullopt;
      }
    } else if (o.file.isEmpty()) {
      o.file = a;
    } else {
      Usage(QStringLiteral("one FILE only"));
      return std::nullopt;
    }
  }
  if (o.file.isEmpty()) {
    Usage(QStringLiteral("no FILE given"));
    return std::nullopt;
  }
  return o;
}

bool ReadByType(const QString& path, Measurement& m) {
  switch (m.fileType) {
    case kFileTypeM30Text: return ReadM30TextFile(path, m);
    case kFileTypeWqd: return ReadWqdFile(path, m);
    case kFileTypeTxd: return ReadTxdFile(path, m);
    case kFileTypeZtxConverted:
    case kFileTypeZtx: return ReadZtxFile(path, m);
    default: return false;
  }
}

void WriteDataInfo(JsonWriter& j, const DataInfo& d) {
  auto i = [&j](const char* k, int64_t v) { j.key(k); j.value(v); };
  auto s = [&j](const char* k, const QString& v) { j.key(k); j.value(v); };
  j.beginObject();
  s("SensorVer", d.SensorVer);
  s("SerNo", d.SerNo);
  s("Date", d.Date);
  s("Time", d.Time);
  i("DataNo", d.DataNo);
  i("TraceCount", d.TraceCount);
  i("XDataSize", d.XDataSize);
  i("YDataSize", d.YDataSize);
  i("XScale", d.XScale);
  i("DepthIndex", d.DepthIndex);
  i("XAdjust", d.XAdjust);
  i("Handle", d.Handle);
  i("Direction", d.Direction);
  j.key("Er");
  j.value(d.Er);
  s("Search", d.Search);
  i("Color", d.Color);
  i("ProcessingLine", d.ProcessingLine);
  i("Processing", d.Processing);
  i("Gain", d.Gain);
  i("Stc", d.Stc);
  i("PrcsAsMs", d.PrcsAsMs);
  i("Peak", d.Peak);
  i("TireOp", d.TireOp);
  s("Note", d.Note);
  i("ViewRange", d.ViewRange);
  j.key("XPitch");
  j.value(d.XPitch);
  i("CoverMagnification", d.CoverMagnification);
  s("XUnit", d.XUnit);
  s("YUnit", d.YUnit);
  i("Marks", d.Marks);
  i("Speed", d.Speed);
  i("SpeedSub", d.SpeedSub);
  j.endObject();
}

int Run(const Options& o) {
  Measurement m;
  m.fileName[0] = o.file;
  m.fileName[1] = FileNameOfPath(o.file);
  m.fileType = ClassifyMeasurementFile(m.fileName[0], m.fileName[1], &m.loadErrorStage);
  const bool ok = m.fileType != kFileTypeUnknown && ReadByType(o.file, m);
  if (ok)
    for (const auto& [field, value] : o.sets) SetDataInfoField(m.dataInfo, field, value);
  std::optional<bool> processed;
  if (ok && o.process) processed = ProcessData(m, o.polarity);
  std::optional<PermittivityResult> permittivity;
  bool message22 = false;
  if (ok && o.permittivityFrom)
    permittivity = CalcPermittivityFromDepth(
        m, o.permittivityFrom->first, o.permittivityFrom->second,
        [&message22](int number, const QString&) { message22 |= number == kMessageDepthOutsideTable; });

  JsonWriter j;
  j.beginObject();
  j.key("ok");
  j.value(ok);
  j.key("stage");
  j.value(m.loadErrorStage);
  j.key("fileType");
  j.value(int64_t(m.fileType));
  j.key("traceCapacity");
  j.value(int64_t(m.traceCapacity));
  j.key("dataInfo");
  WriteDataInfo(j, m.dataInfo);

  j.key("markersM30");
  j.beginArray();
  for (const MarkerM30& mk : m.markersM30)
    if (!mk.isEmpty()) j.inlineArray({mk.X, mk.Y});
  j.endArray();

  j.key("markersM50");
  j.beginArray();
  for (int g = 0; g < kMarkerGroupsM50; ++g)
    for (int s = 1; s <= kMarkerSlotsM50; ++s) {
      const MarkerM50& mk = m.markersM50[size_t(g)][size_t(s)];
      if (mk.Used != 0) j.inlineArray({g, s, mk.X, mk.Y});
    }
  j.endArray();

  j.key("cells");
  j.beginArray();
  for (const Cell& c : o.cells) {
    const TraceMatrix* mat = MatrixByName(m, c.matrix);
    QByteArray cell = "[\"" + c.matrix.toLatin1() + "\", " + QByteArray::number(c.row) + ", " +
                      QByteArray::number(c.col) + ", ";
    cell += mat && mat->contains(c.row, c.col) ? QByteArray::number(mat->at(c.row, c.col)) : QByteArray("null");
    cell += ']';
    j.raw(cell);
  }
  j.endArray();

  if (processed) {
    j.key("processed");
    j.value(*processed);
  }
  if (permittivity) {
    j.key("permittivity");
    if (permittivity->error || message22)
      j.null();
    else
      j.value(permittivity->value);
    if (permittivity->error) {
      j.key("permittivityError");
      j.value(permittivity->errorText);
    }
  }
  if (m.isM50()) {
    j.key("autoGainCurve768");
    j.beginArray();
    for (double v : m.autoGainCurve768) j.value(v);
    j.endArray();
  }

  bool windowOk = true;
  if (ok && o.window.any()) {
    const auto applySets = [&o](DataInfo& d) {
      for (const auto& [field, value] : o.sets) SetDataInfoField(d, field, value);
    };
    windowOk = RunWindowOptions(o.file, applySets, !o.sets.empty(), o.window, j);
  }

  bool saved = true;
  if (!o.saveWqd.isEmpty() || !o.saveZtx.isEmpty()) {
    saved = ok;
    if (ok) {
      m.snapshotFileViewSettings();
      const auto save = [&saved, &m](const QString& path, bool (*write)(const QString&, Measurement&)) {
        if (path.isEmpty() || write(path, m)) return;
        saved = false;
        std::fprintf(stderr, "measurement-dump: %s: not saved\n", path.toLocal8Bit().constData());
      };
      save(o.saveWqd, WriteWqdFile);
      save(o.saveZtx, WriteZtxFile);
    }
    j.key("saved");
    j.value(saved);
  }
  j.endObject();

  std::fwrite(j.text().constData(), 1, size_t(j.text().size()), stdout);
  std::fflush(stdout);
  return ok && windowOk && saved ? 0 : 1;
}

}  // namespace
}  // namespace tq::dump

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const auto options = tq::dump::ParseArguments(arguments);
  if (!options) return 2;
  // The window options need a widget application; without a platform named, it draws
  // off screen.
  const bool window = options->window.any();
  if (window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> app =
      window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  tq::InstallProcessingHooks();  // the M50 reads end with the automatic gain curve, as in the program
  if (!options->systemData.isEmpty()) {
    tq::SetSystemDataDir(options->systemData);
    QString why;
    if (!tq::LoadSystemTables(options->systemData, &why)) {
      std::fprintf(stderr, "measurement-dump: %s: %s\n", tq::kSystemTablesFailureText,
                   why.toLocal8Bit().constData());
      return 2;
    }
  }
  if (window) {
    QString why;
    if (!tq::dump::PrepareWindowRun(&why)) {
      std::fprintf(stderr, "measurement-dump: SystemData %s: %s\n", tq::SystemDataDir().toLocal8Bit().constData(),
                   why.toLocal8Bit().constData());
      return 2;
    }
  }
  return tq::dump::Run(*options);
}

// report-build [--language ja|en] [--layout LAYOUT.ini] [--photo SLOT=FILE]...
//              [--data SLOT=FILE]... [--page-break 0|1|2] OUT.xlsx
//
// Builds a report as the program's report window does and writes its workbook. It starts
// as the program does (settings and language texts from the SystemData beside it;
// --language overrides the language), reads the layout file as start-up does (without
// --layout every layout setting keeps its default and no file is read) and lays the
// report out as the window's load does. Each photo is loaded into its slot as the photo
// dialog does and each measurement file is delivered to its data slot as a data window
// opened for that slot does, in the order given; a slot beyond the layout's counts is
// added first, as a dropped file adds one. SLOT counts from 0 (photos 0-9, data 0-29).
// The report is then paginated and written as the window's save does (--page-break
// overrides the layout's page-break mode; the report takes it at its load, as the window
// does).
//
// Prints one JSON object: "ok", "sheet" (the paper the report was laid out on),
// "pageCount", "header", "photos", "data", "bands" and, on failure, "message". Exit
// status 0 when the workbook was written, 1 when a file could not be read or the workbook
// could not be written (no file is left behind and an older OUT.xlsx stays as it was; the
// message goes to stderr too), 2 on a usage error. A message is in the settings'
// language (after --language) throughout, the words around its cause as the cause.
// --help prints the usage and exits 0.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/regular_file.h"
#include "program/frame_state.h"
#include "json_writer.h"
#include "processing/processing.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/marker_grid.h"
#include "report/page_model.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "report/slot_delivery.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"

namespace tq::reportbuild {
namespace {

using dump::JsonWriter;

struct Fill {
  bool photo = false;
  int16_t slot = 0;
  QString file;
};

struct Options {
  QString language;  // "JP", "EN" or empty (the settings' language)
  QString layout;
  std::vector<Fill> fills;
  std::optional<int16_t> pageBreak;
  QString out;
  bool help = false;  // --help: the usage, and nothing else
};

constexpr char kUsage[] =
    "usage: report-build [--language ja|en] [--layout LAYOUT.ini] [--photo SLOT=FILE]...\n"
    "                    [--data SLOT=FILE]... [--page-break 0|1|2] OUT.xlsx\n"
    "       report-build --help\n";

void Usage(const QString& why) {
  std::fprintf(stderr, "report-build: %s\n", why.toLocal8Bit().constData());
  std::fputs(kUsage, stderr);
}

// The text of a message in the settings' language.
QString InLanguage(const char* japanese, const char* english) {
  return QString::fromUtf8(SettingsLanguageIsJapanese() ? japanese : english);
}

// Why a file named on the command line cannot be opened at all: it is missing, or it is
// no regular file (a FIFO would never answer). Empty when it can be opened.
QString UnopenableFileCause(const QString& path) {
  if (!QFileInfo::exists(path)) return InLanguage("ファイルがありません", "File not found");
  if (!IsRegularFile(path)) return InLanguage("通常のファイルではありません", "Not a regular file");
  return QString();
}

std::optional<int> WholeNumber(const QString& text, int lowest, int highest) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < lowest || v > highest) return std::nullopt;
  return v;
}

std::optional<Options> ParseArguments(const QStringList& args) {
  Options o;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--help")) {
      o.help = true;
      return o;
    }
    if (!a.startsWith(QLatin1String("--"))) {
      if (!o.out.isEmpty()) {
        Usage(QStringLiteral("more than one output file"));
        return std::nullopt;
      }
      o.out = a;
      continue;
    }
    if (i + 1 >= args.size()) {
      Usage(a + QStringLiteral(" needs a value"));
      return std::nullopt;
    }
    const QString v = args[++i];
    bool ok = true;
    if (a == QLatin1String("--language")) {
      ok = v == QLatin1String("ja") || v == QLatin1String("en");
      o.language = v == QLatin1String("ja") ? QStringLiteral("JP") : QStringLiteral("EN");
    } else if (a == QLatin1String("--layout")) {
      o.layout = v;
      ok = !v.isEmpty();
    } else if (a == QLatin1String("--photo") || a == QLatin1String("--data")) {
      const bool photo = a == QLatin1String("--photo");
      const qsizetype eq = v.indexOf(QLatin1Char('='));
      const auto slot = eq > 0 ? WholeNumber(v.left(eq), 0, photo ? kPhotoSlots - 1 : kDataSlots - 1) : std::nullopt;
      ok = slot && eq + 1 < v.size();
      if (ok) o.fills.push_back({photo, int16_t(*slot), v.mid(eq + 1)});
    } else if (a == QLatin1String("--page-break")) {
      const auto mode = WholeNumber(v, 0, 2);
      ok = mode.has_value();
      if (ok) o.pageBreak = int16_t(*mode);
    } else {
      Usage(QStringLiteral("unknown option ") + a);
      return std::nullopt;
    }
    if (!ok) {
      Usage(QStringLiteral("bad value for ") + a + QStringLiteral(": ") + v);
      return std::nullopt;
    }
  }
  if (o.out.isEmpty()) {
    Usage(QStringLiteral("no output file"));
    return std::nullopt;
  }
  return o;
}

// Settings and language texts, the layout and the system tables, as start-up loads them.
bool Start(const Options& o, QString* message) {
  ReadMessageFailure failure;
  if (ReadMessage(SystemDataDir(), &failure) == 0) {
    *message = failure.description;
    return false;
  }
  if (!o.language.isEmpty() && o.language != gDefaultSettings.LanguageLoaded) {
    QFile file(LanguageFilePath(SystemDataDir(), o.language));
    if (!file.open(QIODevice::ReadOnly) || ReadLanguageTexts(file.readAll(), &failure) == 0) {
      *message = InLanguage("言語ファイルを読み込めません: ", "The language file could not be read: ") + file.fileName();
      return false;
    }
    gDefaultSettings.Language = gDefaultSettings.LanguageLoaded = o.language;
  }
  SetReportLayoutDefaults();
  if (!o.layout.isEmpty()) {
    ReportLayoutFailure layoutFailure;
    const QString unopenable = UnopenableFileCause(o.layout);
    if (!unopenable.isEmpty() || ReadReportLayout(o.layout, &layoutFailure) == 0) {
      *message = InLanguage("レイアウトファイルを読み込めません: ", "The layout file could not be read: ") + o.layout +
                 QStringLiteral(": ") + (unopenable.isEmpty() ? layoutFailure.description : unopenable);
      return false;
    }
  }
  if (!LoadSystemTables(SystemDataDir(), message)) {
    *message = QString::fromLatin1(kSystemTablesFailureText) + QStringLiteral(": ") + *message;
    return false;
  }
  return true;
}

// The texts the report window's boxes show after its load; the records' text fields
// stand for the boxes here.
void SetWindowTexts(bool japanese) {
  const ReportBoxTexts texts = ReportBoxDefaults(japanese);
  for (int i = 0; i < kHeaderItemCount; ++i) gHeaderItems[size_t(i)].Text = texts.header[size_t(i)];
  for (PhotoItem& p : gPhotoItems) {
    p.TitleText = texts.photoTitle;
    p.RemarkText = texts.photoRemark;
  }
  for (DataItem& d : gDataItems) {
    d.NoText = texts.dataNo;
    d.TitleText = texts.dataTitle;
    d.RemarkText = texts.dataRemark;
  }
}

class Report {
 public:
  // The window's load, with the page-break mode pageBreak when given.
  void load(std::optional<int16_t> pageBreak) {
    if (pageBreak) gPageBreak = *pageBreak;
    LoadReportModel(w_);
    SetWindowTexts(SettingsLanguageIsJapanese());
  }

  bool fill(const Fill& f, QString* message) {
    if (const QString cause = UnopenableFileCause(f.file); !cause.isEmpty()) {
      *message = cause + QStringLiteral(": ") + f.file;
      return false;
    }
    addUntilUsed(f.photo ? kReportPhoto : kReportData, f.slot);
    return f.photo ? loadPhoto(f.slot, f.file, message) : deliver(f.slot, f.file, message);
  }

  bool save(const QString& out, QString* message) {
    if (const auto error = SaveExcelReport(w_, pictures_, out)) {
      *message = error->description;
      return false;
    }
    return true;
  }

  int32_t pageCount() const { return w_.pageCount; }

 private:
  static bool used(int16_t kind, int16_t slot) {
    return kind == kReportPhoto ? gPhotoItems[size_t(slot)].Used == 1 : gDataItems[size_t(slot)].Used == 1;
  }

  // As a dropped file adds its slot: after the slot before it, until the slot is used.
  void addUntilUsed(int16_t kind, int16_t slot) {
    while (!used(kind, slot)) {
      const int16_t reference = slot > 0 && used(kind, int16_t(slot - 1)) ? int16_t(slot - 1) : int16_t(-1);
      if (AddReportItem(w_, kind, reference) < 0) return;
    }
  }

  bool loadPhoto(int16_t slot, const QString& file, QString* message) {
    QString why;
    if (!LoadReportPhoto(slot, file, pictures_, &why)) {
      *message = InLanguage("写真を読み込めません: ", "The picture could not be read: ") + file + QStringLiteral(": ") + why;
      return false;
    }
    PaginateReport(w_);
    return true;
  }

  // The hand-off of a data window opened for the slot, and the report window's
  // activation that takes the delivered slot in.
  bool deliver(int16_t slot, const QString& file, QString* message) {
    QString why;
    const std::unique_ptr<LoadedMeasurement> loaded = LoadForReport(file, &why);
    if (!loaded) {
      *message = InLanguage("測定ファイルを読み込めません: ", "The measurement could not be read: ") + file +
                 QStringLiteral(": ") + why;
      return false;
    }
    DeliverToReportSlot(slot, loaded->source(), pictures_);
    TakeInDeliveredSlots(w_);
    return true;
  }

  ReportWorkState w_;
  ReportPictures pictures_;
};

void WriteRecords(JsonWriter& j) {
  auto i = [&j](const char* name, int64_t v) {
    j.key(name);
    j.value(v);
  };
  auto s = [&j](const char* name, const QString& v) {
    j.key(name);
    j.value(v);
  };
  j.key("header");
  j.beginArray();
  for (int n = 0; n < kHeaderItemCount; ++n) {
    const HeaderItem& h = gHeaderItems[size_t(n)];
    if (h.Show != 1) continue;
    j.beginObject();
    i("item", n);
    i("Row", h.Row);
    i("Column", h.Column);
    i("Width", h.Width);
    s("Text", h.Text);
    j.endObject();
  }
  j.endArray();

  j.key("photos");
  j.beginArray();
  for (int n = 0; n < kPhotoSlots; ++n) {
    const PhotoItem& p = gPhotoItems[size_t(n)];
    if (p.Used != 1) continue;
    j.beginObject();
    i("slot", n);
    i("Used", p.Used);
    i("PictureLoaded", p.PictureLoaded);
    i("Direction", p.Direction);
    i("Column", p.Column);
    i("Row", p.Row);
    i("PictureWidth", p.PictureWidth);
    i("PictureHeight", p.PictureHeight);
    i("ItemWidth", p.ItemWidth);
    i("ItemHeight", p.ItemHeight);
    i("ShowTitle", p.ShowTitle);
    i("TitleRow", p.TitleRow);
    s("TitleText", p.TitleText);
    i("PictureRow", p.PictureRow);
    i("ShowRemark", p.ShowRemark);
    i("RemarkRow", p.RemarkRow);
    s("RemarkText", p.RemarkText);
    j.endObject();
  }
  j.endArray();

  j.key("data");
  j.beginArray();
  for (int n = 0; n < kDataSlots; ++n) {
    const DataItem& d = gDataItems[size_t(n)];
    if (d.Used != 1) continue;
    j.beginObject();
    i("slot", n);
    i("Used", d.Used);
    i("HasImage", d.HasImage);
    i("ImageRows", d.ImageRows);
    i("Column", d.Column);
    i("Row", d.Row);
    i("Width", d.Width);
    i("ItemHeight", d.ItemHeight);
    i("ShowNo", d.ShowNo);
    i("NoRow", d.NoRow);
    s("NoText", d.NoText);
    i("ShowTitle", d.ShowTitle);
    i("TitleColumn", d.TitleColumn);
    i("TitleRow", d.TitleRow);
    s("TitleText", d.TitleText);
    i("ImageRow", d.ImageRow);
    i("ShowMarkers", d.ShowMarkers);
    i("Table0", d.Table0);
    i("Table1", d.Table1);
    i("Table2", d.Table2);
    i("Table0Row", d.Table0Row);
    i("Table1Row", d.Table1Row);
    i("Table2Row", d.Table2Row);
    i("Model", d.Model);
    i("DefaultTableRows", d.DefaultTableRows);
    i("Table0Rows", d.Table0Rows);
    i("Table1Rows", d.Table1Rows);
    i("Table2Rows", d.Table2Rows);
    i("Table0Markers", d.Table0Markers);
    i("Table1Markers", d.Table1Markers);
    i("Table2Markers", d.Table2Markers);
    i("ShowRemark", d.ShowRemark);
    i("RemarkRow", d.RemarkRow);
    s("RemarkText", d.RemarkText);
    j.key("grids");
    j.beginArray();
    for (const MarkerGrid& g : gMarkerGrids[size_t(n)]) {
      j.beginObject();
      i("Cols", g.Cols());
      i("Rows", g.Rows());
      j.endObject();
    }
    j.endArray();
    j.endObject();
  }
  j.endArray();

  j.key("bands");
  j.beginArray();
  for (int b = 1; b <= kBandCount; ++b) {
    const BandRow& row = gBandTable[size_t(b)];
    if (row[1] == 0) continue;
    j.inlineArray(std::vector<int64_t>(row.begin() + 1, row.end()));
  }
  j.endArray();
}

int Run(const Options& o) {
  QString message;
  Report report;
  bool ok = Start(o, &message);
  if (ok) {
    report.load(o.pageBreak);
    for (const Fill& f : o.fills) {
      ok = report.fill(f, &message);
      if (!ok) break;
    }
  }
  ok = ok && report.save(o.out, &message);

  JsonWriter j;
  j.beginObject();
  j.key("ok");
  j.value(ok);
  j.key("sheet");
  j.value(gReportSheet);
  j.key("pageCount");
  j.value(int64_t(report.pageCount()));
  WriteRecords(j);
  if (!ok) {
    j.key("message");
    j.value(message);
  }
  j.endObject();
  std::fwrite(j.text().constData(), 1, size_t(j.text().size()), stdout);
  std::fflush(stdout);
  if (!ok) {
    QString lines = message;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "report-build: %s\n", lines.toLocal8Bit().constData());
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace tq::reportbuild

int main(int argc, char** argv) {
  // Composing the measurement images draws text: a GUI application without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  tq::InstallProcessingHooks();
  const auto options = tq::reportbuild::ParseArguments(QGuiApplication::arguments());
  if (!options) return 2;
  if (options->help) {
    std::fputs(tq::reportbuild::kUsage, stdout);
    return 0;
  }
  return tq::reportbuild::Run(*options);
}

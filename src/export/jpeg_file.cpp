/*
 * Writes what an export leaves behind. SaveJPGFile picks the M30 or M50 path by the measurement.
 * SaveJpgFile resolves a "def" name and folder, writes the JPEG unless the output form is 1, and
 * in form 0 writes the marker CSV when the list shows markers. Form 1 goes to the installed
 * workbook writer instead. Only after every one of these succeeds is MjD written into the
 * measurement's date text. MarkerCsv builds the CSV bytes behind the public CSV functions. The
 * workbook writer is one function-local static that SetImageWorkbookWriter replaces and
 * SaveJpgFile reads.
 */
#include "export/jpeg_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>
#include <cstdlib>

#include "systemdata/language_texts.h"
#include "export/compose.h"
#include "markers/marker_list.h"
#include "platform/codepage.h"
#include "view/coordinates.h"
#include "view/view_text.h"

namespace tq {

bool gExcelOneSheet = false;

namespace {

ImageWorkbookWriter& WorkbookWriter() {
  // The writer is created on first use and then shared by the setter, the query and SaveJpgFile.
  static ImageWorkbookWriter writer;
  return writer;
}

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

struct CsvMarker {
  int number;
  int32_t X;
  int32_t Y;
};

// Collects the used markers in slot or list order, keeps those inside SL..EL, converts each to
// distance, depth or time and pitch, and appends each value to its row string; the rows and the
// marker list's statistics labels make the file.
std::optional<QByteArray> MarkerCsv(const Measurement& m, const MarkerListSummary& list, int32_t SL,
                                    int32_t EL, int16_t DChk, bool m50) {
  const DataInfo& d = m.dataInfo;
  const auto& E = gLanguageTexts.MarkerList;
  const bool wide = IsWideRange(d.ViewRange);

  // 1. The markers in order.
  std::vector<CsvMarker> markers;
  if (m50) {
    if (list.markerGroup < 0 || list.markerGroup >= kMarkerGroupsM50) return std::nullopt;
    const auto& group = m.markersM50[size_t(list.markerGroup)];
    // Slots are counted from 1; slot 0 of a group is not read.
    for (int s = 1; s <= kMarkerSlotsM50; ++s) {
      if (group[size_t(s)].Used != 0) markers.push_back({s, group[size_t(s)].X, group[size_t(s)].Y});
    }
  } else {
    for (size_t i = 0; i < m.markersM30.size(); ++i) {
      const MarkerM30& mk = m.markersM30[i];
      if (!mk.isEmpty()) markers.push_back({int(i) + 1, mk.X, mk.Y});
    }
  }

  QString numbers, distances, depths, pitches;
  bool any = false;
  bool havePrevious = false;
  double previous = 0;
  for (const CsvMarker& mk : markers) {
    // 2. Inside the range?
    const int64_t c0 = wide ? mk.X / 2 : mk.X;
    // SL and EL are 1-based columns and c0 is 0-based: with SL 1 and EL 100, columns 0..99 pass,
    // which in a wide range are traces 0..199.
    if (c0 < int64_t(SL) - 1 || c0 > int64_t(EL) - 1) continue;
    // 3. Position.
    std::optional<int32_t> column;
    double r;
    if (m50) {
      // DChk 1 keeps the window's own distances; any other value measures from the start of the
      // cut, found from SL.
      if (DChk == 1) {
        column = TraceToColumnM50(d, mk.X);
      } else {
        const auto start = GetXPosM50r(d, SL);
        if (!start) return std::nullopt;
        column = TraceToColumnM50(d, mk.X - *start);
      }
      // An M50 row maps to 2 * Y + 1, so Y 10 gives 21.
      r = 2.0 * mk.Y + 1;
    } else {
      if (DChk == 1) {
        // M30 markers are 0-based traces, and the conversion takes them 1-based.
        column = TraceToColumnM30(d, mk.X + 1);
      } else {
        const auto start = GetXPosM30r(d, SL);
        if (!start) return std::nullopt;
        column = TraceToColumnM30(d, mk.X - *start + 1);
      }
      r = mk.Y;
    }
    if (!column) return std::nullopt;
    // After the call, x, z and t are read as the marker's distance, depth and time.
    double x = *column, z = r, t = 0;
    const bool ok = m50 ? CalcPositionM50(d, m.traceCapacity, DepthTableLookupM50(), x, z, t)
                        : CalcPositionM30(d, DepthTableLookupM30(), x, z, t);
    if (!ok) return std::nullopt;
    // 4. Values.
    any = true;
    numbers += QLatin1Char(',') + QString::number(mk.number);
    // A value is appended only when DistanceInUnit can format it.
    if (const auto text = DistanceInUnit(d.XUnit, x)) distances += QLatin1Char(',') + *text;
    // A positive Er gives a depth row; otherwise the row holds the time to two decimals, with "ns"
    // only for M50.
    if (d.Er > 0) {
      if (const auto text = DepthInUnit(d.YUnit, z)) depths += QLatin1Char(',') + *text;
    } else {
      depths += QLatin1Char(',') + FormatFixed(t, 2) + (m50 ? QStringLiteral("ns") : QString());
    }
    // The first marker in the range has pitch 0, and each later one the distance from the previous
    // marker kept: x 1.0, 3.5 and 2.0 give 0, 2.5 and 1.5.
    const double pitch = havePrevious ? std::abs(x - previous) : 0.0;
    if (const auto text = DistanceInUnit(d.XUnit, pitch)) pitches += QLatin1Char(',') + *text;
    previous = x;
    havePrevious = true;
  }
  // 5. Nothing in the range: no file.
  if (!any) return QByteArray();

  // 6. The nine lines.
  const bool timeAxis = d.XScale != 0;
  const bool depth = d.Er > 0;
  const QString unitX = QStringLiteral(" (") + d.XUnit + QLatin1Char(')');
  const QString crlf = QStringLiteral("\r\n");
  QString text;
  text += Quoted(E[0]) + numbers + crlf;
  text += Quoted(timeAxis ? E[3] + QStringLiteral(" (s)") : E[1] + unitX) + distances + crlf;
  text += Quoted(depth ? E[2] + QStringLiteral(" (") + d.YUnit + QLatin1Char(')')
                       : E[4] + QStringLiteral(" (ns)")) +
          depths + crlf;
  text += Quoted(E[9] + (timeAxis ? QStringLiteral(" (s)") : unitX)) + pitches + crlf;
  // The header row of the list is not a marker, so listCount 4 writes 3.
  text += Quoted(E[13]) + QLatin1Char(',') + QString::number(list.listCount - 1) + crlf;
  text += QLatin1Char(',') + Quoted(depth ? E[2] : E[4]) + QLatin1Char(',') + Quoted(E[9]) + crlf;
  for (int row = 0; row < 3; ++row) {
    // Each statistics row pairs a depth label (4..6) with a pitch label (7..9).
    text += Quoted(E[size_t(10 + row)]) + QLatin1Char(',') + Quoted(list.lblMaker[size_t(4 + row)]) +
            QLatin1Char(',') + Quoted(list.lblMaker[size_t(7 + row)]) + crlf;
  }
  return AnsiEncode(text);
}

int32_t WriteMarkerCsv(const QString& path, const Measurement& m, const MarkerListSummary& list, int32_t SL,
                       int32_t EL, int16_t DChk, bool m50, bool* written) {
  // The flag is cleared first, so every failure and the empty case both report no file.
  if (written) *written = false;
  const std::optional<QByteArray> bytes = MarkerCsv(m, list, SL, EL, DChk, m50);
  if (!bytes) return 1;
  if (bytes->isEmpty()) return 0;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  // A short write or a failed commit leaves QSaveFile to discard its temporary file.
  if (file.write(*bytes) != bytes->size() || !file.commit()) return 1;
  if (written) *written = true;
  return 0;
}

SaveJpgOutcome SaveJpgFile(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                           const SaveJpgRequest& request, bool m50) {
  SaveJpgOutcome out;
  // 1, 2. Default name and folder.
  out.FName = request.FName;
  out.fpath = request.fpath;
  // "def" takes the name from the title in fileName[1] and the folder from the path in
  // fileName[0].
  if (out.FName == QLatin1String("def")) {
    const std::optional<QString> name = DefaultExportName(m.fileName[1]);
    if (!name) return out;
    out.FName = *name;
  }
  if (out.fpath == QLatin1String("def")) out.fpath = FolderOfPath(m.fileName[0]);
  const QString base = ExportBasePath(out.fpath, out.FName);
  // 3, 4. The JPEG.
  out.jpegFilePath = request.MFChk == 1 ? QString() : base + QStringLiteral(".jpg");
  if (!out.jpegFilePath.isEmpty() && !SaveJpegImage(pics, out.jpegFilePath)) return out;
  // 5. The marker CSV.
  if (request.MFChk == 0 && list.listCount > 1) {
    const QString csv = base + QStringLiteral(".csv");
    const int32_t r = m50 ? WriteMarkerCsvM50(csv, m, list, request.SL, request.EL, request.DChk, &out.csvWritten)
                          : WriteMarkerCsvM30(csv, m, list, request.SL, request.EL, request.DChk, &out.csvWritten);
    // Each early return leaves ok false and the measurement's date untouched.
    if (r > 0) return out;
  }
  // 6. The image workbook.
  if (request.MFChk == 1) {
    const ImageWorkbookWriter& writer = WorkbookWriter();
    // With no writer installed, form 1 fails.
    if (!writer) return out;
    ImageWorkbookRequest w;
    w.measurement = &m;
    w.image = &pics;
    w.list = &list;
    w.basePath = base;
    w.SL = request.SL;
    w.EL = request.EL;
    w.DChk = request.DChk;
    w.TopFlg = request.TopFlg;
    w.EndFlg = request.EndFlg;
    w.oneSheet = gExcelOneSheet;
    if (writer(w) > 0) return out;
  }
  // 7. The measurement date: compared as calendar dates. A null MjD is the measurement's
  // own date text (one that is no date), which stays as it stands.
  if (request.MjD.isValid() && MeasurementDate(m.dataInfo) != request.MjD) {
    m.dataInfo.Date = ShortDateText(request.MjD);
    out.dateChanged = true;
  }
  out.ok = true;
  return out;
}

}  // namespace

std::optional<QString> DefaultExportName(const QString& title) {
  // A title of 3 or fewer characters has no extension to split off; "SCAN.WQD" gives "SCAN_WQD".
  if (title.size() < 4) return std::nullopt;
  return title.left(title.size() - 4) + QLatin1Char('_') + title.right(3);
}

QString FolderOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash);
}

QString ExportBasePath(const QString& fpath, const QString& FName) {
  if (fpath.endsWith(QLatin1Char('/'))) return fpath + FName;
  return fpath + QLatin1Char('/') + FName;
}

std::optional<QByteArray> MarkerCsvM30(const Measurement& m, const MarkerListSummary& list, int32_t SL,
                                       int32_t EL, int16_t DChk) {
  return MarkerCsv(m, list, SL, EL, DChk, false);
}

std::optional<QByteArray> MarkerCsvM50(const Measurement& m, const MarkerListSummary& list, int32_t SL,
                                       int32_t EL, int16_t DChk) {
  return MarkerCsv(m, list, SL, EL, DChk, true);
}

int32_t WriteMarkerCsvM30(const QString& path, const Measurement& m, const MarkerListSummary& list,
                          int32_t SL, int32_t EL, int16_t DChk, bool* written) {
  return WriteMarkerCsv(path, m, list, SL, EL, DChk, false, written);
}

int32_t WriteMarkerCsvM50(const QString& path, const Measurement& m, const MarkerListSummary& list,
                          int32_t SL, int32_t EL, int16_t DChk, bool* written) {
  return WriteMarkerCsv(path, m, list, SL, EL, DChk, true, written);
}

bool SaveJpegImage(const QImage& image, const QString& path) {
  if (image.isNull()) return false;
  {
    // The inner scope closes the first QSaveFile before the bitmap attempt opens the same path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(kJpegQuality);
    if (writer.write(image) && file.commit()) return true;
    // Dropping the temporary file leaves any older file at path as it was.
    file.cancelWriting();
  }
  // The encoder failed: the picture as a bitmap under the same name.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "bmp");
  return writer.write(image) && file.commit();
}

void SetImageWorkbookWriter(ImageWorkbookWriter writer) { WorkbookWriter() = std::move(writer); }
bool HasImageWorkbookWriter() { return bool(WorkbookWriter()); }

SaveJpgOutcome SaveJPGFileM30(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                              const SaveJpgRequest& request) {
  return SaveJpgFile(m, pics, list, request, false);
}

SaveJpgOutcome SaveJPGFileM50(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                              const SaveJpgRequest& request) {
  return SaveJpgFile(m, pics, list, request, true);
}

SaveJpgOutcome SaveJPGFile(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                           const SaveJpgRequest& request) {
  return m.isM50() ? SaveJPGFileM50(m, pics, list, request) : SaveJPGFileM30(m, pics, list, request);
}

}  // namespace tq

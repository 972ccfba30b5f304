/*
 * Writes a QTZ-M50 measurement as CSV text through a QSaveFile, so the file at path is replaced
 * only when commit succeeds, and each failure path shown cancels the write. ExportDataCsv emits,
 * in order, the key line and header values, a marker line with X, Y and Group for each header
 * slot, the trace positions in mm, a line of each column's element 0, and then one line per sample
 * with its depth, the three reference rows and every trace. LineWriter adds CR LF to each line and
 * writes the lines out in blocks of about a mebibyte, so the caller must flush before committing.
 * FormatCsvNumber renders the floating values with a fixed count of significant digits.
 */
#include "measurement/data_csv.h"

#include <QSaveFile>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "measurement/header_texts.h"
#include "platform/codepage.h"

namespace tq {

namespace {

// Traces beyond this count are not written: c caps XSize at it, and negative sizes give zero
// columns.
constexpr int kMaxCsvTraces = 8000;
// Distance in mm between neighbouring traces, used only for the positions line.
constexpr float kTracePitchMm = 2.5f;

const char kKeyLine[] =
    "Moodel,SensorVer,AppVer,Ser,Date,GPS_Data,GPS_Ido,GPS_Keido,DataNo,XSize,YSize,Mode,XAdjust,Er, "
    "Sens, Stc, ViewSetting, ProcessingLine, MeasurePrcs, ProcessingLine, PeakProcessing, ViewColor, Tire, Handle, "
    "Dir, DX, Range, XUnit, YUnit, Filtermode, CompanyName, UserName, Location, Region, MeasDir, Speed,";

// Appends v in decimal, with no locale; 24 characters hold any int64_t with its sign.
void AppendInt(QByteArray& out, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr - buf);
}

// Dotted version text: bytes {1, 2, 3} give "1.2.3".
template <size_t N>
QByteArray VersionText(const std::array<uint8_t, N>& v) {
  QByteArray out;
  for (size_t i = 0; i < N; ++i) {
    if (i) out.append('.');
    AppendInt(out, v[i]);
  }
  return out;
}

// A fixed-length code-page field read back whole, padding included.
template <size_t N>
QString FixedText(const std::array<uint8_t, N>& field) {
  return AnsiDecode(QByteArrayView(reinterpret_cast<const char*>(field.data()), qsizetype(N)));
}

template <size_t N>
QString CommentText(const std::array<uint8_t, N>& field) {
  return Utf8Decode(QByteArrayView(reinterpret_cast<const char*>(field.data()), qsizetype(N)));
}

class LineWriter {
 public:
  explicit LineWriter(QSaveFile& file) : file_(file) {}
  bool line(const QByteArray& bytes) {
    buffer_.append(bytes);
    buffer_.append("\r\n", 2);
    // Lines collect in the buffer; once it reaches 1 MiB it is written out, and the result is
    // false only when that write came up short.
    return buffer_.size() < (1 << 20) || flush();
  }
  bool line(const QString& text) { return line(AnsiEncode(text)); }
  bool flush() {
    const bool ok = file_.write(buffer_) == buffer_.size();
    buffer_.clear();
    return ok;
  }

 private:
  QSaveFile& file_;
  QByteArray buffer_;
};

}  // namespace

QByteArray FormatCsvNumber(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  if (value == 0.0) return "0";
  char buf[64];
  // With digits - 1 decimals, %e yields exactly `digits` significant digits of the magnitude,
  // already rounded; the sign is added back below.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  // buf: d.ddddde[+-]xx
  QByteArray mantissa;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mantissa.append(*p);
  // The exponent follows the 'e'; trailing zeros are dropped next, so "1.500000e+00" leaves the
  // mantissa "15".
  const int exponent = std::atoi(p + 1);
  while (mantissa.size() > 1 && mantissa.endsWith('0')) mantissa.chop(1);

  QByteArray out;
  if (value < 0) out.append('-');
  // Exponent form when the value needs more than `digits` integer digits or is below 1e-4:
  // 0.000012 at 7 digits gives mantissa 12, exponent -5, written 1.2E-05.
  if (exponent >= digits || exponent < -4) {
    out.append(mantissa[0]);
    if (mantissa.size() > 1) {
      out.append('.');
      out.append(mantissa.mid(1));
    }
    out.append('E');
    out.append(exponent < 0 ? '-' : '+');
    char e[16];
    std::snprintf(e, sizeof e, "%02d", std::abs(exponent));
    out.append(e);
  } else if (exponent >= 0) {
    // Plain form with exponent + 1 integer digits: 1500 gives mantissa 15 and exponent 3, padded
    // to 1500; 12.5 gives 125 and exponent 1, written 12.5.
    const qsizetype intDigits = exponent + 1;
    if (mantissa.size() <= intDigits) {
      out.append(mantissa);
      out.append(QByteArray(intDigits - mantissa.size(), '0'));
    } else {
      out.append(mantissa.left(intDigits));
      out.append('.');
      out.append(mantissa.mid(intDigits));
    }
  } else {
    // Exponents -1 to -4 put -exponent - 1 zeros after the point: 0.0025 has mantissa 25 and
    // exponent -3, written 0.0025.
    out.append("0.");
    out.append(QByteArray(-exponent - 1, '0'));
    out.append(mantissa);
  }
  return out;
}

QString DataCsvDefaultName(const QString& fileName) {
  if (fileName.endsWith(QLatin1String(".CSV"), Qt::CaseInsensitive)) return fileName;
  return fileName + QLatin1String(".CSV");
}

bool ExportDataCsv(const QString& path, const Measurement& m, const DepthColumnLookup& depthColumn) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  LineWriter out(file);
  const ZtxHeader& h = m.ztxHeader;
  // Every failure returns through fail, which discards the temporary file so any older file at
  // path stays as it was.
  auto fail = [&file] {
    file.cancelWriting();
    return false;
  };
  auto single = [](float v) { return FormatCsvNumber(double(v), 7); };

  // Header values.
  out.line(QByteArray(kKeyLine));
  {
    QStringList values;
    auto add = [&values](const QString& v) { values.append(v); };
    auto num = [&add](int64_t v) { add(QString::number(v)); };
    auto text = [&add](const QByteArray& v) { add(QString::fromLatin1(v)); };
    num(h.Moodel);
    text(VersionText(h.SensorVer));
    text(VersionText(h.AppVer));
    add(FixedText(h.Ser));
    add(FixedText(h.Date));
    add(FixedText(h.GPS_Data));
    add(FixedText(h.GPS_Ido));
    add(FixedText(h.GPS_Keido));
    num(h.DataNo);
    num(h.XSize);
    num(h.YSize);
    num(h.Mode);
    num(h.XAdjust);
    text(single(h.Er));
    num(h.Sens);
    num(h.Stc);
    num(h.ViewSetting);
    num(h.Processing);
    num(h.MeasurePrcs);
    num(h.ProcessingLine);
    num(h.PeakProcessing);
    num(h.ViewColor);
    num(h.Tire);
    num(h.Handle);
    num(h.Dir);
    text(single(h.DX));
    text(single(h.Range));
    num(h.XUnit);
    num(h.YUnit);
    num(h.Filtermode);
    add(CommentText(h.CompanyName));
    add(CommentText(h.UserName));
    add(CommentText(h.Location));
    add(CommentText(h.Region));
    num(h.MeasDir);
    num(h.Speed);
    out.line(values.join(QLatin1Char(',')));
  }
  // A line of one comma separates the header values from the marker line, and the marker line from
  // the trace block.
  out.line(QByteArray(","));
  {
    QByteArray markers("marker");
    for (const ZtxMarkerSlot& s : h.Markers) {
      markers.append(',');
      AppendInt(markers, s.X);
      markers.append(',');
      AppendInt(markers, s.Y);
      markers.append(',');
      AppendInt(markers, s.Group);
    }
    out.line(markers);
  }
  out.line(QByteArray(","));

  // Trace columns.
  const int c = std::max(0, std::min(h.XSize, kMaxCsvTraces));
  const bool reverse = h.Dir != 0;
  {
    QByteArray positions = AnsiEncode(QString::fromUtf8("深さ(mm),固定表面波,ユーザー表面波,減算ライン"));
    // Reversed, positions run down from XSize x 2.5; otherwise they run up from 2.5, or, when
    // XSize exceeds the cap, from (XSize - 8000) x 2.5.
    float x = reverse ? float(h.XSize) * kTracePitchMm
                      : (h.XSize <= kMaxCsvTraces ? kTracePitchMm : float(h.XSize - kMaxCsvTraces) * kTracePitchMm);
    for (int col = 0; col < c; ++col) {
      positions.append(',');
      positions.append(single(x));
      x = reverse ? x - kTracePitchMm : x + kTracePitchMm;
    }
    out.line(positions);
  }

  const TraceMatrix& raw = m.raw768M50;
  // Aborts unless the matrix holds rows -3 and 0 and columns up to kSamplesM50, and then unless it
  // has a row for each of the c traces.
  if (raw.empty() || !raw.hasRow(-3) || !raw.hasRow(0) || raw.lastCol() < kSamplesM50) return fail();
  if (c > raw.lastRow()) return fail();
  // Column col reads trace col + 1, or c - col when reversed: with c = 3 reversed, the columns
  // hold traces 3, 2, 1.
  auto traceOf = [&](int col) { return reverse ? c - col : col + 1; };
  {
    QByteArray flags(" ,");
    AppendInt(flags, raw.at(0, 0));
    flags.append(',');
    AppendInt(flags, raw.at(-1, 0));
    flags.append(',');
    AppendInt(flags, raw.at(-3, 0));
    for (int col = 0; col < c; ++col) {
      flags.append(',');
      AppendInt(flags, raw.at(traceOf(col), 0));
    }
    out.line(flags);
  }

  // lrint rounds in the current mode, by default halves to even: an Er of 6.25 gives 62.5, which
  // becomes 62.
  const long k = std::lrint(m.dataInfo.Er * 10.0);  // halves to even
  // The range check keeps the conversion to int exact; a missing lookup or column fails the
  // export.
  const double* depth = depthColumn && k >= INT32_MIN && k <= INT32_MAX ? depthColumn(int(k)) : nullptr;
  if (!depth) return fail();
  // Row pointers are fetched once, so the sample loop only indexes them.
  std::vector<const int32_t*> rows(static_cast<size_t>(c));
  for (int col = 0; col < c; ++col) rows[size_t(col)] = raw.row(traceOf(col));
  const int32_t* r0 = raw.row(0);
  const int32_t* r1 = raw.row(-1);
  const int32_t* r3 = raw.row(-3);
  QByteArray line;
  for (int j = 1; j <= kSamplesM50; ++j) {
    line.clear();
    // Sample j reads element 2j - 1 of the doubled-row depth column at 15 significant digits:
    // sample 1 reads element 1, sample 2 element 3.
    line.append(FormatCsvNumber(depth[2 * j - 1], 15));
    line.append(',');
    AppendInt(line, r0[j]);
    line.append(',');
    AppendInt(line, r1[j]);
    line.append(',');
    AppendInt(line, r3[j]);
    for (const int32_t* row : rows) {
      line.append(',');
      AppendInt(line, row[j]);
    }
    // A failed buffered write ends the export and cancels the file.
    if (!out.line(line)) return fail();
  }
  if (!out.flush()) return fail();
  // The remaining buffer must be written before commit, which replaces the file at path only at
  // this point.
  return file.commit();
}

}  // namespace tq

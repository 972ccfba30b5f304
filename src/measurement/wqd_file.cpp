/*
 * Reads and writes WQD files, the store for a QTZ-M30 measurement. ReadWqdBytes walks the text
 * part with FieldReader, one key field and one value field per record, and fills copies of the
 * data info and the M30 marker list until the key MAINDATA. It then takes the traces by position
 * from the end of the file, so the bytes between the text part and the traces are never parsed as
 * fields. Only when everything has been read do the copies and the new matrices replace those of
 * the measurement. PackWqdFile writes the same records in a fixed order, followed by the raw rows,
 * and WriteWqdFile hands the result to QSaveFile.
 */
#include "measurement/wqd_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "measurement/m30_text_file.h"
#include "measurement/text_routines.h"
#include "measurement/txd_file.h"
#include "platform/codepage.h"

namespace tq {

using namespace m30io;

namespace {

// Example: a row of 513 words is 1026 bytes, so a file with TraceCount 100 ends in 102 such rows,
// 104652 bytes.
constexpr int kRowWords = kSamplesM30 + 1;  // flag word and 512 samples
constexpr qint64 kRowBytes = 2 * kRowWords;

// Comma-separated fields as the text part writes them: fields end at a comma or a line
// end; blanks before a field are skipped; a field that begins with a double quote runs
// to the next double quote (commas and line breaks included), and whatever follows the
// closing quote up to the next comma or line end is dropped.
class FieldReader {
 public:
  // Keeps a pointer into bytes, so the array must outlive the reader and stay unchanged while it
  // is used.
  explicit FieldReader(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

  // The next field; false when the data ends before it.
  bool next(QByteArrayView& field) {
    while (pos_ < size_ && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
    // Blanks up to the end of the data count as no field, so an empty field after the last
    // delimiter is never returned.
    if (pos_ >= size_) return false;
    if (data_[pos_] == '"') {
      const qsizetype start = ++pos_;
      const void* q = std::memchr(data_ + start, '"', size_t(size_ - start));
      // A quoted field without a closing quote runs to the end of the data; the position then
      // stays at the end, and the next call returns false.
      const qsizetype end = q ? static_cast<const char*>(q) - data_ : size_;
      field = QByteArrayView(data_ + start, end - start);
      pos_ = q ? end + 1 : size_;
      while (pos_ < size_ && !isDelimiter(data_[pos_])) ++pos_;
    } else {
      const qsizetype start = pos_;
      while (pos_ < size_ && !isDelimiter(data_[pos_])) ++pos_;
      field = QByteArrayView(data_ + start, pos_ - start);
    }
    // A CR LF pair is consumed as one delimiter, so a Windows line end yields no empty field.
    skipDelimiter();
    return true;
  }
  // Counts every unconsumed byte, the binary trace part included, so ReadWqdBytes can use it only
  // as an upper bound.
  qsizetype remaining() const { return size_ - pos_; }

 private:
  static bool isDelimiter(char c) { return c == ',' || c == '\r' || c == '\n'; }
  void skipDelimiter() {
    if (pos_ >= size_) return;
    if (data_[pos_] == '\r') {
      ++pos_;
      if (pos_ < size_ && data_[pos_] == '\n') ++pos_;
    } else {
      ++pos_;  // comma or lone LF
    }
  }

  const char* data_;
  qsizetype size_;
  qsizetype pos_ = 0;
};

// Keys compare with the blanks around them removed, in upper case.
QString KeyOf(QByteArrayView field) {
  // Only spaces are trimmed here. Leading tabs were already skipped by FieldReader, but trailing
  // tabs stay, and the key then matches none of the known ones.
  const QString key = AnsiDecode(field);
  qsizetype a = 0, b = key.size();
  while (a < b && key[a] == u' ') ++a;
  while (b > a && key[b - 1] == u' ') --b;
  return key.mid(a, b - a).toUpper();
}

// On failure out is untouched; the caller then fails the whole read.
bool ReadInt16(QByteArrayView field, int16_t& out) {
  const auto v = ParseInt16(AnsiDecode(field));
  if (!v) return false;
  out = int16_t(*v);
  return true;
}

// Parses a 32-bit integer and converts it to the type T of the destination.
template <typename T>
bool ReadInt32(QByteArrayView field, T& out) {
  const auto v = ParseInt32(AnsiDecode(field));
  if (!v) return false;
  out = T(*v);
  return true;
}

// Little-endian, low byte first: the bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1.
int16_t LoadWord(const char* p) {
  return int16_t(uint16_t(uint8_t(p[0])) | uint16_t(uint16_t(uint8_t(p[1])) << 8));
}

// Inverse of LoadWord: the low byte is written first.
void StoreWord(char* p, int16_t w) {
  p[0] = char(uint16_t(w) & 0xFF);
  p[1] = char(uint16_t(w) >> 8);
}

}  // namespace

QString NormalizeWqdDate(const QString& text) {
  // One date conversion for the device files: the TXD reader's.
  const QString date = TxdDateText(text);
  // Text that TxdDateText cannot read is kept as it stands, so it survives a read and write round
  // trip.
  return date.isEmpty() ? text : date;
}

// Worked examples: 6.8f widens to about 6.80000019, and to_chars gives "6.800000e+00". The digits
// "6800000" lose their trailing zeros to "68", and exponent 0 leaves one integer digit, giving
// "6.8". 0.125f gives "1.250000e-01", digits "125" and exponent -1, giving "0.125".
QByteArray FormatWqdSingle(float value) {
  // This also catches -0.0f, which the steps below would write as "-0".
  if (value == 0.0f) return QByteArrayLiteral("0");
  // Seven significant digits in scientific form, then laid out without an exponent.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, double(value),
                                 std::chars_format::scientific, 6);
  const std::string sci(buf, res.ptr);
  const bool negative = sci[0] == '-';
  const size_t mant = negative ? 1 : 0;
  const size_t ePos = sci.find('e');
  std::string digits;
  for (size_t i = mant; i < ePos; ++i)
    if (sci[i] != '.') digits += sci[i];
  const int exponent = std::stoi(sci.substr(ePos + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  if (exponent >= 0) {
    const size_t intDigits = size_t(exponent) + 1;
    // With fewer digits than integer places, zeros are appended and no decimal point is written:
    // 12000 gives the digits "12" and exponent 4, padded to five places as "12000".
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  } else {
    // A negative exponent e puts -e - 1 zeros after the point: 1.5e-3 gives digits "15" and the
    // text "0.0015".
    out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
  }
  return QByteArray::fromStdString(out);
}

bool ReadWqdBytes(const QByteArray& bytes, Measurement& m) {
  // All parsing goes into the copies di and markers, and m is assigned only at the end, so any
  // return of false leaves m as it was.
  DataInfo di = m.dataInfo;
  std::vector<MarkerM30> markers = m.markersM30;

  FieldReader fields(bytes);
  QByteArrayView keyField, value;
  for (;;) {
    // Each record is a key field followed by one value field. Keys not handled below, such as VER
    // and SEARCH, are read and ignored.
    if (!fields.next(keyField) || !fields.next(value)) return false;  // no MAINDATA
    const QString key = KeyOf(keyField);
    bool ok = true;
    // The value field after MAINDATA has already been consumed. The loop stops here, and the trace
    // rows are found from the end of the bytes.
    if (key == u"MAINDATA") {
      break;
    } else if (key == u"NOTE") {
      // Each "@@" in the note becomes CR LF.
      di.Note = AnsiDecode(value).replace(QStringLiteral("@@"), QStringLiteral("\r\n"));
    } else if (key == u"DATE") {
      di.Date = NormalizeWqdDate(AnsiDecode(value));
    } else if (key == u"TIME") {
      di.Time = AnsiDecode(value);
    } else if (key == u"DATA") {
      ok = ReadInt16(value, di.DataNo);
    } else if (key == u"LC") {
      ok = ReadInt32(value, di.TraceCount);
    } else if (key == u"XSCA") {
      int16_t v = 0;
      ok = ReadInt16(value, v);
      di.XScale = v;
    } else if (key == u"XADJ") {
      int16_t v = 0;
      ok = ReadInt16(value, v);
      di.XAdjust = v;
    } else if (key == u"GAIN") {
      ok = ReadInt16(value, di.Gain);
    } else if (key == u"AF") {
      ok = ReadInt16(value, di.Stc);
    } else if (key == u"DEPTH") {
      int16_t v = 0;
      ok = ReadInt16(value, v);
      di.DepthIndex = v;
    } else if (key == u"E") {
      const std::optional<double> er = ParseDotDecimal(AnsiDecode(value));
      ok = er && std::isfinite(*er);
      if (ok) di.Er = *er;
    } else if (key == u"COLOR") {
      int16_t c = 0;
      ok = ReadInt16(value, c);
      // Undoes the writer's offset of 10: 15 reads back as 5, while a value of 9 or less is taken
      // as it stands.
      di.Color = c > 9 ? c - 10 : c;
    } else if (key == u"DIR") {
      ok = ReadInt16(value, di.Direction);
    } else if (key == u"PROC") {
      ok = ReadInt16(value, di.Processing);
    } else if (key == u"PEAK") {
      ok = ReadInt16(value, di.Peak);
    } else if (key == u"REF") {
      ok = ReadInt32(value, di.ProcessingLine);
    } else if (key == u"RANGE") {
      ok = ReadInt16(value, di.ViewRange);
    } else if (key == u"XUNIT") {
      di.XUnit = AnsiDecode(value);
    } else if (key == u"YUNIT") {
      di.YUnit = AnsiDecode(value);
    } else if (key == u"MARKER") {
      int32_t u = 0;
      // u is the highest marker index, so the list holds u + 1 entries.
      if (!ReadInt32(value, u) || u < 0) return false;
      // Each entry takes at least two bytes of text; check before reserving.
      if (qint64(u) + 1 > fields.remaining() / 2 + 1) return false;
      // A later MARKER record replaces the list of an earlier one.
      markers.assign(size_t(u) + 1, MarkerM30{});
      for (MarkerM30& marker : markers) {
        QByteArrayView x, y;
        int32_t y0 = 0;
        if (!fields.next(x) || !fields.next(y) || !ReadInt32(x, marker.X) || !ReadInt32(y, y0) ||
            y0 == INT32_MAX)
          return false;
        // The file holds Y minus one. INT32_MAX is rejected above, so adding one cannot overflow.
        marker.Y = y0 + 1;
      }
    }
    if (!ok) return false;
  }

  // The traces: the last (n + 2) rows of 1026 bytes of the file.
  const int n = di.TraceCount;
  // The n + 2 rows (-1 to n) must fit in the file. The header bytes are not counted, so this only
  // keeps the read within the file's size.
  if (n < 1 || qint64(n) + 2 > bytes.size() / kRowBytes) return false;
  TraceMatrix raw512, raw1024, processed512, processed1024;
  if (!raw512.resize(-1, n, kSamplesM30) || !raw1024.resize(-1, n, kSamplesM30x2) ||
      !processed512.resize(1, n, kSamplesM30) || !processed1024.resize(1, n, kSamplesM30x2))
    return false;
  // Start of the trace rows, counted back from the end; the rows are read in the order -1, 0, 1 to
  // n.
  const char* p = bytes.constData() + bytes.size() - (qint64(n) + 2) * kRowBytes;
  for (int r = -1; r <= n; ++r) {
    int32_t* row = raw512.row(r);
    for (int j = 0; j < kRowWords; ++j, p += 2) row[j] = LoadWord(p);
  }
  // Column 0 of each row is its flag word. The last trace whose flag is 48 or 16 overrides the REF
  // value read above.
  for (int k = 1; k <= n; ++k) {
    const int32_t flag = raw512.at(k, 0);
    if (flag == 48 || flag == 16) di.ProcessingLine = k;
  }
  // raw1024 is derived row by row from raw512; the processed matrices are only sized here.
  for (int r = -1; r <= n; ++r) UpsampleTrace(raw512.row(r), raw1024.row(r), kSamplesM30);

  m.dataInfo = std::move(di);
  m.raw512M30 = std::move(raw512);
  m.raw1024M30 = std::move(raw1024);
  m.processed512M30 = std::move(processed512);
  m.processed1024M30 = std::move(processed1024);
  // The measurement now holds M30 data, so its M50 matrices are cleared.
  m.clearM50Matrices();
  m.markersM30 = std::move(markers);
  m.loadErrorStage.clear();
  return true;
}

// obs is unused, and no progress is reported.
bool ReadWqdFile(const QString& path, Measurement& m, LoadObserver& /*obs*/) {
  const std::optional<QByteArray> bytes = ReadM30FileBytes(path);
  if (!bytes) return false;
  return ReadWqdBytes(*bytes, m);
}

std::optional<QByteArray> PackWqdFile(const Measurement& m) {
  // The records mix two sources: GAIN, AF, E, COLOR, DIR, RANGE, PROC and the units come from the
  // saved file* settings, and the rest from dataInfo.
  const DataInfo& di = m.dataInfo;
  const int n = di.TraceCount;
  // No marker list (a WQD file without "MARKER") cannot be stored, nor traces that do
  // not match the count.
  if (m.markersM30.empty() || n < 1 || m.raw512M30.empty() || m.raw512M30.firstRow() > -1 ||
      m.raw512M30.lastRow() < n || m.raw512M30.lastCol() < kSamplesM30)
    return std::nullopt;

  QByteArray out;
  // Capacity estimate only: 1024 bytes for the records, 24 per marker line, plus the rows. The
  // array still grows if the text is longer.
  out.reserve(1024 + 24 * qsizetype(m.markersM30.size()) + (qsizetype(n) + 2) * kRowBytes);
  // A double quote would end the field early (the reader then drops the rest, or the
  // records after it slip): it is written as the default character, as a character the
  // code page cannot hold is. It is no trail byte of the code page.
  auto text = [&](const char* key, const QString& value) {
    out += '"';
    out += key;
    out += "\",\"";
    out += AnsiEncode(value).replace('"', kAnsiDefaultChar);
    out += "\"\r\n";
  };
  // Numbers are written unquoted, and texts are quoted.
  auto number = [&](const char* key, qint64 value) {
    out += '"';
    out += key;
    out += "\",";
    out += QByteArray::number(value);
    out += "\r\n";
  };
  text("VER", QStringLiteral("M30"));
  text("NOTE", di.Note);
  text("DATE", di.Date);
  text("TIME", di.Time);
  number("DATA", di.DataNo);
  number("LC", di.TraceCount);
  number("XSCA", di.XScale);
  number("XADJ", di.XAdjust);
  number("GAIN", m.fileGain);
  number("AF", m.fileStc);
  number("DEPTH", di.DepthIndex);
  // A non-finite permittivity fails the pack, so FormatWqdSingle is only given finite values.
  if (!std::isfinite(m.fileEr)) return std::nullopt;
  out += "\"E\",";
  out += FormatWqdSingle(m.fileEr);
  out += "\r\n";
  // Inverse of the reader's color rule: 5 is written as 15 and read back as 5.
  number("COLOR", m.fileColor < 9 ? m.fileColor + 10 : m.fileColor);
  number("DIR", m.fileDirection);
  number("RANGE", m.fileViewRange);
  // The reader skips SEARCH. Its value follows di.Processing, not fileProcessing.
  text("SEARCH", di.Processing == 5 ? QStringLiteral("USER") : QStringLiteral("INT"));
  number("PROC", m.fileProcessing);
  number("PEAK", di.Peak);
  number("REF", di.ProcessingLine);
  text("XUNIT", m.fileXUnit);
  text("YUNIT", m.fileYUnit);
  // The highest index, as the reader expects; the list is non-empty at this point.
  number("MARKER", qint64(m.markersM30.size()) - 1);
  for (const MarkerM30& marker : m.markersM30) {
    // Y minus one would overflow for INT32_MIN.
    if (marker.Y == INT32_MIN) return std::nullopt;
    out += QByteArray::number(marker.X);
    out += ',';
    out += QByteArray::number(marker.Y - 1);
    out += "\r\n";
  }
  // MAINDATA with an empty quoted value ends the text part, and the rows follow directly.
  text("MAINDATA", QString());

  const qsizetype binaryStart = out.size();
  // The reader finds the rows by counting back from the end, so nothing may follow them.
  out.resize(binaryStart + (qsizetype(n) + 2) * kRowBytes);
  char* p = out.data() + binaryStart;
  for (int r = -1; r <= n; ++r) {
    const int32_t* row = m.raw512M30.row(r);
    for (int j = 0; j < kRowWords; ++j, p += 2) {
      // A sample outside the 16-bit range fails the whole pack, and the partly filled array is
      // dropped.
      if (row[j] < INT16_MIN || row[j] > INT16_MAX) return std::nullopt;
      StoreWord(p, int16_t(row[j]));
    }
  }
  return out;
}

bool WriteWqdFile(const QString& path, Measurement& m) {
  if (path.isEmpty()) return false;
  const std::optional<QByteArray> bytes = PackWqdFile(m);
  if (!bytes) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(*bytes) != bytes->size()) {
    // Discards the temporary file, so a short write never reaches commit.
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // fileType changes only after the commit has succeeded.
  m.fileType = kFileTypeWqd;
  return true;
}

}  // namespace tq

/*
 * Reads a QTZ-M30 text measurement from its bytes in three passes. A header pass checks the
 * signature line and applies each setting line to a copy of DataInfo until a line starting with
 * END. A block pass fills a zero-initialised buffer of n+2 trace blocks, either from the raw bytes
 * after the header or from one hexadecimal byte per line after END. A marker pass rescans from the
 * start for MarkX and MarkY lines. All results are built in locals and moved into m only after
 * every pass succeeds, so any failure leaves m unchanged.
 */
#include "measurement/m30_text_file.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <vector>

#include "measurement/text_routines.h"
#include "platform/codepage.h"
#include "platform/regular_file.h"

namespace tq {

namespace m30io {

std::optional<int64_t> RoundHalfEven(double v, int64_t lo, int64_t hi) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // default rounding mode: halves to even
  // The range is checked on the double before the cast, so an out-of-range value never reaches the
  // conversion to int64_t; 2.5 rounds to 2 and 3.5 to 4.
  if (r < double(lo) || r > double(hi)) return std::nullopt;
  return int64_t(r);
}

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView TrimBlanks(QStringView text) {
  qsizetype a = 0, b = text.size();
  while (a < b && IsBlank(text[a])) ++a;
  while (b > a && IsBlank(text[b - 1])) --b;
  return text.mid(a, b - a);
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// [+-] digits [. digits] with at least one digit; sets hasPoint.
bool IsDecimalShape(QStringView t, bool& hasPoint) {
  // Accepts "5.", "+.5" and "-0"; rejects ".", "1e3", "1,5" and a second point.
  qsizetype i = 0;
  hasPoint = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
  int digits = 0;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      ++digits;
    } else if (t[i] == u'.' && !hasPoint) {
      hasPoint = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

}  // namespace

std::optional<double> ParseNumber(QStringView text) {
  const QStringView t = TrimBlanks(text);
  bool hasPoint = false;
  if (!IsDecimalShape(t, hasPoint)) return std::nullopt;
  // Only a sign, digits and one point reach ParseDotDecimal; a digit string long enough to
  // overflow to infinity is refused by the finiteness check.
  const std::optional<double> v = ParseDotDecimal(t.toString());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<int64_t> ParseWholeNumber(QStringView text, int64_t lo, int64_t hi) {
  const QStringView t = TrimBlanks(text);
  bool hasPoint = false;
  if (!IsDecimalShape(t, hasPoint)) return std::nullopt;
  // A fraction goes through double and half-even rounding: "2.5" gives 2, "-3.5" gives -4.
  if (hasPoint) {
    const std::optional<double> v = ParseNumber(t);
    if (!v) return std::nullopt;
    return RoundHalfEven(*v, lo, hi);
  }
  qsizetype i = 0;
  bool negative = false;
  if (t[i] == u'+' || t[i] == u'-') negative = (t[i++] == u'-');
  int64_t value = 0;
  for (; i < t.size(); ++i) {
    value = value * 10 + (t[i].unicode() - u'0');
    if (value > int64_t(1) << 40) return std::nullopt;  // far beyond any 32-bit value
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

// Compares exactly, so 9.0 or 10.70001 give 8; the YScale header case sets 7 itself for nanosecond
// scales.
int32_t DepthIndexOfEr(double er) {
  static const double kSteps[] = {10.7, 9.8, 8.9, 8.0, 7.4, 6.8, 6.2};
  for (int i = 0; i < 7; ++i)
    if (er == kSteps[i]) return i;
  return 8;
}

}  // namespace m30io

using namespace m30io;

namespace {

// Lines as the device's text files end them: CR LF, or CR alone. A lone LF belongs to
// the line.
class LineReader {
 public:
  explicit LineReader(QByteArrayView bytes) : data_(bytes.data()), size_(bytes.size()) {}
  bool atEnd() const { return pos_ >= size_; }
  // The next line without its line end; false when no line is left.
  bool next(QByteArrayView& line) {
    if (atEnd()) return false;
    const char* start = data_ + pos_;
    const void* cr = std::memchr(start, '\r', size_t(size_ - pos_));
    const qsizetype len = cr ? static_cast<const char*>(cr) - start : size_ - pos_;
    line = QByteArrayView(start, len);
    pos_ += len;
    if (pos_ < size_) {  // at the CR
      ++pos_;
      // A CR at the very end yields no empty line after it, while two CRs in a row yield an empty
      // line between them.
      if (pos_ < size_ && data_[pos_] == '\n') ++pos_;
    }
    return true;
  }

 private:
  const char* data_;
  qsizetype size_;
  qsizetype pos_ = 0;
};

const QString kSignature = QStringLiteral("QTZ-M30 Measurement Data");

enum class Key {
  Date, Time, DataNo, TraceCount, XScale, YScale, XAdjust, ScaleRange, Search, Dire,
  DispColor, DispDirection, Amplitude, XUnit, YUnit, Gain, Prcs
};

struct HeaderKey {
  const char* prefix;
  int valueFrom;  // 1-based character where the value starts
  Key key;
};

// In the order the header pass tries them; the first that matches wins.
const HeaderKey kHeaderKeys[] = {
    {"DATE", 8, Key::Date},
    {"TIME", 8, Key::Time},
    {"DATA #", 10, Key::DataNo},
    {"X D", 14, Key::TraceCount},
    {"X SCALE :", 11, Key::XScale},
    {"Y SCALE :", 11, Key::YScale},
    {"X SCALE A", 18, Key::XAdjust},
    {"SCALE R", 15, Key::ScaleRange},
    {"SEARCH", 15, Key::Search},
    {"DIRE", 8, Key::Dire},
    {"disp.color", 14, Key::DispColor},
    {"disp.direction", 18, Key::DispDirection},
    {"amplitude", 13, Key::Amplitude},
    {"X unit", 10, Key::XUnit},
    {"Y unit", 10, Key::YUnit},
    {"Gain", 8, Key::Gain},
    {"PRCS", 8, Key::Prcs},
};

// Blanks only, as the device's "trimmed" means; tabs stay.
QStringView TrimSpaces(QStringView text) {
  qsizetype a = 0, b = text.size();
  while (a < b && text[a] == u' ') ++a;
  while (b > a && text[b - 1] == u' ') --b;
  return text.mid(a, b - a);
}

// Compares the whole upper-cased value untrimmed, so "COLOR1 " with a trailing blank matches no
// entry.
int IndexOf(const char* const* names, int count, const QString& upperValue) {
  for (int i = 0; i < count; ++i)
    if (upperValue == QLatin1StringView(names[i])) return i;
  return -1;
}

// Applies one header line; false when its value does not convert.
bool ApplyHeaderLine(const QString& line, DataInfo& di) {
  for (const HeaderKey& k : kHeaderKeys) {
    // Prefixes match case-insensitively; "X SCALE :" is tried before "X SCALE A", so each finds
    // its own lines.
    if (!line.startsWith(QLatin1StringView(k.prefix), Qt::CaseInsensitive)) continue;
    // A line shorter than valueFrom gives an empty value, which fails the numeric keys and so the
    // whole file.
    const QString value = line.mid(k.valueFrom - 1);
    const QString upper = value.toUpper();
    switch (k.key) {
      case Key::Date:
        di.Date = value;
        break;
      case Key::Time:
        di.Time = value;
        break;
      case Key::DataNo: {
        const auto v = ParseInt16(value);
        if (!v) return false;
        di.DataNo = int16_t(*v);
        break;
      }
      case Key::TraceCount: {
        const auto v = ParseInt16(value);
        if (!v) return false;
        di.TraceCount = int32_t(*v);
        break;
      }
      case Key::XScale:
        di.XScale = upper.contains(u"TIME") ? 1 : 0;
        break;
      case Key::YScale:
        // A value containing NS sets depth index 7 and Er 0 instead of being parsed as a number.
        if (upper.contains(u"NS")) {
          di.DepthIndex = 7;
          di.Er = 0.0;
        } else {
          const std::optional<double> er = ParseDotDecimal(value);
          if (!er || !std::isfinite(*er)) return false;
          di.Er = *er;
          di.DepthIndex = DepthIndexOfEr(*er);
        }
        break;
      case Key::XAdjust: {
        const auto v = ParseInt16(value);
        if (!v) return false;
        di.XAdjust = int32_t(*v);
        break;
      }
      case Key::ScaleRange: {
        static const char* const kRanges[] = {"4NS", "6NS", "8NS", "4NSW", "6NSW", "8NSW"};
        const int i = IndexOf(kRanges, 6, upper);
        // An unknown range falls back to entry 1 (6NS).
        di.ViewRange = int16_t(i >= 0 ? i : 1);
        break;
      }
      case Key::Search:
        di.Search = value;
        // Lines apply in file order, so a later PRCS line overwrites this Processing value.
        di.Processing = (TrimSpaces(upper) == u"INT") ? 1 : 5;
        break;
      case Key::Dire: {
        const auto v = ParseInt16(value);
        if (!v) return false;
        di.Direction = int16_t(*v);
        break;
      }
      case Key::DispColor: {
        static const char* const kColors[] = {"COLOR1", "COLOR2", "COLOR3", "MONOCHROME1",
                                              "MONOCHROME2"};
        const int i = IndexOf(kColors, 5, upper);
        // Color becomes 0, 2, 4, 6 or 8; an OFFSET amplitude line after it adds one, so COLOR2
        // with OFFSET gives 3, while an amplitude line before the colour line is overwritten.
        if (i >= 0) di.Color = 2 * i;
        break;
      }
      case Key::DispDirection:
        // Shares Direction with the DIRE key; whichever line comes later wins.
        if (upper == u"NORMAL") di.Direction = 1;
        else if (upper == u"INVERT") di.Direction = 0;
        break;
      case Key::Amplitude:
        if (upper == u"OFFSET" && di.Color < INT32_MAX) di.Color += 1;
        break;
      case Key::XUnit:
        di.XUnit = (upper == u"IN") ? QStringLiteral("inch") : value;
        break;
      case Key::YUnit:
        di.YUnit = (upper == u"IN") ? QStringLiteral("inch") : value;
        break;
      case Key::Gain: {
        static const char* const kGains[] = {"-2S", "-1S", "AS", "+1S", "+2S",
                                             "-2D", "-1D", "AD", "+1D", "+2D"};
        const int i = IndexOf(kGains, 10, upper);
        if (i >= 0) {
          // "+1D" is entry 8: Gain 4, Stc 1.
          di.Gain = int16_t(i % 5 + 1);
          di.Stc = int16_t(i / 5);
        }
        break;
      }
      case Key::Prcs: {
        static const char* const kModes[] = {"ORG",      "INT",      "MAN",      "SUB",
                                             "AVR",      "USER",     "PEAK_ORG", "PEAK_INT",
                                             "PEAK_MAN", "PEAK_SUB", "PEAK_AVR", "PEAK_USER"};
        const int i = IndexOf(kModes, 12, upper);
        if (i >= 0) {
          // "PEAK_SUB" is entry 9: Processing 3, Peak 1.
          di.Processing = int16_t(i % 6);
          di.Peak = int16_t(i / 6);
        }
        break;
      }
    }
    // An unlisted enumerated value leaves its field unchanged and still succeeds.
    return true;
  }
  return true;  // no key: skipped (marker lines among them)
}

// The marker number of a "MarkX"/"MarkY" line as a slot index 0..42.
std::optional<int> MarkerSlot(const QString& line, qsizetype colon) {
  // The number begins after the five characters of MarkX or MarkY, so "MarkX3:120" reads "3".
  if (colon < 5) return std::nullopt;  // the number starts at character 6
  const std::optional<double> k = ParseNumber(QStringView(line).mid(5, colon - 5));
  if (!k) return std::nullopt;
  // Markers 1..43 map to slots 0..42; a fractional number rounds half to even, so "3.5" gives 2.5
  // and then slot 2.
  const auto slot = RoundHalfEven(*k - 1.0, 0, 42);
  if (!slot) return std::nullopt;
  return int(*slot);
}

bool IsHexLine(QByteArrayView line, uint8_t& byte) {
  // Accepts one or more hex digits whose value stays at most 0xFF, leading zeros allowed ("00FF");
  // blanks or an empty line refuse the line.
  if (line.isEmpty()) return false;
  unsigned value = 0;
  for (char c : line) {
    unsigned d;
    if (c >= '0' && c <= '9') d = unsigned(c - '0');
    else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
    else return false;
    value = value * 16 + d;
    if (value > 0xFF) return false;
  }
  byte = uint8_t(value);
  return true;
}

void UnpackBlock(const uint8_t* block, int32_t* row) {
  // kSamplesM30/2 pairs from bytes 1..768 fill row[1..512]; row[0] is not written here.
  for (int p = 0; p < kSamplesM30 / 2; ++p) {
    const uint8_t* b = block + 1 + 3 * p;
    UnpackM30Pair(b[0], b[1], b[2], row[2 * p + 1], row[2 * p + 2]);
  }
}

}  // namespace

bool ReadM30TextBytes(const QByteArray& bytes, const QString& fileName, Measurement& m) {
  // Works on a copy so that m stays untouched until everything has converted. Color and Direction
  // are reset because the Amplitude key adds to Color and both direction keys are optional.
  DataInfo di = m.dataInfo;
  di.Color = 0;
  di.Direction = 1;

  // Signature line and header pass.
  LineReader header(bytes);
  QByteArrayView line;
  if (!header.next(line)) return false;
  QString text = AnsiDecode(line);
  if (!text.contains(kSignature)) return false;
  QString textHeader = text + QStringLiteral("\r\n");
  // The block area starts 3 bytes after the end line's line break. The header is
  // counted in bytes, so a header with double-byte characters still finds its blocks.
  qint64 headerBytes = line.size() + 2;
  for (;;) {
    if (!header.next(line)) return false;  // no end line
    text = AnsiDecode(line);
    textHeader += text;
    textHeader += QStringLiteral("\r\n");
    headerBytes += line.size() + 2;
    // Only the first three characters are compared, in any case, and before ApplyHeaderLine, so
    // the END line itself is never applied.
    if (text.left(3).toUpper() == u"END") break;
    if (!ApplyHeaderLine(text, di)) return false;
  }

  const int n = di.TraceCount;
  // The count comes from the X D line, or stays as m had it when the header has none.
  if (n < 1 || n > kMaxTracesM30) return false;

  TraceMatrix raw512, raw1024, processed512, processed1024;
  if (!raw512.resize(-1, n, kSamplesM30) || !raw1024.resize(-1, n, kSamplesM30x2) ||
      !processed512.resize(1, n, kSamplesM30) || !processed1024.resize(1, n, kSamplesM30x2))
    return false;

  // Two reference blocks plus n traces plus one spare byte, zero-filled so that a file shorter
  // than its blocks reads as zero samples instead of failing; n = 10 gives 12 * 769 + 1 = 9229
  // bytes.
  const qsizetype bufferSize = qsizetype(n + 2) * kM30BlockBytes + 1;
  std::vector<uint8_t> buffer(size_t(bufferSize), 0);
  const bool hex = fileName.startsWith(u'T', Qt::CaseInsensitive);
  if (!hex) {
    const qint64 start = headerBytes + 3;
    if (start < bytes.size()) {
      const qint64 count = std::min<qint64>(bufferSize, bytes.size() - start);
      std::memcpy(buffer.data(), bytes.constData() + start, size_t(count));
    }
  } else {
    LineReader lines(bytes);
    bool found = false;
    while (lines.next(line)) {
      // Here the whole line must read END in any case, not just start with it.
      if (AnsiDecode(line).toUpper() == u"END") {
        found = true;
        break;
      }
    }
    if (!found) return false;
    qsizetype at = 0;
    while (lines.next(line)) {
      uint8_t byte = 0;
      // Every line after END must be one hex byte, and no more than bufferSize of them are taken;
      // a final line end adds no empty line.
      if (!IsHexLine(line, byte) || at >= bufferSize) return false;
      buffer[size_t(at++)] = byte;
    }
  }

  // Reference rows, then the traces.
  if (buffer[0] == 255) {
    raw512.at(0, 0) = 255;
    UnpackBlock(buffer.data(), raw512.row(0));
  }
  if (buffer[kM30BlockBytes] == 64) {
    raw512.at(-1, 0) = 64;
    UnpackBlock(buffer.data() + kM30BlockBytes, raw512.row(-1));
  }
  for (int t = 1; t <= n; ++t) {
    const uint8_t* block = buffer.data() + size_t(t + 1) * kM30BlockBytes;
    int32_t* row = raw512.row(t);
    row[0] = block[0];
    // The last trace flagged 48 or 16 becomes the processing line.
    if (block[0] == 48 || block[0] == 16) di.ProcessingLine = t;
    UnpackBlock(block, row);
  }
  for (int r = -1; r <= n; ++r) UpsampleTrace(raw512.row(r), raw1024.row(r), kSamplesM30);

  // Marker pass: from the first line up to the END line (written in capitals).
  std::vector<MarkerM30> markers(43);
  LineReader lines(bytes);
  for (;;) {
    // Running out of lines before END rejects the file.
    if (!lines.next(line)) return false;
    text = AnsiDecode(line);
    const bool isX = text.contains(u"MarkX");
    if (isX || text.contains(u"MarkY")) {
      const qsizetype colon = text.indexOf(u':');
      if (colon < 0) return false;
      const std::optional<int> slot = MarkerSlot(text, colon);
      if (!slot) return false;
      const QStringView value = QStringView(text).mid(colon + 1);
      if (isX) {
        const auto x = ParseInt32(value);
        if (!x) return false;
        markers[size_t(*slot)].X = int32_t(*x);
      } else {
        const std::optional<double> y = ParseNumber(value);
        if (!y) return false;
        // Y is stored plus one and rounded half to even: "2.5" gives 4.
        const auto y1 = RoundHalfEven(*y + 1.0, INT32_MIN, INT32_MAX);
        if (!y1) return false;
        markers[size_t(*slot)].Y = int32_t(*y1);
      }
    } else if (text.startsWith(u"END")) {
      break;
    }
  }

  // Everything converted: hand the measurement over.
  m.dataInfo = std::move(di);
  m.raw512M30 = std::move(raw512);
  m.raw1024M30 = std::move(raw1024);
  m.processed512M30 = std::move(processed512);
  m.processed1024M30 = std::move(processed1024);
  // The M50 matrices are emptied so that only the M30 traces remain.
  m.clearM50Matrices();
  m.markersM30 = std::move(markers);
  m.textHeader = std::move(textHeader);
  m.loadErrorStage.clear();
  return true;
}

std::optional<QByteArray> ReadM30FileBytes(const QString& path) {
  // Regular files only (a device or pipe could be endless), and none larger than any
  // M30 measurement can be.
  QFile file;
  // The size check before reading rejects an oversized file without loading it.
  if (!OpenRegularFileForReading(file, path) || file.size() > kMaxM30FileBytes) return std::nullopt;
  // Reading one byte past the limit detects a file that grew after its size was taken.
  QByteArray bytes = file.read(kMaxM30FileBytes + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > kMaxM30FileBytes) return std::nullopt;
  return bytes;
}

bool ReadM30TextFile(const QString& path, Measurement& m, LoadObserver& /*obs*/) {
  const std::optional<QByteArray> bytes = ReadM30FileBytes(path);
  if (!bytes) return false;
  return ReadM30TextBytes(*bytes, QFileInfo(path).fileName(), m);
}

}  // namespace tq

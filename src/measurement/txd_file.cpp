#include "measurement/txd_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "measurement/date_text.h"
#include "measurement/text_routines.h"
#include "platform/codepage.h"
#include "platform/regular_file.h"

namespace tq {

namespace {

const QString kStageOpen = QStringLiteral("  Open001");
const QString kStageHeader = QStringLiteral("  Header001");
const QString kStageBinaryData = QStringLiteral("  Data001");
const QString kStageBinaryMarkers = QStringLiteral("  Data002");
const QString kStageTextData = QStringLiteral("  Data101");
const QString kStageTextMarkers = QStringLiteral("  Data102");
const QString kStageUpsample = QStringLiteral("  Data201");

constexpr int kChunkBlocks = 512;

// Comma-separated fields from a device, read through a buffer: a field ends at a comma
// or a line end (CR, LF or CR LF); blanks before it are skipped; a field that starts
// with a double quote runs to the next double quote (commas and line breaks included)
// and whatever follows it up to the next separator is dropped. A field takes at most
// kTxdMaxFieldBytes bytes, blanks and dropped bytes included: a longer one (a zero-filled
// tail, a text that is no TXD file) ends the reading as a failure.
class FieldReader {
 public:
  explicit FieldReader(QIODevice& dev) : dev_(dev) {}

  bool failed() const { return failed_; }

  // The next field into out; false at the end of the text, on a read error or on a
  // field that is too long.
  bool next(QByteArray& out) {
    out.clear();
    budget_ = kTxdMaxFieldBytes;
    int c;
    while ((c = peek()) == ' ' || c == '\t')
      if (!take()) return false;
    if (c < 0) return false;
    if (c == '"') {
      if (!take()) return false;
      while ((c = peek()) >= 0 && c != '"') {
        out.append(char(c));
        if (!take()) return false;
      }
      if (c == '"' && !take()) return false;
      while ((c = peek()) >= 0 && c != ',' && c != '\r' && c != '\n')
        if (!take()) return false;
    } else {
      // Fast path: the field lies in the buffer.
      while (true) {
        const char* begin = buf_.constData() + pos_;
        const char* end = buf_.constData() + std::min(buf_.size(), pos_ + budget_ + 1);
        const char* p = begin;
        while (p < end && *p != ',' && *p != '\r' && *p != '\n') ++p;
        out.append(begin, p - begin);
        pos_ += p - begin;
        budget_ -= p - begin;
        if (budget_ < 0) return fail();
        if (pos_ < buf_.size() || !refill()) break;
      }
    }
    c = peek();
    if (c == ',' || c == '\n') {
      ++pos_;
    } else if (c == '\r') {
      ++pos_;
      if (peek() == '\n') ++pos_;
    }
    return !failed_;
  }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }
  // Steps over the byte at the read position, counting it against the field's budget.
  bool take() {
    ++pos_;
    return --budget_ >= 0 || fail();
  }
  int peek() {
    if (pos_ >= buf_.size() && !refill()) return -1;
    return uchar(buf_[pos_]);
  }
  bool refill() {
    if (failed_ || eof_) return false;
    buf_.resize(1 << 16);
    const qint64 r = dev_.read(buf_.data(), buf_.size());
    if (r < 0) failed_ = true;
    if (r <= 0) {
      eof_ = true;
      buf_.clear();
      pos_ = 0;
      return false;
    }
    buf_.resize(qsizetype(r));
    pos_ = 0;
    return true;
  }

  QIODevice& dev_;
  QByteArray buf_;
  qsizetype pos_ = 0;
  qsizetype budget_ = 0;
  bool eof_ = false;
  bool failed_ = false;
};

// A decimal number with optional sign, fraction and exponent, blanks around it allowed.
std::optional<double> ParseNumber(QByteArrayView text) {
  qsizetype b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  if (b == e) return std::nullopt;
  // Fast path: an integer of a few digits, the usual sample value.
  {
    qsizetype i = b;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i < e && e - i <= 9) {
      int64_t v = 0;
      qsizetype j = i;
      for (; j < e && text[j] >= '0' && text[j] <= '9'; ++j) v = v * 10 + (text[j] - '0');
      if (j == e) return double(negative ? -v : v);
    }
  }
  qsizetype i = b;
  if (text[i] == '-' || text[i] == '+') ++i;
  qsizetype digits = 0;
  while (i < e && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < e && text[i] == '.') {
    ++i;
    while (i < e && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '-' || text[i] == '+')) ++i;
    qsizetype expDigits = 0;
    while (i < e && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != e) return std::nullopt;
  bool ok = false;
  const double v = QByteArray(text.data() + b, e - b).toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Conversion to an integer type: fractions rounded half to even, failure outside the type.
template <typename T>
std::optional<T> ToInteger(std::optional<double> v) {
  if (!v) return std::nullopt;
  const double r = std::nearbyint(*v);
  if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
    return std::nullopt;
  return T(r);
}

template <typename T>
std::optional<T> ParseInteger(QByteArrayView text) {
  return ToInteger<T>(ParseNumber(text));
}

QByteArrayView TrimRight(QByteArrayView t) {
  qsizetype e = t.size();
  while (e > 0 && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
  return t.first(e);
}

// The measurement as the reader builds it; it replaces the members of the window only
// when the whole file has been read.
struct TxdRead {
  DataInfo info;
  TraceMatrix raw768, original768, raw1536, original1536, processed768, processed1536;
  std::array<std::array<MarkerM50, kMarkerSlotsM50 + 1>, kMarkerGroupsM50> markers{};
};

// Applies one header record; false when its value cannot be read.
bool ApplyHeaderRecord(QByteArrayView key, const QByteArray& value, DataInfo& d) {
  const auto is = [&key](const char* k) { return key == QByteArrayView(k); };
  if (is("Ser No.")) {
    d.SerNo = AnsiDecode(value);
  } else if (is("NOTE")) {
    d.Note = AnsiDecode(value).replace(QStringLiteral("@@"), QStringLiteral("\r\n"));
  } else if (is("Date")) {
    // A text that is no date is kept as it stands rather than failing the whole read.
    const QString text = AnsiDecode(value);
    const QString date = TxdDateText(text);
    d.Date = date.isEmpty() ? text : date;
  } else if (is("Time")) {
    d.Time = AnsiDecode(value);
  } else if (is("DataNo")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    d.DataNo = *v;
  } else if (is("X Data Size")) {
    const auto v = ParseInteger<int32_t>(value);
    if (!v) return false;
    d.XDataSize = *v;
    d.TraceCount = *v > kTxdTraceCapacity ? kTxdTraceCapacity : *v;
  } else if (is("Y Data Size")) {
    const auto v = ParseInteger<int32_t>(value);
    if (!v) return false;
    d.YDataSize = *v;
  } else if (is("X Scale")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    d.XScale = *v;
  } else if (is("X Adjust")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    d.XAdjust = *v;
  } else if (is("Sensitivity")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    if (*v >= 0 && *v <= 4) {
      d.Gain = int16_t(*v + 1);
      d.Stc = 0;
    } else if (*v >= 5 && *v <= 9) {
      d.Gain = int16_t(*v - 4);
      d.Stc = 1;
    }
  } else if (is("Y Scale")) {
    const auto v = ParseDotDecimal(AnsiDecode(value));
    if (!v) return false;
    d.Er = *v;
    static constexpr double kEntries[] = {10.7, 9.8, 8.9, 8.0, 7.4, 6.8, 6.2};
    d.DepthIndex = d.Er == 0.0 ? 7 : 8;
    for (int i = 0; i < 7; ++i)
      if (d.Er == kEntries[i]) d.DepthIndex = i;
  } else if (is("Color")) {
    auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    int c = *v;
    if (c > 9) c -= 10;
    static constexpr int kColors[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    if (c >= 0 && c <= 9) d.Color = kColors[c];
  } else if (is("Handle") || is("Direction")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    (is("Handle") ? d.Handle : d.Direction) = *v == -1 ? int16_t(0) : *v;
  } else if (is("X Pitch")) {
    const auto v = ParseNumber(value);
    if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max())) return false;
    d.XPitch = float(*v);
  } else if (is("Processing")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    static constexpr int16_t kModes[] = {1, 4, 3, 2, 5, 0};
    if (*v >= 0 && *v <= 5) d.Processing = kModes[*v];
  } else if (is("Prcs as MS") || is("Processing Line") || is("Peak") || is("Tire Op") ||
             is("ViewRange")) {
    const auto v = ParseInteger<int16_t>(value);
    if (!v) return false;
    if (is("Prcs as MS")) d.PrcsAsMs = *v;
    else if (is("Processing Line")) d.ProcessingLine = *v;
    else if (is("Peak")) d.Peak = *v;
    else if (is("Tire Op")) d.TireOp = *v;
    else d.ViewRange = *v;
  } else if (is("Marks")) {
    const auto v = ParseInteger<int32_t>(value);
    if (!v || *v < -32768 || *v > 32767) return false;
    d.Marks = int16_t(*v);
  } else if (is("X Unit") || is("Y Unit")) {
    static const char* const kUnits[] = {"mm", "cm", "m", "inch", "ns"};
    const QByteArrayView t = TrimRight(value);
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '4')
      (is("X Unit") ? d.XUnit : d.YUnit) = QString::fromLatin1(kUnits[t[0] - '0']);
  }
  return true;
}

// Marker number k into the slot of its group; false for a number that names no slot.
bool PutMarker(TxdRead& r, int32_t k, int32_t x, int32_t y) {
  const int32_t g = k / 100, t = k % 100;
  if (g < 0 || g > 2 || t < 1 || t > 99) return false;
  MarkerM50& mk = r.markers[size_t(g)][size_t(t)];
  mk.Used = -1;
  mk.X = x;
  mk.Y = y;
  return true;
}

inline int32_t Be16(const uint8_t* p) { return int16_t(uint16_t((p[0] << 8) | p[1])); }

void DecodeBlock(const uint8_t* block, int32_t* row) {
  for (int k = 0; k < kTxdBlockWords; ++k) row[k] = Be16(block + 2 * k);
}

// Fills count bytes at dst from offset (which lies within the device). False when the
// device holds fewer bytes.
bool ReadExactly(QIODevice& dev, qint64 offset, uint8_t* dst, qint64 count) {
  if (!dev.seek(offset)) return false;
  qint64 got = 0;
  while (got < count) {
    const qint64 r = dev.read(reinterpret_cast<char*>(dst) + got, count - got);
    if (r <= 0) return false;
    got += r;
  }
  return true;
}

bool ReadBinaryTail(QIODevice& dev, int n, int marks, TxdRead& r, QString& stage,
                    LoadObserver& obs) {
  stage = kStageBinaryData;
  // The marker bytes are a 16-bit quantity in the device's own arithmetic; negative
  // counts leave the traces short of their words.
  const int32_t markerBytes = kTxdMarkerRecordBytes * marks;
  if (marks < 0 || markerBytes > 32767) return false;
  const qint64 tailBytes = qint64(n + 3) * kTxdBlockBytes + markerBytes;
  const qint64 start = dev.size() - tailBytes;
  if (start < 0) return false;

  std::vector<uint8_t> buffer(size_t(std::min(n + 3, kChunkBlocks)) * kTxdBlockBytes);
  if (!ReadExactly(dev, start, buffer.data(), 3 * kTxdBlockBytes)) return false;
  DecodeBlock(buffer.data(), r.raw768.row(0));
  DecodeBlock(buffer.data() + kTxdBlockBytes, r.raw768.row(-1));
  DecodeBlock(buffer.data() + 2 * kTxdBlockBytes, r.raw768.row(-3));

  int lastFlagged = 0;
  for (int first = 1; first <= n; first += kChunkBlocks) {
    const int count = std::min(kChunkBlocks, n - first + 1);
    const qint64 offset = start + qint64(first + 2) * kTxdBlockBytes;
    if (!ReadExactly(dev, offset, buffer.data(), qint64(count) * kTxdBlockBytes)) return false;
    for (int i = 0; i < count; ++i) {
      const int k = first + i;
      DecodeBlock(buffer.data() + size_t(i) * kTxdBlockBytes, r.raw768.row(k));
      if (r.raw768.at(k, 0) == -3) lastFlagged = k;
      obs.advanceRead(k);
    }
  }
  if (lastFlagged > 0) {
    r.info.ProcessingLine = lastFlagged;
    std::memcpy(r.raw768.row(-3), r.raw768.row(lastFlagged), sizeof(int32_t) * kTxdBlockWords);
  }

  stage = kStageBinaryMarkers;
  std::vector<uint8_t> records(static_cast<size_t>(markerBytes));
  if (markerBytes > 0 &&
      !ReadExactly(dev, start + qint64(n + 3) * kTxdBlockBytes, records.data(), markerBytes))
    return false;
  for (int i = 0; i < marks; ++i) {
    const uint8_t* rec = records.data() + size_t(i) * kTxdMarkerRecordBytes;
    if (!PutMarker(r, Be16(rec + 2), Be16(rec + 6), Be16(rec + 10))) return false;
  }
  return true;
}

bool ReadTextTail(FieldReader& fields, int n, int marks, TxdRead& r, QString& stage,
                  LoadObserver& obs) {
  stage = kStageTextData;
  QByteArray field;
  // One row of 769 values; true when its flag word is -3.
  const auto readRow = [&](int32_t* row, bool& flagged) {
    for (int k = 0; k < kTxdBlockWords; ++k) {
      if (!fields.next(field)) return false;
      const auto v = ParseNumber(field);
      const auto i = ToInteger<int32_t>(v);
      if (!i) return false;
      row[k] = *i;
      if (k == 0) flagged = *v == -3.0;
    }
    return true;
  };
  bool flagged = false;
  for (const int row : {0, -1, -3})
    if (!readRow(r.raw768.row(row), flagged)) return false;
  for (int k = 1; k <= n; ++k) {
    if (!readRow(r.raw768.row(k), flagged)) return false;
    if (flagged) r.info.ProcessingLine = k;
    obs.advanceRead(k);
  }
  if (n >= 1 && flagged)
    std::memcpy(r.raw768.row(-3), r.raw768.row(n), sizeof(int32_t) * kTxdBlockWords);

  stage = kStageTextMarkers;
  for (int i = 0; i < marks; ++i) {
    int32_t v[3];
    for (int j = 0; j < 3; ++j) {
      if (!fields.next(field)) return false;
      const auto x = ParseInteger<int32_t>(field);
      if (!x) return false;
      v[j] = *x;
    }
    if (!PutMarker(r, v[0], v[1], v[2])) return false;
  }
  return true;
}

bool ReadTxd(QIODevice& dev, TxdTail tail, const DataInfo& preset, TxdRead& r, QString& stage,
             LoadObserver& obs) {
  stage = kStageOpen;
  if (!dev.isOpen() || !dev.isReadable() || dev.isSequential()) return false;

  stage = kStageHeader;
  r.info = preset;
  FieldReader fields(dev);
  QByteArray key, value;
  while (true) {
    if (!fields.next(key) || !fields.next(value)) return false;
    const QByteArrayView k = TrimRight(key);
    if (k == QByteArrayView("END")) break;
    if (!ApplyHeaderRecord(k, value, r.info)) return false;
  }

  // A measurement holds at least one trace; its matrices cannot be sized otherwise.
  const int n = r.info.TraceCount;
  if (n < 1 || n > kTxdTraceCapacity) return false;
  obs.traceCountKnown(n);
  if (!r.raw768.resize(-3, n, kSamplesM50) || !r.raw1536.resize(-3, n, kSamplesM50x2) ||
      !r.processed768.resize(1, n, kSamplesM50) ||
      !r.processed1536.resize(1, n, kSamplesM50x2))
    return false;

  const bool ok = tail == TxdTail::Binary
                      ? ReadBinaryTail(dev, n, r.info.Marks, r, stage, obs)
                      : ReadTextTail(fields, n, r.info.Marks, r, stage, obs);
  if (!ok) return false;

  if (!r.original768.resize(-3, n, kSamplesM50) ||
      !r.original1536.resize(-3, n, kSamplesM50x2))
    return false;
  if (n >= 1)
    std::memcpy(r.original768.row(1), r.raw768.row(1),
                sizeof(int32_t) * size_t(n) * (kSamplesM50 + 1));

  stage = kStageUpsample;
  for (int row = -1; row <= n; ++row) {
    UpsampleTrace(r.raw768.row(row), r.raw1536.row(row), kSamplesM50);
    StretchOriginalTrace(r.original768.row(row), r.original1536.row(row));
    obs.yieldToEvents();
    obs.advanceUpsample(row);
  }
  return true;
}

}  // namespace

int16_t SwapBytes16(int16_t v) {
  const auto u = uint16_t(v);
  return int16_t(uint16_t((u << 8) | (u >> 8)));
}

QString TxdDateText(const QString& text) {
  const std::optional<QDateTime> date = ParseDateText(text);
  return date ? GeneralDateText(*date) : QString();
}

bool ReadTxdFile(const QString& path, Measurement& m, LoadObserver& obs) {
  m.loadErrorStage = kStageOpen;
  const QString name = QFileInfo(path).fileName();
  TxdTail tail;
  if (name.startsWith(QLatin1Char('B')))
    tail = TxdTail::Binary;
  else if (name.startsWith(QLatin1Char('T')))
    tail = TxdTail::Text;
  else
    return false;
  QFile file;
  if (!OpenRegularFileForReading(file, path)) return false;
  return ReadTxdDevice(file, tail, m, obs);
}

bool ReadTxdDevice(QIODevice& dev, TxdTail tail, Measurement& m, LoadObserver& obs) {
  TxdRead r;
  QString stage;
  const bool ok = ReadTxd(dev, tail, m.dataInfo, r, stage, obs);
  if (!ok) {
    m.loadErrorStage = stage;
    return false;
  }
  m.traceCapacity = kTxdTraceCapacity;
  m.fileType = kFileTypeTxd;
  m.dataInfo = std::move(r.info);
  m.raw768M50 = std::move(r.raw768);
  m.original768M50 = std::move(r.original768);
  m.raw1536M50 = std::move(r.raw1536);
  m.original1536M50 = std::move(r.original1536);
  m.processed768M50 = std::move(r.processed768);
  m.processed1536M50 = std::move(r.processed1536);
  m.markersM50 = r.markers;
  m.clearM30Matrices();
  RunM50PostReadHook(m);
  m.loadErrorStage.clear();
  return true;
}

}  // namespace tq

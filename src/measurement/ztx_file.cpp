/*
 * Reads and writes ZTX files of QTZ-M50 measurements: a packed header, three reference blocks and
 * then one block per trace. Each block is a flag word followed by an original half and a working
 * half of kSamplesM50 little-endian 16-bit words. ReadZtxDevice checks the header, reads every
 * block into new trace matrices a chunk at a time, and only then moves the header, data info,
 * markers and matrices into the measurement. PackZtxFile builds the whole file in memory, with
 * either the stored header and recomputed view codes or a header rebuilt from dataInfo.
 * WriteZtxFile writes it through QSaveFile and keeps any longer tail of the old file. The code
 * tables map between the program's values and the header's byte codes.
 */
#include "measurement/ztx_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/codepage.h"
#include "platform/regular_file.h"

namespace tq {

namespace {

// Trace blocks read per request: large enough for few system calls, small enough that
// the transient buffer stays a fraction of the matrices (256 blocks = 787 KB).
constexpr int kChunkBlocks = 256;

// Fills count bytes at dst from offset; bytes beyond the end of the device read as zero.
// False only on a read error.
bool ReadAt(QIODevice& dev, qint64 offset, uint8_t* dst, qint64 count) {
  qint64 got = 0;
  // A failed seek, or an offset at or past the end, leaves got at 0, so the whole range reads as
  // zeros.
  if (offset < dev.size() && dev.seek(offset)) {
    while (got < count) {
      const qint64 r = dev.read(reinterpret_cast<char*>(dst) + got, count - got);
      if (r < 0) return false;
      // End of data: the rest of the range is zero-filled below.
      if (r == 0) break;
      got += r;
    }
  }
  if (got < count) std::memset(dst + got, 0, size_t(count - got));
  return true;
}

// Sign-extends: the bytes 0xFE 0xFF give -2.
inline int32_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// Keeps only the low 16 bits. PackZtxFile drops the whole file when any value does not fit.
inline void PutLe16(uint8_t* p, int32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(uint32_t(v) >> 8);
}

inline bool FitsInt16(int64_t v) { return v >= -32768 && v <= 32767; }
inline bool FitsUint8(int64_t v) { return v >= 0 && v <= 255; }

// A reference block: flag word and the working half into row r of raw768.
void DecodeReferenceBlock(const uint8_t* block, int32_t* raw) {
  raw[0] = Le16(block);
  // The working half starts after the flag word and the kSamplesM50 words of the original half,
  // which is not decoded for a reference block.
  const uint8_t* work = block + 2 * (1 + kSamplesM50);
  for (int k = 1; k <= kSamplesM50; ++k) raw[k] = Le16(work + 2 * (k - 1));
}

// The flag goes to both rows, the first half of the block to original and the second half to raw.
void DecodeTraceBlock(const uint8_t* block, int32_t* raw, int32_t* original) {
  const int32_t flag = Le16(block);
  raw[0] = flag;
  original[0] = flag;
  const uint8_t* orig = block + 2;
  const uint8_t* work = block + 2 * (1 + kSamplesM50);
  for (int k = 1; k <= kSamplesM50; ++k) {
    original[k] = Le16(orig + 2 * (k - 1));
    raw[k] = Le16(work + 2 * (k - 1));
  }
}

// A fixed-length code-page text: left-aligned, space-padded, cut on a whole character.
template <size_t N>
void PutFixedText(std::array<uint8_t, N>& field, const QString& text) {
  const QByteArray bytes = AnsiEncode(text);
  // len is at most N, so the memcpy stays within the field, and the bytes after it remain spaces.
  const qsizetype len = AnsiWholeCharPrefix(bytes, qsizetype(N));
  std::memset(field.data(), ' ', N);
  std::memcpy(field.data(), bytes.constData(), size_t(len));
}

template <size_t N>
QString FixedText(const std::array<uint8_t, N>& field) {
  // Decodes all N bytes, padding spaces included.
  return AnsiDecode(QByteArrayView(field.data(), qsizetype(N)));
}

template <size_t N>
void SetZeroText(std::array<uint8_t, N>& field) {
  std::memset(field.data(), ' ', N);
  field[0] = '0';
}

bool IsAsciiDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The marker slot of group g (0..2), slot t (1..99).
constexpr int SlotIndex(int g, int t) { return kMarkerSlotsM50 * g + t - 1; }

}  // namespace

int ZtxTraceCapacity(qint64 fileLength) {
  // A file shorter than the first trace offset is small. Otherwise whole blocks after that offset
  // are counted, a partial last block left out, and kZtxCapacitySmall or more of them make the
  // file large.
  if (fileLength < kZtxFirstTraceOffset) return kZtxCapacitySmall;
  const qint64 blocks = (fileLength - kZtxFirstTraceOffset) / kZtxBlockBytes;
  return blocks >= kZtxCapacitySmall ? kZtxCapacityLarge : kZtxCapacitySmall;
}

int ZtxSpeedCaptionIndex(const ZtxHeader& h) {
  // Versions after 1.5.13 use both speed fields: AppVer 1.5.14 with Speed 2 and SpeedSub 1 gives
  // 1*2 + 2 + 4 = 8, while AppVer 1.5.13 with Speed 2 gives 3.
  const int major = h.AppVer[0], minor = h.AppVer[1], patch = h.AppVer[2];
  const bool later = major > 1 || (major == 1 && minor > 5) ||
                     (major == 1 && minor == 5 && patch > 13);
  return later ? h.SpeedSub * 2 + h.Speed + 4 : h.Speed + 1;
}

int ZtxProcessingCode(int processing) {
  // Modes 0 to 5 map one to one onto codes 0 to 5 and back through ZtxProcessingFromCode (mode 2
  // gives code 3 and back). Mode 6 gives code 10, which ZtxProcessingFromCode rejects, so a reader
  // keeps its previous mode.
  static constexpr int kCodes[] = {5, 0, 3, 2, 1, 4, 10};
  return processing >= 0 && processing <= 6 ? kCodes[processing] : -1;
}

int ZtxProcessingFromCode(int code) {
  static constexpr int kModes[] = {1, 4, 3, 2, 5, 0};
  return code >= 0 && code <= 5 ? kModes[code] : -1;
}

int ZtxColorCode(int color) {
  // Even colors 0 to 8 become codes 0 to 4, odd colors 1 to 9 become codes 5 to 9, and 10 and 11
  // stay as they are. ZtxColorFromCode undoes this: color 3 gives code 6 and back.
  static constexpr int kCodes[] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9, 10, 11};
  return color >= 0 && color <= 11 ? kCodes[color] : -1;
}

int ZtxColorFromCode(int code) {
  static constexpr int kColors[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 10, 11};
  return code >= 0 && code <= 11 ? kColors[code] : -1;
}

int ZtxUnitCode(const QString& unit) {
  static const char* const kUnits[] = {"mm", "cm", "m", "inch", "ns"};
  // Exact, case-sensitive match. Unknown text gives -1, and the callers then keep the header's old
  // code.
  for (int i = 0; i < 5; ++i)
    if (unit == QLatin1String(kUnits[i])) return i;
  return -1;
}

QString ZtxUnitFromCode(int code) {
  static const char* const kUnits[] = {"mm", "cm", "m", "inch", "ns"};
  return code >= 0 && code <= 4 ? QString::fromLatin1(kUnits[code]) : QString();
}

int32_t ZtxDepthIndex(float er) {
  // Exact float comparison: only an Er equal to an entry gets that entry's index, 0 gives 7, and
  // any other value gives 8. PackZtxHeaderCodes rounds Er to one decimal before storing it as a
  // float, so 6.8 finds index 5.
  static constexpr float kEntries[] = {10.7f, 9.8f, 8.9f, 8.0f, 7.4f, 6.8f, 6.2f};
  for (int i = 0; i < 7; ++i)
    if (er == kEntries[i]) return i;
  return er == 0.0f ? 7 : 8;
}

// ---------------------------------------------------------------------------------------
// Reading

bool ReadZtxFile(const QString& path, Measurement& m, LoadObserver& obs) {
  QFile file;
  if (!OpenRegularFileForReading(file, path)) return false;
  // If the file cannot be opened, false is returned and m is untouched.
  return ReadZtxDevice(file, m, obs);
}

bool ReadZtxDevice(QIODevice& dev, Measurement& m, LoadObserver& obs) {
  if (!dev.isOpen() || !dev.isReadable()) return false;
  const qint64 length = dev.size();
  // The capacity depends only on the device's size.
  const int capacity = ZtxTraceCapacity(length);

  std::array<uint8_t, ZtxHeader::kSize> headerBytes;
  // A header cut short is completed with zeros rather than failing here; the checks below decide.
  if (!ReadAt(dev, 0, headerBytes.data(), kZtxHeaderBytes)) return false;
  ZtxHeader h;
  h.unpack(headerBytes.data());

  // The checks that fail a read, all before anything is allocated.
  if (h.Tire > 2 || h.Speed > 8) return false;
  const int speedCaption = ZtxSpeedCaptionIndex(h);
  // Later versions with SpeedSub 3 and Speed 2 give 12 and fail here.
  if (speedCaption < 0 || speedCaption > 9) return false;
  if (!FitsInt16(h.DataNo)) return false;
  if (h.XSize < 1) return false;

  // A latitude that does not start with a digit is no position: both become "0".
  if (!IsAsciiDigit(h.GPS_Ido[0])) {
    // The longitude is reset together with the latitude. h, with these changes, is stored in
    // m.ztxHeader and written back later.
    SetZeroText(h.GPS_Ido);
    SetZeroText(h.GPS_Keido);
  }

  // An XSize beyond the capacity is cut, so only capacity traces are read, while XDataSize below
  // still takes h.XSize.
  const int n = h.XSize < capacity ? int(h.XSize) : capacity;
  obs.traceCountKnown(n);

  TraceMatrix raw768, original768, raw1536, original1536, processed768, processed1536;
  // The raw and original rows run from -3 to n, and the processed rows from 1 to n.
  if (!raw768.resize(-3, n, kSamplesM50) || !original768.resize(-3, n, kSamplesM50) ||
      !raw1536.resize(-3, n, kSamplesM50x2) || !original1536.resize(-3, n, kSamplesM50x2) ||
      !processed768.resize(1, n, kSamplesM50) || !processed1536.resize(1, n, kSamplesM50x2))
    return false;

  // Doubles one row into the 1536 matrices, then lets the observer handle events and report
  // progress for that row.
  const auto upsampleRow = [&](int r) {
    UpsampleTrace(raw768.row(r), raw1536.row(r), kSamplesM50);
    StretchOriginalTrace(original768.row(r), original1536.row(r));
    obs.yieldToEvents();
    obs.advanceUpsample(r);
  };

  // Reference blocks 0, 1, 2 into rows 0, -1, -3; their original halves are not used.
  std::vector<uint8_t> buffer(size_t(std::min(n, kChunkBlocks)) * kZtxBlockBytes);
  // At least three blocks, because the reference blocks use the same buffer even when n is 1 or 2.
  if (buffer.size() < size_t(3 * kZtxBlockBytes)) buffer.resize(size_t(3 * kZtxBlockBytes));
  if (!ReadAt(dev, kZtxHeaderBytes, buffer.data(), 3 * kZtxBlockBytes)) return false;
  static constexpr int kReferenceRows[] = {0, -1, -3};
  for (int b = 0; b < 3; ++b)
    DecodeReferenceBlock(buffer.data() + b * kZtxBlockBytes, raw768.row(kReferenceRows[b]));
  // Row -3 is decoded but not doubled here.
  upsampleRow(-1);
  upsampleRow(0);

  // Trace blocks, a chunk at a time; each chunk is doubled while it is still in cache.
  for (int first = 1; first <= n; first += kChunkBlocks) {
    const int count = std::min(kChunkBlocks, n - first + 1);
    // Example: n = 600 reads chunks starting at traces 1, 257 and 513, of 256, 256 and 88 blocks;
    // trace r lies r - 1 blocks after kZtxFirstTraceOffset.
    const qint64 offset = kZtxFirstTraceOffset + qint64(first - 1) * kZtxBlockBytes;
    if (!ReadAt(dev, offset, buffer.data(), qint64(count) * kZtxBlockBytes)) return false;
    for (int i = 0; i < count; ++i)
      DecodeTraceBlock(buffer.data() + size_t(i) * kZtxBlockBytes, raw768.row(first + i),
                       original768.row(first + i));
    for (int i = 0; i < count; ++i) upsampleRow(first + i);
  }
  // Frees the buffer before the matrices are handed over.
  buffer = {};

  // Everything is read: the measurement takes it over.
  DataInfo& d = m.dataInfo;
  // No step below can fail, so m changes only after the read has fully succeeded.
  d.TireOp = h.Tire;
  d.Speed = h.Speed;
  d.SpeedSub = h.SpeedSub;
  d.TraceCount = n;
  d.SensorVer = QString::number(h.SensorVer[0]);
  d.SerNo = FixedText(h.Ser);
  d.Date = FixedText(h.Date);
  d.DataNo = int16_t(h.DataNo);
  d.XDataSize = h.XSize;
  d.YDataSize = h.YSize;
  d.XScale = h.Mode;
  d.XAdjust = h.XAdjust;
  d.Er = double(h.Er);
  d.DepthIndex = ZtxDepthIndex(h.Er);
  // Stc 0 or 1 carries a gain of Sens + 1, and any larger Stc is stored as 2 with gain 0.
  // PackZtxHeaderCodes writes gain - 1 back into Sens.
  if (h.Stc < 2) {
    d.Stc = h.Stc;
    d.Gain = int16_t(h.Sens + 1);
  } else {
    d.Stc = 2;
    d.Gain = 0;
  }
  d.ViewRange = h.ViewSetting;
  // Codes without a mapping leave the measurement's previous Processing, Color and units in place.
  if (const int p = ZtxProcessingFromCode(h.Processing); p >= 0) d.Processing = int16_t(p);
  d.PrcsAsMs = h.MeasurePrcs;
  d.ProcessingLine = h.ProcessingLine;
  d.Peak = h.PeakProcessing;
  if (const int c = ZtxColorFromCode(h.ViewColor); c >= 0) d.Color = c;
  d.Handle = h.Handle;
  // Any direction other than 1 reads as 0, in the header copy too; the writer stores 0 as 255.
  if (h.Dir == 1) {
    d.Direction = 1;
  } else {
    d.Direction = 0;
    h.Dir = 0;
  }
  d.XPitch = h.DX;
  if (const QString u = ZtxUnitFromCode(h.XUnit); !u.isEmpty()) d.XUnit = u;
  if (const QString u = ZtxUnitFromCode(h.YUnit); !u.isEmpty()) d.YUnit = u;

  m.clearMarkersM50();
  for (int g = 0; g < kMarkerGroupsM50; ++g) {
    for (int t = 1; t <= kMarkerSlotsM50; ++t) {
      const ZtxMarkerSlot& s = h.Markers[size_t(SlotIndex(g, t))];
      MarkerM50& mk = m.markersM50[size_t(g)][size_t(t)];
      mk.X = s.X;
      mk.Y = s.Y;
      // The writer stores an unused slot as 0, 0, which this rule reads as unused because Y is not
      // positive.
      mk.Used = (s.X >= 0 && s.Y > 0) ? -1 : 0;
    }
  }

  m.ztxHeader = h;
  // The writer sets Moodel -3 when it rebuilds the header from dataInfo; that becomes the
  // converted type, and any other value plain ZTX.
  m.fileType = h.Moodel == -3 ? kFileTypeZtxConverted : kFileTypeZtx;
  m.traceCapacity = int16_t(capacity);
  m.raw768M50 = std::move(raw768);
  m.original768M50 = std::move(original768);
  m.raw1536M50 = std::move(raw1536);
  m.original1536M50 = std::move(original1536);
  m.processed768M50 = std::move(processed768);
  m.processed1536M50 = std::move(processed1536);
  m.clearM30Matrices();

  // Runs after every member is set, so the hook sees the new measurement.
  RunM50PostReadHook(m);
  m.loadErrorStage.clear();
  return true;
}

// ---------------------------------------------------------------------------------------
// Header packing

bool PackZtxHeaderCodes(const Measurement& m, ZtxHeader& h) {
  // The permittivity to one decimal, rounded half away from zero.
  const double er = std::round(double(m.fileEr) * 10.0) / 10.0;
  // Example: 6.75 gives round(67.5) = 68, so 6.8, and -6.75 gives -6.8. The result must also fit a
  // float.
  if (!std::isfinite(er) || std::fabs(er) > double(std::numeric_limits<float>::max()))
    return false;
  h.Er = float(er);
  // A later check can fail after earlier fields are already set in h. The Measurement overloads
  // work on a copy, so m.ztxHeader then stays unchanged.
  if (!FitsUint8(m.fileStc) || !FitsUint8(m.fileViewRange)) return false;
  h.Stc = uint8_t(m.fileStc);
  h.ViewSetting = uint8_t(m.fileViewRange);
  // Inverse of the reader's gain rule: gain 5 writes Sens 4, and a gain of 0 or less writes 0.
  const int sens = m.fileGain > 0 ? m.fileGain - 1 : 0;
  if (!FitsUint8(sens)) return false;
  h.Sens = uint8_t(sens);
  h.ProcessingLine = m.dataInfo.ProcessingLine;
  if (!FitsUint8(m.dataInfo.Peak)) return false;
  h.PeakProcessing = uint8_t(m.dataInfo.Peak);
  // Unmappable values leave h's previous codes.
  if (const int c = ZtxProcessingCode(m.fileProcessing); c >= 0) h.Processing = uint8_t(c);
  if (const int c = ZtxColorCode(m.fileColor); c >= 0) h.ViewColor = uint8_t(c);
  // Direction 0 is stored as 255; the reader turns any value other than 1 back into 0.
  const int dir = m.fileDirection == 0 ? 255 : m.fileDirection;
  if (!FitsUint8(dir)) return false;
  h.Dir = uint8_t(dir);
  if (const int c = ZtxUnitCode(m.fileXUnit); c >= 0) h.XUnit = uint8_t(c);
  if (const int c = ZtxUnitCode(m.fileYUnit); c >= 0) h.YUnit = uint8_t(c);
  return true;
}

bool PackZtxHeader(const Measurement& m, ZtxHeader& h) {
  // Rebuilds the header fields from dataInfo, zeroes SensorVer, and then adds the view codes.
  const DataInfo& d = m.dataInfo;
  // The blocks written are TraceCount; declaring more would make the reopened file
  // end in empty traces.
  h.XSize = d.TraceCount;
  h.SensorVer = {0, 0, 0};
  PutFixedText(h.Ser, d.SerNo);
  PutFixedText(h.Date, d.Date);
  h.DataNo = d.DataNo;
  if (!FitsInt16(d.YDataSize) || !FitsInt16(d.XAdjust)) return false;
  h.YSize = int16_t(d.YDataSize);
  if (!FitsUint8(d.XScale) || !FitsUint8(d.PrcsAsMs) || !FitsUint8(d.Peak) ||
      !FitsUint8(d.Handle) || !FitsUint8(d.TireOp))
    return false;
  h.Mode = uint8_t(d.XScale);
  h.XAdjust = int16_t(d.XAdjust);
  h.MeasurePrcs = uint8_t(d.PrcsAsMs);
  h.ProcessingLine = d.ProcessingLine;
  h.PeakProcessing = uint8_t(d.Peak);
  h.Handle = uint8_t(d.Handle);
  h.DX = d.XPitch;
  h.Tire = uint8_t(d.TireOp);
  return PackZtxHeaderCodes(m, h);
}

bool PackZtxHeader(Measurement& m) {
  ZtxHeader h = m.ztxHeader;
  // Works on a copy, so m.ztxHeader is replaced only when every field fits.
  if (!PackZtxHeader(m, h)) return false;
  m.ztxHeader = h;
  return true;
}

bool PackZtxHeaderCodes(Measurement& m) {
  ZtxHeader h = m.ztxHeader;
  if (!PackZtxHeaderCodes(m, h)) return false;
  m.ztxHeader = h;
  return true;
}

// ---------------------------------------------------------------------------------------
// Writing

std::optional<QByteArray> PackZtxFile(const Measurement& m, ZtxHeader* written) {
  const int n = m.dataInfo.TraceCount;
  // n may be 0; then only the header and the reference blocks are written.
  if (n < 0 || n > kMaxTracesM50) return std::nullopt;
  const TraceMatrix& raw = m.raw768M50;
  const TraceMatrix& original = m.original768M50;
  if (!raw.hasRow(-3) || !raw.hasRow(n) || raw.lastCol() < kSamplesM50) return std::nullopt;
  // A plain ZTX file keeps its stored header and its original halves. Any other file gets a
  // rebuilt header and zero original halves.
  const bool keepOriginal = m.fileType == kFileTypeZtx;
  // With n = 0 the original matrix is not needed.
  if (keepOriginal && (!original.hasRow(1) || !original.hasRow(n) ||
                       original.lastCol() < kSamplesM50) && n > 0)
    return std::nullopt;

  ZtxHeader h = m.ztxHeader;
  if (keepOriginal) {
    // The reader tells the two kinds apart by this value: -3 becomes the converted type on
    // reading.
    h.Moodel = -4;
    if (!PackZtxHeaderCodes(m, h)) return std::nullopt;
  } else {
    h.Moodel = -3;
    if (!PackZtxHeader(m, h)) return std::nullopt;
  }
  for (int g = 0; g < kMarkerGroupsM50; ++g) {
    for (int t = 1; t <= kMarkerSlotsM50; ++t) {
      const MarkerM50& mk = m.markersM50[size_t(g)][size_t(t)];
      ZtxMarkerSlot& s = h.Markers[size_t(SlotIndex(g, t))];
      if (mk.Used == -1) {
        if (!FitsInt16(mk.Y)) return std::nullopt;
        s.X = mk.X;
        s.Y = int16_t(mk.Y);
      } else {
        // Unused slots are written as 0, 0, which the reader treats as unused.
        s.X = 0;
        s.Y = 0;
      }
      s.Group = 0;
    }
  }

  // The whole file in memory, every value checked before anything touches the disk.
  QByteArray content(qsizetype(kZtxFirstTraceOffset + qint64(n) * kZtxBlockBytes), '\0');
  auto* out = reinterpret_cast<uint8_t*>(content.data());
  h.pack(out);
  bool fits = true;
  // Writes samples 1 to kSamplesM50 of src. Any value outside 16 bits clears fits, and the file is
  // dropped at the end.
  const auto putWords = [&fits](uint8_t* dst, const int32_t* src) {
    for (int k = 1; k <= kSamplesM50; ++k) {
      const int32_t v = src[k];
      fits &= FitsInt16(v);
      PutLe16(dst + 2 * (k - 1), v);
    }
  };
  // Same order as the reader: block 0 holds row 0, block 1 row -1 and block 2 row -3.
  static constexpr int kReferenceRows[] = {0, -1, -3};
  for (int b = 0; b < 3; ++b) {
    uint8_t* block = out + kZtxHeaderBytes + b * kZtxBlockBytes;
    const int32_t* row = raw.row(kReferenceRows[b]);
    fits &= FitsInt16(row[0]);
    PutLe16(block, row[0]);
    putWords(block + 2 * (1 + kSamplesM50), row);
  }
  // The loop stops after the first trace with an out-of-range value.
  for (int r = 1; r <= n && fits; ++r) {
    uint8_t* block = out + kZtxFirstTraceOffset + qint64(r - 1) * kZtxBlockBytes;
    const int32_t* row = raw.row(r);
    fits &= FitsInt16(row[0]);
    PutLe16(block, row[0]);
    if (keepOriginal) putWords(block + 2, original.row(r));
    putWords(block + 2 * (1 + kSamplesM50), row);
  }
  if (!fits) return std::nullopt;
  // written receives the header as stored, with markers and codes included.
  if (written) *written = h;
  return content;
}

bool WriteZtxFile(const QString& path, Measurement& m) {
  if (path.isEmpty()) return false;
  ZtxHeader h;
  std::optional<QByteArray> packed = PackZtxFile(m, &h);
  if (!packed) return false;
  QByteArray content = *std::move(packed);

  // The old file's bytes beyond the new end stay: a ring file declares more blocks than
  // the measurement holds and keeps them.
  QSaveFile save(path);
  // Without the direct-write fallback, open fails where no temporary file can be made, instead of
  // writing into path itself.
  save.setDirectWriteFallback(false);
  if (!save.open(QIODevice::WriteOnly)) return false;
  if (save.write(content) != content.size()) {
    save.cancelWriting();
    return false;
  }
  const QFileInfo old(path);
  // Example: an old file 50000 bytes longer than content keeps those 50000 bytes at the same
  // offsets after the new data, copied in parts of 1 MiB.
  if (old.exists() && old.size() > content.size()) {
    QFile oldFile(path);
    if (!oldFile.open(QIODevice::ReadOnly) || !oldFile.seek(content.size())) {
      save.cancelWriting();
      return false;
    }
    // content.size() was needed for the seek above; only then is the copy freed, to save memory
    // during the tail copy.
    content = QByteArray();
    while (!oldFile.atEnd()) {
      const QByteArray part = oldFile.read(1 << 20);
      // An empty part before atEnd counts as a failed read and cancels the save.
      if (part.isEmpty() || save.write(part) != part.size()) {
        save.cancelWriting();
        return false;
      }
    }
  }
  if (!save.commit()) return false;

  // The header as written, with recomputed codes and markers, becomes the measurement's.
  m.ztxHeader = h;
  // A TXD measurement saved as ZTX becomes the converted type, matching the Moodel -3 written for
  // it.
  if (m.fileType == kFileTypeTxd) m.fileType = kFileTypeZtxConverted;
  return true;
}

}  // namespace tq

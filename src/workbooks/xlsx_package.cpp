/*
 * Rebuilds a libxlsxwriter package as a new .xlsx with real picture bytes in place of numbered
 * placeholder pictures, and also makes those placeholders and unfiltered PNGs. ReadDirectory turns
 * the skeleton's central directory into Entry records. PackagePictures walks those records in
 * directory order and passes each one to PackageWriter. Most parts are copied with their
 * compressed bytes unchanged. Where an xl/media entry holds a placeholder number, that picture is
 * written stored instead, either from memory or through CopyStored from the earlier workbook.
 * PackageWriter keeps every entry it starts together with its new local header offset, so finish
 * must run after the last entry to write the matching central directory.
 */
#include "workbooks/xlsx_package.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/temp_files.h"
#include "workbooks/xlsx_sheet.h"

namespace tq {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kEndSize = 22;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
// The classic ZIP records hold sizes and offsets in 32 bits and no ZIP64 record is written, so
// every byte written must stay at or below this offset.
constexpr int64_t kZipLimit = std::numeric_limits<uint32_t>::max();
// A placeholder carries this key, a NUL byte and the picture's number in decimal, in a PNG text
// chunk or a JPEG comment.
constexpr char kPlaceholderKey[] = "tq-picture";
// Error numbers of the package step (shown in the error box with the description).
constexpr int32_t kErrorPackage = 2001;

WorkbookError PackageError(const QString& what) { return WorkbookError{kErrorPackage, what}; }

uint16_t Get16(const char* p) { return qFromLittleEndian<uint16_t>(p); }
uint32_t Get32(const char* p) { return qFromLittleEndian<uint32_t>(p); }

void Put16(QByteArray& out, uint16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}
void Put32(QByteArray& out, uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

// A PNG chunk is the big-endian length of data alone, then type and data, then the CRC-32 of type
// and data without the length. An empty IEND therefore takes 12 bytes.
void PutChunk(QByteArray& png, const char* type, const QByteArray& data) {
  char length[4];
  qToBigEndian(uint32_t(data.size()), length);
  png.append(length, 4);
  const QByteArray body = QByteArray(type, 4) + data;
  png.append(body);
  char crc[4];
  qToBigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc);
  png.append(crc, 4);
}

// One entry of the skeleton's central directory.
struct Entry {
  uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0, compressedSize = 0, size = 0, externalAttributes = 0;
  uint16_t internalAttributes = 0;
  QByteArray name;
  qsizetype dataOffset = 0;  // in the skeleton
};

// The sizes and CRCs come from the central directory, because a local header written with the
// data-descriptor flag may hold zeros there. Returns nullopt when the end record is missing or any
// header, name or data would lie outside the file.
std::optional<std::vector<Entry>> ReadDirectory(const QByteArray& zip) {
  const char* z = zip.constData();
  const qsizetype n = zip.size();
  qsizetype end = -1;
  // The end record is searched for backwards from the last place it fits, over at most 65535 bytes
  // of trailing comment. A file shorter than 22 bytes never enters the loop and yields nullopt.
  for (qsizetype i = n - kEndSize; i >= 0 && i >= n - kEndSize - 0xFFFF; --i) {
    if (Get32(z + i) == kEndSignature) {
      end = i;
      break;
    }
  }
  if (end < 0) return std::nullopt;
  // Reads the end record's total entry count at offset 10 and the directory's start at offset 16.
  const uint16_t count = Get16(z + end + 10);
  qsizetype at = qsizetype(Get32(z + end + 16));
  std::vector<Entry> entries;
  entries.reserve(count);
  for (uint16_t k = 0; k < count; ++k) {
    // Each central header must start before the end record and carry its signature. Otherwise the
    // whole directory is rejected.
    if (at < 0 || at + kCentralHeaderSize > end || Get32(z + at) != kCentralHeaderSignature) return std::nullopt;
    const char* c = z + at;
    Entry e;
    e.versionMadeBy = Get16(c + 4);
    e.versionNeeded = Get16(c + 6);
    e.flags = Get16(c + 8);
    e.method = Get16(c + 10);
    e.time = Get16(c + 12);
    e.date = Get16(c + 14);
    e.crc = Get32(c + 16);
    e.compressedSize = Get32(c + 20);
    e.size = Get32(c + 24);
    const uint16_t nameLength = Get16(c + 28), extraLength = Get16(c + 30), commentLength = Get16(c + 32);
    e.internalAttributes = Get16(c + 36);
    e.externalAttributes = Get32(c + 38);
    const qsizetype local = qsizetype(Get32(c + 42));
    if (at + kCentralHeaderSize + nameLength > end) return std::nullopt;
    e.name = QByteArray(c + kCentralHeaderSize, nameLength);
    if (local < 0 || local + kLocalHeaderSize > n || Get32(z + local) != kLocalHeaderSignature) return std::nullopt;
    // The data follows the local header's own name and extra field, whose lengths at offsets 26
    // and 28 may differ from the central header's.
    e.dataOffset = local + kLocalHeaderSize + Get16(z + local + 26) + Get16(z + local + 28);
    if (e.dataOffset + qsizetype(e.compressedSize) > n) return std::nullopt;
    entries.push_back(std::move(e));
    at += kCentralHeaderSize + nameLength + extraLength + commentLength;
  }
  return entries;
}

// The bytes of a small entry, inflated.
std::optional<QByteArray> Inflate(const char* data, uint32_t compressedSize, uint32_t size) {
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  z_stream s{};
  // Negative window bits select raw deflate with no zlib header, as ZIP stores it.
  if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  s.avail_in = compressedSize;
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = size;
  const int r = inflate(&s, Z_FINISH);
  inflateEnd(&s);
  // Fails unless the stream ends and exactly size bytes come out. A short or longer stream is not
  // taken as a placeholder.
  if (r != Z_STREAM_END || s.total_out != size) return std::nullopt;
  return out;
}

// The number in a JPEG stand-in's comment (right after its start), or -1.
int32_t JpegPlaceholderIndex(const QByteArray& jpeg) {
  const QByteArray key = QByteArray(kPlaceholderKey) + '\0';
  // A JPEG placeholder starts with SOI and then a COM marker. The 16-bit length at offset 4 counts
  // its own two bytes. For number 12 the comment is the 11-byte key with its NUL plus "12", so
  // length is 15 and digits is 15-2-11=2.
  if (jpeg.size() < 6 || !jpeg.startsWith("\xFF\xD8\xFF\xFE")) return -1;
  const qsizetype length = qFromBigEndian<uint16_t>(jpeg.constData() + 4);
  const qsizetype digits = length - 2 - key.size();
  // 6 + length - 2 is the offset just past the comment.
  if (digits <= 0 || 6 + length - 2 > jpeg.size() || jpeg.mid(6, key.size()) != key) return -1;
  bool ok = false;
  const int32_t index = jpeg.mid(6 + key.size(), digits).toInt(&ok);
  return ok ? index : -1;
}

// The number in a stand-in's text chunk (PNG) or comment (JPEG), or -1.
int32_t PlaceholderIndex(const QByteArray& png) {
  if (png.startsWith("\xFF\xD8")) return JpegPlaceholderIndex(png);
  const QByteArray key = QByteArray(kPlaceholderKey) + '\0';
  const qsizetype at = png.indexOf(QByteArray("tEXt") + key);
  // A PNG placeholder needs at least the 8-byte signature and the 25-byte IHDR chunk.
  if (at < 0 || png.size() < 33 || !png.startsWith("\x89PNG")) return -1;
  const qsizetype from = at + 4 + key.size();
  // The chunk's length is the 4 bytes before its type. It covers the key, its NUL and the digits,
  // so subtracting the key leaves the digits' count.
  const uint32_t chunkLength = qFromBigEndian<uint32_t>(png.constData() + at - 4);
  const qsizetype digits = qsizetype(chunkLength) - key.size();
  if (digits <= 0 || from + digits > png.size()) return -1;
  bool ok = false;
  // Any non-digit text in the number makes toInt fail and yields -1.
  const int32_t index = png.mid(from, digits).toInt(&ok);
  return ok ? index : -1;
}

// The fields the local and the central header of an entry share, from the version
// needed to the name's length.
void PutSharedFields(QByteArray& out, const Entry& c) {
  // These fields keep the same order in the local header and the central header, so both writers
  // can share this function.
  Put16(out, c.versionNeeded);
  Put16(out, c.flags);
  Put16(out, c.method);
  Put16(out, c.time);
  Put16(out, c.date);
  Put32(out, c.crc);
  Put32(out, c.compressedSize);
  Put32(out, c.size);
  Put16(out, uint16_t(c.name.size()));
}

// Writes entries one after another to out_ and records each with its local header offset. Once the
// size limit is crossed, tooLarge_ stays set and every later begin or finish fails. The write
// error text is kept in error_.
class PackageWriter {
 public:
  explicit PackageWriter(QFile& out) : out_(out) {}

  // Starts an entry; the caller writes its data next.
  bool begin(const Entry& e, uint16_t method, uint32_t crc, uint32_t compressedSize, uint32_t size) {
    Entry c = e;
    c.method = method;
    // CRC and sizes now go into the local header and no data descriptor follows the data, so the
    // flag is cleared.
    c.flags = uint16_t(e.flags & ~kFlagDataDescriptor);
    c.crc = crc;
    c.compressedSize = compressedSize;
    c.size = size;
    c.dataOffset = qsizetype(out_.pos());  // the local header's offset, kept for the directory
    QByteArray h;
    Put32(h, kLocalHeaderSignature);
    PutSharedFields(h, c);
    // The extra field is dropped. The data offset that ReadDirectory computed from the skeleton is
    // not reused for this file.
    Put16(h, 0);  // extra
    h.append(c.name);
    // Checks the header and all of the entry's data against the limit before writing anything.
    if (!fits(h.size() + int64_t(compressedSize))) return false;
    written_.push_back(std::move(c));
    return write(h.constData(), h.size());
  }

  bool write(const char* data, qint64 size) { return WriteAll(out_, QByteArrayView(data, size), &error_); }

  // The central directory and its end record.
  bool finish() {
    // The directory starts where the last entry ended. The end record's offset field points there.
    const int64_t start = out_.pos();
    QByteArray d;
    for (const Entry& c : written_) {
      Put32(d, kCentralHeaderSignature);
      Put16(d, c.versionMadeBy);
      PutSharedFields(d, c);
      Put16(d, 0);  // extra
      Put16(d, 0);  // comment
      Put16(d, 0);  // disk
      Put16(d, c.internalAttributes);
      Put32(d, c.externalAttributes);
      Put32(d, uint32_t(c.dataOffset));
      d.append(c.name);
    }
    const qsizetype directorySize = d.size();
    // The end record counts entries in 16 bits, and the directory with its end record must also
    // stay under the 4 GB limit.
    if (!fits(directorySize + kEndSize) || written_.size() > 0xFFFF) return false;
    Put32(d, kEndSignature);
    // Both disk numbers are 0, for a package on a single disk.
    Put16(d, 0);
    Put16(d, 0);
    Put16(d, uint16_t(written_.size()));
    Put16(d, uint16_t(written_.size()));
    Put32(d, uint32_t(directorySize));
    Put32(d, uint32_t(start));
    Put16(d, 0);
    return write(d.constData(), d.size());
  }

  bool tooLarge() const { return tooLarge_; }
  // Why the last write failed (no space left on device, ...).
  const QString& error() const { return error_; }

 private:
  bool fits(int64_t more) {
    if (out_.pos() + more > kZipLimit) tooLarge_ = true;
    return !tooLarge_;
  }

  QFile& out_;
  std::vector<Entry> written_;
  bool tooLarge_ = false;
  QString error_;
};

// Copies an earlier picture's PNG out of the earlier package, after checking that its
// entry is the stored one that was written there; false also when the bytes copied are
// not those (their CRC-32 another), with *damaged set.
bool CopyStored(QFile& earlier, const StoredPng& s, PackageWriter& out, bool* damaged) {
  // Trusts the earlier file only when the local header at s.headerOffset is stored and its CRC and
  // size at offsets 14 and 18 match those recorded when that file was written.
  char h[kLocalHeaderSize];
  if (!earlier.seek(s.headerOffset) || earlier.read(h, kLocalHeaderSize) != kLocalHeaderSize) return false;
  if (Get32(h) != kLocalHeaderSignature || Get16(h + 8) != kMethodStored || Get32(h + 14) != s.crc ||
      int64_t(Get32(h + 18)) != s.size)
    return false;
  if (!earlier.seek(s.headerOffset + kLocalHeaderSize + Get16(h + 26) + Get16(h + 28))) return false;
  static constexpr qint64 kChunk = 1 << 20;
  // The buffer holds at most 1 MiB and at least 1 byte. A 300-byte picture gets a 300-byte buffer
  // and one pass.
  QByteArray buffer(qsizetype(std::min<int64_t>(kChunk, std::max<int64_t>(s.size, 1))), Qt::Uninitialized);
  uLong crc = crc32(0, nullptr, 0);
  for (int64_t left = s.size; left > 0;) {
    const qint64 n = std::min<int64_t>(left, buffer.size());
    if (earlier.read(buffer.data(), n) != n || !out.write(buffer.constData(), n)) return false;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(n));
    left -= n;
  }
  *damaged = uint32_t(crc) != s.crc;
  return !*damaged;
}

// The PNG signature and the header of an 8-bit RGB picture of width x height.
QByteArray RgbPngStart(int32_t width, int32_t height) {
  // The compression, filter and interlace bytes of the header stay 0 from the zero-filled array.
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header(13, '\0');
  qToBigEndian(uint32_t(width), header.data());
  qToBigEndian(uint32_t(height), header.data() + 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  PutChunk(png, "IHDR", header);
  return png;
}

}  // namespace

// Has no IDAT chunk. Only the header's size and the text chunk's number matter to the package
// step. For number 0 the PNG is 8+25+24+12=69 bytes.
QByteArray PlaceholderPng(int32_t width, int32_t height, int32_t index) {
  QByteArray png = RgbPngStart(width, height);
  PutChunk(png, "tEXt", QByteArray(kPlaceholderKey) + '\0' + QByteArray::number(index));
  PutChunk(png, "IEND", QByteArray());
  return png;
}

QByteArray PlaceholderJpeg(int32_t width, int32_t height, int32_t index) {
  const auto put16 = [](QByteArray& out, int32_t v) {
    char b[2];
    qToBigEndian(uint16_t(v), b);
    out.append(b, 2);
  };
  QByteArray jpeg("\xFF\xD8", 2);
  const QByteArray comment = QByteArray(kPlaceholderKey) + '\0' + QByteArray::number(index);
  jpeg.append("\xFF\xFE", 2);
  put16(jpeg, int32_t(comment.size()) + 2);
  jpeg.append(comment);
  // Baseline frame: 8 bits, height, width, one component (id 1, sampling 1x1, table 0).
  jpeg.append("\xFF\xC0", 2);
  // The SOF0 length 11 is 2 length bytes, 1 precision byte, 2 bytes each for height and width, 1
  // component count and 3 bytes for the single component.
  put16(jpeg, 11);
  jpeg.append(char(8));
  // Height and width are narrowed to 16 bits, so the sheet writer rejects JPEG sizes above 0xFFFF
  // before calling this.
  put16(jpeg, height);
  put16(jpeg, width);
  jpeg.append("\x01\x01\x11\x00", 4);
  jpeg.append("\xFF\xD9", 2);
  return jpeg;
}

std::optional<WorkbookError> PackagePictures(const QString& skeleton, const QString& earlier, const QString& target,
                                             const std::vector<PackagePicture>& pictures,
                                             std::vector<StoredPng>* placed) {
  QFile in(skeleton);
  if (!in.open(QIODevice::ReadOnly)) return PackageError(in.errorString());
  // The whole skeleton stays in memory. Each entry's data pointer below indexes into it.
  const QByteArray zip = in.readAll();
  in.close();
  const std::optional<std::vector<Entry>> entries = ReadDirectory(zip);
  if (!entries) return PackageError(QStringLiteral("The workbook package cannot be read: ") + skeleton);

  QFile old(earlier);
  // The earlier workbook is opened only when some picture has no bytes in memory, so a first save
  // needs no earlier file.
  const bool needsEarlier = std::any_of(pictures.begin(), pictures.end(),
                                        [](const PackagePicture& p) { return p.png.isEmpty(); });
  if (needsEarlier && !old.open(QIODevice::ReadOnly))
    return PackageError(QStringLiteral("The workbook could not be opened: ") + earlier);

  QFile out;
  QString why;
  if (!OpenTempForWriting(out, target, &why)) return PackageError(why);
  PackageWriter w(out);
  // Both vectors are indexed by the placeholder's number. done rejects a number that appears
  // twice, and at the end it finds numbers that never appeared.
  std::vector<StoredPng> where(pictures.size());
  std::vector<bool> done(pictures.size(), false);
  // A crossed size limit is reported before the last write error.
  const auto failed = [&] {
    return w.tooLarge() ? PackageError(QStringLiteral("The workbook would outgrow 4 GB.")) : PackageError(w.error());
  };
  for (const Entry& e : *entries) {
    const char* data = zip.constData() + e.dataOffset;
    int32_t index = -1;
    // Only small media entries are examined, since every placeholder is well under 4096 bytes.
    // Entries with another compression method leave bytes empty and are copied unchanged.
    if (e.name.startsWith("xl/media/") && e.size < 4096) {
      std::optional<QByteArray> bytes;
      if (e.method == kMethodDeflated) bytes = Inflate(data, e.compressedSize, e.size);
      else if (e.method == kMethodStored) bytes = QByteArray(data, e.compressedSize);
      if (bytes) index = PlaceholderIndex(*bytes);
    }
    if (index < 0) {
      // Every other part as libxlsxwriter compressed it.
      if (!w.begin(e, e.method, e.crc, e.compressedSize, e.size) || !w.write(data, e.compressedSize))
        return failed();
      continue;
    }
    if (size_t(index) >= pictures.size() || done[size_t(index)])
      return PackageError(QStringLiteral("A picture of the workbook is missing."));
    const PackagePicture& p = pictures[size_t(index)];
    StoredPng s;
    // This is the offset begin is about to give the local header. A later save passes it back to
    // CopyStored.
    s.headerOffset = out.pos();
    if (!p.png.isEmpty()) {
      s.size = p.png.size();
      s.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(p.png.constData()), uInt(p.png.size())));
      // Checked before the size is narrowed to 32 bits.
      if (s.size > kZipLimit || !w.begin(e, kMethodStored, s.crc, uint32_t(s.size), uint32_t(s.size)) ||
          !w.write(p.png.constData(), p.png.size()))
        return failed();
    } else {
      if (!p.stored) return PackageError(QStringLiteral("A picture of the workbook is missing."));
      s.size = p.stored->size;
      s.crc = p.stored->crc;
      // The header carries the recorded CRC and size, which CopyStored checks against the earlier
      // file's header.
      if (!w.begin(e, kMethodStored, s.crc, uint32_t(s.size), uint32_t(s.size))) return failed();
      if (bool damaged = false; !CopyStored(old, *p.stored, w, &damaged)) {
        if (damaged) return PackageError(QStringLiteral("A picture of the workbook is damaged: ") + earlier);
        // An empty write error means the reading side failed rather than the target.
        return w.error().isEmpty() ? PackageError(QStringLiteral("The workbook could not be opened: ") + earlier)
                                   : failed();
      }
    }
    where[size_t(index)] = s;
    done[size_t(index)] = true;
  }
  // A picture whose number matched no placeholder would otherwise be dropped silently.
  if (std::find(done.begin(), done.end(), false) != done.end())
    return PackageError(QStringLiteral("A picture of the workbook is missing."));
  if (!w.finish()) return failed();
  // Close is checked because buffered bytes reach the disk only then.
  out.close();
  if (out.error() != QFileDevice::NoError) return PackageError(out.errorString());
  if (placed) *placed = std::move(where);
  return std::nullopt;
}

QByteArray UnfilteredPng(const QImage& image) {
  if (image.isNull()) return QByteArray();
  // Conversion drops alpha and gives 3 bytes per pixel.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  QByteArray png = RgbPngStart(rgb.width(), rgb.height());
  QByteArray density(9, '\0');  // 96 dpi, as the pictures Qt writes for the workbooks
  qToBigEndian(uint32_t(3780), density.data());
  qToBigEndian(uint32_t(3780), density.data() + 4);
  density[8] = 1;  // per metre
  PutChunk(png, "pHYs", density);

  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return QByteArray();
  QByteArray data;
  const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
  // Every PNG row starts with a filter-type byte. The first byte stays 0 for every row.
  QByteArray row(rowBytes + 1, '\0');  // filter type 0 (none), then the row
  char out[1 << 16];
  int result = Z_OK;
  for (int y = 0; y < rgb.height() && result == Z_OK; ++y) {
    // QImage scan lines can carry alignment padding, so only the row's 3 × width bytes are copied.
    std::memcpy(row.data() + 1, rgb.constScanLine(y), size_t(rowBytes));
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = uInt(row.size());
    // Only the last row finishes the stream. Earlier rows may leave output buffered inside zlib.
    const int flush = y + 1 == rgb.height() ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      result = deflate(&z, flush);
      data.append(out, qsizetype(sizeof out - z.avail_out));
    } while (z.avail_out == 0 && result == Z_OK);
  }
  deflateEnd(&z);
  // Anything but a finished stream, including an error mid-image, yields an empty result.
  if (result != Z_STREAM_END) return QByteArray();
  PutChunk(png, "IDAT", data);
  PutChunk(png, "IEND", QByteArray());
  return png;
}

}  // namespace tq

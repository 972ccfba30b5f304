// The package step of a workbook save on a skeleton of any bytes: the stand-ins of two
// pictures are put in place, or the step fails with an error; it never crashes, never
// reads outside the skeleton, and what it writes is a package that reads back as an unzip
// tool reads it: every local header agrees with its central one, the entries follow one
// another up to the central directory, and every picture's CRC-32 is that of its bytes
// (every entry's, when the skeleton's were). Written again from that package with the
// pictures copied out of it, the package comes out the same byte for byte; written with
// one picture copied out of it and the other one new in memory (a workbook appended to),
// each picture lies where the step says. Stand-in offsets of any value into the earlier
// file fail cleanly, and where they find a stored entry there its bytes are copied whole.
// The pictures are those the workbooks hold: a PNG of unfiltered rows and a JPEG photo.
//
// Input: the skeleton package (a zip as libxlsxwriter writes it, with the stand-ins
// PlaceholderPng and PlaceholderJpeg). When the step refuses it, its first 32 bytes also
// give two offsets, sizes and CRCs of pictures to copy out of it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <QImage>

#include "report/report_photo.h"
#include "workbooks/xlsx_package.h"
#include "workbooks/xlsx_sheet.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const uint8_t* data, size_t size) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

[[noreturn]] void Fail(const char* what, const QString& detail = QString()) {
  std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
  __builtin_trap();
}

// Little-endian fields of a package; the caller keeps at.. inside it.
uint16_t Get16(const QByteArray& z, qsizetype at) { return uint16_t(uint8_t(z.at(at)) | uint8_t(z.at(at + 1)) << 8); }
uint32_t Get32(const QByteArray& z, qsizetype at) { return Get16(z, at) | uint32_t(Get16(z, at + 2)) << 16; }

uint32_t Crc(const char* data, qsizetype size) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data), uInt(size)));
}

// The bytes of an entry as unzip gives them (stored or deflated); nothing when they
// cannot be had or are not `size` bytes.
std::optional<QByteArray> EntryBytes(const char* data, uint32_t compressedSize, uint16_t method, uint32_t size) {
  if (method == 0) {
    if (compressedSize != size) return std::nullopt;
    return QByteArray(data, qsizetype(size));
  }
  if (method != 8 || size > (64u << 20)) return std::nullopt;
  QByteArray out(qsizetype(size) + 1, Qt::Uninitialized);
  z_stream s{};
  if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  s.avail_in = compressedSize;
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = uInt(out.size());
  const int r = inflate(&s, Z_FINISH);
  inflateEnd(&s);
  if (r != Z_STREAM_END || s.total_out != size) return std::nullopt;
  out.truncate(qsizetype(size));
  return out;
}

// One entry of a package as its central directory gives it.
struct ZipEntry {
  qsizetype localHeader = 0;
  QByteArray name;
  uint16_t method = 0;
  uint32_t crc = 0, compressedSize = 0, size = 0;
  qsizetype data = 0;
};

// What an unzip tool finds wrong with a package, or nothing: the end record and the
// central directory just before it, each central header's local header with the same
// fields, the entries one after the other from the start of the file to the directory,
// and the CRC-32 of every entry (crcs) or only of the entries whose local header lies
// at one of the offsets `checked`.
std::optional<QString> ZipFault(const QByteArray& z, bool crcs, const std::vector<int64_t>& checked,
                                std::vector<ZipEntry>* out = nullptr) {
  constexpr qsizetype kEnd = 22, kCentral = 46, kLocal = 30;
  const qsizetype n = z.size();
  if (n < kEnd) return QStringLiteral("too short for an end record");
  qsizetype end = -1;
  for (qsizetype i = n - kEnd; i >= 0 && i >= n - kEnd - 0xFFFF; --i) {
    if (Get32(z, i) == 0x06054b50 && i + kEnd + Get16(z, i + 20) == n) {
      end = i;
      break;
    }
  }
  if (end < 0) return QStringLiteral("no end record");
  const uint16_t count = Get16(z, end + 10);
  const qsizetype directory = qsizetype(Get32(z, end + 16)), directorySize = qsizetype(Get32(z, end + 12));
  if (Get16(z, end + 4) != 0 || Get16(z, end + 6) != 0 || Get16(z, end + 8) != count)
    return QStringLiteral("a split archive");
  if (directory + directorySize != end) return QStringLiteral("the directory does not end at the end record");
  qsizetype at = directory, next = 0;
  std::vector<ZipEntry> entries;
  for (uint16_t k = 0; k < count; ++k) {
    if (at + kCentral > end || Get32(z, at) != 0x02014b50) return QStringLiteral("central header %1").arg(k);
    ZipEntry e;
    const uint16_t nameLength = Get16(z, at + 28);
    const qsizetype length = kCentral + nameLength + Get16(z, at + 30) + Get16(z, at + 32);
    if (at + length > end) return QStringLiteral("central header %1 runs past the directory").arg(k);
    e.name = z.mid(at + kCentral, nameLength);
    e.method = Get16(z, at + 10);
    e.crc = Get32(z, at + 16);
    e.compressedSize = Get32(z, at + 20);
    e.size = Get32(z, at + 24);
    e.localHeader = qsizetype(Get32(z, at + 42));
    const qsizetype l = e.localHeader;
    if (l != next) return QStringLiteral("entry %1 at %2, not right after the one before (%3)").arg(k).arg(l).arg(next);
    if (l + kLocal > directory || Get32(z, l) != 0x04034b50) return QStringLiteral("local header %1").arg(k);
    // Version needed, flags, method, time, date, CRC, sizes and the name's length, then the name.
    if (std::memcmp(z.constData() + l + 4, z.constData() + at + 6, 24) != 0)
      return QStringLiteral("local and central header of %1 differ").arg(QString::fromLatin1(e.name));
    if (Get16(z, l + 6) & 0x0008) return QStringLiteral("a data descriptor in %1").arg(QString::fromLatin1(e.name));
    if (z.mid(l + kLocal, nameLength) != e.name) return QStringLiteral("local name of entry %1").arg(k);
    e.data = l + kLocal + nameLength + Get16(z, l + 28);
    next = e.data + qsizetype(e.compressedSize);
    if (next > directory) return QStringLiteral("%1 runs into the directory").arg(QString::fromLatin1(e.name));
    bool check = crcs;
    for (int64_t c : checked) check = check || c == e.localHeader;
    if (check) {
      const std::optional<QByteArray> bytes = EntryBytes(z.constData() + e.data, e.compressedSize, e.method, e.size);
      if (!bytes) return QStringLiteral("%1 cannot be unpacked").arg(QString::fromLatin1(e.name));
      if (Crc(bytes->constData(), bytes->size()) != e.crc)
        return QStringLiteral("bad CRC of %1").arg(QString::fromLatin1(e.name));
    }
    entries.push_back(e);
    at += length;
  }
  if (next != directory) return QStringLiteral("bytes between the last entry and the directory");
  if (at != end) return QStringLiteral("bytes between the directory and its end record");
  if (out) *out = std::move(entries);
  return std::nullopt;
}

// Checks a package the step wrote with `pictures` placed at `placed`: it reads back as
// an unzip tool reads it, and every picture's entry holds its bytes, stored.
void CheckWritten(const char* what, const QByteArray& zip, bool skeletonSound, const QByteArray* pictures[2],
                  const std::vector<tq::StoredPng>& placed) {
  std::vector<int64_t> offsets;
  for (const tq::StoredPng& s : placed) offsets.push_back(s.headerOffset);
  std::vector<ZipEntry> entries;
  if (const std::optional<QString> fault = ZipFault(zip, skeletonSound, offsets, &entries)) Fail(what, *fault);
  for (size_t i = 0; i < placed.size(); ++i) {
    const ZipEntry* entry = nullptr;
    for (const ZipEntry& e : entries)
      if (e.localHeader == placed[i].headerOffset) entry = &e;
    if (!entry || entry->method != 0 || entry->crc != placed[i].crc || entry->size != placed[i].size ||
        zip.mid(entry->data, qsizetype(entry->size)) != *pictures[i])
      Fail(what, QStringLiteral("picture %1 is not where the step put it").arg(i));
  }
}

// The step with both pictures copied out of the skeleton itself, at the offsets, sizes
// and CRCs of the input's first 32 bytes: it fails cleanly, or each picture is the whole
// stored entry found at its offset.
void CopyFromOffsetsInTheFile(const uint8_t* data, size_t size, const QString& skeleton, const QString& third) {
    // Stored pictures at offsets taken from the input, in the skeleton as the earlier file.
  std::vector<tq::PackagePicture> wild(2);
  for (size_t i = 0; i < wild.size(); ++i) {
    tq::StoredPng s;
    if (size >= 16 * (i + 1)) {
      std::memcpy(&s.headerOffset, data + 16 * i, 8);
      std::memcpy(&s.size, data + 16 * i + 8, 4);
      std::memcpy(&s.crc, data + 16 * i + 12, 4);
      s.size &= 0xFFFFFF;
    }
    wild[i].stored = s;
  }
  std::vector<tq::StoredPng> wildPlaced;
  if (tq::PackagePictures(skeleton, skeleton, third, wild, &wildPlaced)) return;
  // Copied: each picture is the stored entry at its offset in the skeleton, whole.
  const QByteArray earlier(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray copies[2];
  for (size_t i = 0; i < wild.size(); ++i) {
    const tq::StoredPng& s = *wild[i].stored;
    if (s.headerOffset < 0 || s.headerOffset + 30 > earlier.size()) Fail("copied from outside the earlier file");
    const qsizetype from = qsizetype(s.headerOffset) + 30 + Get16(earlier, s.headerOffset + 26) +
                           Get16(earlier, s.headerOffset + 28);
    if (Get32(earlier, s.headerOffset) != 0x04034b50 || Get16(earlier, s.headerOffset + 8) != 0 || Get32(earlier, s.headerOffset + 14) != s.crc ||
        Get32(earlier, s.headerOffset + 18) != uint32_t(s.size) || from + s.size > earlier.size())
      Fail("copied an entry that is not the stored picture asked for");
    copies[i] = earlier.mid(from, qsizetype(s.size));
  }
  const QByteArray* copied[2] = {&copies[0], &copies[1]};
  CheckWritten("package of copied pictures:", ReadAll(third), false, copied, wildPlaced);
}

// A measurement picture as a delivery stores it, and a photo as the workbook stores a
// JPEG file's.
QByteArray WriterPng() {
  QImage image(40, 12, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 6, y * 20, (x ^ y) * 8));
  return tq::UnfilteredPng(image);
}
QByteArray WriterJpeg() {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(qRgb(180, 120, 60));
  tq::PhotoSource source;
  source.jpeg = true;
  const std::optional<tq::SheetPicture> p = tq::ReportPhotoPicture(image, source, 48, 36);
  if (!p || p->format != tq::PictureFormat::Jpeg || !p->png.startsWith("\xFF\xD8")) Fail("no JPEG of a photo");
  return p->png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString skeleton = dir.filePath(QStringLiteral("skeleton.zip"));
  const QString first = dir.filePath(QStringLiteral("first.xlsx"));
  const QString second = dir.filePath(QStringLiteral("second.xlsx"));
  const QString third = dir.filePath(QStringLiteral("third.xlsx"));
  const QString appended = dir.filePath(QStringLiteral("appended.xlsx"));
  if (!WriteAll(skeleton, data, size)) return 0;

  // Two pictures in memory, as the workbooks encode them: a photo and a measurement (the
  // order of the stand-ins of a report of one photo and one data item).
  static const std::vector<tq::PackagePicture> pictures = {{WriterJpeg(), std::nullopt}, {WriterPng(), std::nullopt}};
  std::vector<tq::StoredPng> placed;
  if (tq::PackagePictures(skeleton, QString(), first, pictures, &placed)) {
    CopyFromOffsetsInTheFile(data, size, skeleton, third);
    return 0;
  }
  if (placed.size() != pictures.size()) __builtin_trap();
  const QByteArray written = ReadAll(first);
  // Every part but the pictures is copied as the skeleton holds it: its CRCs are only as
  // good as the skeleton's.
  const bool skeletonSound =
      !ZipFault(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), true, {}).has_value();
  const QByteArray* inMemory[2] = {&pictures[0].png, &pictures[1].png};
  CheckWritten("first package:", written, skeletonSound, inMemory, placed);

  // The written package reads back (it holds no stand-in any more).
  if (tq::PackagePictures(first, QString(), third, {}, nullptr)) __builtin_trap();

  // The same skeleton with the pictures copied out of the first package.
  std::vector<tq::PackagePicture> copied(pictures.size());
  for (size_t i = 0; i < copied.size(); ++i) copied[i].stored = placed[i];
  std::vector<tq::StoredPng> again;
  if (tq::PackagePictures(skeleton, first, second, copied, &again)) __builtin_trap();
  if (ReadAll(second) != written) __builtin_trap();
  for (size_t i = 0; i < placed.size(); ++i) {
    if (again[i].headerOffset != placed[i].headerOffset || again[i].size != placed[i].size ||
        again[i].crc != placed[i].crc)
      __builtin_trap();
  }

  // Appending: the first picture copied out of the first package, the second one new and
  // of another size, in one call.
  const QByteArray added = QByteArray("another picture, ") + QByteArray(size % 5000, 'y');
  const std::vector<tq::PackagePicture> mixed = {{QByteArray(), placed[0]}, {added, std::nullopt}};
  std::vector<tq::StoredPng> mixedPlaced;
  if (const auto error = tq::PackagePictures(skeleton, first, appended, mixed, &mixedPlaced))
    Fail("append:", error->description);
  const QByteArray* both[2] = {&pictures[0].png, &added};
  CheckWritten("appended package:", ReadAll(appended), skeletonSound, both, mixedPlaced);
  CopyFromOffsetsInTheFile(data, size, skeleton, third);
  return 0;
}

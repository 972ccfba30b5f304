// The package step of a workbook save on a skeleton of any bytes: the stand-ins of two
// pictures are put in place, or the step fails with an error; it never crashes, never
// reads outside the skeleton, and what it writes is a package that reads back. Written
// again from that package with the pictures copied out of it, the package comes out the
// same byte for byte, and stand-in offsets of any value into the earlier file fail
// cleanly.
//
// Input: the skeleton package (a zip as libxlsxwriter writes it).
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString skeleton = dir.filePath(QStringLiteral("skeleton.zip"));
  const QString first = dir.filePath(QStringLiteral("first.xlsx"));
  const QString second = dir.filePath(QStringLiteral("second.xlsx"));
  const QString third = dir.filePath(QStringLiteral("third.xlsx"));
  if (!WriteAll(skeleton, data, size)) return 0;

  // Two pictures in memory (not PNGs: the step stores whatever bytes it is given).
  const std::vector<tq::PackagePicture> pictures = {{QByteArray("first picture"), std::nullopt},
                                                    {QByteArray(3000, 'x'), std::nullopt}};
  std::vector<tq::StoredPng> placed;
  if (tq::PackagePictures(skeleton, QString(), first, pictures, &placed)) {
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
    (void)tq::PackagePictures(skeleton, skeleton, third, wild, nullptr);
    return 0;
  }
  if (placed.size() != pictures.size()) __builtin_trap();
  const QByteArray written = ReadAll(first);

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
  return 0;
}

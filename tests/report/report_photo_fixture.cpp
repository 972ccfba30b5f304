/*
 * Helpers for the report photo tests. They encode pictures in memory with QImageWriter, then
 * rewrite a PNG or JPEG header so it claims another size. UnreadablePhotos builds on these: it
 * writes nine unusable files through SampleFiles, makes a FIFO with mkfifo, and pairs each file
 * with the PhotoFailure it is expected to cause.
 */
#include "report/report_photo_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "fixtures/photo_fixture.h"

namespace tq::testing {

QByteArray Encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer writes into bytes. A failed write is reported as a test failure, and whatever bytes
  // were written are still returned.
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  EXPECT_TRUE(writer.write(image));
  return bytes;
}

QByteArray PalettePicture(int w, int h, QRgb colour, int bits, const char* format) {
  QImage image(w, h, bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
  image.setColorTable({colour, qRgb(0, 0, 255)});
  // Pixel index 0 is the given colour. The blue entry only fills out the two-entry palette.
  image.fill(0);
  const QByteArray bytes = Encoded(image, format);
  if (qstrcmp(format, "png") == 0) {
    // Past the 8-byte signature come IHDR's length and type. Width is at 16, height at 20, bit
    // depth at 24 and colour type at 25.
    EXPECT_EQ(int(bytes.at(24)), bits);  // IHDR bit depth
    EXPECT_EQ(int(bytes.at(25)), 3);     // colour type: palette
  }
  return bytes;
}

QByteArray PngClaiming(QByteArray png, uint32_t w, uint32_t h) {
  qToBigEndian(w, png.data() + 16);
  qToBigEndian(h, png.data() + 20);
  // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is stored
  // right after them at 29. With a matching CRC, only the claimed size is wrong.
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
  qToBigEndian(crc, png.data() + 29);
  return png;
}

QByteArray JpegClaiming(QByteArray jpeg, uint16_t w, uint16_t h) {
  // FF C0 marks a baseline frame header and cannot be at 0, where the start-of-image marker is.
  // Past the marker come a 2-byte length and a 1-byte precision, so height is at +5 and width at
  // +7.
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  EXPECT_GT(sof, 0);
  qToBigEndian(h, jpeg.data() + sof + 5);
  qToBigEndian(w, jpeg.data() + sof + 7);
  return jpeg;
}

std::vector<UnreadablePhoto> UnreadablePhotos(const SampleFiles& files) {
  const QByteArray jpeg = fixtures::CameraJpeg(320, 240, 1);
  const QByteArray png = Encoded(fixtures::CameraPicture(320, 240, 2), "png");
  const QString fifo = files.path(QStringLiteral("fifo.jpg"));
  // The FIFO is created read-write for the owner only, and creating it must succeed.
  EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The cuts keep 2/3 of the JPEG, the JPEG without its last two bytes, and half of the PNG. 65000
  // fits in the JPEG's 16-bit size fields.
  return {
      {"text named .jpg", files.bytes(QStringLiteral("text.jpg"), "no picture at all"), PhotoFailure::NotAPicture},
      {"0 bytes", files.bytes(QStringLiteral("empty.jpg"), QByteArray()), PhotoFailure::Empty},
      {"JPEG cut off", files.bytes(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() * 2 / 3)), PhotoFailure::CutOff},
      {"JPEG without its end", files.bytes(QStringLiteral("end.jpg"), jpeg.left(jpeg.size() - 2)),
       PhotoFailure::CutOff},
      {"PNG cut off", files.bytes(QStringLiteral("cut.png"), png.left(png.size() / 2)), PhotoFailure::CutOff},
      {"FIFO named .jpg", fifo, PhotoFailure::NotRegularFile},
      {"folder", files.dir.path(), PhotoFailure::NotRegularFile},
      {"PNG claiming 100000 x 100000", files.bytes(QStringLiteral("huge.png"), PngClaiming(png, 100000, 100000)),
       PhotoFailure::TooLarge},
      {"JPEG claiming 65000 x 65000", files.bytes(QStringLiteral("huge.jpg"), JpegClaiming(jpeg, 65000, 65000)),
       PhotoFailure::TooLarge},
  };
}

}  // namespace tq::testing

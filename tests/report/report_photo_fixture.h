#pragma once
// Photo files for the report tests: encoded pictures, pictures whose header claims another
// size, and the files that are no usable photo, each with the cause it is refused for.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "app/frame_samples.h"
#include "report/report_photo.h"

namespace tq::testing {

// image encoded in format ("png", "jpg", ...) at quality (-1: the writer's default).
QByteArray Encoded(const QImage& image, const char* format, int quality = -1);

// A w x h picture of one colour in a palette of `bits` (1 or 8) bits a pixel, encoded in
// format ("png", "bmp"); a PNG is checked to be stored as such.
QByteArray PalettePicture(int w, int h, QRgb colour, int bits, const char* format);

// png with its header claiming w x h pixels (the header's CRC made to match).
QByteArray PngClaiming(QByteArray png, uint32_t w, uint32_t h);

// jpeg with its frame header claiming w x h pixels.
QByteArray JpegClaiming(QByteArray jpeg, uint16_t w, uint16_t h);

struct UnreadablePhoto {
  const char* name;
  QString path;
  PhotoFailure failure;
};

// Files that are no usable picture, written into files: text, empty, cut-off JPEG and PNG
// files, a FIFO (fifo.jpg), the folder itself and pictures claiming more pixels than a
// report takes.
std::vector<UnreadablePhoto> UnreadablePhotos(const SampleFiles& files);

}  // namespace tq::testing

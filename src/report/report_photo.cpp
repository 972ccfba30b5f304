#include "report/report_photo.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/regular_file.h"

namespace tq {

namespace {

// JPEG quality of a photo encoded anew for the workbook.
constexpr int kPhotoJpegQuality = 92;
// PNG writer quality 30: zlib level 6.
constexpr int kPhotoPngQuality = 30;

// Reads a device byte by byte through a buffer.
class ByteReader {
 public:
  explicit ByteReader(QIODevice& device) : device_(device), buffer_(1 << 16, Qt::Uninitialized) {}

  // The next byte, or -1 at the end.
  int next() {
    if (at_ == size_ && !fill()) return -1;
    return uint8_t(buffer_[at_++]);
  }
  bool skip(int64_t n) {
    while (n > 0) {
      if (at_ == size_ && !fill()) return false;
      const int64_t step = std::min<int64_t>(n, size_ - at_);
      at_ += qsizetype(step);
      n -= step;
    }
    return true;
  }
  // Skips to the next 0xFF byte and takes it; false at the end.
  bool toNextFF() {
    for (;;) {
      if (at_ == size_ && !fill()) return false;
      const void* ff = std::memchr(buffer_.constData() + at_, 0xFF, size_t(size_ - at_));
      if (ff) {
        at_ = qsizetype(static_cast<const char*>(ff) - buffer_.constData()) + 1;
        return true;
      }
      at_ = size_;
    }
  }

 private:
  bool fill() {
    const qint64 n = device_.read(buffer_.data(), buffer_.size());
    at_ = 0;
    size_ = n > 0 ? qsizetype(n) : 0;
    return size_ > 0;
  }

  QIODevice& device_;
  QByteArray buffer_;
  qsizetype at_ = 0, size_ = 0;
};

// True when the JPEG on device runs to its end marker: the segments are walked by their
// lengths (an embedded thumbnail's end marker does not count) and the coded data after
// each scan header up to the next marker.
bool JpegReachesItsEnd(QIODevice& device) {
  ByteReader in(device);
  if (in.next() != 0xFF || in.next() != 0xD8) return false;
  int marker = -1;  // a marker met inside coded data, not yet handled
  for (;;) {
    if (marker < 0) {
      if (!in.toNextFF()) return false;
      do marker = in.next();
      while (marker == 0xFF);
      if (marker < 0) return false;
    }
    const int m = marker;
    marker = -1;
    if (m == 0xD9) return true;
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    const int hi = in.next(), lo = in.next();
    if (hi < 0 || lo < 0 || !in.skip(((hi << 8) | lo) - 2)) return false;
    if (m != 0xDA) continue;
    // Coded data: 0xFF 0x00 is a data byte, 0xFF 0xD0..0xD7 a restart; any other marker
    // ends the scan.
    for (;;) {
      if (!in.toNextFF()) return false;
      int b = in.next();
      while (b == 0xFF) b = in.next();
      if (b < 0) return false;
      if (b == 0x00 || (b >= 0xD0 && b <= 0xD7)) continue;
      marker = b;
      break;
    }
  }
}

// size shrunk (never enlarged) to fit into box, its aspect kept.
QSize FitInto(const QSize& size, const QSize& box) {
  if (size.width() <= box.width() && size.height() <= box.height()) return size;
  return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The same for a square of `side` pixels.
QSize FitInto(const QSize& size, int32_t side) { return FitInto(size, QSize(side, side)); }

std::optional<ReadPhoto> Fail(PhotoFailure why, PhotoFailure* failure, QString* detail, const QString& words = {}) {
  if (failure) *failure = why;
  if (detail) *detail = words;
  return std::nullopt;
}

bool IsPaletted(QImage::Format format) {
  return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

}  // namespace

QImage TrueColour(const QImage& image) {
  if (!IsPaletted(image.format())) return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

int32_t PrintPixels(double points) { return int32_t(std::ceil(points * kReportPrintDpi / 72.0 - 1e-6)); }

std::optional<ReadPhoto> ReadReportPhoto(const QString& path, PhotoFailure* failure, QString* detail) {
  if (failure) *failure = PhotoFailure::None;
  if (detail) detail->clear();
  QFile file;
  if (!OpenRegularFileForReading(file, path)) return Fail(PhotoFailure::NotRegularFile, failure, detail);
  if (file.size() == 0) return Fail(PhotoFailure::Empty, failure, detail);

  // The header: size, format and orientation.
  QSize size;
  QByteArray format;
  bool turned = false;
  bool paletted = false;
  {
    QImageReader header(&file);
    header.setAutoTransform(true);
    size = header.size();
    format = header.format();
    turned = header.transformation() != QImageIOHandler::TransformationNone;
    paletted = IsPaletted(header.imageFormat());
    if (!size.isValid() || size.isEmpty())
      return Fail(PhotoFailure::NotAPicture, failure, detail, header.errorString());
  }
  const QString sizeWords = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
  if (int64_t(size.width()) * size.height() > kPhotoMaxPixels)
    return Fail(PhotoFailure::TooLarge, failure, detail, sizeWords);

  // What the decoder allocates: a JPEG shrunk by its decoder in halving steps to no less
  // than the size needed, a true-colour PNG read row by row at the size needed, any other
  // whole (a PNG of a palette too: shrunk in its palette, a 1-bit picture comes out in
  // black and white dots whatever its two colours).
  const bool jpeg = format == "jpeg";
  const QSize needed = FitInto(size, kPhotoLongSidePixels);
  QSize decoded = size;
  if (jpeg) {
    int denominator = 1;
    while (denominator < 8 && std::max(size.width(), size.height()) / (denominator * 2) >= kPhotoLongSidePixels)
      denominator *= 2;
    decoded = QSize(size.width() / denominator, size.height() / denominator);
  } else if (format == "png" && !paletted) {
    decoded = needed;
  }
  if (int64_t(decoded.width()) * decoded.height() * 4 > kPhotoDecodeLimitBytes)
    return Fail(PhotoFailure::TooLarge, failure, detail, sizeWords);
  if (jpeg && (!file.seek(0) || !JpegReachesItsEnd(file))) return Fail(PhotoFailure::CutOff, failure, detail);
  if (!file.seek(0)) return Fail(PhotoFailure::NotAPicture, failure, detail, file.errorString());

  QImageReader reader(&file, format);
  reader.setAutoTransform(true);
  if (decoded != size) reader.setScaledSize(decoded);
  QImage image = reader.read();
  if (image.isNull()) {
    const bool damaged = reader.error() == QImageReader::InvalidDataError;
    return Fail(damaged ? PhotoFailure::CutOff : PhotoFailure::NotAPicture, failure, detail, reader.errorString());
  }
  // In true colour before it is shrunk, shown or stored, for the same reason.
  image = ShrinkToFit(TrueColour(image), QSize(kPhotoLongSidePixels, kPhotoLongSidePixels));

  ReadPhoto photo;
  photo.source.jpeg = jpeg;
  // The file's own bytes stand for the picture when it was neither shrunk nor turned and
  // holds little besides the picture.
  const int64_t plenty = int64_t(size.width()) * size.height() * 2 + (int64_t(64) << 10);
  if (jpeg && !turned && image.size() == size && file.size() <= plenty && file.seek(0)) {
    photo.source.ownBytes = file.readAll();
    if (photo.source.ownBytes.size() != file.size()) photo.source.ownBytes.clear();
  }
  photo.image = std::move(image);
  return photo;
}

QString PhotoFailureText(PhotoFailure failure, bool japanese) {
  switch (failure) {
    case PhotoFailure::None:
      return QString();
    case PhotoFailure::NotRegularFile:
      return japanese ? QStringLiteral("通常のファイルではないか、開けません。")
                      : QStringLiteral("It is not a regular file or cannot be opened.");
    case PhotoFailure::Empty:
      return japanese ? QStringLiteral("ファイルが空です (0 バイト)。") : QStringLiteral("The file is empty (0 bytes).");
    case PhotoFailure::NotAPicture:
      return japanese ? QStringLiteral("画像ファイルではありません。") : QStringLiteral("It is not a picture file.");
    case PhotoFailure::TooLarge:
      return japanese ? QStringLiteral("画像が大きすぎます。") : QStringLiteral("The picture is too large.");
    case PhotoFailure::CutOff:
      return japanese ? QStringLiteral("画像データが途中で切れているか、壊れています。")
                      : QStringLiteral("The picture data is cut off or damaged.");
  }
  return QString();
}

QSize PrintPixelBox(double widthPt, double heightPt) {
  return QSize(std::max(1, PrintPixels(widthPt)), std::max(1, PrintPixels(heightPt)));
}

QImage ShrinkToFit(const QImage& image, const QSize& most) {
  const QSize size = FitInto(image.size(), most);
  return size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<SheetPicture> ReportPhotoPicture(const QImage& image, const PhotoSource& source, int32_t widthPt,
                                               int32_t heightPt) {
  if (image.isNull()) return std::nullopt;
  const QSize box = PrintPixelBox(widthPt, heightPt);
  const QSize size = FitInto(image.size(), box);
  SheetPicture p;
  p.pixelWidth = size.width();
  p.pixelHeight = size.height();
  p.widthPt = widthPt;
  p.heightPt = heightPt;
  if (source.jpeg && size == image.size() && !source.ownBytes.isEmpty()) {
    p.format = PictureFormat::Jpeg;
    p.png = source.ownBytes;
    return p;
  }
  QImage shown = ShrinkToFit(image, box);
  shown.setDotsPerMeterX(3780);
  shown.setDotsPerMeterY(3780);
  QBuffer buffer(&p.png);
  buffer.open(QIODevice::WriteOnly);
  if (source.jpeg) {
    p.format = PictureFormat::Jpeg;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kPhotoJpegQuality);
    if (!writer.write(shown.convertToFormat(QImage::Format_RGB32))) return std::nullopt;
  } else {
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kPhotoPngQuality);
    if (!writer.write(shown)) return std::nullopt;
  }
  return p;
}

}  // namespace tq

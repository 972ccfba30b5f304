#pragma once
// Photo files as the report takes them, and as its workbook stores them.
//
// Reading: only a regular file is opened (a FIFO or a device is refused before anything
// could wait on it). The picture's size is read from its header first; a header that
// claims more than kPhotoMaxPixels, or a decode that would allocate more than
// kPhotoDecodeLimitBytes, is refused before a pixel is decoded. The picture is decoded
// scaled (a JPEG shrunk by its decoder, a true-colour PNG row by row) to at most
// kPhotoLongSidePixels a side, the long side of the photo box printed at 300 dpi: enough
// for the window and the workbook in either direction. It is turned upright by its
// orientation tag and held in true colour (a picture of a palette is read whole and
// converted). A JPEG whose data stops before its end marker is refused as cut off.
//
// Writing: a photo goes into the workbook with no more pixels than its placed box shows
// at 300 dpi; a JPEG photo as JPEG (the file's own bytes when they are that picture
// already, upright and not larger), any other as compressed PNG.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

#include "workbooks/xlsx_sheet.h"

namespace tq {

constexpr double kReportPrintDpi = 300.0;
// 171.45 points (the photo box's long side) at 300 dpi, rounded up.
constexpr int32_t kPhotoLongSidePixels = 715;
constexpr int64_t kPhotoDecodeLimitBytes = int64_t(128) << 20;
constexpr int64_t kPhotoMaxPixels = 250'000'000;

// What the workbook needs of a photo besides its picture.
struct PhotoSource {
  bool jpeg = false;    // the file is a JPEG: the photo goes into the workbook as JPEG
  QByteArray ownBytes;  // the file's bytes, when they encode the picture held as it is
};

enum class PhotoFailure { None, NotRegularFile, Empty, NotAPicture, TooLarge, CutOff };

struct ReadPhoto {
  QImage image;
  PhotoSource source;
};

// Reads a photo file as the report holds it. Empty, with *failure set (and *detail: the
// decoder's or the size's words, may be empty), when the file cannot be used.
std::optional<ReadPhoto> ReadReportPhoto(const QString& path, PhotoFailure* failure = nullptr,
                                         QString* detail = nullptr);

// Why a photo could not be read, in Japanese or English.
QString PhotoFailureText(PhotoFailure failure, bool japanese);

// The number of pixels that a length in points shows at 300 dpi (rounded up).
int32_t PrintPixels(double points);
// The pixels of a box of widthPt x heightPt points at 300 dpi, at least 1 x 1.
QSize PrintPixelBox(double widthPt, double heightPt);
// image in 32-bit colour when it is one of a palette (1 or 8 bits a pixel); any other
// image as it is. Qt shrinks a 1-bit picture into black and white dots whatever its two
// colours, so a picture of a palette goes through this before it is shrunk.
QImage TrueColour(const QImage& image);
// image shrunk (never enlarged, its aspect kept) to fit into `most` pixels; the image
// itself when it fits.
QImage ShrinkToFit(const QImage& image, const QSize& most);

// The photo as the workbook stores it when placed widthPt x heightPt: its pixels, format
// and bytes (the place and the placed size are left to the caller). Empty when the
// picture is empty or cannot be encoded.
std::optional<SheetPicture> ReportPhotoPicture(const QImage& image, const PhotoSource& source, int32_t widthPt,
                                               int32_t heightPt);

}  // namespace tq

#pragma once
// The pictures of a workbook go into its .xlsx package as they are: a PNG or a JPEG is
// compressed already, so it is stored, not deflated a second time. libxlsxwriter writes the
// package with a small header-only stand-in for each picture (it needs only the size),
// and PackagePictures copies that package entry by entry, its compressed parts as they
// are, putting each picture's bytes in place of its stand-in. A picture written by an
// earlier save of the same workbook is copied straight out of that file, so appending
// to a workbook never encodes or compresses its earlier pictures again.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tq {

struct WorkbookError;

// Where a picture's bytes lie, stored, in a package written by PackagePictures: the offset
// of its entry's local header, its size and its CRC-32.
struct StoredPng {
  int64_t headerOffset = 0;
  int64_t size = 0;
  uint32_t crc = 0;
};

// A picture of the package: its PNG or JPEG in memory, or (png empty) stored in the earlier file.
struct PackagePicture {
  QByteArray png;
  std::optional<StoredPng> stored;
};

// The stand-in libxlsxwriter is given for picture number index of width x height pixels:
// the PNG signature, its header, a text chunk with the number, and its end. Without a
// resolution chunk, so the picture is placed at 96 dpi.
QByteArray PlaceholderPng(int32_t width, int32_t height, int32_t index);
// The stand-in of a JPEG picture: its start, a comment with the number, a frame header
// with the size, and its end. libxlsxwriter takes it for a JPEG of that size at 96 dpi.
QByteArray PlaceholderJpeg(int32_t width, int32_t height, int32_t index);

// Writes the package `skeleton` (written by libxlsxwriter with PlaceholderPng or
// PlaceholderJpeg stand-ins) as `target`, every stand-in replaced by its picture, stored. Pictures
// without bytes in memory are copied from `earlier`. placed receives where each picture
// lies in target. An error when a file cannot be read or written, a stand-in or an
// earlier picture is not where it should be or its bytes are not those written there (their
// CRC-32 another), or the package would outgrow 4 GB.
std::optional<WorkbookError> PackagePictures(const QString& skeleton, const QString& earlier, const QString& target,
                                             const std::vector<PackagePicture>& pictures,
                                             std::vector<StoredPng>* placed);

// A PNG of image (RGB, any alpha dropped, 96 dpi) whose rows go in unfiltered: for a
// picture of few colours, such as a measurement image, much smaller than the adaptive row
// filters of the usual writers make it, whose differences turn its few colours into many
// bytes. Empty when the image is empty or cannot be compressed.
QByteArray UnfilteredPng(const QImage& image);

}  // namespace tq

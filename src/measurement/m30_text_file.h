#pragma once
// The measurement file of the QTZ-M30 device: a text header of one setting per line,
// closed by an END line, then the traces as blocks of packed 12-bit samples, either as
// raw bytes or (files whose name begins with "T") as one hexadecimal byte per line.
// Read only; such a measurement is saved as a WQD file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

#include "measurement/measurement.h"

namespace tq {

// Bytes of one trace block: a flag byte and 512 samples packed three bytes per pair.
constexpr int kM30BlockBytes = 769;
// Highest trace count an M30 file can declare (its count is a signed 16-bit number).
constexpr int kMaxTracesM30 = 32767;
// Largest M30 text or WQD file the readers take: far above the biggest scan (32767
// traces as hexadecimal lines take about 100 MB).
constexpr qint64 kMaxM30FileBytes = qint64(1) << 30;

// The whole file at path when it is a regular file of at most kMaxM30FileBytes (a device
// or pipe could be endless); empty otherwise.
std::optional<QByteArray> ReadM30FileBytes(const QString& path);

// Reads the file at path into m (file type 6). False when the file cannot be read as an
// M30 text file; m is then left as it was. Reports no progress.
bool ReadM30TextFile(const QString& path, Measurement& m, LoadObserver& obs = NullLoadObserver());
// The same on the file's bytes; fileName (without folder) chooses the hexadecimal variant.
bool ReadM30TextBytes(const QByteArray& bytes, const QString& fileName, Measurement& m);

// Samples 2p+1 and 2p+2 of a block from its three bytes at offsets 1+3p .. 3+3p.
inline void UnpackM30Pair(uint8_t b0, uint8_t b1, uint8_t b2, int32_t& first, int32_t& second) {
  first = int32_t(b0 >> 4) * 256 + b1;
  second = int32_t(b0 & 0x0F) * 256 + b2;
}

// Conversions shared by the two M30 readers. Text numbers read the same under every
// locale: blanks around them are allowed, "." is the decimal sign, nothing else is.
namespace m30io {

// v rounded to the nearest integer, halves to even; empty when v is not finite or the
// result lies outside lo..hi.
std::optional<int64_t> RoundHalfEven(double v, int64_t lo, int64_t hi);
// A decimal number ("-12", "3.5", " .5 "); empty when text is no such number.
std::optional<double> ParseNumber(QStringView text);
// A whole number of lo..hi; a fraction is rounded half to even.
std::optional<int64_t> ParseWholeNumber(QStringView text, int64_t lo, int64_t hi);
inline std::optional<int64_t> ParseInt16(QStringView text) {
  return ParseWholeNumber(text, INT16_MIN, INT16_MAX);
}
inline std::optional<int64_t> ParseInt32(QStringView text) {
  return ParseWholeNumber(text, INT32_MIN, INT32_MAX);
}

// Depth-menu entry of a permittivity: 0..6 for 10.7, 9.8, 8.9, 8.0, 7.4, 6.8, 6.2, else 8.
int32_t DepthIndexOfEr(double er);

}  // namespace m30io

}  // namespace tq

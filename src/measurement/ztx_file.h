#pragma once
// The ZTX data file of model QTZ-M50: a 3072-byte header, three reference blocks and
// one block per trace, each block 1537 little-endian 16-bit words (flag word, 768
// original samples, 768 working samples).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

#include "measurement/measurement.h"

class QIODevice;

namespace tq {

constexpr qint64 kZtxHeaderBytes = 3072;
constexpr qint64 kZtxBlockWords = 1537;
constexpr qint64 kZtxBlockBytes = 2 * kZtxBlockWords;  // 3074
constexpr qint64 kZtxFirstTraceOffset = kZtxHeaderBytes + 3 * kZtxBlockBytes;  // 12294
constexpr int kZtxCapacitySmall = 6000;
constexpr int kZtxCapacityLarge = 8000;

// Reads a ZTX file into m: header record, file type (9 for header code -3, else 10),
// parameters, the six M50 matrices, markers, trace capacity; then doubles and stretches
// every row from -1 on and runs the M50 post-read hook. Bytes beyond the end of the file
// read as zero. On failure it returns false and leaves m as it was.
bool ReadZtxFile(const QString& path, Measurement& m, LoadObserver& obs = NullLoadObserver());
// The same from an open device (its size is the file length).
bool ReadZtxDevice(QIODevice& device, Measurement& m, LoadObserver& obs = NullLoadObserver());

// Writes m as a ZTX file. The file is built and checked in memory and replaces the old
// one atomically; an existing file longer than the new content keeps its bytes beyond
// the new end. Header code -4 for file type 10 (codes from the saved view settings
// only), else -3 with the full header. On success the header record of m is the one
// written and file type 8 becomes 9. On failure (empty path, a value that does not fit
// its field, a write error) returns false and leaves m and the old file unchanged.
bool WriteZtxFile(const QString& path, Measurement& m);
// The bytes WriteZtxFile writes for m (all of a new file; the start of a longer old one)
// and, in *written, the header record they hold. Empty when a value does not fit its
// field or the matrices do not match TraceCount.
std::optional<QByteArray> PackZtxFile(const Measurement& m, ZtxHeader* written = nullptr);

// Fill the header record from the measurement. False when a value does not fit its field
// (the header may then be partly filled). PackZtxHeader packs the parameters for file
// types other than 10 and then calls PackZtxHeaderCodes; PackZtxHeaderCodes packs the
// view-setting codes from the saved settings.
bool PackZtxHeader(const Measurement& m, ZtxHeader& h);
bool PackZtxHeaderCodes(const Measurement& m, ZtxHeader& h);
bool PackZtxHeader(Measurement& m);
bool PackZtxHeaderCodes(Measurement& m);

// Trace capacity of a ZTX file of the given length: 8000 when it holds at least 6000
// whole trace blocks, else 6000.
int ZtxTraceCapacity(qint64 fileLength);

// Index into the SPEED texts (0..9 valid) of the speed caption: devices later than
// application version 1.5.13 code the speed with both speed bytes.
int ZtxSpeedCaptionIndex(const ZtxHeader& h);

// Code maps between the model and the header.
int ZtxProcessingCode(int processing);       // -1 when the mode has no code
int ZtxProcessingFromCode(int code);         // -1 when the code maps to no mode
int ZtxColorCode(int color);                 // -1 outside 0..11
int ZtxColorFromCode(int code);              // -1 outside 0..11
int ZtxUnitCode(const QString& unit);        // -1 for other texts
QString ZtxUnitFromCode(int code);           // empty for other codes
// DepthIndex of a permittivity held in single precision (8 when it is no menu entry).
int32_t ZtxDepthIndex(float er);

}  // namespace tq

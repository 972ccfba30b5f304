#pragma once
// The WQD data file, in which this program stores a QTZ-M30 measurement: a keyed text
// part of comma-separated records ending with "MAINDATA", then the raw traces (rows -1
// to n of raw512M30, 513 little-endian 16-bit words each) up to the end of the file.

#include <QByteArray>
#include <QString>

#include <optional>

#include "measurement/measurement.h"

namespace tq {

// Reads the file at path into m (file type 7). False when the file cannot be read as a
// WQD file; m is then left as it was. Reports no progress and sets no stage tag.
bool ReadWqdFile(const QString& path, Measurement& m, LoadObserver& obs = NullLoadObserver());
// The same on the file's bytes.
bool ReadWqdBytes(const QByteArray& bytes, Measurement& m);

// Writes the M30 measurement of m to path, with the saved view settings (fileEr ..
// fileYUnit). Texts are written in the system code page; a character it cannot hold,
// and a double quote (which would end the quoted field), become "?". The file is built
// whole in memory and replaces the old one only when it was written completely. On
// success fileType becomes 7.
bool WriteWqdFile(const QString& path, Measurement& m);
// The bytes WriteWqdFile writes; empty when the measurement cannot be stored (no marker
// list, a sample or marker outside its range, trace matrix not matching TraceCount).
std::optional<QByteArray> PackWqdFile(const Measurement& m);

// A single-precision number as the file writes it: "." decimal sign, no exponent, at
// most 7 significant digits, no trailing zeros ("8", "6.8", "0.125").
QByteArray FormatWqdSingle(float value);

// A date text as the reader stores it: "yyyy/MM/dd", followed by " HH:mm:ss" when it
// holds a time other than midnight. Text that is no date comes back as it stands.
QString NormalizeWqdDate(const QString& text);

}  // namespace tq

#pragma once
// The data CSV of a QTZ-M50 measurement: the ZTX header values, the 300 marker slots of
// the header, the three reference traces and every trace at every sample beside the
// depth of each sample. 775 lines of text in the system code page, CR LF after each.

#include <QString>

#include <functional>

#include "measurement/measurement.h"

namespace tq {

// The depths in mm of the 1536 doubled-trace rows for permittivity x 10 = k: a pointer
// to the depth of row 1, or nullptr when the depth table has no column k.
using DepthColumnLookup = std::function<const double*(int k)>;

// Writes the file; true when the whole file was written. Fails (and leaves any old file
// at path as it was) when the measurement holds no M50 traces, when the depth table has
// no column for the window's permittivity dataInfo.Er, when the header declares more
// traces than are held, or when the file cannot be written.
bool ExportDataCsv(const QString& path, const Measurement& m, const DepthColumnLookup& depthColumn);

// The name offered for the file: the measurement's file name with ".CSV" appended,
// unless it ends with ".CSV" in any case already.
QString DataCsvDefaultName(const QString& fileName);

// Numbers as the CSV writes them: at most `digits` significant digits (7 for singles,
// 15 for doubles), no trailing zeros, "." as the decimal sign, exponent form
// ("1.234568E+07", "1E-05") beyond the range of plain notation.
QByteArray FormatCsvNumber(double value, int digits);

}  // namespace tq

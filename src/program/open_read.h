#pragma once
// The reading half of a data window's load: the file type of a path and the reader of
// that type, over the measurement library.

#include <QString>

namespace tq {

struct Measurement;
class LoadObserver;

// Sets m.fileType from m.fileName (extension and first line). False when the file is of
// no known type; *stage then holds the stage tag to show ("  FType001" for a TXD file
// whose name begins with neither B nor T, else empty).
bool ClassifyForLoad(Measurement& m, QString* stage);

// Runs the reader of m.fileType on m.fileName[0]. False after any failure, with the
// reader's stage tag in m.loadErrorStage.
bool ReadMeasurementFile(Measurement& m, LoadObserver& observer);

}  // namespace tq

namespace tq {

// The two writers: true when the file was written (atomically) at path.
bool WriteMeasurementWqd(Measurement& m, const QString& path);
bool WriteMeasurementZtx(Measurement& m, const QString& path);

}  // namespace tq

/*
 * Finds a measurement file's type and hands the file to that type's reader, and wraps the two
 * writers with a test for an empty path. ClassifyForLoad must set m.fileType before
 * ReadMeasurementFile runs; an unknown type falls to false.
 */
#include "program/open_read.h"

#include "measurement/file_type.h"
#include "measurement/m30_text_file.h"
#include "measurement/measurement.h"
#include "measurement/txd_file.h"
#include "measurement/wqd_file.h"
#include "measurement/ztx_file.h"

namespace tq {

bool ClassifyForLoad(Measurement& m, QString* stage) {
  // Cleared first, so the caller sees an empty tag whenever classification sets none.
  stage->clear();
  const int32_t type = ClassifyMeasurementFile(m.fileName[0], m.fileName[1], stage);
  if (type == kFileTypeUnknown) return false;
  m.fileType = type;
  return true;
}

bool ReadMeasurementFile(Measurement& m, LoadObserver& observer) {
  const QString& path = m.fileName[0];
  switch (m.fileType) {
    case kFileTypeM30Text:
      return ReadM30TextFile(path, m, observer);
    case kFileTypeWqd:
      return ReadWqdFile(path, m, observer);
    case kFileTypeTxd:
      return ReadTxdFile(path, m, observer);
    case kFileTypeZtxConverted:
    // Both ZTX types share one reader.
    case kFileTypeZtx:
      return ReadZtxFile(path, m, observer);
    default:
      return false;
  }
}

// An empty path returns false without calling the writer.
bool WriteMeasurementWqd(Measurement& m, const QString& path) { return !path.isEmpty() && WriteWqdFile(path, m); }

bool WriteMeasurementZtx(Measurement& m, const QString& path) { return !path.isEmpty() && WriteZtxFile(path, m); }

}  // namespace tq

/*
 * Classifies a measurement from its two file names before it is loaded and stores the type found
 * on the measurement. The reading and writing entry points each take the measurement and report
 * their result as a bool.
 */
#include "app/open_read.h"

#include "measurement/file_type.h"
#include "measurement/measurement.h"

namespace tq {

// Clears stage first, so the caller sees only what this classification wrote. On an unknown type
// m.fileType keeps its old value and false is returned.
bool ClassifyForLoad(Measurement& m, QString* stage) {
  stage->clear();
  const int32_t type = ClassifyMeasurementFile(m.fileName[0], m.fileName[1], stage);
  if (type == kFileTypeUnknown) return false;
  m.fileType = type;
  return true;
}

bool ReadMeasurementFile(Measurement& m, LoadObserver& observer) {
  (void)m;
  (void)observer;
  return false;
}

}  // namespace tq

namespace tq {

bool WriteMeasurementWqd(Measurement& m, const QString& path) {
  (void)m;
  (void)path;
  return false;
}

bool WriteMeasurementZtx(Measurement& m, const QString& path) {
  (void)m;
  (void)path;
  return false;
}

}  // namespace tq

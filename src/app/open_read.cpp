#include "app/open_read.h"

#include "measurement/measurement.h"

namespace tq {

bool ClassifyMeasurementFile(Measurement& m, QString* stage) {
  (void)m;
  stage->clear();
  return false;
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

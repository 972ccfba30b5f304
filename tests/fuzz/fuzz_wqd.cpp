// WQD reader on arbitrary bytes. A failed read leaves the measurement it was given as it
// was; what a read gives is saved again and read back as it was saved.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "measurement/wqd_file.h"
#include "measurement_compare.h"
#include "wqd_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const tq::Measurement& start = tq::fuzz::MeasurementInUse();
  tq::Measurement m = start;
  if (!tq::ReadWqdBytes(bytes, m)) {
    tq::fuzz::FailIfDifferent("failed read", QStringLiteral("changed"), start, m);
    return 0;
  }
  m.snapshotFileViewSettings();
  tq::fuzz::CheckWqdRoundTrip(m, start);
  return 0;
}

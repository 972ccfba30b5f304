// WQD reader on arbitrary bytes; what it reads is packed again and read back.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "measurement/wqd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  tq::Measurement m;
  if (!tq::ReadWqdBytes(bytes, m)) return 0;
  m.snapshotFileViewSettings();
  if (const auto packed = tq::PackWqdFile(m)) {
    tq::Measurement again;
    tq::ReadWqdBytes(*packed, again);
  }
  return 0;
}

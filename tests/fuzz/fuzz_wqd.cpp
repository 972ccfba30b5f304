// WQD reader on arbitrary bytes; what it reads is packed again and read back.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "measurement/wqd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  tq::Measurement m;
  if (!tq::ReadWqdBytes(bytes, m)) return 0;
  m.fileEr = float(m.dataInfo.Er);
  m.fileColor = int16_t(m.dataInfo.Color);
  m.fileDirection = m.dataInfo.Direction;
  m.fileStc = m.dataInfo.Stc;
  m.fileGain = m.dataInfo.Gain;
  m.fileViewRange = m.dataInfo.ViewRange;
  m.fileProcessing = m.dataInfo.Processing;
  m.fileXUnit = m.dataInfo.XUnit;
  m.fileYUnit = m.dataInfo.YUnit;
  if (const auto packed = tq::PackWqdFile(m)) {
    tq::Measurement again;
    tq::ReadWqdBytes(*packed, again);
  }
  return 0;
}

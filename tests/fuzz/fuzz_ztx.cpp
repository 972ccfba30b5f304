// Any bytes as a ZTX file: the reader either fails or fills a consistent measurement,
// which the writer can then pack in memory.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "measurement/measurement.h"
#include "measurement/ztx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Thousands of declared traces only repeat the block loop at great cost per input;
  // the unit tests cover the large counts.
  // (XSize at 104..107; bytes beyond the end read as zero.)
  uint32_t xSize = 0;
  for (size_t i = 0; i < 4 && 104 + i < size; ++i) xSize |= uint32_t(data[104 + i]) << (8 * i);
  if (int32_t(xSize) > 64) return 0;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return 0;
  tq::Measurement m;
  if (!tq::ReadZtxDevice(buffer, m)) return 0;
  const int n = m.dataInfo.TraceCount;
  if (n < 1 || n > tq::kMaxTracesM50 || !m.raw768M50.hasRow(-3) || !m.raw768M50.hasRow(n) ||
      !m.raw1536M50.hasRow(n) || !m.original1536M50.hasRow(n) || !m.processed1536M50.hasRow(n))
    std::abort();
  for (int c = 0; c <= tq::kSamplesM50x2; ++c)
    if (m.raw1536M50.at(-3, c) != 0) std::abort();
  m.fileEr = float(m.dataInfo.Er);
  m.fileDirection = m.dataInfo.Direction;
  tq::ZtxHeader h = m.ztxHeader;
  tq::PackZtxHeader(m, h);
  return 0;
}

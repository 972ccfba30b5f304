// Any bytes as a TXD file; the first byte chooses the tail (even: binary, odd: text).
// The reader either fails with a stage tag, every other member of the measurement it was
// given as it was, or fills a consistent measurement.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "measurement/measurement.h"
#include "measurement/txd_file.h"
#include "measurement_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const tq::TxdTail tail = (data[0] & 1) ? tq::TxdTail::Text : tq::TxdTail::Binary;
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return 0;
  tq::Measurement m = tq::fuzz::MeasurementInUse();
  if (!tq::ReadTxdDevice(buffer, tail, m)) {
    if (!m.loadErrorStage.startsWith(QLatin1String("  Open")) && !m.loadErrorStage.startsWith(QLatin1String("  Header")) &&
        !m.loadErrorStage.startsWith(QLatin1String("  Data")))
      tq::fuzz::Fail("failed read", QStringLiteral("stage tag \"%1\"").arg(m.loadErrorStage));
    tq::Measurement expected = tq::fuzz::MeasurementInUse();
    expected.loadErrorStage = m.loadErrorStage;
    tq::fuzz::FailIfDifferent("failed read", QStringLiteral("changed"), expected, m);
    return 0;
  }
  const int n = m.dataInfo.TraceCount;
  if (!m.loadErrorStage.isEmpty() || n < 0 || n > tq::kTxdTraceCapacity ||
      !m.raw768M50.hasRow(-3) || !m.raw768M50.hasRow(n) || !m.original1536M50.hasRow(n))
    std::abort();
  for (int g = 0; g < tq::kMarkerGroupsM50; ++g)
    if (m.markersM50[size_t(g)][0].Used != 0) std::abort();
  return 0;
}

// Any bytes as a ZTX file. The reader either fails and leaves the measurement it was
// given as it was, or fills a consistent measurement. Such a measurement can be saved
// (unless its permittivity is no number), and reading the saved file gives back what the
// writer wrote: the view settings (the permittivity to one decimal), the traces, the
// markers in use and the header record, which a converted file (type 9) fills from the
// measurement and a device file (type 10) keeps.
#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "measurement/measurement.h"
#include "measurement/ztx_file.h"
#include "measurement_compare.h"
#include "platform/codepage.h"

namespace {

using namespace tq;

bool ReadZtxBytes(const QByteArray& bytes, Measurement& m) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  return buffer.open(QIODevice::ReadOnly) && ReadZtxDevice(buffer, m);
}

// A code-page text of the header read and written again as it stands.
template <size_t N>
bool TextSurvives(const QString& text, const std::array<uint8_t, N>& field) {
  return AnsiEncode(text) == QByteArray(reinterpret_cast<const char*>(field.data()), qsizetype(N));
}

void CheckRoundTrip(Measurement m) {
  m.snapshotFileViewSettings();  // as the opener does after a read
  ZtxHeader written;
  const std::optional<QByteArray> file = PackZtxFile(m, &written);
  if (!file) {
    if (std::isfinite(m.fileEr)) fuzz::Fail("save", QStringLiteral("a measurement read could not be packed"));
    return;
  }
  Measurement again = fuzz::MeasurementInUse();
  if (!ReadZtxBytes(*file, again)) fuzz::Fail("reopen", QStringLiteral("the saved file does not read"));
  again.snapshotFileViewSettings();

  // What the writer changes on the way.
  Measurement expected = m;
  expected.ztxHeader = written;
  if (written.Dir != 1) expected.ztxHeader.Dir = 0;  // reverse is written 255, read as 0
  if (std::fabs(double(written.Er) - double(m.fileEr)) > 0.05 + 1e-6 * std::fabs(double(m.fileEr)))
    fuzz::Fail("save", QStringLiteral("permittivity %1 written as %2").arg(m.fileEr).arg(written.Er));
  expected.dataInfo.Er = double(written.Er);
  expected.dataInfo.DepthIndex = ZtxDepthIndex(written.Er);
  expected.fileEr = written.Er;
  for (auto& group : expected.markersM50)
    for (MarkerM50& marker : group)
      if (marker.Used != -1) marker = MarkerM50{};
  if (m.fileType != kFileTypeZtx) {
    // A converted file: the parameters come from the measurement, the original halves
    // of the trace blocks are zeros.
    expected.dataInfo.SensorVer = QStringLiteral("0");
    expected.dataInfo.XDataSize = m.dataInfo.TraceCount;
    if (!TextSurvives(m.dataInfo.SerNo, m.ztxHeader.Ser)) expected.dataInfo.SerNo = again.dataInfo.SerNo;
    if (!TextSurvives(m.dataInfo.Date, m.ztxHeader.Date)) expected.dataInfo.Date = again.dataInfo.Date;
    for (int r = 1; r <= m.dataInfo.TraceCount; ++r) {
      std::fill(expected.original768M50.row(r) + 1, expected.original768M50.row(r) + kSamplesM50 + 1, 0);
      std::fill(expected.original1536M50.row(r) + 1, expected.original1536M50.row(r) + kSamplesM50x2 + 1, 0);
    }
  }
  fuzz::FailIfDifferent("reopen", QStringLiteral("the saved file reads back another"), expected, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Thousands of declared traces only repeat the block loop at great cost per input;
  // the unit tests cover the large counts.
  // (XSize at 104..107; bytes beyond the end read as zero.)
  uint32_t xSize = 0;
  for (size_t i = 0; i < 4 && 104 + i < size; ++i) xSize |= uint32_t(data[104 + i]) << (8 * i);
  if (int32_t(xSize) > 64) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  Measurement m = fuzz::MeasurementInUse();
  if (!ReadZtxBytes(bytes, m)) {
    fuzz::FailIfDifferent("failed read", QStringLiteral("changed"), fuzz::MeasurementInUse(), m);
    return 0;
  }
  const int n = m.dataInfo.TraceCount;
  if (n < 1 || n > kMaxTracesM50 || !m.raw768M50.hasRow(-3) || !m.raw768M50.hasRow(n) ||
      !m.raw1536M50.hasRow(n) || !m.original1536M50.hasRow(n) || !m.processed1536M50.hasRow(n))
    std::abort();
  for (int c = 0; c <= kSamplesM50x2; ++c)
    if (m.raw1536M50.at(-3, c) != 0) std::abort();
  CheckRoundTrip(std::move(m));
  return 0;
}

// Processing passes and the automatic gain curve on measurements shaped by arbitrary bytes:
// settings of any value (reference lines outside the matrices, unknown modes and levels),
// samples of any 32-bit value, table factors of any double. The passes must neither crash
// nor write a raw matrix.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "measurement/measurement.h"
#include "processing/auto_gain_curve.h"
#include "processing/processing.h"

namespace {

// Reads fixed-size values from the fuzz input as a ring: reads wrap past the end, so any number of
// takes succeeds, and an empty input yields zero-valued results.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  T take() {
    T v{};
    if (size_ == 0) return v;
    uint8_t buf[sizeof(T)] = {};
    // Bytes wrap modulo size: a four-byte take at position 6 of eight bytes reads bytes 6, 7, 0,
    // 1.
    for (size_t i = 0; i < sizeof(T); ++i) buf[i] = data_[(pos_ + i) % size_];
    pos_ = (pos_ + sizeof(T)) % size_;
    std::memcpy(&v, buf, sizeof(T));
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Equal only when the sizes match and every byte matches; checking the size first keeps memcmp
// within both buffers.
bool Same(const tq::TraceMatrix& a, const tq::TraceMatrix& b) {
  return a.byteSize() == b.byteSize() && std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

// Sample values: mostly near centre, sometimes any 32-bit value.
int32_t Sample(Bytes& in, int32_t centre) {
  const uint8_t kind = in.take<uint8_t>();
  // Kinds 0..199 (200 of 256) give centre plus a 16-bit offset, so centre 2048 gives 2048-32768 to
  // 2048+32767; the other kinds take any 32-bit value.
  return kind < 200 ? centre + int32_t(in.take<int16_t>()) : in.take<int32_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  Bytes in(data, size);
  const bool m50 = in.take<uint8_t>() & 1;
  const int n = in.take<uint8_t>() % 7;
  tq::Measurement m;
  m.fileType = m50 ? tq::kFileTypeZtx : tq::kFileTypeWqd;
  m.dataInfo.TraceCount = n;
  // The dividend is signed, so the remainder keeps its sign: this setting ranges over -8..8 and
  // includes negative, unknown values.
  m.dataInfo.Processing = in.take<int8_t>() % 9;
  m.dataInfo.Gain = in.take<int8_t>() % 10;
  m.dataInfo.Stc = in.take<int8_t>() % 3;
  m.dataInfo.ProcessingLine = in.take<int8_t>() % 12;
  m.dataInfo.Peak = in.take<uint8_t>() % 3;
  const int32_t polarity = in.take<uint8_t>() % 4;
  // Display matrices sometimes a row short, as a broken caller might leave them.
  const int displayRows = std::max(1, n - (in.take<uint8_t>() % 8 == 0 ? 1 : 0));

  std::vector<double> stcA, stcB;
  std::vector<float> stcC, stcD;
  auto factor = [&in] {
    const uint8_t kind = in.take<uint8_t>();
    // Kinds below 240 give 0.5 to 2.89 in steps of 0.01; the other kinds take eight bytes as any
    // double, including infinities and NaN.
    return kind < 240 ? 0.5 + kind / 100.0 : in.take<double>();
  };
  if (m50) {
    // Rows start at -3 for the reference lines, and the loops below fill every row from there to
    // n.
    m.raw768M50.resize(-3, n, tq::kSamplesM50);
    m.raw1536M50.resize(-3, n, tq::kSamplesM50x2);
    m.processed768M50.resize(1, displayRows, tq::kSamplesM50);
    m.processed1536M50.resize(1, displayRows, tq::kSamplesM50x2);
    for (tq::TraceMatrix* t : {&m.raw768M50, &m.raw1536M50})
      for (int r = -3; r <= n; ++r)
        for (int s = 0; s <= t->lastCol(); ++s) t->at(r, s) = Sample(in, 0);
    tq::ComputeAutoGainCurve(m);
    for (int i = 0; i < tq::kSamplesM50; ++i) stcA.push_back(factor());
    for (int i = 0; i < tq::kSamplesM50x2; ++i) stcB.push_back(factor());
    const tq::Measurement before = m;
    tq::ProcessDataM50(m, polarity, {stcA, stcB});
    // A second pass runs over the already processed matrices, and the raw ones must still match
    // the snapshot after both passes.
    tq::ProcessDataM50(m, polarity, {stcA, stcB});
    // Aborting makes the fuzzer record this input as a failure.
    if (!Same(before.raw768M50, m.raw768M50) || !Same(before.raw1536M50, m.raw1536M50))
      std::abort();
  } else {
    m.raw512M30.resize(-1, n, tq::kSamplesM30);
    m.raw1024M30.resize(-1, n, tq::kSamplesM30x2);
    m.processed512M30.resize(1, displayRows, tq::kSamplesM30);
    m.processed1024M30.resize(1, displayRows, tq::kSamplesM30x2);
    for (tq::TraceMatrix* t : {&m.raw512M30, &m.raw1024M30})
      for (int r = -1; r <= n; ++r)
        for (int s = 0; s <= t->lastCol(); ++s) t->at(r, s) = Sample(in, 2048);
    for (int i = 0; i < tq::kSamplesM30; ++i) stcC.push_back(float(factor()));
    for (int i = 0; i < tq::kSamplesM30x2; ++i) stcD.push_back(float(factor()));
    const tq::Measurement before = m;
    tq::ProcessDataM30(m, polarity, {stcC, stcD});
    tq::ProcessDataM30(m, polarity, {stcC, stcD});
    if (!Same(before.raw512M30, m.raw512M30) || !Same(before.raw1024M30, m.raw1024M30))
      std::abort();
  }
  return 0;
}

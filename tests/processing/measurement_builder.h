#pragma once
// Measurements built in memory for the processing tests, sized as the readers size them.

#include <functional>

#include "measurement/measurement.h"

namespace tq::test {

// An M50 measurement of n traces: raw and original matrices rows -3..n, display matrices
// rows 1..n, all zero; fileType ZTX.
inline Measurement MakeM50(int n) {
  Measurement m;
  m.fileType = kFileTypeZtx;
  m.fileName = {QStringLiteral("/data/scan.ZTX"), QStringLiteral("scan.ZTX")};
  m.dataInfo.TraceCount = n;
  m.dataInfo.Processing = 0;
  m.dataInfo.Gain = 1;
  m.dataInfo.Stc = 0;
  m.raw768M50.resize(-3, n, kSamplesM50);
  m.raw1536M50.resize(-3, n, kSamplesM50x2);
  m.processed768M50.resize(1, std::max(n, 1), kSamplesM50);
  m.processed1536M50.resize(1, std::max(n, 1), kSamplesM50x2);
  return m;
}

// An M30 measurement of n traces: raw rows -1..n filled with the centre 2048, display
// rows 1..n zero; fileType WQD.
inline Measurement MakeM30(int n) {
  Measurement m;
  m.fileType = kFileTypeWqd;
  m.fileName = {QStringLiteral("/data/scan.WQD"), QStringLiteral("scan.WQD")};
  m.dataInfo.TraceCount = n;
  m.dataInfo.Processing = 0;
  m.dataInfo.Gain = 1;
  m.dataInfo.Stc = 0;
  m.raw512M30.resize(-1, n, kSamplesM30);
  m.raw1024M30.resize(-1, n, kSamplesM30x2);
  for (TraceMatrix* raw : {&m.raw512M30, &m.raw1024M30})
    for (int r = -1; r <= n; ++r)
      for (int s = 1; s <= raw->lastCol(); ++s) raw->at(r, s) = 2048;
  m.processed512M30.resize(1, std::max(n, 1), kSamplesM30);
  m.processed1024M30.resize(1, std::max(n, 1), kSamplesM30x2);
  return m;
}

// Sets every sample (columns 1..last) of rows first..last of a matrix to f(row, sample).
inline void Fill(TraceMatrix& m, int firstRow, int lastRow,
                 const std::function<int32_t(int, int)>& f) {
  for (int r = firstRow; r <= lastRow; ++r)
    for (int s = 1; s <= m.lastCol(); ++s) m.at(r, s) = f(r, s);
}

inline bool SameMatrix(const TraceMatrix& a, const TraceMatrix& b) {
  return a.firstRow() == b.firstRow() && a.lastRow() == b.lastRow() &&
         a.lastCol() == b.lastCol() &&
         std::equal(a.data(), a.data() + a.rowCount() * a.width(), b.data());
}

}  // namespace tq::test

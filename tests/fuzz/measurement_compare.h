/*
 * Compares two measurements through one `Same` overload per member type, and supplies a fixed,
 * fully filled measurement for readers to start from. `FirstDifference` walks the members in a
 * fixed order through one macro and keeps only the name of the first member that differs.
 * `FailIfDifferent` turns that name into a `Fail` call. `MeasurementInUse` builds its measurement
 * once and hands out a const reference, so callers copy it before a reader changes it.
 */
#pragma once
// What the reader fuzz targets share: every member of a measurement compared with another
// one (a reader's failure leaves its measurement as it was; a read of what a writer wrote
// gives back what was written), and a measurement that holds something in each member.
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "fuzz_fail.h"
#include "measurement/measurement.h"

namespace tq::fuzz {

namespace detail {

inline bool Same(const QString& a, const QString& b) { return a == b; }
// Compares bit for bit, so 0.0 and -0.0 differ, and a NaN equals only a NaN with the same bits.
inline bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
template <typename T>
inline bool Same(T a, T b) requires std::is_integral_v<T> { return a == b; }
inline bool Same(const TraceMatrix& a, const TraceMatrix& b) {
  // Two empty matrices are alike whatever their bounds; an empty one never equals a filled one.
  if (a.empty() || b.empty()) return a.empty() == b.empty();
  // The bounds are compared first, so the bytes are compared, over a's byteSize, only when both
  // matrices have the same shape.
  return a.firstRow() == b.firstRow() && a.lastRow() == b.lastRow() && a.lastCol() == b.lastCol() &&
         std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}
// The header compares as the bytes its bytes() view gives, so every byte of that view counts.
inline bool Same(const ZtxHeader& a, const ZtxHeader& b) { return a.bytes() == b.bytes(); }
template <size_t N>
inline bool Same(const std::array<double, N>& a, const std::array<double, N>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(double) * N) == 0;
}
template <size_t N>
inline bool Same(const std::array<QString, N>& a, const std::array<QString, N>& b) { return a == b; }
// Only X and Y of each M30 marker are compared, and the count and the order of the markers matter.
inline bool Same(const std::vector<MarkerM30>& a, const std::vector<MarkerM30>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].X != b[i].X || a[i].Y != b[i].Y) return false;
  return true;
}
// Used, X and Y of every marker of every group are compared, with the group and marker counts
// taken from a.
inline bool Same(const decltype(Measurement::markersM50)& a, const decltype(Measurement::markersM50)& b) {
  for (size_t g = 0; g < a.size(); ++g)
    for (size_t t = 0; t < a[g].size(); ++t)
      if (a[g][t].Used != b[g][t].Used || a[g][t].X != b[g][t].X || a[g][t].Y != b[g][t].Y) return false;
  return true;
}

}  // namespace detail

// The first member in which a and b differ ("dataInfo.Gain"), empty when they are alike.
// Floating-point members compare bit for bit, so a NaN equals itself.
inline QString FirstDifference(const Measurement& a, const Measurement& b) {
  QString where;
  // Every member is still checked, but only the first difference is kept: if dataInfo.Gain and
  // fileEr both differ, the result is "dataInfo.Gain".
  const auto check = [&where](const char* name, bool same) {
    if (where.isEmpty() && !same) where = QString::fromLatin1(name);
  };
// #member turns the member path into its name, so the returned text reads like "dataInfo.Gain".
#define TQ_SAME(member) check(#member, detail::Same(a.member, b.member))
  TQ_SAME(fileName);
  TQ_SAME(fileType);
  TQ_SAME(dataInfo.SensorVer);
  TQ_SAME(dataInfo.SerNo);
  TQ_SAME(dataInfo.Date);
  TQ_SAME(dataInfo.Time);
  TQ_SAME(dataInfo.DataNo);
  TQ_SAME(dataInfo.TraceCount);
  TQ_SAME(dataInfo.XDataSize);
  TQ_SAME(dataInfo.YDataSize);
  TQ_SAME(dataInfo.XScale);
  TQ_SAME(dataInfo.DepthIndex);
  TQ_SAME(dataInfo.XAdjust);
  TQ_SAME(dataInfo.Handle);
  TQ_SAME(dataInfo.Direction);
  TQ_SAME(dataInfo.Er);
  TQ_SAME(dataInfo.Search);
  TQ_SAME(dataInfo.Color);
  TQ_SAME(dataInfo.ProcessingLine);
  TQ_SAME(dataInfo.Processing);
  TQ_SAME(dataInfo.Gain);
  TQ_SAME(dataInfo.Stc);
  TQ_SAME(dataInfo.PrcsAsMs);
  TQ_SAME(dataInfo.Peak);
  TQ_SAME(dataInfo.TireOp);
  TQ_SAME(dataInfo.Note);
  TQ_SAME(dataInfo.ViewRange);
  TQ_SAME(dataInfo.XPitch);
  TQ_SAME(dataInfo.CoverMagnification);
  TQ_SAME(dataInfo.XUnit);
  TQ_SAME(dataInfo.YUnit);
  TQ_SAME(dataInfo.Marks);
  TQ_SAME(dataInfo.Speed);
  TQ_SAME(dataInfo.SpeedSub);
  TQ_SAME(ztxHeader);
  TQ_SAME(raw512M30);
  TQ_SAME(raw1024M30);
  TQ_SAME(processed512M30);
  TQ_SAME(processed1024M30);
  TQ_SAME(raw768M50);
  TQ_SAME(original768M50);
  TQ_SAME(raw1536M50);
  TQ_SAME(original1536M50);
  TQ_SAME(processed768M50);
  TQ_SAME(processed1536M50);
  TQ_SAME(markersM30);
  TQ_SAME(markersM50);
  TQ_SAME(fileEr);
  TQ_SAME(fileColor);
  TQ_SAME(fileDirection);
  TQ_SAME(fileStc);
  TQ_SAME(fileGain);
  TQ_SAME(fileViewRange);
  TQ_SAME(fileProcessing);
  TQ_SAME(fileXUnit);
  TQ_SAME(fileYUnit);
  TQ_SAME(traceCapacity);
  TQ_SAME(autoGainCurve768);
  TQ_SAME(autoGainCurve1536);
  TQ_SAME(loadErrorStage);
  TQ_SAME(textHeader);
#undef TQ_SAME
  return where;
}

// Stops the run when actual differs from expected in any member, naming the member.
inline void FailIfDifferent(const char* what, const QString& how, const Measurement& expected,
                            const Measurement& actual) {
  const QString difference = FirstDifference(expected, actual);
  // The message joins how and the member name with a space, for example "changed
  // dataInfo.TraceCount".
  if (!difference.isEmpty()) Fail(what, how + QLatin1Char(' ') + difference);
}

// A measurement of a window that already holds one: no member has its starting value,
// so a reader that clears or resets any of them on a failure shows.
inline const Measurement& MeasurementInUse() {
  // A function-local static, so the measurement is built once, on the first call, and every later
  // call returns the same object.
  static const Measurement m = [] {
    Measurement r;
    r.fileName = {QStringLiteral("/data/previous.dat"), QStringLiteral("previous.dat")};
    r.fileType = kFileTypeWqd;
    DataInfo& d = r.dataInfo;
    d.SensorVer = QStringLiteral("9");
    d.SerNo = QStringLiteral("SER");
    d.Date = QStringLiteral("2001/02/03");
    d.Time = QStringLiteral("04:05");
    d.DataNo = 17;
    d.TraceCount = 2;
    d.XDataSize = 2;
    d.YDataSize = 511;
    d.XScale = 1;
    d.DepthIndex = 4;
    d.XAdjust = -3;
    d.Handle = 2;
    d.Direction = 0;
    d.Er = 7.4;
    d.Search = QStringLiteral("USER");
    d.Color = 5;
    d.ProcessingLine = 2;
    d.Processing = 3;
    d.Gain = 5;
    d.Stc = 1;
    d.PrcsAsMs = 1;
    d.Peak = 1;
    d.TireOp = 2;
    d.Note = QStringLiteral("note");
    d.ViewRange = 4;
    d.XPitch = 0.5f;
    d.CoverMagnification = 2;
    d.XUnit = QStringLiteral("inch");
    d.YUnit = QStringLiteral("mm");
    d.Marks = 3;
    d.Speed = 4;
    d.SpeedSub = 1;
    r.ztxHeader.Moodel = -4;
    r.ztxHeader.XSize = 2;
    r.ztxHeader.Reserved2[7] = 0x5A;
    // The value keeps counting up across every matrix, in the order they are filled, and is taken
    // modulo 4096. Each cell therefore holds 0..4095, and the first cell of raw512M30 holds 1.
    int value = 1;
    const auto fill = [&value](TraceMatrix& t, int first, int lastCol) {
      t.resize(first, 2, lastCol);
      // Rows run from first to 2: first = -3 gives six rows, -3..2, each with columns 0..lastCol.
      for (int row = first; row <= 2; ++row)
        for (int c = 0; c <= lastCol; ++c) t.at(row, c) = value++ % 4096;
    };
    fill(r.raw512M30, -1, kSamplesM30);
    fill(r.raw1024M30, -1, kSamplesM30x2);
    fill(r.processed512M30, 1, kSamplesM30);
    fill(r.processed1024M30, 1, kSamplesM30x2);
    fill(r.raw768M50, -3, kSamplesM50);
    fill(r.original768M50, -3, kSamplesM50);
    fill(r.raw1536M50, -3, kSamplesM50x2);
    fill(r.original1536M50, -3, kSamplesM50x2);
    fill(r.processed768M50, 1, kSamplesM50);
    fill(r.processed1536M50, 1, kSamplesM50x2);
    r.markersM30 = {{3, 9}, {0, 0}, {7, 100}};
    // One marker, group 1 slot 12, is marked with Used -1; every other marker keeps its starting
    // values.
    r.markersM50[1][12] = {-1, 40, 300};
    r.fileEr = 6.8f;
    r.fileColor = 2;
    r.fileDirection = 1;
    r.fileStc = 1;
    r.fileGain = 2;
    r.fileViewRange = 3;
    r.fileProcessing = 4;
    r.fileXUnit = QStringLiteral("cm");
    r.fileYUnit = QStringLiteral("ns");
    r.traceCapacity = 6000;
    r.autoGainCurve768[5] = 1.5;
    r.autoGainCurve1536[9] = 2.5;
    // The error stage starts non-empty, so a reader that clears or replaces it shows up in the
    // comparison; the TXD target copies the stage it got into its expected measurement before
    // comparing.
    r.loadErrorStage = QStringLiteral("  Earlier");
    r.textHeader = QStringLiteral("earlier header\r\n");
    return r;
  }();
  return m;
}

}  // namespace tq::fuzz

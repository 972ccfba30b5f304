// M30 text reader on arbitrary bytes. The first byte chooses the file name (and so the
// binary or the hexadecimal variant). A failed read leaves the measurement it was given
// as it was. A read gives 1 to 32767 traces of 12-bit samples with the flags the format
// allows, 43 marker slots and the header lines read; the block area of a binary file
// written as hexadecimal lines reads the same; and the measurement saved as a WQD file
// reads back as it was saved.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "measurement/m30_text_file.h"
#include "measurement_compare.h"
#include "platform/codepage.h"
#include "wqd_round_trip.h"

namespace {

using namespace tq;
using fuzz::Fail;

// The saves and second reads allocate as much again: beyond this many traces they only
// slow the run (a short input declares a long scan whose blocks are missing zeros).
constexpr int kMostTracesChecked = 512;

void CheckLimits(const Measurement& m, const Measurement& start) {
  const int n = m.dataInfo.TraceCount;
  if (n < 1 || n > kMaxTracesM30) Fail("read", QStringLiteral("trace count %1").arg(n));
  const TraceMatrix& raw = m.raw512M30;
  if (raw.firstRow() != -1 || raw.lastRow() != n || raw.lastCol() != kSamplesM30 || m.raw1024M30.firstRow() != -1 ||
      m.raw1024M30.lastRow() != n || m.processed512M30.firstRow() != 1 || m.processed512M30.lastRow() != n ||
      m.processed1024M30.lastRow() != n || !m.raw768M50.empty())
    Fail("read", QStringLiteral("matrices that do not match %1 traces").arg(n));
  if (m.markersM30.size() != 43) Fail("read", QStringLiteral("%1 marker slots").arg(m.markersM30.size()));
  int processingLine = start.dataInfo.ProcessingLine;
  for (int r = -1; r <= n; ++r) {
    const int32_t flag = raw.at(r, 0);
    const bool present = r > 0 || flag == (r == 0 ? 255 : 64);
    if (flag < 0 || flag > 255 || (r <= 0 && !present && flag != 0))
      Fail("read", QStringLiteral("flag %1 in row %2").arg(flag).arg(r));
    if (r > 0 && (flag == 48 || flag == 16)) processingLine = r;
    for (int c = 1; c <= kSamplesM30; ++c) {
      const int32_t v = raw.at(r, c);
      if (v < 0 || v > 4095 || (!present && v != 0))
        Fail("read", QStringLiteral("sample %1 in row %2, column %3").arg(v).arg(r).arg(c));
    }
  }
  if (m.dataInfo.ProcessingLine != processingLine)
    Fail("read", QStringLiteral("processing line %1, not %2").arg(m.dataInfo.ProcessingLine).arg(processingLine));
  if (!m.textHeader.contains(QLatin1String("QTZ-M30 Measurement Data")) || !m.textHeader.endsWith(QLatin1String("\r\n")))
    Fail("read", QStringLiteral("header text \"%1\"").arg(m.textHeader.left(80)));
}

// A binary file whose header lines end in CR LF and whose end line is END alone: its
// header followed by one hexadecimal line per byte of its block area reads the same as
// a file of the hexadecimal variant.
void CheckHexVariant(const QByteArray& bytes, const Measurement& m, const Measurement& start) {
  const QByteArray header = AnsiEncode(m.textHeader);
  if (!bytes.startsWith(header) || !header.endsWith("\r\nEND\r\n")) return;
  QByteArray hex = header;
  const qsizetype blocks = qsizetype(m.dataInfo.TraceCount + 2) * kM30BlockBytes;
  const qsizetype end = std::min<qsizetype>(bytes.size(), header.size() + 3 + blocks);
  for (qsizetype at = header.size() + 3; at < end; ++at) {
    const uint8_t byte = uint8_t(bytes[at]);
    const QByteArray digits = QByteArray::number(byte, 16);
    hex += (at & 1) ? digits.toUpper() : digits;
    hex += "\r\n";
  }
  Measurement fromHex = start;
  if (!ReadM30TextBytes(hex, QStringLiteral("T0001.M30"), fromHex))
    Fail("hexadecimal variant", QStringLiteral("the same blocks as hexadecimal lines do not read"));
  fuzz::FailIfDifferent("hexadecimal variant", QStringLiteral("reads another"), m, fromHex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool hex = data[0] & 1;
  const QString name = hex ? QStringLiteral("T0001.M30") : QStringLiteral("B0001.M30");
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const Measurement& start = fuzz::MeasurementInUse();
  Measurement m = start;
  if (!ReadM30TextBytes(bytes, name, m)) {
    fuzz::FailIfDifferent("failed read", QStringLiteral("changed"), start, m);
    return 0;
  }
  CheckLimits(m, start);
  if (m.dataInfo.TraceCount > kMostTracesChecked) return 0;
  if (!hex) CheckHexVariant(bytes, m, start);
  // Saved through save-as in the WQD format, with the settings the file gave.
  m.snapshotFileViewSettings();
  fuzz::CheckWqdRoundTrip(m, start);
  return 0;
}

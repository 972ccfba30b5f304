// M30 text reader on arbitrary bytes. The first byte chooses the file name (and so the
// binary or the hexadecimal variant); what is read is packed as a WQD file.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "measurement/m30_text_file.h"
#include "measurement/wqd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString name = (data[0] & 1) ? QStringLiteral("T0001.M30") : QStringLiteral("B0001.M30");
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  tq::Measurement m;
  if (!tq::ReadM30TextBytes(bytes, name, m)) return 0;
  m.fileEr = float(m.dataInfo.Er);
  m.fileXUnit = m.dataInfo.XUnit;
  m.fileYUnit = m.dataInfo.YUnit;
  (void)tq::PackWqdFile(m);
  return 0;
}

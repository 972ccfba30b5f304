// Profile files of any content: parsing, lookups and a write never fail, and a write
// changes only what it must.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  tq::IniDocument doc;
  doc.parse(bytes);
  (void)doc.value(u"View", u"Gain");
  (void)doc.value(u"", u"");

  doc.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("v\r\nx=1"));
  const std::optional<QString> v = doc.value(u"fuzz", u"KEY");
  if (!v || *v != QStringLiteral("v  x=1")) __builtin_trap();

  // The written text reads back to the same value.
  tq::IniDocument again;
  again.parse(doc.toBytes());
  if (again.value(u"Fuzz", u"Key") != v) __builtin_trap();
  return 0;
}

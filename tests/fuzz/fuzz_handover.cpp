// A second start's hand-over as the running program receives it: any bytes decode to a
// whole argument list or to nothing, and a decoded list encodes back to the very same
// bytes. The other way round, any argument list (the input's UTF-16 units split at NUL,
// empty arguments included) encodes to bytes that decode to that list.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "fuzz_fail.h"
#include "platform/ui/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringList arguments;
  if (tq::DecodeHandOver(bytes, &arguments) && tq::EncodeHandOver(arguments) != bytes)
    tq::fuzz::Fail("decoded bytes", QStringLiteral("%1 arguments encode to other bytes").arg(arguments.size()));

  // Lone surrogates and every other 16-bit unit stand in a path as they are.
  const QString units(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
  const QStringList list = units.split(QChar(0));
  QStringList decoded;
  if (!tq::DecodeHandOver(tq::EncodeHandOver(list), &decoded))
    tq::fuzz::Fail("encoded list", QStringLiteral("%1 arguments do not decode").arg(list.size()));
  if (decoded.size() != list.size())
    tq::fuzz::Fail("encoded list", QStringLiteral("%1 arguments decode as %2").arg(list.size()).arg(decoded.size()));
  for (qsizetype i = 0; i < list.size(); ++i)
    if (decoded[i] != list[i])
      tq::fuzz::Fail("encoded list", QStringLiteral("argument %1 decodes as another").arg(i));
  return 0;
}

// A second start's hand-over as the running program receives it: any bytes decode to a
// whole argument list or to nothing, and a decoded list encodes back to the same bytes.
#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "platform/ui/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringList arguments;
  if (tq::DecodeHandOver(bytes, &arguments)) {
    QStringList again;
    if (!tq::DecodeHandOver(tq::EncodeHandOver(arguments), &again) || again != arguments) __builtin_trap();
  }
  return 0;
}

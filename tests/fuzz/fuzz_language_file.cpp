// The language file reader on arbitrary bytes: any line layout, field count or encoding
// damage ends in a result, never a crash.
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  tq::ReadMessageFailure failure;
  tq::ReadLanguageTexts(bytes, &failure);
  return 0;
}

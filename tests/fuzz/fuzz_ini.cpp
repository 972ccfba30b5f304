// Profile files of any content: parsing, lookups and a write never fail, and a write
// changes only what it must; values beyond ASCII come back as written (in the code page's
// own form), control characters among them.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/codepage.h"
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

  // Japanese, half-width katakana, the JIS forms, the control characters the converter
  // exchanges, and the bytes the code page leaves undefined.
  const QString values[] = {
      QString::fromUtf8("測定データ\x1A\x1C\x7F" "ｿﾌﾄ\x7F" "A"),
      QString::fromUtf8("\x7F" "10〜20 −5 ‖ ¢£¬ —①\x1A"),
      QString::fromUtf8("ｱ\x01\x1B\x1F\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB3" "あ\x1C"),
  };
  const QString keys[] = {QStringLiteral("Note"), QStringLiteral("Forms"), QStringLiteral("Bytes")};
  for (size_t i = 0; i < std::size(values); ++i) {
    doc.setValue(QStringLiteral("Fuzz"), keys[i], values[i]);
    if (doc.value(u"Fuzz", keys[i]) != tq::AnsiOwnForm(values[i])) __builtin_trap();
  }

  // The written text reads back to the same values.
  tq::IniDocument again;
  again.parse(doc.toBytes());
  if (again.value(u"Fuzz", u"Key") != v) __builtin_trap();
  for (size_t i = 0; i < std::size(values); ++i)
    if (again.value(u"Fuzz", keys[i]) != tq::AnsiOwnForm(values[i])) __builtin_trap();
  return 0;
}

// The code page's promises over any input, read three ways: as bytes of the code page, as
// UTF-16 text (any code units, lone surrogates among them) and as UTF-8 text.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/codepage.h"

namespace {

// Any text: the count is the size of the encoding, and exactly the characters named
// unheld fail to come back, each as one default character.
void CheckText(QStringView text) {
  const QByteArray bytes = tq::AnsiEncode(text);
  if (tq::AnsiByteCount(text) != bytes.size()) __builtin_trap();
  const QString unheld = tq::AnsiUnheldChars(text);
  QString expected, held;
  for (qsizetype i = 0; i < text.size();) {
    const QStringView c = text.sliced(i, tq::CharLengthAt(text, i));
    i += c.size();
    if (unheld.contains(c)) {
      expected.append(QLatin1Char(tq::kAnsiDefaultChar));
    } else {
      expected.append(tq::AnsiOwnForm(c));
      held.append(c);
    }
  }
  for (QChar c : unheld)
    if (!text.contains(c)) __builtin_trap();
  if (tq::AnsiDecode(bytes) != expected) __builtin_trap();
  if (!tq::AnsiUnheldChars(held).isEmpty()) __builtin_trap();
}

// Any bytes: reading never fails, gives only characters the code page holds, and gives
// the same text read whole or in two parts cut on a whole character; written back, it
// takes no more bytes and reads the same again.
void CheckBytes(QByteArrayView bytes, qsizetype cut) {
  const QString text = tq::AnsiDecode(bytes);
  if (!tq::AnsiUnheldChars(text).isEmpty()) __builtin_trap();
  const QByteArray again = tq::AnsiEncode(text);
  if (again.size() > bytes.size() || tq::AnsiDecode(again) != text) __builtin_trap();
  const qsizetype whole = tq::AnsiWholeCharPrefix(bytes, cut);
  if (tq::AnsiDecode(bytes.first(whole)) + tq::AnsiDecode(bytes.sliced(whole)) != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckBytes(bytes, size > 0 ? qsizetype(data[0] % size) : 0);
  CheckText(QString::fromUtf8(bytes));
  QString units(qsizetype(size / 2), Qt::Uninitialized);
  for (qsizetype i = 0; i < units.size(); ++i)
    units[i] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));
  CheckText(units);
  return 0;
}

// The code page's promises over any input, read three ways: as bytes of the code page, as
// UTF-16 text (any code units, lone surrogates among them) and as UTF-8 text.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cp932_reference.h"
#include "platform/codepage.h"

namespace {

// The bytes read one by one by the rules of the code page, the characters of its pairs
// as the C library reads them: ASCII is itself, A1-DF the half-width katakana, 80, A0 and
// FD-FF the characters they are kept as; a lead byte with a trail byte is the pair's
// character, or one default character for a pair left undefined; a lead byte before
// anything else (or at the end) is one default character, and the byte after it is read
// on its own.
QString ReferenceDecode(QByteArrayView bytes, const tq::cp932ref::PairTable& pairs) {
  QString text;
  for (qsizetype i = 0; i < bytes.size();) {
    const auto b = uint8_t(bytes[i++]);
    char16_t c;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xA1 && b <= 0xDF) {
      c = char16_t(0xFF61 + (b - 0xA1));
    } else if (!tq::cp932ref::IsLeadByte(b)) {
      c = b == 0x80 ? u'\u0080' : b == 0xA0 ? u'\uF8F0' : char16_t(0xF8F1 + (b - 0xFD));
    } else if (i < bytes.size() && tq::cp932ref::IsTrailByte(uint8_t(bytes[i]))) {
      c = pairs[size_t(b << 8 | uint8_t(bytes[i++]))];
      if (c == 0) c = tq::kAnsiDefaultChar;
    } else {
      c = tq::kAnsiDefaultChar;
    }
    text.append(QChar(c));
  }
  return text;
}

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

// Any bytes: reading gives what the code page's rules give byte by byte, never fails,
// gives only characters the code page holds, and gives the same text read whole or in two
// parts cut on a whole character; written back, it takes no more bytes and reads the same
// again.
void CheckBytes(QByteArrayView bytes, qsizetype cut) {
  const QString text = tq::AnsiDecode(bytes);
  static const tq::cp932ref::PairTable* pairs = tq::cp932ref::PairChars();
  if (!pairs) {
    std::fputs("the C library has no CP932 converter\n", stderr);
    std::abort();
  }
  if (text != ReferenceDecode(bytes, *pairs)) __builtin_trap();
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

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace tq {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(Codepage, EncodesInWindows31J) {
  struct Case {
    const char* text;
    QByteArray bytes;
  } cases[] = {
      {"", QByteArray()},
      {"Abc 1.5", "Abc 1.5"},
      {"あい", "\x82\xA0\x82\xA2"},
      {"\xEF\xBD\xB1", "\xB1"},                  // half-width katakana: one byte
      {"鉄筋", "\x93\x53\x8B\xD8"},
      {"\xEF\xBD\x9E", "\x81\x60"},              // full-width tilde
      {"\\~", "\\~"},                            // ASCII stays ASCII
      {"\xE2\x91\xA0", "\x87\x40"},              // circled one (vendor extension)
      {"\xE2\x97\xAF\xC3\xA9", "\x81\xFC?"},     // trail byte FC before a default char
      {"a\xC3\xA9" "b", "a?b"},                  // cannot be held: the default character
      {"\xF0\x9F\x98\x80", "?"},                 // supplementary character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiEncode(U(c.text)), c.bytes) << c.text;
    EXPECT_EQ(AnsiByteCount(U(c.text)), c.bytes.size()) << c.text;
  }
  EXPECT_EQ(AnsiEncode(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("?x"));
}

TEST(Codepage, DecodesAndKeepsTrailingLeadByte) {
  EXPECT_EQ(AnsiDecode(QByteArray("\x82\xA0" "A\xB1")), U("あA\xEF\xBD\xB1"));
  EXPECT_EQ(AnsiDecode(QByteArray("A\x82\xA0\x82")), U("Aあ?"));
  EXPECT_EQ(AnsiDecode(QByteArray()), QString());
  // Round trip of every text the code page holds.
  const QString text = U("測定データ ｿﾌﾄ 12.5cm ①");
  EXPECT_EQ(AnsiDecode(AnsiEncode(text)), text);
}

// What the code page cannot give back: each character once, whole, as it first appears.
TEST(Codepage, NamesTheCharactersItCannotHold) {
  const QString lone = QString(QChar(0xDC00));
  struct Case {
    QString text;
    QString unheld;
  } cases[] = {
      {U(""), U("")},
      {U("plain ASCII \"quoted\" ~\\"), U("")},
      {U("測定 ｿﾌﾄ ①～ ℃ ±×°"), U("")},                 // double-byte, half-width, vendor extension
      {U("Müller ✓ 5℃"), U("ü✓")},
      {U("üü ✓ü"), U("ü✓")},                           // once each
      {U("¥ 〜 − ¢ ¬ é \u00A0"), U("¥〜−¢¬é\u00A0")},   // no look-alike stands in
      {U("a😀b😀"), U("😀")},                          // a supplementary character stays whole
      {U("x") + lone + U("y"), lone},                    // a lone surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiUnheldChars(c.text), c.unheld) << c.text.toStdString();
    // Exactly those characters fail to come back.
    QString stripped = c.text;
    for (QChar ch : c.unheld) stripped.remove(ch);
    EXPECT_EQ(AnsiDecode(AnsiEncode(stripped)), stripped) << c.text.toStdString();
  }
}

TEST(Codepage, WholeCharPrefixNeverSplitsDoubleByte) {
  const QByteArray bytes("a\x82\xA0\x82\xA2");
  EXPECT_EQ(AnsiWholeCharPrefix(bytes, 0), 0);
  EXPECT_EQ(AnsiWholeCharPrefix(bytes, 1), 1);
  EXPECT_EQ(AnsiWholeCharPrefix(bytes, 2), 1);
  EXPECT_EQ(AnsiWholeCharPrefix(bytes, 3), 3);
  EXPECT_EQ(AnsiWholeCharPrefix(bytes, 4), 3);
  EXPECT_EQ(AnsiWholeCharPrefix(bytes, 99), 5);
}

}  // namespace
}  // namespace tq

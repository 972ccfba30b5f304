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
      {U("¥ ‾ ¦ é \u00A0"), U("¥‾¦é\u00A0")},          // no look-alike stands in
      {U("10〜20 −5 ‖ ¢ £ ¬ —"), U("")},                // held under another code point
      {U("a😀b😀"), U("😀")},                          // a supplementary character stays whole
      {U("x") + lone + U("y"), lone},                    // a lone surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiUnheldChars(c.text), c.unheld) << c.text.toStdString();
    // Exactly those characters fail to come back (in the code page's own form).
    QString stripped = c.text;
    for (QChar ch : c.unheld) stripped.remove(ch);
    EXPECT_EQ(AnsiDecode(AnsiEncode(stripped)), AnsiOwnForm(stripped)) << c.text.toStdString();
  }
}

// Japanese input methods and text from outside give seven characters under the code
// points of the JIS mapping; the code page holds each under another, and both forms are
// stored as its bytes, which read back in the code page's form.
TEST(Codepage, StoresTheJisFormsAsTheCodePageHoldsThem) {
  struct Case {
    const char* typed;
    QByteArray bytes;
    const char* readBack;
  } cases[] = {
      {"10\u301C20", "10\x81\x60" "20", "10\uFF5E20"},  // wave dash
      {"10\uFF5E20", "10\x81\x60" "20", "10\uFF5E20"},  // full-width tilde
      {"\u2212" "5", "\x81\x7C" "5", "\uFF0D" "5"},       // minus sign
      {"\uFF0D" "5", "\x81\x7C" "5", "\uFF0D" "5"},       // full-width hyphen-minus
      {"\u2016", "\x81\x61", "\u2225"},                 // double vertical line
      {"\u2225", "\x81\x61", "\u2225"},                 // parallel to
      {"\u00A2", "\x81\x91", "\uFFE0"},                 // cent sign
      {"\uFFE0", "\x81\x91", "\uFFE0"},
      {"\u00A3", "\x81\x92", "\uFFE1"},                 // pound sign
      {"\uFFE1", "\x81\x92", "\uFFE1"},
      {"\u00AC", "\x81\xCA", "\uFFE2"},                 // not sign
      {"\uFFE2", "\x81\xCA", "\uFFE2"},
      {"\u2014", "\x81\x5C", "\u2015"},                 // em dash
      {"\u2015", "\x81\x5C", "\u2015"},                 // horizontal bar
      {" 10\u301C20 \u2212" "5", " 10\x81\x60" "20 \x81\x7C" "5", " 10\uFF5E20 \uFF0D" "5"},
  };
  for (const Case& c : cases) {
    const QString typed = U(c.typed);
    EXPECT_EQ(AnsiEncode(typed).toHex(' '), c.bytes.toHex(' ')) << c.typed;
    EXPECT_EQ(AnsiByteCount(typed), c.bytes.size()) << c.typed;
    EXPECT_EQ(AnsiDecode(AnsiEncode(typed)), U(c.readBack)) << c.typed;
    EXPECT_EQ(AnsiOwnForm(typed), U(c.readBack)) << c.typed;
    EXPECT_EQ(AnsiUnheldChars(typed), QString()) << c.typed;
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

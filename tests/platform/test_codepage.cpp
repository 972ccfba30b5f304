#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "fuzz/cp932_reference.h"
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

// Every byte 00-7F is its own character, next to Japanese as much as alone; the bytes the
// code page leaves undefined are kept; a broken pair reads as the default character.
TEST(Codepage, ControlAndUndefinedBytesMeanOneCharacterEverywhere) {
  struct Case {
    QByteArray bytes;
    QString text;
    bool writtenBack;  // the text encodes to exactly these bytes again
  } cases[] = {
      {"\xB1\x1A\x1C\x7F" "A", U("ｱ") + QChar(0x1A) + QChar(0x1C) + QChar(0x7F) + U("A"), true},
      {"\x1A\x1C\x7F", QString(QChar(0x1A)) + QChar(0x1C) + QChar(0x7F), true},
      {"\x82\xA0\x7F\x93\x53\x1A\x1C", U("あ") + QChar(0x7F) + U("鉄") + QChar(0x1A) + QChar(0x1C), true},
      {"\x7F\x82\xA0", QString(QChar(0x7F)) + U("あ"), true},
      {QByteArray("\x00\x01\x82\xA0\x1F", 5), QString(QChar(0)) + QChar(1) + U("あ") + QChar(0x1F), true},
      {"\x80\xA0\xFD\xFE\xFF", U("\u0080\uF8F0\uF8F1\uF8F2\uF8F3"), true},  // kept as Windows keeps them
      {"\x82\xA0\x80" "A\xFF", U("あ\u0080A\uF8F3"), true},
      {"\x82\xA0\x82", U("あ?"), false},                   // lead byte at the end
      {"\x82\x7F\x82\xA0", U("?") + QChar(0x7F) + U("あ"), false},  // 7F is no trail byte
      {"\x81\x1A" "A", U("?") + QChar(0x1A) + U("A"), false},
      {"\x85\x40\x82\xA0", U("?あ"), false},               // a pair the code page leaves undefined
      {"\xEF\xFC\x1C", U("?") + QChar(0x1C), false},
  };
  for (const Case& c : cases) {
    const QString hex = QString::fromLatin1(c.bytes.toHex(' '));
    EXPECT_EQ(AnsiDecode(c.bytes), c.text) << hex.toStdString();
    if (c.writtenBack) {
      EXPECT_EQ(AnsiEncode(c.text).toHex(' '), c.bytes.toHex(' ')) << hex.toStdString();
      EXPECT_EQ(AnsiByteCount(c.text), c.bytes.size()) << hex.toStdString();
      EXPECT_EQ(AnsiUnheldChars(c.text), QString()) << hex.toStdString();
    }
  }
}

// No byte changes its meaning by the bytes around it, and none but a lead byte left alone
// is written back as another byte.
TEST(Codepage, EverySingleByteReadsAloneAsInAnyText) {
  const QByteArray neighbours[] = {"A", "\xB1", "\x82\xA0", "\x93\x53" "A"};
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, char(b));
    const QString alone = AnsiDecode(one);
    ASSERT_EQ(alone.size(), 1) << b;
    EXPECT_EQ(AnsiEncode(alone), IsAnsiLeadByte(uint8_t(b)) ? QByteArray("?") : one) << b;
    if (IsAnsiLeadByte(uint8_t(b))) continue;
    for (const QByteArray& n : neighbours) {
      EXPECT_EQ(AnsiDecode(n + one + n), AnsiDecode(n) + alone + AnsiDecode(n)) << b;
      EXPECT_EQ(AnsiEncode(AnsiDecode(n) + alone), n + one) << b;
    }
  }
}

// What a byte that starts no pair reads as: first..last read as the characters from
// firstChar on. Every other byte is a lead byte.
struct ByteRule {
  int first, last;
  char16_t firstChar;
};
constexpr ByteRule kByteRules[] = {
    {0x00, 0x7F, 0x0000},  // ASCII, control bytes among them
    {0xA1, 0xDF, 0xFF61},  // half-width katakana
    {0x80, 0x80, 0x0080},  // the bytes the code page leaves undefined, kept
    {0xA0, 0xA0, 0xF8F0},
    {0xFD, 0xFF, 0xF8F1},
};

std::optional<char16_t> SingleByteChar(int b) {
  for (const ByteRule& r : kByteRules)
    if (b >= r.first && b <= r.last) return char16_t(r.firstChar + (b - r.first));
  return std::nullopt;
}

std::string Hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

// Every byte alone, at the end of a text and amid Japanese reads by the rules above, and
// is written back as itself; a lead byte without its trail byte reads as the default
// character.
TEST(Codepage, EverySingleByteReadsByTheRules) {
  const struct {
    QByteArray bytes;
    QString text;
  } neighbours[] = {{"", U("")}, {"A", U("A")}, {"\xB1", U("ｱ")}, {"\x82\xA0", U("あ")}, {"\x93\x53", U("鉄")}};
  int leadBytes = 0;
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, char(b));
    SCOPED_TRACE(Hex(one));
    const std::optional<char16_t> c = SingleByteChar(b);
    ASSERT_EQ(!c, IsAnsiLeadByte(uint8_t(b)));
    if (!c) {
      ++leadBytes;
      for (const auto& n : neighbours) EXPECT_EQ(AnsiDecode(n.bytes + one), n.text + U("?"));
      continue;
    }
    const QString text{QChar(*c)};
    for (const auto& n : neighbours) {
      EXPECT_EQ(AnsiDecode(n.bytes + one + n.bytes), n.text + text + n.text);
      EXPECT_EQ(Hex(AnsiEncode(n.text + text + n.text)), Hex(n.bytes + one + n.bytes));
    }
    EXPECT_EQ(AnsiUnheldChars(text), QString());
  }
  EXPECT_EQ(leadBytes, 0x9F - 0x81 + 1 + 0xFC - 0xE0 + 1);
}

// Every lead byte with every byte after it, against the C library's reading of the code
// page: a byte that is no trail byte leaves the lead byte alone (the default character)
// and reads as a byte of its own; a pair the code page leaves undefined is one default
// character; a defined pair is its character, written back as the same pair or, for a
// character that several pairs give, as the pair the C library writes for it.
TEST(Codepage, EveryLeadAndTrailPairReadsAsTheCodePageDefinesIt) {
  const cp932ref::PairTable* oracle = cp932ref::PairChars();
  ASSERT_NE(oracle, nullptr) << "the C library has no CP932 converter";
  ASSERT_EQ((*oracle)[0x82A0], u'あ');
  ASSERT_EQ((*oracle)[0x8540], 0);
  std::array<int, 0x10000> pairsOfChar{};
  for (char16_t c : *oracle)
    if (c != 0) ++pairsOfChar[c];
  int defined = 0, undefined = 0, several = 0;
  for (int lead = 0; lead < 256; ++lead) {
    if (!IsAnsiLeadByte(uint8_t(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const char pairBytes[2] = {char(lead), char(trail)};
      const QByteArray pair(pairBytes, 2);
      SCOPED_TRACE(Hex(pair));
      QString text;
      if (!cp932ref::IsTrailByte(uint8_t(trail))) {
        const std::optional<char16_t> alone = SingleByteChar(trail);
        ASSERT_TRUE(alone);  // no lead byte is outside the trail bytes
        text = U("?") + QChar(*alone);
      } else if (const char16_t c = (*oracle)[size_t(lead << 8 | trail)]; c == 0) {
        ++undefined;
        text = U("?");
      } else {
        ++defined;
        text = QChar(c);
        const QByteArray written = AnsiEncode(text);
        if (written != pair) {
          ++several;
          EXPECT_GT(pairsOfChar[c], 1) << "written as " << Hex(written);
          const char utf16[2] = {char(c & 0xFF), char(c >> 8)};
          const auto canonical = cp932ref::Convert("CP932", "UTF-16LE", QByteArrayView(utf16, 2));
          ASSERT_TRUE(canonical);
          EXPECT_EQ(Hex(written), Hex(*canonical));
        }
        EXPECT_EQ(AnsiDecode(written), text);
      }
      EXPECT_EQ(AnsiDecode(pair), text);
      EXPECT_EQ(AnsiDecode("A" + pair + "A"), U("A") + text + U("A"));
    }
  }
  EXPECT_GT(defined, 9000);
  EXPECT_GT(undefined, 1000);
  EXPECT_GT(several, 300);
}

// For every character of the basic plane: it is named unheld exactly when it does not come
// back in its own form, it then becomes one default character, and the count is the size.
TEST(Codepage, EveryCharacterIsHeldOrWrittenAsTheDefaultChar) {
  const QString before = U("あ");
  for (int u = 0; u < 0x10000; ++u) {
    const QString c{QChar(char16_t(u))};
    const QString text = before + c;
    const QByteArray bytes = AnsiEncode(text);
    ASSERT_EQ(AnsiByteCount(text), bytes.size()) << u;
    const bool comesBack = AnsiDecode(bytes) == AnsiOwnForm(text);
    ASSERT_EQ(AnsiUnheldChars(text), comesBack ? QString() : c) << u;
    if (!comesBack) {
      ASSERT_EQ(bytes, QByteArray("\x82\xA0?")) << u;
    }
  }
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

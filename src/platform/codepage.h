#pragma once
// The system code page. Files and the profile service of the device world hold text in
// Windows-31J (CP932): one byte for ASCII and half-width katakana, two bytes for the
// rest of Japanese. Text inside the program is UTF-16; these routines convert at the
// boundary and measure text in bytes of that code page.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace tq {

// The character that stands in for one the code page cannot hold.
constexpr char kAnsiDefaultChar = '?';

// Japanese input methods and most text from outside give some characters under the code
// points of the JIS mapping, where the code page holds the same character under another:
// U+301C WAVE DASH is the code page's U+FF5E, U+2212 MINUS SIGN its U+FF0D, U+2016 its
// U+2225, U+00A2, U+00A3 and U+00AC its U+FFE0, U+FFE1 and U+FFE2, U+2014 its U+2015.
// text with each of these in the code page's own form (the form AnsiDecode gives back);
// every other character stays as it is.
QString AnsiOwnForm(QStringView text);

// The bytes of the code page that no character of it stands for are kept as characters
// of their own, as the system code page of Windows keeps them, and written back as the
// same byte: 80 as U+0080, A0 as U+F8F0, FD as U+F8F1, FE as U+F8F2, FF as U+F8F3.

// Text in the system code page, each character in its own form first (see AnsiOwnForm).
// Every character below U+0080 is its own single byte, wherever it stands. A character
// the code page cannot hold (a lone surrogate, and a character beyond the basic plane,
// among them) becomes one kAnsiDefaultChar. Every text the program writes in the code
// page goes through here.
QByteArray AnsiEncode(QStringView text);

// Bytes of the system code page as text; never fails, and no byte's meaning depends on
// the bytes around it. Every byte 00-7F is that character (1A is U+001A, 1C U+001C,
// 7F U+007F), A1-DF the half-width katakana, a lead byte and its trail byte (40-7E,
// 80-FC) the character of that pair, 80, A0 and FD-FF the characters named above.
// A lead byte without a trail byte (at the end, or before a byte that is no trail byte,
// which is then read as a byte of its own) and a pair the code page leaves undefined
// each become one kAnsiDefaultChar.
QString AnsiDecode(QByteArrayView bytes);

// The number of code units of the whole character at text[i]: 2 for a surrogate pair,
// otherwise 1 (a lone surrogate counts as a character of its own).
inline qsizetype CharLengthAt(QStringView text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The characters of text the code page cannot hold (exactly those AnsiEncode and
// AnsiDecode do not give back in their own form, lone surrogates among them), each once and
// whole, in the order they first appear; empty when it holds them all.
QString AnsiUnheldChars(QStringView text);

// Number of bytes of text in the system code page (a double-byte character counts 2):
// the size of AnsiEncode(text).
int32_t AnsiByteCount(QStringView text);

// True when b starts a double-byte character of the code page.
inline bool IsAnsiLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The longest leading part of bytes (text in the code page) of at most maxBytes bytes
// that ends on a whole character.
qsizetype AnsiWholeCharPrefix(QByteArrayView bytes, qsizetype maxBytes);

}  // namespace tq

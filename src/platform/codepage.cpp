#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <memory>
#include <vector>

namespace tq {

namespace {

constexpr const char* kCodePageName = "Windows-31J";

bool IsAnsiTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool IsHalfWidthKatakanaByte(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }
constexpr char16_t kHalfWidthKatakanaBase = 0xFF61;  // the character of byte A1

// The single bytes the code page leaves undefined, each kept as a character of its own
// (the characters the system code page of Windows gives them), so a text read and
// written back keeps them.
struct KeptByte {
  uint8_t byte;
  char16_t ch;
};
constexpr KeptByte kKeptBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// The character of a byte of kKeptBytes (80, A0, FD, FE, FF: every byte left over).
char16_t KeptByteChar(uint8_t b) {
  for (const KeptByte& k : kKeptBytes)
    if (k.byte == b) return k.ch;
  return char16_t(kAnsiDefaultChar);
}

// The characters of the JIS mapping that the code page holds under another code point,
// each with the code point the code page gives back for its bytes (named beside it).
struct OwnForm {
  char16_t jis;
  char16_t own;
};
constexpr OwnForm kOwnForms[] = {
    {0x301C, 0xFF5E},  // wave dash: 81 60
    {0x2016, 0x2225},  // double vertical line: 81 61
    {0x2212, 0xFF0D},  // minus sign: 81 7C
    {0x00A2, 0xFFE0},  // cent sign: 81 91
    {0x00A3, 0xFFE1},  // pound sign: 81 92
    {0x00AC, 0xFFE2},  // not sign: 81 CA
    {0x2014, 0x2015},  // em dash: 81 5C
};

char16_t OwnFormOf(char16_t c) {
  for (const OwnForm& f : kOwnForms)
    if (f.jis == c) return f.own;
  return c;
}

// Both directions of the code page beyond ASCII, built once. The converter is asked for
// each double-byte pair alone (so no byte's meaning depends on its neighbours), and, for
// a character that several pairs give, for the pair it writes. The converter's answers
// for ASCII bytes are not used: it exchanges 1A, 1C and 7F among themselves.
struct CodePageTables {
  // The character of the pair lead << 8 | trail; 0 for a pair the code page leaves
  // undefined and for every code that is no lead byte with a trail byte.
  std::array<char16_t, 0x10000> pairChar{};
  // The bytes of each non-ASCII character the code page holds, its JIS form included:
  // a single byte (below 0x100) or a pair (lead << 8 | trail); 0 when it holds none.
  std::array<uint16_t, 0x10000> charCode{};
};

// Every valid pair (lead << 8 | trail) of the code page, in order.
std::vector<uint16_t> AllPairs() {
  std::vector<uint16_t> pairs;
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (IsAnsiLeadByte(uint8_t(lead)) && IsAnsiTrailByte(uint8_t(trail)))
        pairs.push_back(uint16_t(lead << 8 | trail));
  return pairs;
}

QByteArray LineFeed(const QByteArray&) { return QByteArrayLiteral("\n"); }
QString LineFeed(const QString&) { return QStringLiteral("\n"); }

// What the converter makes of each item alone. The items go through it in one call,
// each followed by a line feed, which is part of no character on either side: the
// converter never takes it into a neighbour, so it splits the answer item by item. Should
// the answer split into any other number of parts, each item goes through by itself.
template <typename Out, typename In, typename Converter>
std::vector<Out> ConvertEach(Converter& converter, const std::vector<In>& items) {
  In all;
  for (const In& item : items) all += item + LineFeed(item);
  const Out whole = converter(all);
  const Out lineFeed = LineFeed(whole);
  std::vector<Out> answers;
  answers.reserve(items.size());
  for (qsizetype start = 0, end; (end = whole.indexOf(lineFeed, start)) >= 0; start = end + 1)
    answers.push_back(whole.sliced(start, end - start));
  if (answers.size() != items.size()) {
    answers.clear();
    for (const In& item : items) answers.push_back(converter(item));
  }
  return answers;
}

std::unique_ptr<CodePageTables> BuildTables() {
  auto t = std::make_unique<CodePageTables>();
  const std::vector<uint16_t> pairs = AllPairs();
  std::vector<QByteArray> pairBytes;
  pairBytes.reserve(pairs.size());
  for (uint16_t p : pairs) {
    const char bytes[2] = {char(p >> 8), char(p & 0xFF)};
    pairBytes.emplace_back(bytes, 2);
  }
  QStringDecoder decoder(kCodePageName, QStringConverter::Flag::Stateless);
  const std::vector<QString> chars = ConvertEach<QString>(decoder, pairBytes);
  std::vector<QString> several;  // the characters of several pairs, each once
  std::array<bool, 0x10000> inSeveral{};
  for (size_t i = 0; i < pairs.size(); ++i) {
    // Anything but one character beyond ASCII marks a pair the converter does not map
    // (it gives U+FFFD or U+001A for those).
    const QString& s = chars[i];
    if (s.size() != 1 || s[0].unicode() < 0x80 || s[0].isSurrogate() || s[0] == QChar(0xFFFD)) continue;
    const char16_t c = s[0].unicode();
    t->pairChar[pairs[i]] = c;
    if (t->charCode[c] == 0) {
      t->charCode[c] = pairs[i];
    } else if (!inSeveral[c]) {
      inSeveral[c] = true;
      several.push_back(s);
    }
  }
  // A character of several pairs is written as the converter writes it.
  QStringEncoder encoder(kCodePageName, QStringConverter::Flag::Stateless);
  const std::vector<QByteArray> written = ConvertEach<QByteArray>(encoder, several);
  for (size_t i = 0; i < several.size(); ++i) {
    const QByteArray& b = written[i];
    if (b.size() != 2) continue;
    const uint16_t code = uint16_t(uint8_t(b[0]) << 8 | uint8_t(b[1]));
    const char16_t c = several[i][0].unicode();
    if (t->pairChar[code] == c) t->charCode[c] = code;
  }
  for (int b = 0xA1; b <= 0xDF; ++b) t->charCode[kHalfWidthKatakanaBase + (b - 0xA1)] = uint16_t(b);
  for (const KeptByte& k : kKeptBytes) t->charCode[k.ch] = k.byte;
  for (const OwnForm& f : kOwnForms) t->charCode[f.jis] = t->charCode[f.own];
  return t;
}

const CodePageTables& Tables() {
  static const std::unique_ptr<CodePageTables> tables = BuildTables();
  return *tables;
}

bool IsAscii(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

bool IsAscii(QByteArrayView bytes) {
  for (char c : bytes)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

}  // namespace

QString AnsiOwnForm(QStringView text) {
  QString out = text.toString();
  if (IsAscii(text)) return out;
  for (QChar& c : out) c = QChar(OwnFormOf(c.unicode()));
  return out;
}

QByteArray AnsiEncode(QStringView text) {
  if (IsAscii(text)) return text.toLatin1();
  const CodePageTables& t = Tables();
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    const qsizetype len = CharLengthAt(text, i);
    i += len;
    if (c.unicode() < 0x80) {
      out.append(char(c.unicode()));
      continue;
    }
    const uint16_t code = c.isSurrogate() ? 0 : t.charCode[c.unicode()];
    if (code == 0) {
      out.append(kAnsiDefaultChar);
    } else if (code < 0x100) {
      out.append(char(code));
    } else {
      out.append(char(code >> 8));
      out.append(char(code & 0xFF));
    }
  }
  return out;
}

QString AnsiDecode(QByteArrayView bytes) {
  if (IsAscii(bytes)) return QString::fromLatin1(bytes);
  const CodePageTables& t = Tables();
  QString text(bytes.size(), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  qsizetype n = 0;
  for (qsizetype i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i++]);
    if (b < 0x80) {
      out[n++] = b;
    } else if (IsHalfWidthKatakanaByte(b)) {
      out[n++] = char16_t(kHalfWidthKatakanaBase + (b - 0xA1));
    } else if (IsAnsiLeadByte(b)) {
      // A lead byte without a trail byte stands alone; a byte after it that is no trail
      // byte is read again as one of its own.
      const uint8_t trail = i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
      if (!IsAnsiTrailByte(trail)) {
        out[n++] = kAnsiDefaultChar;
        continue;
      }
      ++i;
      const char16_t c = t.pairChar[b << 8 | trail];
      out[n++] = c != 0 ? c : char16_t(kAnsiDefaultChar);
    } else {
      out[n++] = KeptByteChar(b);
    }
  }
  text.truncate(n);
  return text;
}

QString AnsiUnheldChars(QStringView text) {
  if (IsAscii(text)) return QString();
  const CodePageTables& t = Tables();
  QString unheld;
  for (qsizetype i = 0; i < text.size();) {
    const QStringView c = text.sliced(i, CharLengthAt(text, i));
    i += c.size();
    if (c[0].unicode() < 0x80) continue;
    // The code page holds nothing beyond the basic plane, and no lone surrogate.
    const bool held = !c[0].isSurrogate() && t.charCode[c[0].unicode()] != 0;
    if (!held && !unheld.contains(c)) unheld.append(c);
  }
  return unheld;
}

int32_t AnsiByteCount(QStringView text) {
  if (IsAscii(text)) return static_cast<int32_t>(text.size());
  return static_cast<int32_t>(AnsiEncode(text).size());
}

qsizetype AnsiWholeCharPrefix(QByteArrayView bytes, qsizetype maxBytes) {
  if (maxBytes <= 0) return 0;
  const qsizetype limit = std::min(maxBytes, bytes.size());
  qsizetype i = 0;
  while (i < limit) {
    const qsizetype step = IsAnsiLeadByte(static_cast<uint8_t>(bytes[i])) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

}  // namespace tq

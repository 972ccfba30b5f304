#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tq {

namespace {

constexpr const char* kCodePageName = "Windows-31J";

// The converter marks a character it cannot map with the pair FC FC, which is no
// character of the code page; it is turned into the default character here.
QByteArray ReplaceSubstitutions(QByteArray bytes) {
  if (!bytes.contains("\xFC\xFC")) return bytes;
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (IsAnsiLeadByte(b) && i + 1 < bytes.size()) {
      if (b == 0xFC && static_cast<uint8_t>(bytes[i + 1]) == 0xFC) {
        out.append(kAnsiDefaultChar);
      } else {
        out.append(bytes[i]);
        out.append(bytes[i + 1]);
      }
      i += 2;
    } else {
      out.append(bytes[i]);
      ++i;
    }
  }
  return out;
}

bool HasLoneSurrogate(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate()) {
      if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
        continue;
      }
      return true;
    }
    if (c.isLowSurrogate()) return true;
  }
  return false;
}

QString ReplaceLoneSurrogates(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out.append(c);
      out.append(text[++i]);
    } else if (c.isSurrogate()) {
      out.append(QLatin1Char(kAnsiDefaultChar));
    } else {
      out.append(c);
    }
  }
  return out;
}

bool IsAscii(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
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

}  // namespace

QString AnsiOwnForm(QStringView text) {
  QString out = text.toString();
  if (IsAscii(text)) return out;
  for (QChar& c : out) c = QChar(OwnFormOf(c.unicode()));
  return out;
}

QByteArray AnsiEncode(QStringView text) {
  if (IsAscii(text)) return text.toLatin1();
  QStringEncoder encoder(kCodePageName, QStringConverter::Flag::Stateless);
  QString own = AnsiOwnForm(text);
  if (HasLoneSurrogate(own)) own = ReplaceLoneSurrogates(own);
  return ReplaceSubstitutions(QByteArray(encoder.encode(own)));
}

QString AnsiDecode(QByteArrayView bytes) {
  bool ascii = true;
  for (char c : bytes)
    if (static_cast<uint8_t>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return QString::fromLatin1(bytes);

  // A lead byte at the very end has no trail byte: the decoder would hold it back.
  qsizetype whole = AnsiWholeCharPrefix(bytes, bytes.size());
  QStringDecoder decoder(kCodePageName, QStringConverter::Flag::Stateless);
  QString text = decoder.decode(bytes.first(whole));
  if (whole < bytes.size()) text.append(QLatin1Char(kAnsiDefaultChar));
  return text;
}

QString AnsiUnheldChars(QStringView text) {
  if (IsAscii(text)) return QString();
  // Most texts come back whole; only then is each character tried by itself.
  if (!HasLoneSurrogate(text) && AnsiDecode(AnsiEncode(text)) == AnsiOwnForm(text)) return QString();
  QString unheld;
  for (qsizetype i = 0; i < text.size();) {
    const QStringView c = text.sliced(i, CharLengthAt(text, i));
    i += c.size();
    if (c.size() == 1 && c[0].unicode() < 0x80) continue;
    // The code page holds nothing beyond the basic plane, and no lone surrogate.
    const bool held = !c[0].isSurrogate() && AnsiDecode(AnsiEncode(c)) == AnsiOwnForm(c);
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

/*
 * Converts the free texts of a measurement to and from the byte forms its files keep. Utf8Encode
 * and Utf8Decode handle the fixed-width UTF-8 comment fields of the ZTX header: SetComment fills
 * them through FillField, and CommentFieldText reads them back up to the padding NUL. The note
 * helpers reduce a note to what the system code page and a quoted WQD field can hold.
 * LimitTextBytes and FitCommentInsertion keep the editor boxes within both the code-page typing
 * limit and the field width, and WholeCharPrefix makes sure a character is never split.
 */
#include "measurement/header_texts.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace tq {

QByteArray Utf8Encode(const QString& text, bool addBom) {
  if (text.isEmpty()) return QByteArray();
  QByteArray out;
  out.reserve(text.size() * 3 + (addBom ? 3 : 0));
  if (addBom) out.append("\xEF\xBB\xBF", 3);
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c <= 0x7F) {
      out.append(static_cast<char>(c));
    } else if (c <= 0x7FF) {
      // Two bytes for U+0080..U+07FF: U+00E9 gives 0xC3 0xA9.
      out.append(static_cast<char>(0xC0 | (c >> 6)));
      out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      // Every other unit, a lone surrogate included, takes three bytes.
      out.append(static_cast<char>(0xE0 | (c >> 12)));
      out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

QString Utf8Decode(QByteArrayView bytes, const QString& defaultChar) {
  QString out;
  const qsizetype n = bytes.size();
  if (n == 0) return out;
  out.reserve(n);
  auto at = [&](qsizetype i) { return static_cast<uint8_t>(bytes[i]); };
  auto cont = [&](qsizetype i) { return i < n && (at(i) & 0xC0) == 0x80; };
  qsizetype i = 0;
  if (n >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) i = 3;
  while (i < n) {
    const uint8_t b = at(i);
    if (b <= 0x7F) {
      out.append(QChar(b));
      i += 1;
    } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
      out.append(QChar(char16_t(((b & 0x1F) << 6) | (at(i + 1) & 0x3F))));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
      out.append(QChar(char16_t(((b & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F))));
      i += 3;
    } else {
      out.append(defaultChar);
      i += 1;
    }
  }
  return out;
}

namespace {

// Bytes of one UTF-16 code unit in the encoding of Utf8Encode.
int Utf8UnitBytes(char16_t c) { return c <= 0x7F ? 1 : c <= 0x7FF ? 2 : 3; }

// Sums each unit's cost, which equals the length Utf8Encode produces: "aé" costs 3.
int64_t Utf8Bytes(QStringView text) {
  int64_t n = 0;
  for (QChar c : text) n += Utf8UnitBytes(c.unicode());
  return n;
}

// The length, in code units, of the longest leading part of text taken in whole
// characters (a surrogate pair is one) whose cost stays within budget.
template <typename Cost>
qsizetype WholeCharPrefix(QStringView text, int64_t budget, Cost cost) {
  qsizetype i = 0;
  int64_t used = 0;
  while (i < text.size()) {
    const qsizetype len = CharLengthAt(text, i);
    const int64_t c = cost(text.mid(i, len));
    // Stops at the first character that overflows, even when a cheaper one after it would fit:
    // budget 1 over "éa" returns 0, although 'a' alone would fit.
    if (used + c > budget) break;
    used += c;
    i += len;
  }
  return i;
}

template <size_t N>
void FillField(std::array<uint8_t, N>& field, const QString& text) {
  // A character that does not fit whole is left out with everything after it.
  const QByteArray encoded = Utf8Encode(text.left(WholeCharPrefix(text, int64_t(N), Utf8Bytes)));
  // Zero-filling leaves the bytes after the text as NUL for CommentFieldText to cut at; text that
  // fills all N bytes gets no terminating NUL.
  field.fill(0);
  std::memcpy(field.data(), encoded.constData(), size_t(encoded.size()));
}

}  // namespace

QString NoteCharsNotStored(QStringView note) {
  const QString unheld = AnsiUnheldChars(note);
  const qsizetype quote = note.indexOf(u'"');
  if (quote < 0) return unheld;
  // The quote takes its place among the others by where it first appears.
  qsizetype at = 0;
  while (at < unheld.size()) {
    const QStringView c = QStringView(unheld).sliced(at, CharLengthAt(unheld, at));
    // Relies on unheld being ordered by first appearance: the quote goes before the first
    // character first seen after it, so unheld "XY", with X before the quote and Y after it,
    // becomes X"Y.
    if (note.indexOf(c) > quote) break;
    at += c.size();
  }
  return unheld.left(at) + QLatin1Char('"') + unheld.mid(at);
}

namespace {

// text with each character of chars replaced by replacement (dropped when it is empty).
QString ReplaceChars(QStringView text, const QString& chars, QStringView replacement) {
  if (chars.isEmpty()) return text.toString();
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    const QStringView c = text.sliced(i, CharLengthAt(text, i));
    i += c.size();
    // Each whole character is looked up as a substring, so a surrogate pair in chars matches only
    // as a pair.
    out.append(chars.contains(c) ? replacement : c);
  }
  return out;
}

}  // namespace

QString NoteStorablePart(QStringView text) {
  return AnsiOwnForm(ReplaceChars(text, NoteCharsNotStored(text), {}));
}

QString NoteAsStored(QStringView note) {
  return AnsiOwnForm(ReplaceChars(note, NoteCharsNotStored(note), QStringView(u"?")));
}

void SetNote(Measurement& m, const QString& note) { m.dataInfo.Note = note; }

void SetComment(Measurement& m, const QString& company, const QString& location, const QString& user,
                const QString& region, int16_t measDir) {
  FillField(m.ztxHeader.CompanyName, company);
  FillField(m.ztxHeader.Location, location);
  FillField(m.ztxHeader.UserName, user);
  FillField(m.ztxHeader.Region, region);
  // Only the low byte of measDir is kept.
  m.ztxHeader.MeasDir = static_cast<uint8_t>(measDir);
}

QString CommentFieldText(QByteArrayView field) {
  QString text = Utf8Decode(field);
  const qsizetype nul = text.indexOf(QChar(0));
  if (nul >= 0) text.truncate(nul);
  return text;
}

int LimitTextBytes(int keyCode, int limit, const QString& text, int selectionLength) {
  if (keyCode == 8) return keyCode;
  // With limit 20 and a 20-byte text, a key passes only while at least one character is selected;
  // keyCode 0 adds no byte.
  const int64_t n = int64_t(AnsiByteCount(text)) - selectionLength + (keyCode != 0 ? 1 : 0);
  return n > limit ? 0 : keyCode;
}

QString FitCommentInsertion(const QString& kept, const QString& inserted, int limit, int fieldBytes) {
  const int64_t codePageRoom = int64_t(limit) - AnsiByteCount(kept);
  const int64_t fieldRoom = int64_t(fieldBytes) - Utf8Bytes(kept);
  if (codePageRoom <= 0 || fieldRoom <= 0) return QString();
  const auto codePageBytes = [](QStringView c) { return int64_t(AnsiByteCount(c)); };
  // The shorter of the two prefixes meets both budgets, since each is taken in whole characters.
  const qsizetype n = std::min(WholeCharPrefix(inserted, codePageRoom, codePageBytes),
                               WholeCharPrefix(inserted, fieldRoom, Utf8Bytes));
  return inserted.left(n);
}

}  // namespace tq

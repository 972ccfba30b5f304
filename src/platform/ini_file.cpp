/*
 * Keeps a profile file as a list of lines, each holding its raw bytes, its own line break and what
 * it parses as: a section header, a key line or anything else. parse splits the bytes at line
 * feeds and hands each line to parseLine. Lookups walk the list from a section line up to the next
 * section line. setValue either rebuilds one key line in place or adds lines through insertLine.
 * toBytes joins every raw line with its break, so untouched lines come back byte for byte, and
 * IniReadString and IniWriteString wrap one load with one lookup or one change and a save.
 */
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/codepage.h"
#include "platform/regular_file.h"
#include "platform/temp_files.h"

namespace tq {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Only spaces and tabs count as blanks, so "  a\t" gives "a". The result is a view into s, so s
// must outlive it.
QStringView TrimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.sliced(b, e - b);
}

// Strips one pair of quotes only when the same quote opens and closes the text: "\"a b\"" gives "a
// b", while "\"a'" and a lone quote stay as they are.
QString Unquote(QStringView v) {
  if (v.size() >= 2) {
    const QChar q = v.front();
    if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q)
      return v.sliced(1, v.size() - 2).toString();
  }
  return v.toString();
}

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Each CR and LF becomes one blank, so "a\r\nb" becomes "a  b" with two blanks.
QString OneLine(QString s) {
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

}  // namespace

// Text is decoded from the system code page before it is classified. raw keeps the undecoded
// bytes, and those are what toBytes writes back.
IniDocument::Line IniDocument::parseLine(QByteArray raw) {
  Line line;
  line.raw = std::move(raw);
  const QString text = AnsiDecode(line.raw);
  const QStringView t = TrimBlanks(text);
  if (t.startsWith(QLatin1Char('['))) {
    qsizetype close = t.indexOf(QLatin1Char(']'));
    // The name runs to the first ']', or to the end of the line when there is none, so "[ Main ]
    // x" names "Main" and "[Main" names "Main" too.
    QStringView name = close < 0 ? t.sliced(1) : t.sliced(1, close - 1);
    line.kind = Kind::Section;
    line.name = TrimBlanks(name).toString();
    return line;
  }
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  // eq > 0 means a line whose trimmed text starts with '=' has no key and stays Other.
  if (eq > 0) {
    QStringView key = TrimBlanks(t.first(eq));
    if (!key.isEmpty()) {
      line.kind = Kind::Key;
      line.name = key.toString();
      // The value is trimmed and then unquoted, so "k =  'a b' " stores "a b".
      line.value = Unquote(TrimBlanks(t.sliced(eq + 1)));
    }
  }
  return line;
}

void IniDocument::parse(const QByteArray& bytes) {
  lines_.clear();
  // Line breaks added later use CRLF when any CRLF appears or when there is no LF at all
  // (including empty input), and a bare LF otherwise.
  eol_ = bytes.contains("\r\n") || !bytes.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
  qsizetype start = 0;
  // A final line feed ends the loop without adding an empty line, because start then equals the
  // size.
  while (start < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', start);
    const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    qsizetype cut = nl < 0 ? end : nl;
    while (cut > start && bytes[cut - 1] == '\r') --cut;
    Line line = parseLine(bytes.mid(start, cut - start));
    line.end = bytes.mid(cut, end - cut);
    lines_.push_back(std::move(line));
    start = end;
  }
}

bool IniDocument::load(const QString& path, QString* error) {
  // Clearing first means any failed load leaves an empty document with CRLF breaks.
  parse(QByteArray());
  if (error) error->clear();
  // A missing file returns false with *error left empty. IniWriteString relies on that to tell a
  // missing file from a refused one.
  if (!QFileInfo::exists(path)) return false;  // missing (or a link to nothing): read as empty
  QString why;
  const auto bytes = ReadRegularFile(path, kIniMaxFileBytes, &why);
  if (!bytes) {
    if (error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
  }
  parse(*bytes);
  return true;
}

qsizetype IniDocument::findSection(QStringView section) const {
  const QStringView want = TrimBlanks(section);
  // Returns on the first match, so a later section of the same name is never seen.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, want))
      return static_cast<qsizetype>(i);
  return -1;
}

qsizetype IniDocument::findKey(qsizetype sectionLine, QStringView key) const {
  const QStringView want = TrimBlanks(key);
  // The scan stops at the next section line, so a key of that name further down the file is not
  // found.
  for (size_t i = static_cast<size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section) break;
    if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, want))
      return static_cast<qsizetype>(i);
  }
  return -1;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const {
  const qsizetype s = findSection(section);
  if (s < 0) return std::nullopt;
  const qsizetype k = findKey(s, key);
  if (k < 0) return std::nullopt;
  return lines_[static_cast<size_t>(k)].value;
}

void IniDocument::insertLine(size_t at, const QString& text) {
  // A previous line that ended the file without a line feed gets eol_ added, so the new line does
  // not join onto it.
  if (at > 0 && !lines_[at - 1].end.endsWith('\n')) lines_[at - 1].end += eol_;
  // Parsing the new line's own encoded text gives it the same kind, name and value a reload would.
  Line line = parseLine(AnsiEncode(text));
  line.end = eol_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
  const QString v = OneLine(value);
  const qsizetype s = findSection(section);
  if (s >= 0) {
    const qsizetype k = findKey(s, key);
    if (k >= 0) {
      Line& line = lines_[static_cast<size_t>(k)];
      QByteArray end = std::move(line.end);
      // The line is rebuilt as the stored name, '=' and the bare value, and its old line break is
      // kept. Any blanks or quotes around the old value are gone, and parseLine trims and unquotes
      // the new value as a read would.
      line = parseLine(AnsiEncode(QString(line.name + QLatin1Char('=') + v)));
      line.end = std::move(end);
      return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    size_t insertAt = static_cast<size_t>(s) + 1;
    // insertAt moves past each non-blank line only. With "[a]", "x=1", "", "[b]" the new key goes
    // to index 2, ahead of the blank separator.
    for (size_t i = insertAt; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
      if (!TrimBlanks(AnsiDecode(lines_[i].raw)).isEmpty()) insertAt = i + 1;
    insertLine(insertAt, OneLine(key) + QLatin1Char('=') + v);
    return;
  }
  // A missing section is appended at the end of the file, and its key goes right after it.
  insertLine(lines_.size(), QLatin1Char('[') + OneLine(section) + QLatin1Char(']'));
  insertLine(lines_.size(), OneLine(key) + QLatin1Char('=') + v);
}

QByteArray IniDocument::toBytes() const {
  QByteArray out;
  for (const Line& line : lines_) out += line.raw + line.end;
  return out;
}

bool IniDocument::save(const QString& path, QString* error) const {
  return SaveBytes(path, toBytes(), error);
}

QString IniReadString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue) {
  IniDocument doc;
  std::optional<QString> v;
  // Any failed load, whether missing or refused, falls back to defaultValue.
  if (doc.load(path)) v = doc.value(section, key);
  const QString& text = v ? *v : defaultValue;
  const QByteArray bytes = AnsiEncode(text);
  // The cut applies to the default as well. A value within the limit is returned without being
  // encoded and decoded.
  if (bytes.size() <= kIniMaxValueBytes) return v ? text : defaultValue;
  return AnsiDecode(QByteArrayView(bytes).first(AnsiWholeCharPrefix(bytes, kIniMaxValueBytes)));
}

bool IniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value) {
  IniDocument doc;
  QString refused;
  // A load that fails with an empty error means the file is missing, so the write goes on and
  // creates it. A non-empty error means the file is there but refused, and it is left alone.
  if (!doc.load(path, &refused) && !refused.isEmpty()) return false;  // there but refused
  doc.setValue(section, key, value);
  return doc.save(path);
}

}  // namespace tq

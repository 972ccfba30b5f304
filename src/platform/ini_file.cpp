#include "platform/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "platform/codepage.h"

namespace tq {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringView TrimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.sliced(b, e - b);
}

QString Unquote(QStringView v) {
  if (v.size() >= 2) {
    const QChar q = v.front();
    if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q)
      return v.sliced(1, v.size() - 2).toString();
  }
  return v.toString();
}

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString OneLine(QString s) {
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

}  // namespace

IniDocument::Line IniDocument::parseLine(QByteArray raw) {
  Line line;
  line.raw = std::move(raw);
  const QString text = AnsiDecode(line.raw);
  const QStringView t = TrimBlanks(text);
  if (t.startsWith(QLatin1Char('['))) {
    qsizetype close = t.indexOf(QLatin1Char(']'));
    QStringView name = close < 0 ? t.sliced(1) : t.sliced(1, close - 1);
    line.kind = Kind::Section;
    line.name = TrimBlanks(name).toString();
    return line;
  }
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq > 0) {
    QStringView key = TrimBlanks(t.first(eq));
    if (!key.isEmpty()) {
      line.kind = Kind::Key;
      line.name = key.toString();
      line.value = Unquote(TrimBlanks(t.sliced(eq + 1)));
    }
  }
  return line;
}

void IniDocument::parse(const QByteArray& bytes) {
  lines_.clear();
  eol_ = bytes.contains("\r\n") || !bytes.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
  endsWithBreak_ = bytes.isEmpty() || bytes.endsWith('\n');
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype nl = bytes.indexOf('\n', start);
    qsizetype end = nl < 0 ? bytes.size() : nl;
    qsizetype cut = end;
    if (cut > start && bytes[cut - 1] == '\r') --cut;
    lines_.push_back(parseLine(bytes.mid(start, cut - start)));
    if (nl < 0) break;
    start = nl + 1;
  }
}

bool IniDocument::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    parse(QByteArray());
    return false;
  }
  parse(file.readAll());
  return true;
}

qsizetype IniDocument::findSection(QStringView section) const {
  const QStringView want = TrimBlanks(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, want))
      return static_cast<qsizetype>(i);
  return -1;
}

qsizetype IniDocument::findKey(qsizetype sectionLine, QStringView key) const {
  const QStringView want = TrimBlanks(key);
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

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
  const QString v = OneLine(value);
  const qsizetype s = findSection(section);
  if (s >= 0) {
    const qsizetype k = findKey(s, key);
    if (k >= 0) {
      Line& line = lines_[static_cast<size_t>(k)];
      line = parseLine(AnsiEncode(QString(line.name + QLatin1Char('=') + v)));
      return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    size_t insertAt = static_cast<size_t>(s) + 1;
    for (size_t i = insertAt; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
      if (!TrimBlanks(AnsiDecode(lines_[i].raw)).isEmpty()) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  parseLine(AnsiEncode(QString(OneLine(key) + QLatin1Char('=') + v))));
    return;
  }
  endsWithBreak_ = true;
  lines_.push_back(parseLine(AnsiEncode(QString(QLatin1Char('[') + OneLine(section) + QLatin1Char(']')))));
  lines_.push_back(parseLine(AnsiEncode(QString(OneLine(key) + QLatin1Char('=') + v))));
}

QByteArray IniDocument::toBytes() const {
  QByteArray out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i].raw;
    if (i + 1 < lines_.size() || endsWithBreak_) out += eol_;
  }
  return out;
}

bool IniDocument::save(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = toBytes();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

QString IniReadString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue) {
  IniDocument doc;
  std::optional<QString> v;
  if (doc.load(path)) v = doc.value(section, key);
  const QString& text = v ? *v : defaultValue;
  const QByteArray bytes = AnsiEncode(text);
  if (bytes.size() <= kIniMaxValueBytes) return v ? text : defaultValue;
  return AnsiDecode(QByteArrayView(bytes).first(AnsiWholeCharPrefix(bytes, kIniMaxValueBytes)));
}

bool IniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value) {
  IniDocument doc;
  if (!doc.load(path) && QFile::exists(path)) return false;  // there but unreadable
  doc.setValue(section, key, value);
  return doc.save(path);
}

}  // namespace tq

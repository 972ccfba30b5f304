// Profile files of any content: parsing, lookups and a write never fail, and a write
// changes only what it must, keeping every other line byte for byte; values beyond ASCII
// come back as written (in the code page's own form), control characters among them.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/codepage.h"
#include "platform/ini_file.h"

namespace {

// The lines of a file, each with its line feed (the last one may have none).
std::vector<QByteArray> Lines(const QByteArray& bytes) {
  std::vector<QByteArray> lines;
  for (qsizetype start = 0; start < bytes.size();) {
    const qsizetype nl = bytes.indexOf('\n', start);
    const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
    lines.push_back(bytes.mid(start, end - start));
    start = end;
  }
  return lines;
}

// The line break of a line: its line feed with the carriage returns before it, or the
// carriage returns that end the file.
QByteArray LineBreak(const QByteArray& line) {
  qsizetype cut = line.endsWith('\n') ? line.size() - 1 : line.size();
  while (cut > 0 && line[cut - 1] == '\r') --cut;
  return line.sliced(cut);
}

bool IsLineBreak(QByteArrayView b) { return b == "\n" || b == "\r\n"; }

// A line the write itself made, with a line break of its own: the key's or the section's.
bool IsWrittenLine(const QByteArray& line, const QByteArray& keyLine) {
  return (line.startsWith(keyLine) && IsLineBreak(QByteArrayView(line).sliced(keyLine.size()))) ||
         (line.startsWith("[Fuzz]") && IsLineBreak(QByteArrayView(line).sliced(6)));
}

// A write of key into the section Fuzz kept every other line of before byte for byte: past
// the lines both texts start and end with, before holds at most one line, which is either
// the key's (had), now holding the value under its old name with its old line break, or
// the line the new ones follow, given a line break when it had none; after that come only
// the lines the write made.
bool KeptOtherLines(const QByteArray& before, const QByteArray& after, bool had, const QString& key,
                    const QString& value) {
  const std::vector<QByteArray> in = Lines(before), out = Lines(after);
  size_t head = 0, tail = 0;
  while (head < in.size() && head < out.size() && in[head] == out[head]) ++head;
  while (tail < in.size() - head && tail < out.size() - head &&
         in[in.size() - 1 - tail] == out[out.size() - 1 - tail])
    ++tail;
  const std::vector<QByteArray> gone(in.begin() + qsizetype(head), in.end() - qsizetype(tail));
  const std::vector<QByteArray> made(out.begin() + qsizetype(head), out.end() - qsizetype(tail));
  const QByteArray valueBytes = '=' + tq::AnsiEncode(value);
  if (had) {
    if (gone.empty() && made.empty()) return true;  // the same value again
    if (gone.size() != 1 || made.size() != 1) return false;
    const QByteArray lineBreak = LineBreak(gone[0]);
    return LineBreak(made[0]) == lineBreak && made[0].chopped(lineBreak.size()).endsWith(valueBytes);
  }
  if (gone.size() > 1) return false;
  size_t next = 0;
  if (gone.size() == 1) {
    if (made.empty() || !made[0].startsWith(gone[0]) ||
        !IsLineBreak(QByteArrayView(made[0]).sliced(gone[0].size())))
      return false;
    next = 1;
  }
  if (made.size() - next < 1 || made.size() - next > 2) return false;
  const QByteArray keyLine = tq::AnsiEncode(key) + valueBytes;
  for (size_t i = next; i < made.size(); ++i)
    if (!IsWrittenLine(made[i], keyLine)) return false;
  return true;
}

// Writes the value into the section Fuzz, checking that only its own lines changed. Line
// breaks in a value are written as blanks.
void SetValueKeepingOtherLines(tq::IniDocument& doc, const QString& key, const QString& value) {
  const QByteArray before = doc.toBytes();
  const bool had = doc.value(u"Fuzz", key).has_value();
  doc.setValue(QStringLiteral("Fuzz"), key, value);
  QString written = value;
  written.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (!KeptOtherLines(before, doc.toBytes(), had, key, written)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  tq::IniDocument doc;
  doc.parse(bytes);
  if (doc.toBytes() != bytes) __builtin_trap();  // nothing written yet: every byte as read
  (void)doc.value(u"View", u"Gain");
  (void)doc.value(u"", u"");

  SetValueKeepingOtherLines(doc, QStringLiteral("Key"), QStringLiteral("v\r\nx=1"));
  const std::optional<QString> v = doc.value(u"fuzz", u"KEY");
  if (!v || *v != QStringLiteral("v  x=1")) __builtin_trap();

  // Japanese, half-width katakana, the JIS forms, the control characters the converter
  // exchanges, and the bytes the code page leaves undefined.
  const QString values[] = {
      QString::fromUtf8("測定データ\x1A\x1C\x7F" "ｿﾌﾄ\x7F" "A"),
      QString::fromUtf8("\x7F" "10〜20 −5 ‖ ¢£¬ —①\x1A"),
      QString::fromUtf8("ｱ\x01\x1B\x1F\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB3" "あ\x1C"),
  };
  const QString keys[] = {QStringLiteral("Note"), QStringLiteral("Forms"), QStringLiteral("Bytes")};
  for (size_t i = 0; i < std::size(values); ++i) {
    SetValueKeepingOtherLines(doc, keys[i], values[i]);
    if (doc.value(u"Fuzz", keys[i]) != tq::AnsiOwnForm(values[i])) __builtin_trap();
  }

  // The written text reads back to the same values.
  tq::IniDocument again;
  again.parse(doc.toBytes());
  if (again.value(u"Fuzz", u"Key") != v) __builtin_trap();
  for (size_t i = 0; i < std::size(values); ++i)
    if (again.value(u"Fuzz", keys[i]) != tq::AnsiOwnForm(values[i])) __builtin_trap();
  return 0;
}

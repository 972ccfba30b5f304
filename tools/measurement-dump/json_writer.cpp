/*
 * Builds indented JSON text in one byte buffer, in call order. A stack keeps one level per open
 * object or array, noting whether it has a member yet, and beforeValue uses it to place commas and
 * newlines. key sets a flag so the next value stays on its line. Every begin needs its end and
 * every key one value.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

namespace tq::dump {

void JsonWriter::newline() {
  out_.append('\n');
  out_.append(QByteArray(qsizetype(2 * stack_.size()), ' '));
}

// After a key the value follows ": " directly; inside a container every member but the first gets
// a comma, then each starts on a fresh indented line.
void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!stack_.empty()) {
    if (!stack_.back().empty) out_.append(',');
    stack_.back().empty = false;
    newline();
  }
}

void JsonWriter::beginObject() {
  beforeValue();
  out_.append('{');
  stack_.push_back({true});
}

void JsonWriter::beginArray() {
  beforeValue();
  out_.append('[');
  stack_.push_back({false});
}

void JsonWriter::endObject() {
  // Popping before the newline puts the closer at the parent's indent: a member at depth 1 gets 2
  // spaces, its brace 0; an empty object closes as {}.
  const bool empty = stack_.back().empty;
  stack_.pop_back();
  if (!empty) newline();
  out_.append('}');
  if (stack_.empty()) out_.append('\n');
}

void JsonWriter::endArray() {
  const bool empty = stack_.back().empty;
  stack_.pop_back();
  if (!empty) newline();
  out_.append(']');
}

void JsonWriter::key(const char* name) {
  beforeValue();
  appendString(QString::fromLatin1(name));
  out_.append(": ");
  afterKey_ = true;
}

void JsonWriter::value(const QString& text) {
  beforeValue();
  appendString(text);
}

void JsonWriter::appendString(const QString& text) {
  out_.append('"');
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    switch (c) {
      case '"': out_.append("\\\""); break;
      case '\\': out_.append("\\\\"); break;
      case '\n': out_.append("\\n"); break;
      case '\r': out_.append("\\r"); break;
      case '\t': out_.append("\\t"); break;
      default:
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
          // Control characters, and every surrogate (so a lone one stays visible).
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
          out_.append(buf);
        } else {
          out_.append(QString(qc).toUtf8());
        }
    }
  }
  out_.append('"');
}

void JsonWriter::value(int64_t number) {
  beforeValue();
  out_.append(QByteArray::number(qlonglong(number)));
}

void JsonWriter::value(double number) {
  // JSON has no form for NaN or infinity, so they are written as null.
  if (!std::isfinite(number)) return null();
  beforeValue();
  char buf[40];
  // Without a format, to_chars gives the shortest text that reads back as the same value.
  const auto r = std::to_chars(buf, buf + sizeof buf, number);
  out_.append(buf, r.ptr - buf);
}

void JsonWriter::value(float number) {
  if (!std::isfinite(number)) return null();
  beforeValue();
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, number);
  out_.append(buf, r.ptr - buf);
}

void JsonWriter::value(bool flag) {
  beforeValue();
  out_.append(flag ? "true" : "false");
}

void JsonWriter::null() {
  beforeValue();
  out_.append("null");
}

void JsonWriter::raw(const QByteArray& json) {
  beforeValue();
  out_.append(json);
}

void JsonWriter::inlineArray(const std::vector<int64_t>& numbers) {
  beforeValue();
  out_.append('[');
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) out_.append(", ");
    out_.append(QByteArray::number(qlonglong(numbers[i])));
  }
  out_.append(']');
}

}  // namespace tq::dump

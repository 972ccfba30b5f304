#pragma once
// A small JSON writer that keeps the order in which members are written, so the dump
// reads in the order of the measurement's own fields.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace tq::dump {

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(const char* name);

  void value(const QString& text);
  void value(int64_t number);
  void value(double number);
  void value(float number);
  void value(bool flag);
  void null();

  // Short arrays on one line: [1, 2, 3].
  void inlineArray(const std::vector<int64_t>& numbers);

  // A value already in JSON form, written as it stands.
  void raw(const QByteArray& json);

  const QByteArray& text() const { return out_; }

 private:
  void beforeValue();
  void appendString(const QString& text);
  void newline();
  struct Level {
    bool isObject;
    bool empty = true;
  };
  QByteArray out_;
  std::vector<Level> stack_;
  bool afterKey_ = false;
};

}  // namespace tq::dump

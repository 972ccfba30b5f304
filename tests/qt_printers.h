#pragma once
// How failure messages show Qt's texts: a QString as its text in UTF-8 between quotes
// ("測線01\r\n"), not as the two bytes of each of its characters. gtest finds PrintTo by
// argument-dependent lookup, so it lives in the namespace of QString, the global one.
// Containers print their elements through it (a QStringList as { "E0", "番号" }); a QMap
// prints each key with its value, where gtest alone would show the values only.
//
// CMake puts this header before the first line of every test source (-include): a test
// program whose sources printed a QString in two ways would break the one-definition rule.

#include <QMap>
#include <QString>

#include <gtest/gtest-printers.h>

#include <cstdio>
#include <ostream>
#include <string>

// Quotes, backslashes and the characters that do not show (controls, format characters,
// unpaired surrogates) are escaped: \" \\ \r \n \t, \xHH below 128, \u{HHHH} above.
inline void PrintTo(const QString& text, std::ostream* os) {
  std::string out = "\"";
  char escape[16];
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += QStringView(text).mid(i, 2).toUtf8().toStdString();
      ++i;
    } else if (u == u'"' || u == u'\\') {
      out += '\\';
      out += char(u);
    } else if (u == u'\r') {
      out += "\\r";
    } else if (u == u'\n') {
      out += "\\n";
    } else if (u == u'\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(u));
      out += escape;
    } else if (u < 0x80) {
      out += char(u);
    } else if (c.isSurrogate() || !c.isPrint()) {
      std::snprintf(escape, sizeof escape, "\\u{%04X}", unsigned(u));
      out += escape;
    } else {
      out += QString(c).toUtf8().toStdString();
    }
  }
  *os << out << '"';
}

template <typename Key, typename Value>
void PrintTo(const QMap<Key, Value>& map, std::ostream* os) {
  *os << '{';
  const char* separator = " ";
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    *os << separator << ::testing::PrintToString(it.key()) << ": " << ::testing::PrintToString(it.value());
    separator = ", ";
  }
  *os << (map.isEmpty() ? "}" : " }");
}

#include "measurement/text_routines.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/temp_files.h"

namespace tq {

QString TruncateToAnsiBytes(const QString& text, int16_t maxBytes) {
  if (maxBytes <= 0) return QString();
  const QByteArray bytes = AnsiEncode(text);
  if (bytes.size() <= maxBytes) return AnsiDecode(bytes);
  // Never split a double-byte character: the cut moves back to the last whole one.
  const qsizetype whole = AnsiWholeCharPrefix(bytes, maxBytes);
  // Like the whole text, the kept part comes back through the code page: a character
  // it cannot hold reads as the default character.
  return AnsiDecode(QByteArrayView(bytes).first(whole));
}

int32_t CountAnsiBytes(const QString& text) { return AnsiByteCount(text); }

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& filePath) {
  return IniReadString(filePath, section, key, defaultValue);
}

bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& filePath) {
  return IniWriteString(filePath, section, key, value);
}

bool IsInIDE() { return false; }

QString MakeTempFileName() { return CreateUniqueTempFile(TempFolder(), QStringLiteral("vxq77")); }

namespace {

bool IsNumberBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The text-to-number conversion of a text without a decimal sign: blanks around the
// number, a leading sign (blanks may follow it), digits, and an optional exponent
// "E" or "e" with its own sign. Locale-independent; no group separators.
std::optional<double> ConvertPlainNumber(QStringView s) {
  qsizetype i = 0, n = s.size();
  while (i < n && IsNumberBlank(s[i])) ++i;
  while (n > i && IsNumberBlank(s[n - 1])) --n;
  std::string ascii;
  ascii.reserve(static_cast<size_t>(n - i) + 1);
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    if (s[i] == QLatin1Char('-')) ascii.push_back('-');
    ++i;
    while (i < n && IsNumberBlank(s[i])) ++i;
  }
  qsizetype digits = 0;
  while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
    ascii.push_back(static_cast<char>(s[i].unicode()));
    ++i;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
    ascii.push_back('e');
    ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
      ascii.push_back(static_cast<char>(s[i].unicode()));
      ++i;
    }
    qsizetype expDigits = 0;
    while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
      ascii.push_back(static_cast<char>(s[i].unicode()));
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDotDecimal(const QString& text) {
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  if (dot < 0) return ConvertPlainNumber(text);
  QString digits = text;
  digits.remove(QLatin1Char('.'));
  qsizetype places = text.size() - dot - 1;
  if (places == 0) {
    digits.append(QLatin1Char('0'));
    places = 1;
  }
  const std::optional<double> whole = ConvertPlainNumber(digits);
  if (!whole) return std::nullopt;
  const double divisor = std::pow(10.0, static_cast<double>(places));
  if (!std::isfinite(divisor)) return std::nullopt;  // too many places: an overflow, no number
  return *whole / divisor;
}

}  // namespace tq

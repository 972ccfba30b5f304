#pragma once
// Small shared routines: text measured and cut in bytes of the system code page,
// profile-file (INI) access, temporary files, and "."-decimal numbers that read the
// same under every locale.

#include <QString>

#include <optional>

namespace tq {

// The longest leading part of text whose system-code-page form has at most maxBytes
// bytes and ends on a whole character.
QString TruncateToAnsiBytes(const QString& text, int16_t maxBytes);
// Bytes of text in the system code page (a double-byte character counts 2).
int32_t CountAnsiBytes(const QString& text);

// Profile files with Windows semantics: the default when the file, section or key is
// missing; values cut to 254 bytes; sections and keys compare case-insensitively.
QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& filePath);
// Replaces or adds the key (and the section). Returns false when the file could not be
// written; the old file is then left as it was.
bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& filePath);

// Always false: the program never runs inside a development environment.
bool IsInIDE();

// Full path of a new, empty temporary file "vxqXXXX.TMP" (four hex digits) in the
// user's temporary folder; the empty string when none could be made.
QString MakeTempFileName();

// The number that text writes with "." as its decimal sign, the same under every
// locale. Empty optional when the text is no number (the caller's read failure).
std::optional<double> ParseDotDecimal(const QString& text);

}  // namespace tq

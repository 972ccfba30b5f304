#pragma once
// Profile files (Default.ini, ReportLayout.ini and the like) with the semantics of the
// Windows profile service:
//  - "[Section]" lines open sections; "key=value" lines inside them hold values;
//  - sections and keys compare case-insensitively, blanks around them do not count;
//  - a value loses its surrounding blanks and one pair of matching quotes; "key=" is "";
//  - the first section and the first key of a name win;
//  - a value read is cut to kIniMaxValueBytes bytes on a whole character;
//  - a line ends at a line feed; carriage returns just before it (or before the end of
//    the file) belong to the line break;
//  - a write replaces the key's value, or adds the key (and the section), and keeps
//    every other line as it was, byte for byte; text is in the system code page.
// Only a regular file of at most kIniMaxFileBytes bytes is read: a FIFO, a device or a
// folder is refused before anything could wait on it or read it without end.
// Files are written through a temporary file and an atomic rename.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tq {

constexpr int kIniMaxValueBytes = 254;
// The largest profile file read (the program's own are a few kilobytes).
constexpr qint64 kIniMaxFileBytes = 1 << 20;

class IniDocument {
 public:
  // Reads the file. False when it is missing or refused (the document is then empty, as a
  // missing file reads); for a file that is there but refused (not a regular file, too
  // large, unreadable) *error names the file and the cause, and stays empty for a
  // missing one.
  bool load(const QString& path, QString* error = nullptr);
  void parse(const QByteArray& bytes);

  // The value as stored (not cut), or nothing when the section or key is missing.
  std::optional<QString> value(QStringView section, QStringView key) const;
  // Replaces or adds the key, and the section when absent. Line breaks in the value
  // become blanks, so a value can never add lines of its own.
  void setValue(const QString& section, const QString& key, const QString& value);

  QByteArray toBytes() const;
  // Writes through a temporary file; on failure the old file is left as it was and
  // *error names the cause.
  bool save(const QString& path, QString* error = nullptr) const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    QByteArray raw;  // the line's bytes without its line break
    QByteArray end;  // its line break as read ("" for a last line without one)
    Kind kind = Kind::Other;
    QString name;    // section or key name, trimmed
    QString value;   // key value, trimmed and unquoted
  };
  static Line parseLine(QByteArray raw);
  // Puts a new line (ended by eol_) before index at, giving the line before it a line
  // feed when it had none.
  void insertLine(size_t at, const QString& text);
  // Index of the first section line of that name, or -1.
  qsizetype findSection(QStringView section) const;
  // Index of the first key line of that name inside the section at sectionLine, or -1.
  qsizetype findKey(qsizetype sectionLine, QStringView key) const;

  std::vector<Line> lines_;
  QByteArray eol_ = "\r\n";
};

// One read in the form of the profile service: the key's value, or defaultValue when
// the file, section or key is missing; cut to kIniMaxValueBytes bytes.
QString IniReadString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue);
// One write: false when the file could not be written, or is there but refused by load
// (the old file is kept).
bool IniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value);

}  // namespace tq

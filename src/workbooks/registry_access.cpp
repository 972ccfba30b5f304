/*
 * Reads and writes registry keys and values by path text, and exports or imports them as REGEDIT4
 * text. Most calls first parse their path through SetKeyPath into keyPathHive and subKeyPath,
 * which the next platform call then uses, so these members hold the last path given. Writes go
 * through EnsureKey, which creates a missing key only while createKeyIfDoesntExists_ is set;
 * ImportFromReg sets it. Binary data travels as text of space-separated hex pairs, through
 * StrToBin and BinToStr.
 */
#include "workbooks/registry_access.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <array>

#include "platform/codepage.h"

namespace tq {

namespace {

struct HiveName {
  const char* longName;
  const char* shortName;
  RegistryHive hive;
};

// Every short name has four characters, which ParseKeyPath relies on when it reads the hive as the
// first four characters of the path.
constexpr std::array<HiveName, 7> kHives = {{
    {"HKEY_CURRENT_USER", "HKCU", RegistryHive::CurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", RegistryHive::LocalMachine},
    {"HKEY_CLASSES_ROOT", "HKCR", RegistryHive::ClassesRoot},
    {"HKEY_USERS", "HKUS", RegistryHive::Users},
    {"HKEY_PERFORMANCE_DATA", "HKPD", RegistryHive::PerformanceData},
    {"HKEY_DYN_DATA", "HKDD", RegistryHive::DynData},
    {"HKEY_CURRENT_CONFIG", "HKCC", RegistryHive::CurrentConfig},
}};

constexpr int32_t kNonzero = 1;

// The bytes a value holds, as the platform's query hands them over.
QByteArray RawBytes(const RegistryValue& v) {
  switch (v.type) {
    case RegistryType::String: return AnsiEncode(v.text) + QByteArray(1, '\0');
    case RegistryType::Binary: return v.bytes;
    case RegistryType::DWord: {
      QByteArray b(4, '\0');
      for (int i = 0; i < 4; ++i) b[i] = char((v.dword >> (8 * i)) & 0xFF);
      return b;
    }
    default: return QByteArray();
  }
}

// The path with its hive widened to the long name.
QString LongPath(const clsRegistryAccess::ParsedPath& p) {
  for (const HiveName& h : kHives) {
    if (h.hive == p.hive) {
      const QString hive = QString::fromLatin1(h.longName);
      return p.subKey.isEmpty() ? hive : hive + QLatin1Char('\\') + p.subKey;
    }
  }
  return p.subKey;
}

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

clsRegistryAccess::clsRegistryAccess() : createKeyIfDoesntExists_(true) {}

// Long hive names are first shortened anywhere in the path, ignoring case, so both forms parse
// alike: HKEY_CURRENT_USER\Software becomes HKCU\Software, with hive HKCU and subkey Software. A
// path without a backslash is a hive alone, and an unknown hive text leaves out.hive at its
// default.
clsRegistryAccess::ParsedPath clsRegistryAccess::ParseKeyPath(const QString& sPath) {
  QString path = sPath;
  for (const HiveName& h : kHives) {
    path.replace(QString::fromLatin1(h.longName), QString::fromLatin1(h.shortName), Qt::CaseInsensitive);
  }
  ParsedPath out;
  QString hiveText;
  const qsizetype slash = path.indexOf(QLatin1Char('\\'));
  if (slash >= 0) {
    hiveText = path.left(4).toUpper();
    out.subKey = path.mid(slash + 1);
  } else {
    hiveText = path.toUpper();
  }
  for (const HiveName& h : kHives) {
    if (hiveText == QLatin1String(h.shortName)) out.hive = h.hive;
  }
  return out;
}

// Stores the parsed hive and subkey for the platform calls that follow.
void clsRegistryAccess::SetKeyPath(const QString& sPath) {
  const ParsedPath p = ParseKeyPath(sPath);
  keyPathHive = p.hive;
  subKeyPath = p.subKey;
}

std::optional<RegistryValue> clsRegistryAccess::ReadValueAt(const QString& sPath, const QString& sName) {
  SetKeyPath(sPath);
  return RegistryReadValue(keyPathHive, subKeyPath, sName);
}

int32_t clsRegistryAccess::WriteValueAt(const RegistryValue& v) {
  return RegistryWriteValue(keyPathHive, subKeyPath, v) ? kNonzero : 0;
}

int32_t clsRegistryAccess::CreateKey(const QString& sPath) {
  SetKeyPath(sPath);
  return RegistryCreateKey(keyPathHive, subKeyPath) ? kNonzero : 0;
}

// Returns 0 when the key is missing. Otherwise KeyExists has already set the path, the key is
// deleted and kNonzero is returned.
int32_t clsRegistryAccess::KillKey(const QString& sPath) {
  if (!KeyExists(sPath)) return 0;
  RegistryDeleteKey(keyPathHive, subKeyPath);
  return kNonzero;
}

bool clsRegistryAccess::KeyExists(const QString& sPath) {
  SetKeyPath(sPath);
  return RegistryKeyExists(keyPathHive, subKeyPath);
}

// Fills Key with the subkey names, each cut to 254 characters, and returns their count. When the
// key cannot be listed, it returns -1 and Key stays empty.
int32_t clsRegistryAccess::EnumKeys(const QString& sPath, QStringList& Key) {
  Key.clear();
  SetKeyPath(sPath);
  const std::optional<QStringList> keys = RegistrySubKeys(keyPathHive, subKeyPath);
  if (!keys) return -1;
  for (const QString& k : *keys) Key << k.left(254);
  return int32_t(Key.size());
}

// Both -1 (unreadable) and 0 count as having no subkey.
bool clsRegistryAccess::HaveSubkey(const QString& sPath) {
  QStringList keys;
  return EnumKeys(sPath, keys) > 0;
}

// After a create attempt the key's existence is checked again, so a failed create gives false
// instead of a write into a missing key.
bool clsRegistryAccess::EnsureKey(const QString& sPath) {
  if (!KeyExists(sPath)) {
    if (!createKeyIfDoesntExists_) return false;
    CreateKey(sPath);
  }
  SetKeyPath(sPath);
  return RegistryKeyExists(keyPathHive, subKeyPath);
}

int32_t clsRegistryAccess::WriteString(const QString& sPath, const QString& sName, const QString& sValue) {
  if (!EnsureKey(sPath)) return 0;
  RegistryValue v;
  // The name "@" stands for the key's default value, which is stored with an empty name.
  v.name = sName == QLatin1String("@") ? QString() : sName;
  v.type = RegistryType::String;
  v.text = sValue;
  return WriteValueAt(v);
}

// A non-string value, or no value at all, gives sDefault; strings are cut to 254 characters.
QString clsRegistryAccess::ReadString(const QString& sPath, const QString& sName, const QString& sDefault) {
  const std::optional<RegistryValue> v = ReadValueAt(sPath, sName);
  if (!v || v->type != RegistryType::String) return sDefault;
  return v->text.left(254);
}

int32_t clsRegistryAccess::WriteDWORD(const QString& sPath, const QString& sName, int32_t lValue) {
  if (!EnsureKey(sPath)) return 0;
  RegistryValue v;
  v.name = sName;
  v.type = RegistryType::DWord;
  v.dword = uint32_t(lValue);
  return WriteValueAt(v);
}

// Accepts any value of at most four raw bytes and joins them low byte first: binary 01 02 gives
// 0x0201 = 513, and the string "A" gives its byte and terminator, 65. More than four bytes give
// lDefault.
int32_t clsRegistryAccess::ReadDWORD(const QString& sPath, const QString& sName, int32_t lDefault) {
  const std::optional<RegistryValue> v = ReadValueAt(sPath, sName);
  if (!v) return lDefault;
  const QByteArray bytes = RawBytes(*v);
  if (bytes.size() > 4) return lDefault;
  uint32_t out = 0;
  for (int i = 0; i < bytes.size(); ++i) out |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  return int32_t(out);
}

int32_t clsRegistryAccess::WriteBinary(const QString& sPath, const QString& sName, const QString& sValue) {
  if (!EnsureKey(sPath)) return 0;
  RegistryValue v;
  v.name = sName;
  v.type = RegistryType::Binary;
  v.bytes = StrToBin(sValue);
  return WriteValueAt(v);
}

// BinToStr puts a space before each pair, so trimmed() removes only the leading one: bytes 0A FF
// read back as "0A FF".
QString clsRegistryAccess::ReadBinary(const QString& sPath, const QString& sName, const QString& sDefault) {
  const std::optional<RegistryValue> v = ReadValueAt(sPath, sName);
  if (!v) return sDefault;
  return BinToStr(RawBytes(*v)).trimmed();
}

int32_t clsRegistryAccess::KillValue(const QString& sPath, const QString& sName) {
  if (!KeyExists(sPath)) return 0;
  RegistryDeleteValue(keyPathHive, subKeyPath, sName);
  return kNonzero;
}

bool clsRegistryAccess::ValueExists(const QString& sPath, const QString& sName) {
  return ReadValueAt(sPath, sName).has_value();
}

// OnlyType -1 keeps every value; any other number keeps only the values whose type converts to it.
// Strings stay text, binary becomes hex text, DWORDs become int32_t and other types become an
// empty string. Returns the count, or -1 when the key cannot be read.
int32_t clsRegistryAccess::EnumValues(const QString& sPath, QStringList& sName, QVariantList& sValue,
                                      int32_t OnlyType) {
  sName.clear();
  sValue.clear();
  SetKeyPath(sPath);
  const auto values = RegistryValues(keyPathHive, subKeyPath);
  if (!values) return -1;
  for (const RegistryValue& v : *values) {
    if (OnlyType != -1 && int32_t(v.type) != OnlyType) continue;
    sName << v.name;
    switch (v.type) {
      case RegistryType::String: sValue << v.text; break;
      case RegistryType::Binary: sValue << BinToStr(v.bytes).trimmed(); break;
      case RegistryType::DWord: sValue << int32_t(v.dword); break;
      default: sValue << QString(); break;
    }
  }
  return int32_t(sName.size());
}

// Appends one [long path] section to text, and with IncludeSubkeys those of its subkeys, depth
// first; Output receives each key path after pending events are processed. Values are grouped by
// type, not kept in stored order: a non-empty default string as @=, then named strings, then
// binary as hex:xx,xx, then DWORDs as eight hex digits. The first key that cannot be read stops
// the export with false and leaves text partly filled.
bool clsRegistryAccess::ExportKeyToReg(const QString& sPath, QString& text, bool IncludeSubkeys,
                                       const std::function<void(const QString&)>& Output) {
  const ParsedPath p = ParseKeyPath(sPath);
  const QString longPath = LongPath(p);
  if (Output) {
    QCoreApplication::processEvents();
    Output(longPath);
  }
  const auto values = RegistryValues(p.hive, p.subKey);
  if (!values) return false;
  const QString crlf = QStringLiteral("\r\n");
  text += QLatin1Char('[') + longPath + QLatin1Char(']') + crlf;
  for (const RegistryValue& v : *values) {
    if (v.name.isEmpty() && v.type == RegistryType::String && !v.text.isEmpty()) {
      text += QStringLiteral("@=") + Quoted(v.text) + crlf;
    }
  }
  for (const RegistryValue& v : *values) {
    if (!v.name.isEmpty() && v.type == RegistryType::String) text += Quoted(v.name) + QLatin1Char('=') + Quoted(v.text) + crlf;
  }
  for (const RegistryValue& v : *values) {
    if (v.type != RegistryType::Binary) continue;
    QStringList bytes;
    for (char c : v.bytes) bytes << QStringLiteral("%1").arg(uint8_t(c), 2, 16, QLatin1Char('0'));
    text += Quoted(v.name) + QStringLiteral("=hex:") + bytes.join(QLatin1Char(',')) + crlf;
  }
  for (const RegistryValue& v : *values) {
    if (v.type == RegistryType::DWord) {
      text += Quoted(v.name) + QStringLiteral("=dword:%1").arg(v.dword, 8, 16, QLatin1Char('0')) + crlf;
    }
  }
  text += crlf;
  if (IncludeSubkeys) {
    const auto subKeys = RegistrySubKeys(p.hive, p.subKey);
    if (!subKeys) return false;
    for (const QString& k : *subKeys) {
      if (!ExportKeyToReg(longPath + QLatin1Char('\\') + k, text, true, Output)) return false;
    }
  }
  return true;
}

int32_t clsRegistryAccess::ExportToReg(const QString& sPath, const QString& sRegFile, bool IncludeSubkeys,
                                       const std::function<void(const QString&)>& Output) {
  // An existing target file is never overwritten; the call returns 0 instead.
  if (QFile::exists(sRegFile)) return 0;
  QString text = QStringLiteral("REGEDIT4\r\n\r\n");
  if (!ExportKeyToReg(sPath, text, IncludeSubkeys, Output)) return 0;
  // The whole file is written at once, so a failure leaves no part of it.
  QSaveFile file(sRegFile);
  if (!file.open(QIODevice::WriteOnly)) return 0;
  const QByteArray bytes = AnsiEncode(text);
  if (file.write(bytes) != bytes.size() || !file.commit()) return 0;
  return 1;
}

int32_t clsRegistryAccess::ImportFromReg(const QString& sRegFile) {
  // Turning createKeyIfDoesntExists_ on lets every imported value create its missing keys.
  createKeyIfDoesntExists_ = true;
  QFile file(sRegFile);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QStringList lines = AnsiDecode(file.readAll()).split(QStringLiteral("\r\n"));
  // Only a file whose first line reads REGEDIT4, in any case, is imported; lines are split at
  // CRLF.
  if (lines.isEmpty() || lines[0].toUpper() != QLatin1String("REGEDIT4")) return 0;
  QString key;
  bool inSection = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QString line = lines[i].trimmed();
    // All quotes are removed before parsing, so "Name"="text" becomes Name=text.
    line.remove(QLatin1Char('"'));
    if (line.startsWith(QLatin1Char('['))) {
      key = line.mid(1, line.size() - 2);
      // A section [-key] deletes that key, and the value lines after it are ignored until the next
      // section.
      inSection = !key.startsWith(QLatin1Char('-'));
      if (!inSection) KillKey(key.mid(1));
      continue;
    }
    if (!inSection || line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString name = line.left(eq);
    const QString data = line.mid(eq + 1);
    // For example, Count=dword:0000000a writes DWORD 10, Data=hex:0a,ff writes bytes 0A FF, and
    // Name=- deletes the value.
    if (data.trimmed() == QLatin1String("-")) {
      KillValue(key, name);
    } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
      WriteBinary(key, name, data.mid(4).replace(QLatin1Char(','), QLatin1Char(' ')));
    } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
      WriteDWORD(key, name, int32_t(data.mid(6).trimmed().toUInt(nullptr, 16)));
    } else {
      WriteString(key, name, data);
      // An empty default value (@=) is written and then removed, so the key is left with no
      // default value.
      if (data.isEmpty() && name == QLatin1String("@")) KillValue(key, QString());
    }
  }
  // Returns 1 once the file is parsed, whatever the individual writes returned.
  return 1;
}

// Spaces are dropped and the rest is read as pairs of hex digits. An odd last digit stands alone,
// and a pair that is not hex gives 0: "AB C" gives AB 0C.
QByteArray clsRegistryAccess::StrToBin(const QString& sBin) {
  QString s = sBin;
  s.remove(QLatin1Char(' '));
  s = s.trimmed();
  QByteArray out;
  for (qsizetype i = 0; i < s.size(); i += 2) out.append(char(s.mid(i, 2).toUInt(nullptr, 16) & 0xFF));
  return out;
}

QString clsRegistryAccess::BinToStr(const QByteArray& sStr) {
  QString out;
  // Each byte becomes a space followed by two upper-case hex digits: bytes 0A FF give " 0A FF".
  for (char c : sStr) out += QStringLiteral(" %1").arg(uint8_t(c), 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

// True only for non-empty text made of hex digits once spaces are removed; an odd digit count is
// accepted.
bool clsRegistryAccess::isBinValid(const QString& sBin) {
  QString s = sBin;
  s.remove(QLatin1Char(' '));
  s = s.toUpper().trimmed();
  if (s.isEmpty()) return false;
  for (const QChar c : s) {
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
      return false;
    }
  }
  return true;
}

}  // namespace tq

#pragma once
// Access to keys and values of the registry by a key path in text form that begins with
// a hive name ("HKCU\Software\...", or the long form "HKEY_CURRENT_USER\Software\..."),
// over the program's own key store (platform/registry_keys.h). Results called nonzero
// mean success; 0 means failure. A new instance creates missing keys when it writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/registry_keys.h"

namespace tq {

class clsRegistryAccess {
 public:
  clsRegistryAccess();

  void setCreateKeyIfDoesntExists(bool offon) { createKeyIfDoesntExists_ = offon; }
  bool CreateKeyIfDoesntExists() const { return createKeyIfDoesntExists_; }

  int32_t CreateKey(const QString& sPath);
  int32_t KillKey(const QString& sPath);
  bool KeyExists(const QString& sPath);
  // Fills Key with the names of the sub-keys; their count, -1 when the key cannot be opened.
  int32_t EnumKeys(const QString& sPath, QStringList& Key);
  bool HaveSubkey(const QString& sPath);
  // The name "@" is the key's default value.
  int32_t WriteString(const QString& sPath, const QString& sName, const QString& sValue);
  QString ReadString(const QString& sPath, const QString& sName, const QString& sDefault);
  int32_t WriteDWORD(const QString& sPath, const QString& sName, int32_t lValue);
  int32_t ReadDWORD(const QString& sPath, const QString& sName, int32_t lDefault);
  int32_t WriteBinary(const QString& sPath, const QString& sName, const QString& sValue);
  QString ReadBinary(const QString& sPath, const QString& sName, const QString& sDefault);
  int32_t KillValue(const QString& sPath, const QString& sName);
  bool ValueExists(const QString& sPath, const QString& sName);
  // Names and data of the values of type OnlyType (1 string, 3 binary, 4 DWORD; -1 all):
  // string data as text, binary as hex text, DWORD as a number, others empty. The count,
  // -1 when the key cannot be opened.
  int32_t EnumValues(const QString& sPath, QStringList& sName, QVariantList& sValue, int32_t OnlyType);
  // Writes the key (and its sub-keys) to a new .reg text file; 1 written, 0 when the file
  // exists or any step fails (then no file is left). Output is told each key's path.
  int32_t ExportToReg(const QString& sPath, const QString& sRegFile, bool IncludeSubkeys,
                      const std::function<void(const QString&)>& Output = {});
  // Applies a .reg text file; 1 when processed, 0 when it is missing or not "REGEDIT4".
  int32_t ImportFromReg(const QString& sRegFile);

  static QByteArray StrToBin(const QString& sBin);
  static QString BinToStr(const QByteArray& sStr);
  static bool isBinValid(const QString& sBin);

  // The hive and sub-key of a key path (exposed for tests).
  struct ParsedPath {
    RegistryHive hive = RegistryHive::None;
    QString subKey;
  };
  static ParsedPath ParseKeyPath(const QString& sPath);

 private:
  bool ExportKeyToReg(const QString& sPath, QString& text, bool IncludeSubkeys,
                      const std::function<void(const QString&)>& Output);
  bool EnsureKey(const QString& sPath);
  // Parses a key path into the members below.
  void SetKeyPath(const QString& sPath);
  std::optional<RegistryValue> ReadValueAt(const QString& sPath, const QString& sName);
  // Writes into the key of the last parsed path: kNonzero or 0.
  int32_t WriteValueAt(const RegistryValue& v);

  bool createKeyIfDoesntExists_ = true;
  // Set by every member that parses a path.
  RegistryHive keyPathHive = RegistryHive::None;
  QString subKeyPath;
};

}  // namespace tq

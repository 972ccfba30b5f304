#pragma once
// A tree of keys with typed values (strings, DWORDs, bytes) kept in the program's
// settings store (platform/registry.h), as the registry of the original platform holds
// them. Keys are addressed by a hive and a sub-key path of names separated by "\".
// Only the current user's hive is kept; the other hives have no store here, so every
// operation on them fails. A name holding "/" is refused.
//
// In the store, the keys of the current user's hive are groups under
// "HKEY_CURRENT_USER"; a key holds the entry "k" while it exists and its values as
// "v:<name>" entries ("sz:<text>", "dword:<8 hex digits>", "hex:<hex digits>").

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tq {

enum class RegistryHive {
  None = 0,
  ClassesRoot,
  CurrentUser,
  LocalMachine,
  Users,
  PerformanceData,
  CurrentConfig,
  DynData,
};

enum class RegistryType { None = 0, String = 1, Binary = 3, DWord = 4 };

struct RegistryValue {
  QString name;  // empty: the key's default value
  RegistryType type = RegistryType::None;
  QString text;       // String
  QByteArray bytes;   // Binary
  uint32_t dword = 0; // DWord
};

bool RegistryKeyExists(RegistryHive hive, const QString& subKey);
// Creates the key and every missing key above it; true when it exists afterwards.
bool RegistryCreateKey(RegistryHive hive, const QString& subKey);
// Deletes a key without sub-keys, with its values; false when it is missing, has
// sub-keys or is the hive itself.
bool RegistryDeleteKey(RegistryHive hive, const QString& subKey);
// Names of the sub-keys, or empty optional when the key does not exist.
std::optional<QStringList> RegistrySubKeys(RegistryHive hive, const QString& subKey);
std::optional<std::vector<RegistryValue>> RegistryValues(RegistryHive hive, const QString& subKey);
std::optional<RegistryValue> RegistryReadValue(RegistryHive hive, const QString& subKey, const QString& name);
// Writes into an existing key.
bool RegistryWriteValue(RegistryHive hive, const QString& subKey, const RegistryValue& value);
// Deletes the value; false when the key is missing (a missing value is no failure).
bool RegistryDeleteValue(RegistryHive hive, const QString& subKey, const QString& name);

}  // namespace tq

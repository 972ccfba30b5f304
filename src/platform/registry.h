#pragma once
// The program's own per-user settings store (the registry of the original platform):
// QSettings in the platform's native format under the project's organisation and
// application name. Values are strings addressed by a section and a key; neither may
// be empty or contain a path separator ("/" or "\"), so a key can never reach another
// section.
//
// Tests point the store at a file of their own with ScopedRegistryFile, so they never
// read or write the user's settings.

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace tq {

// The organisation and application name the store is kept under.
inline constexpr const char kRegistryOrganisation[] = "Tessaline";
inline constexpr const char kRegistryApplication[] = "Tessaline";

// The value, or empty when it is not set (or section/key is not a valid name).
std::optional<QString> ReadRegistryString(const QString& section, const QString& key);
// Writes the value and flushes the store; false when the name is not valid or the store
// could not be written.
bool WriteRegistryString(const QString& section, const QString& key, const QString& value);
// Removes the value; true when it is gone afterwards.
bool DeleteRegistryValue(const QString& section, const QString& key);

// The store itself (the file of a ScopedRegistryFile while one lives), for the adapters
// that keep more than plain strings in it (platform/registry_keys.h).
std::unique_ptr<QSettings> OpenRegistryStore();

// Test stand-in: while it lives, the store is the INI file at path.
class ScopedRegistryFile {
 public:
  explicit ScopedRegistryFile(const QString& path);
  ~ScopedRegistryFile();
  ScopedRegistryFile(const ScopedRegistryFile&) = delete;
  ScopedRegistryFile& operator=(const ScopedRegistryFile&) = delete;

 private:
  QString previous_;
};

}  // namespace tq

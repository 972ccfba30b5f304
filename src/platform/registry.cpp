/*
 * Reads, writes and removes string values in one QSettings store, which OpenStore opens anew for
 * each call. The store is the INI file of a live ScopedRegistryFile, or else the native per-user
 * store. Each value lives at the path section/key, and IsValidName keeps both names free of
 * separators so the path always has two levels.
 */
#include "platform/registry.h"

#include <QSettings>

#include <memory>

namespace tq {

namespace {

// A function-local static, shared by every ScopedRegistryFile. Each one saves the previous path
// and puts it back, so nested scopes must end in reverse order.
QString& OverrideFile() {
  static QString path;
  return path;
}

bool IsValidName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

std::unique_ptr<QSettings> OpenStore() {
  if (!OverrideFile().isEmpty()) return std::make_unique<QSettings>(OverrideFile(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromLatin1(kRegistryOrganisation),
                                     QString::fromLatin1(kRegistryApplication));
}

QString PathOf(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

std::optional<QString> ReadRegistryString(const QString& section, const QString& key) {
  if (!IsValidName(section) || !IsValidName(key)) return std::nullopt;
  const auto store = OpenStore();
  const QVariant value = store->value(PathOf(section, key));
  // An invalid variant means the value is not set. A store error also gives nothing rather than a
  // value.
  if (!value.isValid() || store->status() != QSettings::NoError) return std::nullopt;
  return value.toString();
}

bool WriteRegistryString(const QString& section, const QString& key, const QString& value) {
  if (!IsValidName(section) || !IsValidName(key)) return false;
  const auto store = OpenStore();
  if (!store->isWritable()) return false;
  store->setValue(PathOf(section, key), value);
  // Syncing before the status check lets write errors show in the result.
  store->sync();
  return store->status() == QSettings::NoError;
}

bool DeleteRegistryValue(const QString& section, const QString& key) {
  if (!IsValidName(section) || !IsValidName(key)) return false;
  const auto store = OpenStore();
  store->remove(PathOf(section, key));
  store->sync();
  // Success means the path is absent after the sync, so removing a value that was never set also
  // returns true.
  return store->status() == QSettings::NoError && !store->contains(PathOf(section, key));
}

std::unique_ptr<QSettings> OpenRegistryStore() { return OpenStore(); }

ScopedRegistryFile::ScopedRegistryFile(const QString& path) : previous_(OverrideFile()) { OverrideFile() = path; }
ScopedRegistryFile::~ScopedRegistryFile() { OverrideFile() = previous_; }

}  // namespace tq

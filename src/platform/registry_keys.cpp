/*
 * Emulates registry keys and typed values on top of the store from OpenRegistryStore, for the
 * current-user hive only. A key path "A\B" maps to the group "HKEY_CURRENT_USER/A/B". A key exists
 * when its group holds the marker entry, and the root always counts as existing. Each value is an
 * entry "v:<name>" whose text starts with a type prefix. Value writes require an existing key, so
 * a key must be created before anything is written into it.
 */
#include "platform/registry_keys.h"

#include <QSettings>

#include "platform/registry.h"

namespace tq {

namespace {

// RegistrySubKeys lists only child groups that hold this marker.
const QString kKeyMarker = QStringLiteral("k");
// The prefix keeps value names apart from the marker, so a value named "k" is stored as "v:k".
const QString kValuePrefix = QStringLiteral("v:");

// The store group of a key; empty optional for hives without a store and invalid names.
std::optional<QString> GroupOf(RegistryHive hive, const QString& subKey) {
  if (hive != RegistryHive::CurrentUser) return std::nullopt;
  QString group = QStringLiteral("HKEY_CURRENT_USER");
  if (subKey.isEmpty()) return group;
  // Parts are split at backslashes. An empty part, as in "A\\\\B" or a trailing backslash, or a
  // '/' anywhere rejects the whole path.
  for (const QString& part : subKey.split(QLatin1Char('\\'))) {
    if (part.isEmpty() || part.contains(QLatin1Char('/'))) return std::nullopt;
    group += QLatin1Char('/') + part;
  }
  return group;
}

bool Exists(QSettings& s, const QString& group) {
  // The root group needs no marker.
  return group == QLatin1String("HKEY_CURRENT_USER") || s.contains(group + QLatin1Char('/') + kKeyMarker);
}

bool Flush(QSettings& s) {
  s.sync();
  return s.status() == QSettings::NoError;
}

QString Encode(const RegistryValue& v) {
  switch (v.type) {
    case RegistryType::String: return QStringLiteral("sz:") + v.text;
    // Eight lowercase, zero-padded hex digits: 255 becomes "dword:000000ff".
    case RegistryType::DWord: return QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
    case RegistryType::Binary: return QStringLiteral("hex:") + QString::fromLatin1(v.bytes.toHex());
    default: return QString();
  }
}

// An unknown prefix, or dword digits that fail to parse, leave the type as RegistryValue defaults
// it.
RegistryValue Decode(const QString& name, const QString& data) {
  RegistryValue v;
  v.name = name;
  if (data.startsWith(QLatin1String("sz:"))) {
    v.type = RegistryType::String;
    v.text = data.mid(3);
  } else if (data.startsWith(QLatin1String("dword:"))) {
    bool ok = false;
    const uint32_t d = data.mid(6).toUInt(&ok, 16);
    if (ok) {
      v.type = RegistryType::DWord;
      v.dword = d;
    }
  } else if (data.startsWith(QLatin1String("hex:"))) {
    v.type = RegistryType::Binary;
    v.bytes = QByteArray::fromHex(data.mid(4).toLatin1());
  }
  return v;
}

// Only '/' is refused, so an empty name and backslashes are allowed.
bool ValidValueName(const QString& name) { return !name.contains(QLatin1Char('/')); }

}  // namespace

bool RegistryKeyExists(RegistryHive hive, const QString& subKey) {
  const auto group = GroupOf(hive, subKey);
  if (!group) return false;
  const auto s = OpenRegistryStore();
  return Exists(*s, *group);
}

bool RegistryCreateKey(RegistryHive hive, const QString& subKey) {
  const auto group = GroupOf(hive, subKey);
  if (!group) return false;
  const auto s = OpenRegistryStore();
  if (!s->isWritable()) return false;
  QString path = QStringLiteral("HKEY_CURRENT_USER");
  if (!subKey.isEmpty()) {
    for (const QString& part : subKey.split(QLatin1Char('\\'))) {
      path += QLatin1Char('/') + part;
      // Every level of the path gets a marker, and markers already there are left alone: "A\B"
      // marks HKEY_CURRENT_USER/A and HKEY_CURRENT_USER/A/B.
      if (!s->contains(path + QLatin1Char('/') + kKeyMarker)) s->setValue(path + QLatin1Char('/') + kKeyMarker, 1);
    }
  }
  return Flush(*s);
}

bool RegistryDeleteKey(RegistryHive hive, const QString& subKey) {
  const auto group = GroupOf(hive, subKey);
  // The root can never be deleted.
  if (!group || subKey.isEmpty()) return false;
  const auto s = OpenRegistryStore();
  if (!Exists(*s, *group)) return false;
  s->beginGroup(*group);
  // A key with any child group is kept and false returned.
  const bool hasSubKeys = !s->childGroups().isEmpty();
  s->endGroup();
  if (hasSubKeys) return false;
  // Removing the group removes its marker and every value in it.
  s->remove(*group);
  return Flush(*s);
}

std::optional<QStringList> RegistrySubKeys(RegistryHive hive, const QString& subKey) {
  const auto group = GroupOf(hive, subKey);
  if (!group) return std::nullopt;
  const auto s = OpenRegistryStore();
  if (!Exists(*s, *group)) return std::nullopt;
  s->beginGroup(*group);
  QStringList out;
  // Inside beginGroup both childGroups and contains use names relative to the key's group.
  for (const QString& g : s->childGroups()) {
    if (s->contains(g + QLatin1Char('/') + kKeyMarker)) out << g;
  }
  s->endGroup();
  return out;
}

std::optional<std::vector<RegistryValue>> RegistryValues(RegistryHive hive, const QString& subKey) {
  const auto group = GroupOf(hive, subKey);
  if (!group) return std::nullopt;
  const auto s = OpenRegistryStore();
  if (!Exists(*s, *group)) return std::nullopt;
  s->beginGroup(*group);
  std::vector<RegistryValue> out;
  for (const QString& k : s->childKeys()) {
    // Only direct entries with the value prefix are listed. The marker is skipped, and the prefix
    // is stripped from each name.
    if (k.startsWith(kValuePrefix)) out.push_back(Decode(k.mid(kValuePrefix.size()), s->value(k).toString()));
  }
  s->endGroup();
  return out;
}

std::optional<RegistryValue> RegistryReadValue(RegistryHive hive, const QString& subKey, const QString& name) {
  const auto group = GroupOf(hive, subKey);
  if (!group || !ValidValueName(name)) return std::nullopt;
  const auto s = OpenRegistryStore();
  if (!Exists(*s, *group)) return std::nullopt;
  const QString entry = *group + QLatin1Char('/') + kValuePrefix + name;
  if (!s->contains(entry)) return std::nullopt;
  return Decode(name, s->value(entry).toString());
}

bool RegistryWriteValue(RegistryHive hive, const QString& subKey, const RegistryValue& value) {
  const auto group = GroupOf(hive, subKey);
  if (!group || !ValidValueName(value.name) || value.type == RegistryType::None) return false;
  const auto s = OpenRegistryStore();
  // The key must already exist; a value write never creates it.
  if (!s->isWritable() || !Exists(*s, *group)) return false;
  s->setValue(*group + QLatin1Char('/') + kValuePrefix + value.name, Encode(value));
  return Flush(*s);
}

bool RegistryDeleteValue(RegistryHive hive, const QString& subKey, const QString& name) {
  const auto group = GroupOf(hive, subKey);
  if (!group || !ValidValueName(name)) return false;
  const auto s = OpenRegistryStore();
  if (!Exists(*s, *group)) return false;
  // The result reflects the flush only, so deleting a value that is absent still returns true when
  // the store syncs cleanly.
  s->remove(*group + QLatin1Char('/') + kValuePrefix + name);
  return Flush(*s);
}

}  // namespace tq

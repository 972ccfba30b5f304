/*
 * Resolves the map service host and builds the web-map address of a position. The host is kept in
 * a function-local optional that stays empty until the first MapServiceHost call fills it from the
 * settings store, or from the default when the store has nothing valid. SetMapServiceHost and
 * StoreMapServiceHost overwrite it only after IsValidMapHost accepts the text, and
 * ReloadMapServiceHost empties it so that the next read goes to the store again. MapAddressOf
 * takes the header's GPS fields as text, parses them as dot-decimal numbers and passes them, with
 * the current host, to the numeric MapAddress, which checks the range and builds the URL.
 */
#include "view/map_link.h"

#include <QRegularExpression>

#include <cmath>

#include "measurement/text_routines.h"
#include "platform/registry.h"
#include "view/cursor.h"
#include "view/view_text.h"

namespace tq {

namespace {

// A function-local static is created at its first call, so no order of static initialisation
// between files matters; empty means "not read yet".
std::optional<QString>& HostSetting() {
  static std::optional<QString> host;
  return host;
}

QString StoredHost() {
  const std::optional<QString> stored =
      ReadRegistryString(QString::fromLatin1(kMapHostSection), QString::fromLatin1(kMapHostKey));
  // The stored text is trimmed both before the check and for the return, so " maps.example.org "
  // is used as "maps.example.org"; an absent or invalid value gives the default.
  if (stored && IsValidMapHost(stored->trimmed())) return stored->trimmed();
  return QString::fromLatin1(kDefaultMapServiceHost);
}

}  // namespace

bool IsValidMapHost(const QString& host) {
  // Anchored at both ends of the whole text (a "$" would let a final line break through).
  static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
      R"([A-Za-z0-9](?:[A-Za-z0-9\-]{0,62})(?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]{0,62}))*(?::\d{1,5})?)")));
  // The 253-character cap counts the whole text, port included; the pattern takes dot-separated
  // labels of 1 to 63 characters that start with a letter or digit, then an optional ":" and 1 to
  // 5 digits.
  return host.size() <= 253 && re.match(host).hasMatch();
}

QString MapServiceHost() {
  // Only the first call after start, or after ReloadMapServiceHost, reads the settings store.
  if (!HostSetting()) HostSetting() = StoredHost();
  return *HostSetting();
}

bool SetMapServiceHost(const QString& host) {
  if (!IsValidMapHost(host)) return false;
  HostSetting() = host;
  return true;
}

bool StoreMapServiceHost(const QString& host) {
  if (!IsValidMapHost(host)) return false;
  if (!WriteRegistryString(QString::fromLatin1(kMapHostSection), QString::fromLatin1(kMapHostKey), host))
    return false;
  // The host in memory changes only after the write succeeded, so a failed store leaves both as
  // they were.
  HostSetting() = host;
  return true;
}

void ReloadMapServiceHost() { HostSetting().reset(); }

std::optional<QUrl> MapAddress(const QString& host, double latitude, double longitude) {
  if (!IsValidMapHost(host)) return std::nullopt;
  // NaN and infinities fail isfinite; latitude 91 or longitude -180.5 give empty, while exactly
  // ±90 and ±180 are accepted.
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
      std::fabs(longitude) > 180) {
    return std::nullopt;
  }
  const QString lat = FormatFixed(latitude, 6);
  const QString lon = FormatFixed(longitude, 6);
  const QString position = lat + QLatin1Char(',') + lon;
  // The same six-decimal position fills both q and ll: latitude 35.5 and longitude 139.25 give
  // "35.500000,139.250000".
  QUrl url(QStringLiteral("https://") + host + QStringLiteral("/maps?q=loc:") + position +
           QStringLiteral("&ll=") + position + QStringLiteral("&z=16"));
  if (!url.isValid()) return std::nullopt;
  return url;
}

std::optional<QUrl> MapAddress(const QString& host, const QString& latitudeText,
                               const QString& longitudeText) {
  const std::optional<double> lat = ParseDotDecimal(latitudeText.trimmed());
  const std::optional<double> lon = ParseDotDecimal(longitudeText.trimmed());
  // A text that does not parse as a number gives empty before the host is checked at all.
  if (!lat || !lon) return std::nullopt;
  return MapAddress(host, *lat, *lon);
}

std::optional<QUrl> MapAddressOf(const ZtxHeader& header) {
  return MapAddress(MapServiceHost(), GpsFieldText(header.GPS_Ido),
                    GpsFieldText(header.GPS_Keido));
}

}  // namespace tq

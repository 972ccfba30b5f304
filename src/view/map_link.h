#pragma once
// The web-map address of the GPS position of a device ZTX file. The address is built
// only from the latitude and longitude read as numbers; the map service's host is a
// setting.

#include <QString>
#include <QUrl>

#include <optional>

#include "measurement/ztx_header.h"

namespace tq {

// The host used when no valid host is set.
inline constexpr const char kDefaultMapServiceHost[] = "www.google.com";

// Where the user's map service host is stored (the program's settings store).
inline constexpr const char kMapHostSection[] = "MapLink";
inline constexpr const char kMapHostKey[] = "ServiceHost";

// The map service host in use. The stored setting is read once, at the first use; a
// stored value that is not a plain host name gives the default.
QString MapServiceHost();
// Sets the host for this run (a host name, optionally with ":port"; anything else is
// refused and the host stays as it was).
bool SetMapServiceHost(const QString& host);
// Sets the host and stores it as the user's setting; false when refused or not stored.
bool StoreMapServiceHost(const QString& host);
// Forgets the host read, so that the next use reads the stored setting again.
void ReloadMapServiceHost();
// Whether text is a plain host name ("maps.example.org", "localhost:8080").
bool IsValidMapHost(const QString& host);

// https://<host>/maps?q=loc:<lat>,<lon>&ll=<lat>,<lon>&z=16 with six decimals each.
// Empty when a position is no number or lies outside the globe.
std::optional<QUrl> MapAddress(const QString& host, double latitude, double longitude);
std::optional<QUrl> MapAddress(const QString& host, const QString& latitudeText,
                               const QString& longitudeText);
// The address of a device ZTX file's position over MapServiceHost().
std::optional<QUrl> MapAddressOf(const ZtxHeader& header);

}  // namespace tq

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

// The map service host in use, and setting it (a host name, optionally with ":port";
// anything else is refused and the host stays as it was).
QString MapServiceHost();
bool SetMapServiceHost(const QString& host);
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

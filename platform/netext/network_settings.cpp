/*
 * Writes tunnel network settings as JSON and reads them back. toJson() builds one object with a
 * toJsonPart() overload for each part, and an unset part becomes null. networkSettingsFromJson()
 * goes the other way through part(), which hands each object to its reader. A null part reads the
 * same as a missing one, so an unset part is still unset after a round trip.
 */
#include "platform/netext/network_settings.h"

namespace platform::netext {

// Each part writes and reads itself; the readers throw on a wrong shape and the
// one public reader turns that into nullopt.
namespace {

using base::Json;

// Declared ahead because optionalJson() is a template that calls them: argument-dependent lookup
// does not search an unnamed namespace, so overloads declared after the template would not be
// found.
Json toJsonPart(const IPv4Settings& s);
Json toJsonPart(const IPv6Settings& s);
Json toJsonPart(const DnsSettings& s);
Json toJsonPart(const ProxyServer& s);
Json toJsonPart(const ProxySettings& s);

Json optionalJson(const auto& value) { return value ? toJsonPart(*value) : Json(nullptr); }

Json toJsonPart(const IPv4Route& r) {
    return Json{{"destinationAddress", r.destinationAddress}, {"subnetMask", r.subnetMask}};
}
Json toJsonPart(const IPv6Route& r) {
    return Json{{"destinationAddress", r.destinationAddress}, {"networkPrefixLength", r.networkPrefixLength}};
}
// Has to stand below both route overloads of toJsonPart(), for the same lookup reason.
template <typename Route>
Json routesJson(const std::vector<Route>& routes) {
    Json out = Json::array();
    for (const auto& r : routes) out.push_back(toJsonPart(r));
    return out;
}
Json toJsonPart(const IPv4Settings& s) {
    return Json{{"addresses", s.addresses},
                {"subnetMasks", s.subnetMasks},
                {"includedRoutes", routesJson(s.includedRoutes)},
                {"excludedRoutes", routesJson(s.excludedRoutes)}};
}
Json toJsonPart(const IPv6Settings& s) {
    return Json{{"addresses", s.addresses},
                {"networkPrefixLengths", s.networkPrefixLengths},
                {"includedRoutes", routesJson(s.includedRoutes)},
                {"excludedRoutes", routesJson(s.excludedRoutes)}};
}
Json toJsonPart(const DnsSettings& s) {
    return Json{{"servers", s.servers},
                {"matchDomains", s.matchDomains},
                {"matchDomainsNoSearch", s.matchDomainsNoSearch}};
}
Json toJsonPart(const ProxyServer& s) { return Json{{"address", s.address}, {"port", s.port}}; }
Json toJsonPart(const ProxySettings& s) {
    return Json{{"httpEnabled", s.httpEnabled},
                {"httpServer", optionalJson(s.httpServer)},
                {"httpsEnabled", s.httpsEnabled},
                {"httpsServer", optionalJson(s.httpsServer)}};
}

// Treats null like a missing key. On a value that is not an object, contains() is false, so
// nothing is present in it.
bool present(const Json& j, const char* key) { return j.contains(key) && !j.at(key).is_null(); }

template <typename T>
std::vector<T> listOf(const Json& j, const char* key) {
    // A missing list reads as empty, but an element of the wrong type throws.
    return present(j, key) ? j.at(key).get<std::vector<T>>() : std::vector<T>{};
}

IPv4Route ipv4Route(const Json& j) {
    return {j.at("destinationAddress").get<std::string>(), j.at("subnetMask").get<std::string>()};
}
IPv6Route ipv6Route(const Json& j) {
    return {j.at("destinationAddress").get<std::string>(), j.at("networkPrefixLength").get<int>()};
}
template <typename Route, typename Read>
std::vector<Route> routes(const Json& j, const char* key, Read read) {
    std::vector<Route> out;
    if (!present(j, key)) return out;
    // A route without one of its two fields throws, which rejects the whole settings and not just
    // that route.
    for (const auto& r : j.at(key)) out.push_back(read(r));
    return out;
}
IPv4Settings ipv4(const Json& j) {
    return {listOf<std::string>(j, "addresses"), listOf<std::string>(j, "subnetMasks"),
            routes<IPv4Route>(j, "includedRoutes", ipv4Route),
            routes<IPv4Route>(j, "excludedRoutes", ipv4Route)};
}
IPv6Settings ipv6(const Json& j) {
    return {listOf<std::string>(j, "addresses"), listOf<int>(j, "networkPrefixLengths"),
            routes<IPv6Route>(j, "includedRoutes", ipv6Route),
            routes<IPv6Route>(j, "excludedRoutes", ipv6Route)};
}
DnsSettings dns(const Json& j) {
    // value() gives false only when the key is missing. An explicit null throws here, unlike the
    // fields read through present().
    return {listOf<std::string>(j, "servers"), listOf<std::string>(j, "matchDomains"),
            j.value("matchDomainsNoSearch", false)};
}
std::optional<ProxyServer> proxyServer(const Json& j, const char* key) {
    if (!present(j, key)) return std::nullopt;
    const Json& s = j.at(key);
    // A server that is there needs both address and port; neither has a default.
    return ProxyServer{s.at("address").get<std::string>(), s.at("port").get<int>()};
}
ProxySettings proxy(const Json& j) {
    // Flags and servers are read independently, so a proxy can be enabled with no server set.
    return {j.value("httpEnabled", false), proxyServer(j, "httpServer"), j.value("httpsEnabled", false),
            proxyServer(j, "httpsServer")};
}
template <typename T, typename Read>
std::optional<T> part(const Json& j, const char* key, Read read) {
    if (!present(j, key)) return std::nullopt;
    // For "ipv4", null gives nullopt, {} gives settings with empty lists, and [] throws. Without
    // this check [] would read like {}, as present() finds no key in an array.
    if (!j.at(key).is_object()) throw std::invalid_argument(key);
    return read(j.at(key));
}

}  // namespace

Json toJson(const TunnelNetworkSettings& s) {
    return Json{{"tunnelRemoteAddress", s.tunnelRemoteAddress},
                {"mtu", s.mtu ? Json(*s.mtu) : Json(nullptr)},
                {"ipv4", optionalJson(s.ipv4)},
                {"ipv6", optionalJson(s.ipv6)},
                {"dns", optionalJson(s.dns)},
                {"proxy", optionalJson(s.proxy)}};
}

std::optional<TunnelNetworkSettings> networkSettingsFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    try {
        TunnelNetworkSettings s;
        s.tunnelRemoteAddress = j.value("tunnelRemoteAddress", std::string());
        // A number such as 1400 sets the MTU, while the string "1400" throws and rejects
        // everything.
        if (present(j, "mtu")) s.mtu = j.at("mtu").get<int>();
        s.ipv4 = part<IPv4Settings>(j, "ipv4", ipv4);
        s.ipv6 = part<IPv6Settings>(j, "ipv6", ipv6);
        s.dns = part<DnsSettings>(j, "dns", dns);
        s.proxy = part<ProxySettings>(j, "proxy", proxy);
        return s;
    } catch (const std::exception&) {
        // The partly filled settings are dropped with the exception, so a caller gets complete
        // settings or none.
        return std::nullopt;
    }
}

}  // namespace platform::netext

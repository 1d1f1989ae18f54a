/*
 * Defines plain value types for a tunnel's network settings, nested under TunnelNetworkSettings,
 * and the functions that carry them through JSON. The types check nothing themselves: any string
 * or number can be stored. Each compares field by field, so two settings are equal only if every
 * nested part is.
 */
#pragma once
// The network settings a packet-tunnel provider asks the system to apply:
// addresses, routes, DNS, HTTP proxy and MTU.
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace platform::netext {

struct IPv4Route {
    std::string destinationAddress;
    std::string subnetMask;
    bool operator==(const IPv4Route&) const = default;
};

// Comparison follows list order: the same routes in another order make the settings unequal.
struct IPv4Settings {
    std::vector<std::string> addresses;
    std::vector<std::string> subnetMasks;
    std::vector<IPv4Route> includedRoutes;
    std::vector<IPv4Route> excludedRoutes;
    bool operator==(const IPv4Settings&) const = default;
};

struct IPv6Route {
    std::string destinationAddress;
    int networkPrefixLength = 0;
    bool operator==(const IPv6Route&) const = default;
};

struct IPv6Settings {
    std::vector<std::string> addresses;
    std::vector<int> networkPrefixLengths;
    std::vector<IPv6Route> includedRoutes;
    std::vector<IPv6Route> excludedRoutes;
    bool operator==(const IPv6Settings&) const = default;
};

struct DnsSettings {
    std::vector<std::string> servers;
    std::vector<std::string> matchDomains;
    bool matchDomainsNoSearch = false;
    bool operator==(const DnsSettings&) const = default;
};

struct ProxyServer {
    std::string address;
    int port = 0;
    bool operator==(const ProxyServer&) const = default;
};

// The flags are separate from the servers, so a server can be kept while its flag is off.
struct ProxySettings {
    bool httpEnabled = false;
    std::optional<ProxyServer> httpServer;
    bool httpsEnabled = false;
    std::optional<ProxyServer> httpsServer;
    bool operator==(const ProxySettings&) const = default;
};

// An unset part differs from one with empty contents, both in comparison and in JSON, where the
// first is null and the second an object.
struct TunnelNetworkSettings {
    std::string tunnelRemoteAddress;
    std::optional<int> mtu;
    std::optional<IPv4Settings> ipv4;
    std::optional<IPv6Settings> ipv6;
    std::optional<DnsSettings> dns;
    std::optional<ProxySettings> proxy;
    bool operator==(const TunnelNetworkSettings&) const = default;
};

base::Json toJson(const TunnelNetworkSettings& settings);
// Malformed input is nullopt, never an exception.
std::optional<TunnelNetworkSettings> networkSettingsFromJson(const base::Json& json);

}  // namespace platform::netext

/*
 * Turns the core's options into a settings object and finds the tunnel's descriptor.
 * networkSettingsFromOptions leads: it reads single members through the typed lookups and leaves
 * the address and route lists to the two builders, which share one entry parser. Values that do
 * not fit are dropped or replaced by defaults, so the result does not tell a malformed option from
 * an absent one. The descriptor scan stands apart and depends only on the probe it is given.
 */
#include "extension/tunnel_settings.h"

#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace extension {

namespace {

using base::Json;
using namespace platform::netext;

// Members of another type than expected count as absent.
std::optional<std::int64_t> integerMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // Unsigned numbers are checked before the cast: 9223372036854775808 is one above the signed
    // maximum and would come out negative, so it counts as absent.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    return it->get<std::int64_t>();
}

bool booleanMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::string> textMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::vector<AddressEntry> validEntries(const Json& options, const char* key, int maxPrefix) {
    std::vector<AddressEntry> out;
    const auto it = options.find(key);
    if (it == options.end() || !it->is_array()) return out;
    for (const Json& entry : *it) {
        // A bad entry is skipped alone; the good ones around it are kept in their order.
        if (!entry.is_string()) continue;
        if (auto parsed = parseAddressEntry(entry.get_ref<const std::string&>(), maxPrefix))
            out.push_back(*parsed);
    }
    return out;
}

int clampedInt(std::int64_t v) {
    // Saturates instead of wrapping: 4294967296 becomes 2147483647, where a plain cast to a 32-bit
    // int would give 0.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

}  // namespace

std::optional<AddressEntry> parseAddressEntry(std::string_view text, int maxPrefix) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t slash = text.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (pieces.size() != 2) return std::nullopt;
    std::string_view digits = pieces[1];
    // from_chars accepts a minus sign but no plus sign, so one plus is taken off here: "+24" reads
    // as 24. The end check below refuses trailing text such as "24x", and the range check refuses
    // "-1". The address piece itself is not examined.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int prefix = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (prefix < 0 || prefix > maxPrefix) return std::nullopt;
    return AddressEntry{std::string(pieces[0]), prefix};
}

std::string ipv4Mask(int prefix) {
    // Shifting a 32-bit value by 32 is undefined, so prefix 0 is handled apart. Prefix 20 shifts
    // by 12 and gives 255.255.240.0.
    const std::uint32_t mask = prefix <= 0 ? 0 : prefix >= 32 ? 0xFFFFFFFFu : 0xFFFFFFFFu << (32 - prefix);
    return std::to_string(mask >> 24) + "." + std::to_string((mask >> 16) & 0xFF) + "." +
           std::to_string((mask >> 8) & 0xFF) + "." + std::to_string(mask & 0xFF);
}

std::optional<IPv4Settings> buildIPv4Settings(const Json& options) {
    const auto addresses = validEntries(options, "inet4Address", 32);
    // Without a valid address there are no IPv4 settings at all, even when the options list
    // routes.
    if (addresses.empty()) return std::nullopt;
    IPv4Settings settings;
    for (const auto& a : addresses) {
        settings.addresses.push_back(a.address);
        settings.subnetMasks.push_back(ipv4Mask(a.prefixLength));
    }
    for (const auto& r : validEntries(options, "inet4RouteAddress", 32))
        settings.includedRoutes.push_back(IPv4Route{r.address, ipv4Mask(r.prefixLength)});
    if (settings.includedRoutes.empty()) settings.includedRoutes.push_back(IPv4Route{"0.0.0.0", "0.0.0.0"});
    settings.excludedRoutes = {IPv4Route{"17.0.0.0", "255.0.0.0"}, IPv4Route{"224.0.0.0", "240.0.0.0"}};
    return settings;
}

std::optional<IPv6Settings> buildIPv6Settings(const Json& options) {
    const auto addresses = validEntries(options, "inet6Address", 128);
    if (addresses.empty()) return std::nullopt;
    IPv6Settings settings;
    for (const auto& a : addresses) {
        settings.addresses.push_back(a.address);
        settings.networkPrefixLengths.push_back(a.prefixLength);
    }
    for (const auto& r : validEntries(options, "inet6RouteAddress", 128))
        settings.includedRoutes.push_back(IPv6Route{r.address, r.prefixLength});
    if (settings.includedRoutes.empty()) settings.includedRoutes.push_back(IPv6Route{"::", 0});
    // ff00::/8 is the IPv6 multicast range, the counterpart of the IPv4 exclusion above.
    settings.excludedRoutes = {IPv6Route{"ff00::", 8}};
    return settings;
}

TunnelNetworkSettings networkSettingsFromOptions(const Json& options) {
    TunnelNetworkSettings settings;
    settings.tunnelRemoteAddress = "127.0.0.1";
    settings.mtu = clampedInt(integerMember(options, "mtu").value_or(1500));
    if (booleanMember(options, "autoRoute")) {
        const auto dns = textMember(options, "dnsServerAddress");
        // An empty address is treated like a missing one and leaves the DNS settings unset.
        if (dns && !dns->empty()) settings.dns = DnsSettings{{*dns}, {""}, true};
        settings.ipv4 = buildIPv4Settings(options);
        settings.ipv6 = buildIPv6Settings(options);
    }
    if (booleanMember(options, "httpProxyEnabled")) {
        // The same server fills both places in the proxy settings.
        const ProxyServer server{textMember(options, "httpProxyServer").value_or(""),
                                 clampedInt(integerMember(options, "httpProxyServerPort").value_or(0))};
        settings.proxy = ProxySettings{true, server, true, server};
    }
    return settings;
}

std::string applyingSettingsLine(const TunnelNetworkSettings& settings) {
    std::string dns = "[";
    if (settings.dns) {
        for (std::size_t i = 0; i < settings.dns->servers.size(); ++i) {
            if (i > 0) dns += ", ";
            dns += "\"" + settings.dns->servers[i] + "\"";
        }
    }
    dns += "]";
    return "setUpTunnel: applying network settings (mtu=" + std::to_string(settings.mtu.value_or(1500)) +
           ", v4=" + (settings.ipv4 ? "true" : "false") + ", v6=" + (settings.ipv6 ? "true" : "false") +
           ", dns=" + dns + ")";
}

std::optional<std::string> controlInterfaceName(int fd) {
    // The system-control level and its interface-name option, as the tunnel's
    // control socket answers them.
    char name[16] = {};
    socklen_t length = sizeof name;
    if (::getsockopt(fd, 2, 2, name, &length) != 0) return std::nullopt;
    // A name that fills all 16 bytes may lack a terminator; strnlen keeps the read inside the
    // buffer.
    return std::string(name, ::strnlen(name, sizeof name));
}

int findTunnelFileDescriptor(const InterfaceNameProbe& probe) {
    const int size = ::getdtablesize();
    // Numbers that are not open, or are no sockets, make the default probe's getsockopt fail, so
    // the scan passes over them without a check of its own.
    for (int fd = 0; fd < size; ++fd) {
        const auto name = probe(fd);
        if (name && name->starts_with("utun")) return fd;
    }
    return -1;
}

}  // namespace extension

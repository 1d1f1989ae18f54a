#pragma once
// The tunnel's network settings as the core's tunnel options describe them,
// and the scan for the tunnel descriptor among the process's descriptors.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "platform/netext/network_settings.h"

namespace extension {

struct AddressEntry {
    std::string address;
    int prefixLength = 0;
};

// "address/prefix"; none when malformed or when the prefix is outside
// 0..maxPrefix (a mask must never come from a negative or too wide shift).
std::optional<AddressEntry> parseAddressEntry(std::string_view text, int maxPrefix);

// Dotted-quad mask of a prefix length in 0..32.
std::string ipv4Mask(int prefix);

std::optional<platform::netext::IPv4Settings> buildIPv4Settings(const base::Json& options);
std::optional<platform::netext::IPv6Settings> buildIPv6Settings(const base::Json& options);

// Everything the options ask for: remote address, MTU, and with "autoRoute" the
// DNS and address settings, with "httpProxyEnabled" the proxy.
platform::netext::TunnelNetworkSettings networkSettingsFromOptions(const base::Json& options);

// "setUpTunnel: applying network settings (mtu=…, v4=…, v6=…, dns=[…])"
std::string applyingSettingsLine(const platform::netext::TunnelNetworkSettings& settings);

// The interface name behind a descriptor, or none when it is no tunnel control socket.
using InterfaceNameProbe = std::function<std::optional<std::string>(int fd)>;
std::optional<std::string> controlInterfaceName(int fd);

// The first descriptor, in increasing order up to the table size, whose interface
// name begins with "utun"; -1 when there is none.
int findTunnelFileDescriptor(const InterfaceNameProbe& probe = controlInterfaceName);

}  // namespace extension

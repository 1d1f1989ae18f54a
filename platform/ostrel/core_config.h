#pragma once
// What the core takes from a configuration text: the tun inbound, whether the
// service wants the Wi-Fi state, and the faults a test asked for.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ostrel {

struct TunInbound {
    std::int64_t mtu = 1500;
    bool autoRoute = false;
    std::vector<std::string> inet4Address;
    std::vector<std::string> inet6Address;
    std::vector<std::string> inet4RouteAddress;
    std::vector<std::string> inet6RouteAddress;
    std::optional<std::string> dnsServerAddress;
    bool httpProxyEnabled = false;
    std::string httpProxyServer;
    std::int64_t httpProxyServerPort = 0;
};

// Which calls of one operation fail: the first `firstCalls`, plus the listed call numbers.
struct FaultPlan {
    std::int64_t firstCalls = 0;
    std::set<std::int64_t> calls;
    bool fails(std::int64_t call) const { return call <= firstCalls || calls.count(call) > 0; }
};

struct CoreConfig {
    std::optional<TunInbound> tun;
    bool needWifiState = false;
    std::map<std::string, FaultPlan> faults;  // by operation key, e.g. "new_service"
};

struct ParsedConfig {
    std::optional<CoreConfig> config;
    std::string error;  // readable, when config is none
};

ParsedConfig parseCoreConfig(std::string_view text);

// The compact options JSON the extension applies as network settings.
std::string tunnelOptionsJson(const TunInbound& tun);

}  // namespace platform::ostrel

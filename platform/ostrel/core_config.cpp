/*
 * Turns configuration text into a checked CoreConfig, and a tun inbound back into options JSON.
 * parseCoreConfig refuses text that is too deep or malformed, then hands the document to
 * parseRoot, which walks the inbounds, route rules and test faults. The readers share one
 * convention: an optional key that is missing or null gives a default, while a wrong type or range
 * calls invalid with the path of the value. That throws Invalid, which parseCoreConfig catches, so
 * the caller gets an error text and no half-filled configuration.
 */
#include "platform/ostrel/core_config.h"

#include <arpa/inet.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "base/json_depth.h"

namespace platform::ostrel {

namespace {

using Json = nlohmann::ordered_json;

// Must hold the same keys that the entry points pass to injectedFault; parseRoot refuses a fault
// under a name not listed here, so a new operation needs its key in both places.
const char* const kFaultKeys[] = {"get_tunnel_options", "new_service", "service_start", "service_close"};

// Carries a refusal up through the nested readers. It does not derive from std::exception, so a
// handler for that type would miss it.
struct Invalid {
    std::string message;
};

[[noreturn]] void invalid(std::string message) { throw Invalid{std::move(message)}; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

bool isAddress(const std::string& text, int family) {
    unsigned char buffer[16];
    return inet_pton(family, text.c_str(), buffer) == 1;
}

// "a.b.c.d/n" or "x::y/n": gives true for IPv6, false for IPv4; throws otherwise.
bool checkCidr(const std::string& where, const std::string& cidr) {
    const auto slash = cidr.find('/');
    if (slash != std::string::npos) {
        const std::string address = cidr.substr(0, slash);
        const std::string prefix = cidr.substr(slash + 1);
        int length = -1;
        const auto [end, ec] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), length);
        if (ec == std::errc() && end == prefix.data() + prefix.size() && !prefix.empty()) {
            if (isAddress(address, AF_INET) && length >= 0 && length <= 32) return false;
            if (isAddress(address, AF_INET6) && length >= 0 && length <= 128) return true;
        }
    }
    invalid(where + ": " + quoted(cidr) + " is not an address with a prefix length");
}

// A single text becomes a list of one, and a missing or null key an empty list, so callers handle
// one shape. One entry that is not a text refuses the whole list.
std::vector<std::string> textOrTexts(const Json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return {it->get<std::string>()};
    if (!it->is_array()) invalid(where + "." + key + " must be a text or a list of texts");
    std::vector<std::string> out;
    for (const auto& entry : *it) {
        if (!entry.is_string()) invalid(where + "." + key + " must be a text or a list of texts");
        out.push_back(entry.get<std::string>());
    }
    return out;
}

// The fallback is returned without a range check. A number written with a fraction, such as
// 1500.0, counts as a float and is refused.
std::int64_t integerIn(const Json& object, const char* key, const std::string& where, std::int64_t fallback,
                       std::int64_t low, std::int64_t high) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) invalid(where + "." + key + " must be an integer");
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high)
        invalid(where + "." + key + " must be between " + std::to_string(low) + " and " +
                std::to_string(high));
    return value;
}

bool booleanOf(const Json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return false;
    if (!it->is_boolean()) invalid(where + "." + key + " must be true or false");
    return it->get<bool>();
}

void splitCidrs(const std::vector<std::string>& cidrs, const std::string& where, std::vector<std::string>& v4,
                std::vector<std::string>& v6) {
    for (const auto& cidr : cidrs) (checkCidr(where, cidr) ? v6 : v4).push_back(cidr);
}

TunInbound parseTun(const Json& inbound, const std::string& where) {
    TunInbound tun;
    tun.mtu = integerIn(inbound, "mtu", where, 1500, 576, 65535);
    tun.autoRoute = booleanOf(inbound, "auto_route", where);
    splitCidrs(textOrTexts(inbound, "address", where), where + ".address", tun.inet4Address,
               tun.inet6Address);
    splitCidrs(textOrTexts(inbound, "route_address", where), where + ".route_address", tun.inet4RouteAddress,
               tun.inet6RouteAddress);
    if (const auto dns = inbound.find("dns_server"); dns != inbound.end() && !dns->is_null()) {
        if (!dns->is_string()) invalid(where + ".dns_server must be a text");
        const auto text = dns->get<std::string>();
        if (!isAddress(text, AF_INET) && !isAddress(text, AF_INET6))
            invalid(where + ".dns_server: " + quoted(text) + " is not an IP address");
        tun.dnsServerAddress = text;
    }
    if (const auto platform = inbound.find("platform"); platform != inbound.end() && !platform->is_null()) {
        if (!platform->is_object()) invalid(where + ".platform must be an object");
        if (const auto proxy = platform->find("http_proxy"); proxy != platform->end() && !proxy->is_null()) {
            const std::string at = where + ".platform.http_proxy";
            if (!proxy->is_object()) invalid(at + " must be an object");
            tun.httpProxyEnabled = booleanOf(*proxy, "enabled", at);
            // Server and port are checked even when the proxy is disabled, so a malformed value is
            // refused either way.
            if (const auto server = proxy->find("server"); server != proxy->end() && !server->is_null()) {
                if (!server->is_string()) invalid(at + ".server must be a text");
                tun.httpProxyServer = server->get<std::string>();
            }
            tun.httpProxyServerPort = integerIn(*proxy, "server_port", at, 0, 0, 65535);
            if (tun.httpProxyEnabled && tun.httpProxyServer.empty())
                invalid(at + ".server is needed when enabled");
        }
    }
    return tun;
}

// An integer N sets firstCalls, a list fills calls; 0 and an empty list both mean that no call
// fails. Repeated call numbers collapse in the set.
FaultPlan parseFaultPlan(const Json& value, const std::string& where) {
    FaultPlan plan;
    if (value.is_number_integer()) {
        plan.firstCalls = value.get<std::int64_t>();
        if (plan.firstCalls < 0) invalid(where + " must not be negative");
        return plan;
    }
    if (!value.is_array()) invalid(where + " must be a count or a list of call numbers");
    for (const auto& call : value) {
        // The type test comes first because get would throw a library exception on a text, which
        // parseCoreConfig does not turn into an error.
        if (!call.is_number_integer() || call.get<std::int64_t>() < 1)
            invalid(where + " must list call numbers from 1 on");
        plan.calls.insert(call.get<std::int64_t>());
    }
    return plan;
}

// Lenient, unlike the other readers: a route or rules value of the wrong type counts as false
// rather than an error. The key's presence decides, whatever its value, and just the rules
// directly in the list are looked at.
bool rulesWantWifi(const Json& root) {
    const auto route = root.find("route");
    if (route == root.end() || !route->is_object()) return false;
    const auto rules = route->find("rules");
    if (rules == route->end() || !rules->is_array()) return false;
    for (const auto& rule : *rules)
        if (rule.is_object() && (rule.contains("wifi_ssid") || rule.contains("wifi_bssid"))) return true;
    return false;
}

CoreConfig parseRoot(const Json& root) {
    if (!root.is_object()) invalid("configuration must be a JSON object");
    CoreConfig config;
    if (const auto inbounds = root.find("inbounds"); inbounds != root.end() && !inbounds->is_null()) {
        if (!inbounds->is_array()) invalid("inbounds must be a list");
        for (std::size_t i = 0; i < inbounds->size(); ++i) {
            const auto& inbound = (*inbounds)[i];
            const std::string where = "inbounds[" + std::to_string(i) + "]";
            if (!inbound.is_object()) invalid(where + " must be an object");
            const auto type = inbound.find("type");
            if (type == inbound.end() || !type->is_string()) invalid(where + ".type must be a text");
            // Other inbound types are skipped after the type check, so their remaining keys are
            // not validated.
            if (type->get<std::string>() != "tun") continue;
            if (config.tun) invalid("more than one tun inbound");
            config.tun = parseTun(inbound, where);
        }
    }
    config.needWifiState = rulesWantWifi(root);
    if (const auto faults = root.find("x_test_faults"); faults != root.end() && !faults->is_null()) {
        if (!faults->is_object()) invalid("x_test_faults must be an object");
        for (const auto& [key, value] : faults->items()) {
            bool known = false;
            for (const char* k : kFaultKeys) known = known || key == k;
            if (!known) invalid("x_test_faults: unknown operation " + quoted(key));
            config.faults[key] = parseFaultPlan(value, "x_test_faults." + key);
        }
    }
    return config;
}

}  // namespace

ParsedConfig parseCoreConfig(std::string_view text) {
    // Runs on the raw text, so input that is too deep never reaches the parser.
    if (base::jsonNestedDeeperThan(text))
        return {std::nullopt, "configuration is not valid JSON (nested deeper than " +
                                  std::to_string(base::kMaxJsonDepth) + ")"};
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return {std::nullopt, "configuration is not valid JSON (at byte " + std::to_string(e.byte) + ")"};
    }
    try {
        return {parseRoot(root), {}};
    } catch (const Invalid& e) {
        return {std::nullopt, "invalid configuration: " + e.message};
    }
}

std::string tunnelOptionsJson(const TunInbound& tun) {
    // ordered_json keeps insertion order, so the keys come out in the order assigned here.
    Json options = Json::object();
    options["mtu"] = tun.mtu;
    options["autoRoute"] = tun.autoRoute;
    // Left out when unset, while the four address lists are written even when empty, as [].
    if (tun.dnsServerAddress) options["dnsServerAddress"] = *tun.dnsServerAddress;
    options["inet4Address"] = tun.inet4Address;
    options["inet4RouteAddress"] = tun.inet4RouteAddress;
    options["inet6Address"] = tun.inet6Address;
    options["inet6RouteAddress"] = tun.inet6RouteAddress;
    options["httpProxyEnabled"] = tun.httpProxyEnabled;
    if (tun.httpProxyEnabled) {
        options["httpProxyServer"] = tun.httpProxyServer;
        options["httpProxyServerPort"] = tun.httpProxyServerPort;
    }
    // Texts come from parsed JSON or our own literals, so they are valid UTF-8; replace
    // rather than throw all the same.
    return options.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform::ostrel

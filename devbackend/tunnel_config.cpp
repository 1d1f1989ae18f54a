/*
 * Builds a user's tunnel configuration as JSON from the configured node names. Each name is parsed
 * into a node record; the records become outbounds and country groups, which routing and DNS then
 * refer to by tag. Tags are plain strings repeated across helpers and sections, so renaming one
 * means changing every place that uses it. Nothing is kept between calls apart from constant
 * tables.
 */
#include "devbackend/tunnel_config.h"

#include <map>

#include "devbackend/hosts.h"
#include "devbackend/state.h"

namespace devbackend {

using Json = base::Json;

// Splits each name at its dashes: "us-sjc-01" gives country "US" and city "San Jose", while the
// tag keeps the whole name in its original case.
std::vector<NodeInfo> developmentNodes() {
    static const std::map<std::string, std::string> cities = {
        {"sjc", "San Jose"},  {"nyc", "New York"},  {"tyo", "Tokyo"},  {"osa", "Osaka"},
        {"sin", "Singapore"}, {"fra", "Frankfurt"}, {"lon", "London"}, {"syd", "Sydney"},
    };
    static const char* types[] = {"trojan", "vless", "trojan", "shadowsocks", "vmess", "trojan"};
    std::vector<NodeInfo> out;
    std::size_t i = 0;
    for (const auto& name : nodeNames()) {
        const auto parts = splitList(name, '-');
        NodeInfo n;
        n.tag = name;
        // The type follows the position in the list and wraps after six, so the seventh node is a
        // trojan again. Reordering the names therefore changes node types.
        n.type = types[i++ % std::size(types)];
        n.country = parts.empty() ? "ZZ" : parts[0];
        for (auto& c : n.country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string code = parts.size() > 1 ? parts[1] : "";
        auto city = cities.find(code);
        // An unlisted code is shown as it is; a name without a second part gives an empty city.
        n.city = city != cities.end() ? city->second : code;
        out.push_back(std::move(n));
    }
    return out;
}

namespace {

// A stable credential per user, shaped like the protocols expect.
std::string userUuid(const User& user, char variant) {
    // Cut to 12 first, so the padding count below cannot go negative: id "42" becomes
    // "000000000042", the length a UUID's last group needs.
    std::string digits = user.id.substr(0, 12);
    digits.insert(0, 12 - digits.size(), '0');
    return std::string("00000000-0000-4000-") + variant + "000-" + digits;
}

Json nodeOutbound(const NodeInfo& n, const User& user, int port) {
    Json o = Json::object();
    o["type"] = n.type;
    o["tag"] = n.tag;
    o["server"] = "127.0.0.1";
    o["server_port"] = port;
    Json tls = Json::object();
    tls["enabled"] = true;
    // Every node has the same address and port, so this name is what tells the TLS nodes apart.
    tls["server_name"] = nodeHost(n.tag);
    tls["alpn"] = Json::array({"h2", "http/1.1"});
    if (n.type == "trojan") {
        o["password"] = "dev-" + user.id;
        o["tls"] = std::move(tls);
    } else if (n.type == "vless") {
        o["uuid"] = userUuid(user, '8');
        o["flow"] = "xtls-rprx-vision";
        o["tls"] = std::move(tls);
    } else if (n.type == "vmess") {
        o["uuid"] = userUuid(user, '9');
        o["security"] = "auto";
        o["tls"] = std::move(tls);
    } else {
        // Plain TCP: nothing for a TLS probe to name.
        o["method"] = "2022-blake3-aes-128-gcm";
        o["password"] = "ZGJ4JBIht7B3t1QzHGEqNWG=";
    }
    return o;
}

Json group(const char* type, const std::string& tag, const std::vector<std::string>& members,
           std::string_view probeUrl) {
    Json g = Json::object();
    g["type"] = type;
    g["tag"] = tag;
    g["outbounds"] = members;
    // Only urltest groups probe; for a selector probeUrl is ignored.
    if (std::string_view(type) == "urltest") {
        g["url"] = std::string(probeUrl);
        g["interval"] = "3m";
        g["tolerance"] = 50;
    }
    return g;
}

Json ruleSet(const std::string& name, std::string_view hostHeader) {
    Json r = Json::object();
    r["type"] = "remote";
    // "geosite-cn.srs" becomes "geosite-cn", the tag the DNS and route rules use. The name must
    // end in a four-character suffix.
    r["tag"] = name.substr(0, name.size() - 4);  // without ".srs"
    r["format"] = "binary";
    r["url"] = "https://" + std::string(hostHeader) + "/rules/" + name;
    // Fetched directly, so loading the rules does not depend on a working proxy.
    r["download_detour"] = "direct-out";
    r["update_interval"] = "24h";
    return r;
}

}  // namespace

Json tunnelConfig(const User& user, std::string_view hostHeader, int port) {
    const auto nodes = developmentNodes();
    const std::string probeUrl = "https://" + std::string(hostHeader) + "/generate_204";

    std::vector<std::string> countries;
    std::map<std::string, std::vector<std::string>> byCountry;
    for (const auto& n : nodes) {
        // Tested before the next line, whose operator[] creates the entry. The vector keeps
        // countries in first-seen order, which the map would sort.
        if (!byCountry.count(n.country)) countries.push_back(n.country);
        byCountry[n.country].push_back(n.tag);
    }

    Json outbounds = Json::array();
    // For nodes us-sjc-01 and jp-tyo-01 the choices are auto, US, JP, us-sjc-01, jp-tyo-01.
    std::vector<std::string> proxyMembers{"auto"};
    proxyMembers.insert(proxyMembers.end(), countries.begin(), countries.end());
    for (const auto& n : nodes) proxyMembers.push_back(n.tag);
    Json proxy = group("selector", "Proxy", proxyMembers, probeUrl);
    proxy["default"] = "auto";
    outbounds.push_back(std::move(proxy));
    Json split = group("selector", "DomesticSplit", {"direct-out", "Proxy"}, probeUrl);
    split["default"] = "direct-out";
    outbounds.push_back(std::move(split));
    // Its members are the country groups, not the nodes, so auto picks among each country's own
    // choice.
    outbounds.push_back(group("urltest", "auto", countries, probeUrl));
    for (const auto& c : countries) outbounds.push_back(group("urltest", c, byCountry[c], probeUrl));
    for (const auto& n : nodes) outbounds.push_back(nodeOutbound(n, user, port));
    outbounds.push_back(Json{{"type", "direct"}, {"tag", "direct-out"}});
    outbounds.push_back(Json{{"type", "block"}, {"tag", "block-out"}});

    const Json tun = {{"type", "tun"},
                      {"tag", "tun-in"},
                      {"address", Json::array({"172.19.0.1/30", "fdfe:dcba:9876::1/126"})},
                      {"mtu", 9000},
                      {"auto_route", true},
                      {"strict_route", true},
                      {"stack", "mixed"}};
    // Names in geosite-cn are resolved over the direct route, all others through Proxy.
    const Json dns = {
        {"servers",
         Json::array({Json{{"tag", "dns-remote"}, {"address", "tls://1.1.1.1"}, {"detour", "Proxy"}},
                      Json{{"tag", "dns-direct"}, {"address", "223.5.5.5"}, {"detour", "direct-out"}}})},
        {"rules", Json::array({Json{{"rule_set", Json::array({"geosite-cn"})}, {"server", "dns-direct"}}})},
        {"final", "dns-remote"},
        {"strategy", "prefer_ipv4"}};
    // Order matters, as the first matching route wins: sniffing comes first to give the dns rule a
    // protocol to match, and a domain in both the ads and cn sets is blocked.
    const Json rules = Json::array({
        Json{{"action", "sniff"}},
        Json{{"protocol", "dns"}, {"action", "hijack-dns"}},
        Json{{"ip_is_private", true}, {"outbound", "direct-out"}},
        Json{{"rule_set", Json::array({"geosite-ads"})}, {"outbound", "block-out"}},
        Json{{"rule_set", Json::array({"geosite-cn", "geoip-cn"})}, {"outbound", "DomesticSplit"}},
    });
    Json ruleSets = Json::array();
    for (const char* name : {"geosite-cn.srs", "geoip-cn.srs", "geosite-ads.srs"})
        ruleSets.push_back(ruleSet(name, hostHeader));

    Json config = Json::object();
    config["log"] = Json{{"level", "info"}, {"timestamp", true}};
    config["dns"] = dns;
    config["inbounds"] = Json::array({tun});
    config["outbounds"] = std::move(outbounds);
    config["route"] = Json{{"rules", rules},
                           {"rule_set", std::move(ruleSets)},
                           {"final", "Proxy"},
                           {"auto_detect_interface", true}};
    config["experimental"] = Json{{"cache_file", Json{{"enabled", true}, {"path", "cache.db"}}}};
    return config;
}

}  // namespace devbackend

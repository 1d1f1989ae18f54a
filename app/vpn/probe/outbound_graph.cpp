#include "app/vpn/probe/outbound_graph.h"

#include <set>

#include "base/base64.h"

namespace app {

namespace {

bool isProxyType(const std::string& type) {
    static const std::set<std::string> kTypes = {"anytls",      "trojan",    "vless", "vmess",
                                                 "shadowsocks", "shadowtls", "http",  "socks"};
    return kTypes.count(type) != 0;
}

bool isNonEmptyText(const base::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

bool isIpLiteral(const std::string& host) {
    if (host.find(':') != std::string::npos) return true;
    for (char c : host) {
        if (c != '.' && (c < '0' || c > '9')) return false;
    }
    return !host.empty();
}

}  // namespace

const OutboundNode* OutboundGraph::node(std::string_view tag) const {
    auto it = nodeIndexByTag.find(std::string(tag));
    return it == nodeIndexByTag.end() ? nullptr : &nodes[it->second];
}

const OutboundGroup* OutboundGraph::group(std::string_view tag) const {
    auto it = groupIndexByTag.find(std::string(tag));
    return it == groupIndexByTag.end() ? nullptr : &groups[it->second];
}

std::optional<std::string> probeServerNameOf(const base::Json& outbound) {
    auto tls = outbound.find("tls");
    if (tls == outbound.end() || !tls->is_object()) return std::nullopt;
    auto enabled = tls->find("enabled");
    if (enabled == tls->end() || !enabled->is_boolean() || !enabled->get<bool>()) return std::nullopt;
    // A pinned, self-signed or disguised handshake cannot be checked by a plain TLS probe.
    auto insecure = tls->find("insecure");
    if (insecure != tls->end() && insecure->is_boolean() && insecure->get<bool>()) return std::nullopt;
    for (const char* key :
         {"certificate", "certificate_path", "certificate_public_key_sha256", "reality", "ech"}) {
        if (tls->contains(key)) return std::nullopt;
    }
    if (isNonEmptyText(*tls, "server_name")) return tls->at("server_name").get<std::string>();
    auto server = outbound.find("server");
    if (server == outbound.end() || !server->is_string()) return std::nullopt;
    const auto& host = server->get_ref<const std::string&>();
    if (host.empty() || isIpLiteral(host)) return std::nullopt;
    return host;
}

std::vector<std::string> alpnOf(const base::Json& outbound) {
    std::vector<std::string> out;
    auto tls = outbound.find("tls");
    if (tls == outbound.end() || !tls->is_object()) return out;
    auto alpn = tls->find("alpn");
    if (alpn == tls->end()) return out;
    if (alpn->is_array()) {
        // Non-text entries are skipped: a protocol name is always text.
        for (const auto& entry : *alpn) {
            if (entry.is_string()) out.push_back(entry.get<std::string>());
        }
    } else if (alpn->is_string() && !alpn->get_ref<const std::string&>().empty()) {
        out.push_back(alpn->get<std::string>());
    }
    return out;
}

std::optional<OutboundGraph> parseOutboundGraph(const base::Json& config) {
    if (!config.is_object()) return std::nullopt;
    auto outbounds = config.find("outbounds");
    if (outbounds == config.end() || !outbounds->is_array()) return std::nullopt;
    OutboundGraph graph;
    std::set<std::string> seen;
    int index = 0;
    for (const auto& outbound : *outbounds) {
        const int position = index++;
        if (!outbound.is_object() || !isNonEmptyText(outbound, "tag")) return std::nullopt;
        auto type = outbound.find("type");
        if (type == outbound.end() || !type->is_string()) return std::nullopt;
        const auto tag = outbound.at("tag").get<std::string>();
        if (!seen.insert(tag).second) return std::nullopt;
        const auto& kind = type->get_ref<const std::string&>();
        if (kind == "selector" || kind == "urltest") {
            auto members = outbound.find("outbounds");
            if (members == outbound.end() || !members->is_array()) return std::nullopt;
            OutboundGroup group{tag, kind, {}};
            for (const auto& member : *members) {
                if (!member.is_string()) return std::nullopt;
                group.members.push_back(member.get<std::string>());
            }
            graph.groupIndexByTag.emplace(tag, graph.groups.size());
            graph.groups.push_back(std::move(group));
        } else if (isProxyType(kind)) {
            auto port = outbound.find("server_port");
            if (!isNonEmptyText(outbound, "server") || port == outbound.end() || !port->is_number_integer())
                continue;
            // Unsigned values past int64 are no usable port either.
            if (port->is_number_unsigned() && port->get<std::uint64_t>() > 0x7fffffffffffffffULL) continue;
            const auto portValue = port->get<std::int64_t>();
            if (portValue <= 0) continue;
            OutboundNode node;
            node.tag = tag;
            node.server = outbound.at("server").get<std::string>();
            node.serverPort = portValue;
            node.probeServerName = probeServerNameOf(outbound);
            node.alpn = alpnOf(outbound);
            node.index = position;
            graph.nodeIndexByTag.emplace(tag, graph.nodes.size());
            graph.nodes.push_back(std::move(node));
        }
    }
    return graph;
}

std::optional<OutboundGraph> parseEncodedOutboundGraph(std::string_view encoded) {
    auto bytes = base::base64Decode(encoded);
    if (!bytes || !base::isValidUtf8(*bytes)) return std::nullopt;
    auto json = base::parseJson(*bytes);
    if (!json || !json->is_object()) return std::nullopt;
    try {
        return parseOutboundGraph(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<OutboundNode> expandToNodes(const OutboundGraph& graph, const std::string& tag,
                                        const std::function<bool(const std::string&)>& skip) {
    std::vector<OutboundNode> out;
    if (!graph.group(tag)) return out;
    std::set<std::string> groupsSeen;
    std::set<std::string> nodesSeen;
    // Iterative depth-first walk, so that a deep chain of groups cannot exhaust the stack.
    std::vector<std::string> stack{tag};
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        if (const auto* group = graph.group(current)) {
            if (!groupsSeen.insert(current).second) continue;
            if (skip && skip(current)) continue;
            for (auto it = group->members.rbegin(); it != group->members.rend(); ++it) stack.push_back(*it);
        } else if (const auto* node = graph.node(current)) {
            if (nodesSeen.insert(current).second) out.push_back(*node);
        }
    }
    return out;
}

std::string nodeKey(const OutboundNode& node) {
    return node.server + "|" + std::to_string(node.serverPort) + "|" + node.probeServerName.value_or("");
}

}  // namespace app

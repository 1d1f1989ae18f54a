#pragma once
// Read-only model of the proxy part of a tunnel configuration: which outbounds
// are nodes that can be probed, which are selection groups, and their members.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace app {

struct OutboundNode {
    std::string tag;
    std::string server;
    std::int64_t serverPort = 0;
    std::optional<std::string> probeServerName;  // none: the probe checks TCP only
    std::vector<std::string> alpn;
    int index = 0;  // position in "outbounds": the last tie-break of every node ordering
};

struct OutboundGroup {
    std::string tag;
    std::string type;                  // "selector" or "urltest"
    std::vector<std::string> members;  // document order, duplicates kept
};

struct OutboundGraph {
    std::vector<OutboundNode> nodes;
    std::map<std::string, std::size_t> nodeIndexByTag;
    std::vector<OutboundGroup> groups;  // "outbounds" order
    std::map<std::string, std::size_t> groupIndexByTag;

    const OutboundNode* node(std::string_view tag) const;
    const OutboundGroup* group(std::string_view tag) const;
};

std::optional<OutboundGraph> parseOutboundGraph(const base::Json& config);
// Base64 of UTF-8 JSON, as stored and fetched; any failure of any step gives none.
std::optional<OutboundGraph> parseEncodedOutboundGraph(std::string_view encoded);

std::optional<std::string> probeServerNameOf(const base::Json& outbound);
std::vector<std::string> alpnOf(const base::Json& outbound);

// The nodes reachable from group `tag`, each once, in first-reached order. A group
// for which `skip` answers true (the start group too) contributes nothing.
std::vector<OutboundNode> expandToNodes(const OutboundGraph& graph, const std::string& tag,
                                        const std::function<bool(const std::string&)>& skip = {});

// server "|" port "|" probe server name: the key of reachability results.
std::string nodeKey(const OutboundNode& node);

}  // namespace app

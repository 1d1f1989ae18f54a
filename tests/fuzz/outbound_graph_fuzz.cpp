// The outbound graph of a tunnel configuration, expanded from every group: the
// nodes reached are each reached once, are nodes of the graph, and are exactly
// those a plain walk of the members reaches; a walk that skips every group but
// the first gives that group's own nodes in member order. Cycles and chains of
// any depth end.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/vpn/probe/outbound_graph.h"
#include "base/json.h"

namespace {

void checkIndexes(const app::OutboundGraph& graph) {
    for (const auto& [tag, at] : graph.nodeIndexByTag)
        if (at >= graph.nodes.size() || graph.nodes[at].tag != tag) std::abort();
    for (const auto& [tag, at] : graph.groupIndexByTag)
        if (at >= graph.groups.size() || graph.groups[at].tag != tag) std::abort();
}

// The node tags reachable from `start`, by a breadth-first walk.
std::set<std::string> reachable(const app::OutboundGraph& graph, const std::string& start) {
    std::set<std::string> nodes, groups{start};
    std::vector<std::string> queue{start};
    for (std::size_t at = 0; at < queue.size(); ++at) {
        const app::OutboundGroup* group = graph.group(queue[at]);
        for (const std::string& member : group->members) {
            if (graph.group(member)) {
                if (groups.insert(member).second) queue.push_back(member);
            } else if (graph.node(member)) {
                nodes.insert(member);
            }
        }
    }
    return nodes;
}

void checkExpansion(const app::OutboundGraph& graph, const app::OutboundGroup& group) {
    const std::vector<app::OutboundNode> nodes = app::expandToNodes(graph, group.tag);
    std::set<std::string> seen;
    for (const app::OutboundNode& node : nodes) {
        const app::OutboundNode* known = graph.node(node.tag);
        if (!known || known->index != node.index || !seen.insert(node.tag).second) std::abort();
    }
    if (seen != reachable(graph, group.tag)) std::abort();

    const auto direct =
        app::expandToNodes(graph, group.tag, [&](const std::string& t) { return t != group.tag; });
    std::vector<std::string> expected;
    std::set<std::string> once;
    for (const std::string& member : group.members)
        if (!graph.group(member) && graph.node(member) && once.insert(member).second)
            expected.push_back(member);
    if (direct.size() != expected.size()) std::abort();
    for (std::size_t i = 0; i < direct.size(); ++i)
        if (direct[i].tag != expected[i]) std::abort();
    if (!app::expandToNodes(graph, group.tag, [](const std::string&) { return true; }).empty()) std::abort();
    for (const app::OutboundNode& node : nodes) (void)app::nodeKey(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)app::parseEncodedOutboundGraph(text);
    const auto parsed = base::parseJson(text);
    if (!parsed) return 0;
    const std::optional<app::OutboundGraph> graph = app::parseOutboundGraph(*parsed);
    if (!graph) return 0;
    checkIndexes(*graph);
    for (const app::OutboundGroup& group : graph->groups) checkExpansion(*graph, group);
    return 0;
}

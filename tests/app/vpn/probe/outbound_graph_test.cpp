/*
 * Checks how a proxy configuration in JSON becomes a graph of probeable nodes and groups, and how
 * a group is flattened into the nodes below it. Parsing has two kinds of failure: a structural
 * fault rejects the whole configuration, while a proxy entry that cannot be probed is left out and
 * the rest survives. The server name and ALPN rules are tested on single outbound objects, apart
 * from the parser. The encoded form goes through base64 and text decoding before it reaches the
 * same graph.
 */
#include "app/vpn/probe/outbound_graph.h"

#include <gtest/gtest.h>

#include "base/base64.h"

using app::OutboundGraph;
using base::Json;

namespace {

Json parse(const char* text) { return Json::parse(text); }

std::vector<std::string> tagsOf(const std::vector<app::OutboundNode>& nodes) {
    std::vector<std::string> out;
    out.reserve(nodes.size());
    for (const auto& n : nodes) out.push_back(n.tag);
    return out;
}

std::vector<std::string> nodeTags(const OutboundGraph& graph) { return tagsOf(graph.nodes); }

}  // namespace

TEST(OutboundGraph, ParsesNodesAndGroupsInDocumentOrder) {
    auto graph = app::parseOutboundGraph(parse(R"({"outbounds": [
        {"tag": "auto", "type": "urltest", "outbounds": ["jp", "us", "jp"]},
        {"tag": "jp", "type": "trojan", "server": "jp.example.net", "server_port": 443,
         "tls": {"enabled": true, "server_name": "cdn.example.net", "alpn": ["h2", "http/1.1"]}},
        {"tag": "direct", "type": "direct"},
        {"tag": "us", "type": "vless", "server": "10.0.0.2", "server_port": 8443},
        {"tag": "Proxy", "type": "selector", "outbounds": ["auto", "direct"]}
    ], "endpoints": [{"tag": "wg", "type": "wireguard"}]})"));
    ASSERT_TRUE(graph);
    EXPECT_EQ(nodeTags(*graph), (std::vector<std::string>{"jp", "us"}));
    const auto* jp = graph->node("jp");
    ASSERT_TRUE(jp);
    // The index is the position in the "outbounds" array, counting groups and other entries too:
    // "auto" is 0, "jp" 1, "direct" 2 and "us" 3.
    EXPECT_EQ(jp->index, 1);
    EXPECT_EQ(jp->probeServerName, "cdn.example.net");
    EXPECT_EQ(jp->alpn, (std::vector<std::string>{"h2", "http/1.1"}));
    // The node key holds server, port and server name but leaves ALPN out, although this node has
    // two protocols. The probe's job key does include them.
    EXPECT_EQ(app::nodeKey(*jp), "jp.example.net|443|cdn.example.net");
    EXPECT_EQ(graph->node("us")->index, 3);
    // Without a "tls" object there is no server name, and the last field stays empty after its
    // separator.
    EXPECT_EQ(app::nodeKey(*graph->node("us")), "10.0.0.2|8443|");
    ASSERT_EQ(graph->groups.size(), 2u);
    EXPECT_EQ(graph->groups[0].tag, "auto");
    // The repeated "jp" is kept: the parser records members as written, and removing repeats is
    // left to the expansion.
    EXPECT_EQ(graph->groups[0].members, (std::vector<std::string>{"jp", "us", "jp"}));
    EXPECT_EQ(graph->groups[1].type, "selector");
    // Endpoints are not outbounds, so "wg" is found neither as a node nor as a group.
    EXPECT_FALSE(graph->node("wg"));
    EXPECT_FALSE(graph->group("wg"));
}

TEST(OutboundGraph, BrokenConfigurationsGiveNone) {
    // One bad entry is enough to lose the whole graph: a missing, empty or repeated tag, a type
    // that is not text, or a group whose member list is absent or holds something other than
    // strings.
    const char* cases[] = {
        R"({})",
        R"({"outbounds": {}})",
        R"({"outbounds": [1]})",
        R"({"outbounds": [{"type": "direct"}]})",
        R"({"outbounds": [{"tag": "", "type": "direct"}]})",
        R"({"outbounds": [{"tag": "a", "type": 3}]})",
        R"({"outbounds": [{"tag": "a", "type": "direct"}, {"tag": "a", "type": "block"}]})",
        R"({"outbounds": [{"tag": "g", "type": "selector"}]})",
        R"({"outbounds": [{"tag": "g", "type": "urltest", "outbounds": ["a", 2]}]})",
        // A skipped node's tag still counts for the duplicate test.
        R"({"outbounds": [{"tag": "a", "type": "trojan", "server": "", "server_port": 1}, {"tag": "a", "type": "direct"}]})",
        R"([1, 2])",
    };
    for (const char* text : cases) EXPECT_FALSE(app::parseOutboundGraph(parse(text))) << text;
}

// In contrast to the faults above, an unusable server or port, or a type that is not probed, costs
// just that node. A port must be a JSON integer: "443" as text and 443.5 are both refused.
TEST(OutboundGraph, ProxyOutboundsThatCannotBeProbedAreSkipped) {
    auto graph = app::parseOutboundGraph(parse(R"({"outbounds": [
        {"tag": "text-port", "type": "trojan", "server": "a.example", "server_port": "443"},
        {"tag": "no-server", "type": "vmess", "server": "", "server_port": 443},
        {"tag": "zero", "type": "socks", "server": "a.example", "server_port": 0},
        {"tag": "float", "type": "http", "server": "a.example", "server_port": 443.5},
        {"tag": "other", "type": "hysteria2", "server": "a.example", "server_port": 443},
        {"tag": "ok", "type": "shadowsocks", "server": "a.example", "server_port": 8388}
    ]})"));
    ASSERT_TRUE(graph);
    EXPECT_EQ(nodeTags(*graph), (std::vector<std::string>{"ok"}));
    // Still 5, though the five entries before it were dropped: the index refers to the
    // configuration and not to the node list.
    EXPECT_EQ(graph->node("ok")->index, 5);
}

// A name is given only if "enabled" is the boolean true. A non-empty "server_name" wins; otherwise
// the server itself is used, unless it is an IP address. "insecure" blocks the name when true, but
// for "reality", "ech" and the certificate keys mere presence is enough, even with null, "" or an
// empty list as the value.
TEST(OutboundGraph, ProbeServerName) {
    struct Case {
        const char* outbound;
        std::optional<std::string> expected;
    } cases[] = {
        {R"({"server": "a.example"})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": false, "server_name": "x"}})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": "true"}})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": true}})", "a.example"},
        {R"({"server": "a.example", "tls": {"enabled": true, "server_name": "sni.example"}})", "sni.example"},
        {R"({"server": "a.example", "tls": {"enabled": true, "server_name": ""}})", "a.example"},
        {R"({"server": "192.0.2.7", "tls": {"enabled": true}})", std::nullopt},
        {R"({"server": "2001:db8::1", "tls": {"enabled": true}})", std::nullopt},
        {R"({"server": "192.0.2.7", "tls": {"enabled": true, "server_name": "sni.example"}})", "sni.example"},
        {R"({"server": "a.example", "tls": {"enabled": true, "insecure": true}})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": true, "insecure": false}})", "a.example"},
        {R"({"server": "a.example", "tls": {"enabled": true, "reality": {"enabled": false}}})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": true, "ech": null}})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": true, "certificate_path": ""}})", std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": true, "certificate_public_key_sha256": []}})",
         std::nullopt},
        {R"({"server": "a.example", "tls": {"enabled": true, "certificate": "x"}})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::probeServerNameOf(parse(c.outbound)), c.expected) << c.outbound;
}

// A single string counts as a list of one, and items that are not strings are dropped one by one,
// so ["h2", 3, null, "h3"] gives h2 and h3. The value is read even where TLS is disabled.
TEST(OutboundGraph, Alpn) {
    using V = std::vector<std::string>;
    struct Case {
        const char* outbound;
        V expected;
    } cases[] = {
        {R"({})", {}},
        {R"({"tls": "h2"})", {}},
        {R"({"tls": {"enabled": false, "alpn": "h2"}})", {"h2"}},
        {R"({"tls": {"alpn": ["h2", "http/1.1"]}})", {"h2", "http/1.1"}},
        {R"({"tls": {"alpn": ["h2", 3, null, "h3"]}})", {"h2", "h3"}},
        {R"({"tls": {"alpn": ""}})", {}},
        {R"({"tls": {"alpn": 7}})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::alpnOf(parse(c.outbound)), c.expected) << c.outbound;
}

TEST(OutboundGraph, ExpandToNodesFollowsNestedGroupsOnceAndEndsCycles) {
    auto graph = app::parseOutboundGraph(parse(R"({"outbounds": [
        {"tag": "top", "type": "selector", "outbounds": ["a", "inner", "missing", "b", "a"]},
        {"tag": "inner", "type": "urltest", "outbounds": ["c", "top", "b", "loop"]},
        {"tag": "loop", "type": "urltest", "outbounds": ["inner", "d"]},
        {"tag": "a", "type": "trojan", "server": "a.example", "server_port": 1},
        {"tag": "b", "type": "trojan", "server": "b.example", "server_port": 1},
        {"tag": "c", "type": "trojan", "server": "c.example", "server_port": 1},
        {"tag": "d", "type": "trojan", "server": "d.example", "server_port": 1}
    ]})"));
    ASSERT_TRUE(graph);
    // Depth first in member order: "a", then "inner" gives "c", skips "top" as already visited,
    // gives "b" and enters "loop", which adds "d". The unknown "missing" and the later "b" and "a"
    // add nothing.
    EXPECT_EQ(tagsOf(app::expandToNodes(*graph, "top")), (std::vector<std::string>{"a", "c", "b", "d"}));
    // Starting elsewhere on the same cycle changes the order: "inner" gives "c", then "top" gives
    // "a" and "b", and "d" comes last.
    EXPECT_EQ(tagsOf(app::expandToNodes(*graph, "loop")), (std::vector<std::string>{"c", "a", "b", "d"}));
    auto skipLoop = [](const std::string& tag) { return tag == "loop"; };
    // Skipping "loop" also loses "d", which no other group holds.
    EXPECT_EQ(tagsOf(app::expandToNodes(*graph, "inner", skipLoop)),
              (std::vector<std::string>{"c", "a", "b"}));
    // The skip test applies to the starting group too. A node's own tag, as in the next check,
    // expands to nothing because it is not a group.
    EXPECT_TRUE(app::expandToNodes(*graph, "loop", skipLoop).empty());
    EXPECT_TRUE(app::expandToNodes(*graph, "a").empty());
    EXPECT_TRUE(app::expandToNodes(*graph, "nothing").empty());
}

TEST(OutboundGraph, EncodedConfiguration) {
    const std::string config =
        R"({"outbounds": [{"tag": "n", "type": "trojan", "server": "n.example", "server_port": 443}]})";
    auto graph = app::parseEncodedOutboundGraph(base::base64Encode(config));
    ASSERT_TRUE(graph);
    EXPECT_EQ(nodeTags(*graph), (std::vector<std::string>{"n"}));

    // From here on one decoding stage after another fails: the base64, the UTF-8, the JSON syntax,
    // and last the shape of the document. Each gives an empty result and no exception.
    EXPECT_FALSE(app::parseEncodedOutboundGraph("not base64!"));
    EXPECT_FALSE(
        app::parseEncodedOutboundGraph(base::base64Encode("{\"outbounds\": [\xff]}")));  // malformed UTF-8
    EXPECT_FALSE(app::parseEncodedOutboundGraph(base::base64Encode("{\"outbounds\": [")));
    EXPECT_FALSE(app::parseEncodedOutboundGraph(base::base64Encode("[]")));
    EXPECT_FALSE(app::parseEncodedOutboundGraph(base::base64Encode(R"({"outbounds": 1})")));
}

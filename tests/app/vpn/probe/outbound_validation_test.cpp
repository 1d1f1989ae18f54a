/*
 * Checks the list of problem codes found in a proxy configuration: malformed or repeated
 * outbounds, faulty groups, cycles, and references to unknown tags from other sections. Whole
 * lists are compared, so the order of the codes and the number of repeats are part of what is
 * tested. A caller that compares the codes of two configurations depends on both staying stable.
 */
#include "app/vpn/probe/outbound_validation.h"

#include <gtest/gtest.h>

using base::Json;
using Codes = std::vector<std::string>;

TEST(ValidateOutbounds, FullConfigurationWithOneDanglingRule) {
    // Outbound tags are referred to from many sections here, and all but one resolve. The detour
    // of "n1" names an endpoint and not an outbound, and the route rule holds a nested rule, so
    // both must be followed for the result to stay this short.
    auto config = Json::parse(R"({
        "outbounds": [
            {"tag": "Proxy", "type": "selector", "outbounds": ["auto", "n1"], "default": "auto"},
            {"tag": "auto", "type": "urltest", "outbounds": ["n1", "n2"]},
            {"tag": "n1", "type": "trojan", "server": "a", "server_port": 1, "detour": "wg"},
            {"tag": "n2", "type": "trojan", "server": "b", "server_port": 1},
            {"tag": "direct-out", "type": "direct"}
        ],
        "endpoints": [{"tag": "wg", "type": "wireguard", "detour": "direct-out"}],
        "route": {"final": "Proxy", "rules": [{"outbound": "direct-out", "rules": [{"outbound": "Proxy"}]}],
                  "rule_set": [{"tag": "geo", "download_detour": "direct-out"}]},
        "dns": {"servers": [{"tag": "d", "detour": "Proxy"}], "rules": [{"outbound": "any"}]},
        "ntp": {"detour": "direct-out"}
    })");
    // "any" in a DNS rule is no outbound tag: it dangles like any other unknown name.
    EXPECT_EQ(app::validateOutbounds(config), (Codes{"dangling:dns.rules.outbound->any"}));
}

// The codes follow the checks and not the position in the text. For group g with members x, n, x
// the repeat is reported once, the missing x twice, and the detours of g and n come after all
// member faults. A loop is reported once: a leads to b and back to a, which gives "cycle:a", and b
// is not reported again.
TEST(ValidateOutbounds, CodesInTheOrderFound) {
    struct Case {
        // Without a list of outbounds the check stops at once: the first case also has a "final"
        // that names nothing, yet it yields a single code.
        const char* name;
        const char* config;
        Codes expected;
    } cases[] = {
        {"no list", R"({"outbounds": {"tag": "x"}, "route": {"final": "nowhere"}})", {"outbounds-missing"}},
        {"missing", R"({})", {"outbounds-missing"}},
        {"malformed elements are reported and the rest still checked",
         R"({"outbounds": [1, {"type": "direct"}, {"tag": 5}, {"tag": "g", "type": "selector", "outbounds": ["x"]}]})",
         {"outbound-malformed", "outbound-malformed", "outbound-malformed", "missing-member:g->x"}},
        {"duplicates",
         R"({"outbounds": [{"tag": "a", "type": "direct"}, {"tag": "a", "type": "direct"},
                           {"tag": "g", "type": "urltest", "outbounds": ["a", "a"]}]})",
         {"duplicate-tag:a", "duplicate-member:g"}},
        {"empty group and default outside the members",
         R"({"outbounds": [{"tag": "e", "type": "selector", "outbounds": []},
                           {"tag": "s", "type": "selector", "outbounds": ["e"], "default": "z"}]})",
         {"empty-group:e", "default-not-a-member:s->z"}},
        {"group without a list records no members",
         R"({"outbounds": [{"tag": "g", "type": "urltest", "outbounds": "a"}]})",
         {"empty-group:g"}},
        {"each missing member occurrence, then detours",
         R"({"outbounds": [{"tag": "g", "type": "urltest", "outbounds": ["x", "n", "x"], "detour": "gone"},
                           {"tag": "n", "type": "vless", "detour": "nope"}]})",
         {"duplicate-member:g", "missing-member:g->x", "missing-member:g->x", "missing-detour:g->gone",
          "missing-detour:n->nope"}},
        {"endpoint tags are known, and an endpoint repeating a tag is no duplicate",
         R"({"outbounds": [{"tag": "g", "type": "selector", "outbounds": ["wg", "n"]}, {"tag": "n", "type": "direct"}],
             "endpoints": [{"tag": "wg"}, {"tag": "n"}, {"tag": 3}, 4]})",
         {}},
        {"a loop of two groups is one cycle, naming the group reached first",
         R"({"outbounds": [{"tag": "a", "type": "selector", "outbounds": ["b"]},
                           {"tag": "b", "type": "urltest", "outbounds": ["a"]},
                           {"tag": "self", "type": "urltest", "outbounds": ["self"]}]})",
         {"cycle:a", "cycle:self"}},
        {"dangling references in every place, in order",
         R"({"outbounds": [{"tag": "ok", "type": "direct"}],
             "route": {"final": "f", "rules": [{"outbound": "r1", "rules": [{"outbound": "r2"}, 3]}, "x"],
                       "rule_set": [{"detour": "rs1", "download_detour": "rs2"}, {"detour": ""}]},
             "dns": {"servers": [{"detour": "d1", "download_detour": 7}], "rules": [{"outbound": "d2"}]},
             "endpoints": [{"tag": "e", "detour": "e1"}],
             "inbounds": [{"detour": "i1", "download_detour": "ok"}],
             "services": [{"download_detour": "s1"}],
             "ntp": {"detour": "n1"}})",
         {"dangling:route.final->f", "dangling:route.rules.outbound->r1", "dangling:route.rules.outbound->r2",
          "dangling:route.rule_set.detour->rs1", "dangling:route.rule_set.download_detour->rs2",
          "dangling:dns.servers.detour->d1", "dangling:dns.rules.outbound->d2",
          "dangling:endpoints.detour->e1", "dangling:inbounds.detour->i1",
          "dangling:services.download_detour->s1", "dangling:ntp.detour->n1"}},
        {"parts of the wrong kind are skipped",
         R"({"outbounds": [], "route": [], "dns": {"servers": {}, "rules": "x"}, "inbounds": {}, "ntp": "x"})",
         {}},
    };
    // References that are empty or not text are passed over, like the "" and the 7 in the case of
    // dangling references. An empty outbounds list is still a list, so the last case gives no
    // code, whereas an object in its place would count as missing.
    for (const auto& c : cases)
        EXPECT_EQ(app::validateOutbounds(Json::parse(c.config)), c.expected) << c.name;
}

/*
 * Checks how a plan of promoted, failed and locked tags reorders the members of urltest groups in
 * a configuration. The input is shared and immutable, so the outcome shows in the returned
 * pointer: a new object when an order changed, the same object when nothing did, and null when the
 * reordering is declined. Several checks therefore compare pointers and not contents.
 */
#include "app/vpn/probe/outbound_reorder.h"

#include <gtest/gtest.h>

using app::ReorderPlan;
using base::Json;
using Tags = std::vector<std::string>;

namespace {

std::shared_ptr<const Json> config(const char* text) {
    return std::make_shared<const Json>(Json::parse(text));
}

// "jp-auto" is nested at the end of "auto", so lifting it is visible as a move forward. The
// selector lists the same members, which shows that its order is left alone.
const char* kConfig = R"({
    "log": {"level": "warn"},
    "outbounds": [
        {"tag": "Proxy", "type": "selector", "outbounds": ["auto", "jp-auto", "n1", "n2", "n3"], "default": "auto"},
        {"tag": "auto", "type": "urltest", "outbounds": ["n1", "n2", "n3", "jp-auto"], "interval": "3m"},
        {"tag": "jp-auto", "type": "urltest", "outbounds": ["n2", "n3"]},
        {"tag": "n1", "type": "trojan", "server": "a.example", "server_port": 443},
        {"tag": "n2", "type": "trojan", "server": "b.example", "server_port": 443},
        {"tag": "n3", "type": "trojan", "server": "c.example", "server_port": 443}
    ],
    "route": {"final": "Proxy"}
})";

// Sets ok, without which a plan is declined whatever else it holds.
ReorderPlan plan(Tags promoted, std::set<std::string> failed, int stage = 0,
                 std::set<std::string> locked = {}) {
    ReorderPlan p;
    p.ok = true;
    p.stage = stage;
    p.promoted = std::move(promoted);
    p.failed = std::move(failed);
    p.locked = std::move(locked);
    return p;
}

Tags membersOf(const Json& config, const std::string& tag) {
    for (const auto& o : config.at("outbounds")) {
        if (o.at("tag") == tag) return o.at("outbounds").get<Tags>();
    }
    return {};
}

}  // namespace

// First case for "auto", given as n1, n2, n3, jp-auto: n3 is promoted to the front, jp-auto
// follows because it contains n3, n2 keeps its place among the rest, and the failed n1 goes last.
// Unknown tags in a plan have no effect, and failed members keep their order among themselves.
TEST(ApplyReorder, OrdersUrltestGroupsByPlan) {
    struct Case {
        const char* name;
        ReorderPlan plan;
        Tags autoMembers;
        Tags jpMembers;
    } cases[] = {
        {"promoted first, nested group lifted, failed last",
         plan({"n3"}, {"n1"}),
         {"n3", "jp-auto", "n2", "n1"},
         {"n3", "n2"}},
        {"promotion order is plan order",
         plan({"n3", "unknown", "n2"}, {}),
         {"n3", "jp-auto", "n2", "n1"},
         {"n3", "n2"}},
        {"stage 2 lifts no group", plan({"n3"}, {"n1"}, 2), {"n3", "n2", "jp-auto", "n1"}, {"n3", "n2"}},
        {"a locked group is not lifted",
         plan({"n3"}, {"n1"}, 0, {"jp-auto"}),
         {"n3", "n2", "jp-auto", "n1"},
         {"n3", "n2"}},
        {"only failed tags: they go to the back, nothing is lifted",
         plan({}, {"n1", "n2"}),
         {"n3", "jp-auto", "n1", "n2"},
         {"n3", "n2"}},
        {"a promoted group tag does not count as a promoted node",
         plan({"jp-auto"}, {"n1"}),
         {"n2", "n3", "jp-auto", "n1"},
         {"n2", "n3"}},
    };
    const auto given = config(kConfig);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a snapshot the input is checked against
    const Json before = *given;
    for (const auto& c : cases) {
        auto out = app::applyReorder(given, c.plan);
        ASSERT_TRUE(out) << c.name;
        // Compares pointers: a changed order must come back as a new object.
        EXPECT_NE(out, given) << c.name;
        EXPECT_EQ(membersOf(*out, "auto"), c.autoMembers) << c.name;
        EXPECT_EQ(membersOf(*out, "jp-auto"), c.jpMembers) << c.name;
        EXPECT_EQ(membersOf(*out, "Proxy"), membersOf(before, "Proxy"))
            << c.name;  // selectors are never touched
        // Only member lists change: every other value and the key order stay.
        Json expected = before;
        // Positions 1 and 2 are "auto" and "jp-auto" in the configuration above; moving entries
        // there means changing these numbers too.
        expected["outbounds"][1]["outbounds"] = c.autoMembers;
        expected["outbounds"][2]["outbounds"] = c.jpMembers;
        EXPECT_EQ(base::dumpJson(*out), base::dumpJson(expected)) << c.name;
    }
    // The caller's object must be unchanged after all the cases, since others may share it.
    EXPECT_EQ(*given, before);
}

TEST(ApplyReorder, UnchangedOrderGivesTheSameObject) {
    const auto given = config(kConfig);
    // n1 already leads "auto" and is no member of "jp-auto", so the plan changes nothing and the
    // very same pointer comes back.
    EXPECT_EQ(app::applyReorder(given, plan({"n1"}, {})), given);
    EXPECT_EQ(app::applyReorder(given, plan({}, {})), given);
    EXPECT_EQ(app::applyReorder(given, plan({"n1"}, {"unknown"})), given);
}

TEST(ApplyReorder, Declines) {
    auto notOk = plan({"n3"}, {});
    notOk.ok = false;
    EXPECT_EQ(app::applyReorder(config(kConfig), notOk), nullptr);
    EXPECT_EQ(
        app::applyReorder(
            config(R"({"outbounds": [{"tag": "a", "type": "direct"}, {"tag": "a", "type": "direct"}]})"),
            plan({"a"}, {})),
        nullptr);
    // Member order decides which group of a loop a walk reaches first, so here the
    // reordered copy names another cycle than the given configuration does.
    auto loop = config(R"({"outbounds": [
        {"tag": "A", "type": "urltest", "outbounds": ["C", "B"]},
        {"tag": "B", "type": "selector", "outbounds": ["C", "n1"]},
        {"tag": "C", "type": "selector", "outbounds": ["B", "n2"]},
        {"tag": "n1", "type": "trojan", "server": "a.example", "server_port": 443},
        {"tag": "n2", "type": "trojan", "server": "b.example", "server_port": 443}
    ]})");
    // As given, the walk goes A, C, B and back to C, so the cycle is named after C. Promoting n1
    // lifts B, which holds it, while the lock keeps C from being lifted. The walk then goes A, B,
    // C and back to B: a problem the input did not report, so the result is null.
    EXPECT_EQ(app::applyReorder(loop, plan({"n1"}, {}, 0, {"C"})), nullptr);
}

TEST(ApplyReorder, KeepsDuplicatesAndProblemsTheConfigurationAlreadyHad) {
    auto given = config(R"({"outbounds": [
        {"tag": "auto", "type": "urltest", "outbounds": ["n1", "ghost", "n2", "n1"]},
        {"tag": "n1", "type": "trojan", "server": "a.example", "server_port": 443},
        {"tag": "n2", "type": "trojan", "server": "b.example", "server_port": 443}
    ]})");
    // The undefined "ghost" is a fault of the input itself and does not block the change. n2 moves
    // to the front, and n1, ghost, n1 follow in their old order with the repeat kept.
    auto out = app::applyReorder(given, plan({"n2"}, {}));
    ASSERT_TRUE(out);
    EXPECT_EQ(membersOf(*out, "auto"), (Tags{"n2", "n1", "ghost", "n1"}));
}

// Node choice, restart and route-mode switch of the dashboard against the
// development backend and a scripted host, in virtual time.
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "app/vpn/config/prepare_tunnel_config.h"
#include "base/base64.h"
#include "tests/app/screens/dashboard/nodes/nodes_fixture.h"

using namespace std::chrono_literals;
using app::ApplyConfigOptions;
using app::NodeChoiceController;
using nodestest::Json;

namespace {

struct NodeChoice : nodestest::NodesFixture {
    std::unique_ptr<NodeChoiceController> control;
    base::TimerHandle holdStop;
    std::vector<std::string> sunk;

    void SetUp() override {
        nodestest::NodesFixture::SetUp();
        if (HasFatalFailure()) return;
        control = std::make_unique<NodeChoiceController>(services(), page.data());
        control->setConfigSink([this](const std::string& c) { sunk.push_back(c); });
    }
    void TearDown() override {
        holdStop.cancel();
        control.reset();
        nodestest::NodesFixture::TearDown();
    }
    std::string startFailedText() { return "Failed to start service"; }
    std::optional<std::string> zone() { return membership->selectedZone(); }
};

TEST_F(NodeChoice, ChoosingANodeWhileStoppedStoresTheChoiceAndStartsNothing) {
    testsupport::run(control->applyConfigAndRestart({.zone = "DE"}));
    settle();
    EXPECT_EQ(zone(), std::optional<std::string>("DE"));
    ASSERT_TRUE(control->lastConfig().has_value());
    EXPECT_EQ(sunk, std::vector<std::string>{*control->lastConfig()});
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
    EXPECT_EQ(toast(), "");
}

TEST_F(NodeChoice, ANodeChangeOnARunningTunnelStopsWaitsForStoppedAndStartsWithTheNewNode) {
    tunnelIs("STARTED");
    // The host takes 1.4 s to go down: the wait polls every 200 ms.
    host.respond("stopOstrel", [this](const auto&, const platform::toolkit::MethodResult& result) {
        result.success(platform::toolkit::EncodableValue(true));
        holdStop =
            base::Timers::instance().singleShot(1400ms, nullptr, [this] { host.setStatus("STOPPED"); });
    });
    base::Shared<void> apply(control->applyConfigAndRestart({.zone = "JP"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == 1u; }));
    settle();
    time.advance(1200ms);
    settle();
    EXPECT_EQ(host.callCount("startOstrel"), 0u);  // still waiting for "STOPPED"
    ASSERT_TRUE(time.advanceUntil([&] { return apply.done(); }, 1000ms, 200ms));
    apply.rethrowIfFailed();

    const std::vector<Json> sent = starts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["outbounds"][0]["default"], "JP");
    const std::string prepared =
        testsupport::run(app::prepareTunnelConfig(*control->lastConfig(), false, "JP"));
    EXPECT_EQ(sent[0], Json::parse(*base::base64Decode(prepared)));
    EXPECT_EQ(toast(), "");
}

TEST_F(NodeChoice, ARestartWhoseStopNeverTakesEffectSaysTheStartFailed) {
    tunnelIs("STARTED");  // stopOstrel answers true, but the status never leaves "STARTED"
    base::Shared<void> apply(control->applyConfigAndRestart({.zone = "JP"}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == 1u; }));
    time.advance(3800ms);
    settle();
    EXPECT_FALSE(apply.done());
    ASSERT_TRUE(time.advanceUntil([&] { return apply.done(); }, 400ms, 200ms));  // 20 waits of 200 ms
    settle();
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
    EXPECT_EQ(toast(), startFailedText());
}

TEST_F(NodeChoice, WithoutSessionOrConfigurationNothingIsStored) {
    account.user = Json::object();
    testsupport::run(control->applyConfigAndRestart({.zone = "DE"}));
    EXPECT_EQ(zone(), std::nullopt);
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(requestsTo("POST /member"), 0u);

    // Signed in, but the backend gives no configuration.
    account.user = {{"email", "member@example.test"}};
    backend->script("POST /member", devbackend::Answer::envelope(500, "Internal error"));
    testsupport::run(control->applyConfigAndRestart({.zone = "DE", .fresh = true}));
    settle();
    EXPECT_EQ(zone(), std::nullopt);
    EXPECT_EQ(control->lastConfig(), std::nullopt);
    EXPECT_EQ(toast(), *text(&app::AppLocalizations::serviceConfigurationNotAvailable));
}

TEST_F(NodeChoice, KeepNodeUsesTheStoredZone) {
    (void)membership->setSelectedZone(std::string("US"));
    tunnelIs("STARTED");
    stopsTakeEffect();
    base::Shared<void> apply(control->applyConfigAndRestart({.zone = "DE", .keepNode = true}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == 1u; }));
    ASSERT_TRUE(time.advanceUntil([&] { return apply.done(); }, 4s, 200ms));
    ASSERT_EQ(host.callCount("startOstrel"), 1u);
    EXPECT_EQ(starts()[0]["outbounds"][0]["default"], "US");
    EXPECT_EQ(zone(), std::optional<std::string>("US"));
}

TEST_F(NodeChoice, ARouteModeSwitchWhileStartedActsLiveWithoutARestart) {
    host.answer("selectOutbound", platform::toolkit::EncodableValue(true));
    tunnelIs("STARTED");
    base::Shared<void> sw(control->switchRouteMode(true));
    EXPECT_TRUE(control->routeModeSwitching());
    ASSERT_TRUE(testsupport::waitUntil([&] { return sw.done(); }));
    sw.rethrowIfFailed();

    const auto selects = host.callsTo("selectOutbound");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(*selects[0].arguments.find(std::string("groupTag"))->getIf<std::string>(), "DomesticSplit");
    EXPECT_EQ(*selects[0].arguments.find(std::string("outboundTag"))->getIf<std::string>(), "Proxy");
    EXPECT_TRUE(root->settingsStore()->routeModeGlobal());
    EXPECT_EQ(nodes->freshFetches, 1);  // refetched for later connects
    EXPECT_TRUE(control->lastConfig().has_value());
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
    EXPECT_FALSE(control->routeModeSwitching());

    // The same mode again does nothing.
    testsupport::run(control->switchRouteMode(true));
    EXPECT_EQ(host.callCount("selectOutbound"), 1u);
    EXPECT_EQ(nodes->freshFetches, 1);
}

TEST_F(NodeChoice, AHostThatCannotSwitchLiveGetsTheNewModeByARestart) {
    // FakeHost answers selectOutbound "not implemented" by default.
    tunnelIs("STARTED");
    stopsTakeEffect();
    base::Shared<void> sw(control->switchRouteMode(true));
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == 1u; }));
    ASSERT_TRUE(time.advanceUntil([&] { return sw.done(); }, 5s, 200ms));
    sw.rethrowIfFailed();
    EXPECT_EQ(host.callCount("selectOutbound"), 1u);
    EXPECT_EQ(host.callCount("stopOstrel"), 1u);
    ASSERT_EQ(starts().size(), 1u);
    EXPECT_EQ(starts()[0]["outbounds"][1]["default"], "Proxy");
}

TEST_F(NodeChoice, ASwitchWhileStoppedOnlyStoresTheModeAndRefetches) {
    testsupport::run(control->switchRouteMode(true));
    EXPECT_EQ(host.callCount("selectOutbound"), 0u);
    EXPECT_EQ(host.callCount("startOstrel"), 0u);
    EXPECT_TRUE(root->settingsStore()->routeModeGlobal());
    EXPECT_EQ(nodes->freshFetches, 1);
}

TEST_F(NodeChoice, TheLatencyTestRunsOnceUnlessARefreshForcesANewOne) {
    nodes->servers = {server("1", "DE"), server("2", "US")};
    testsupport::run(control->runServerLatencyTest());
    ASSERT_EQ(prober.runs.size(), 1u);
    ASSERT_TRUE(control->latencyProgress().has_value());
    EXPECT_EQ(control->latencyProgress()->totalCount, 2);
    prober.answer("1", 180);
    prober.answer("2", 90);
    EXPECT_EQ(control->latencyProgress()->doneCount, 2);
    EXPECT_EQ(control->latencyProgress()->bestLatencyMs, 90);

    testsupport::run(control->runServerLatencyTest());
    EXPECT_EQ(prober.runs.size(), 1u);

    const app::CancelTokenPtr first = control->latencyCancelToken();
    testsupport::run(control->refreshDashboard());
    EXPECT_EQ(nodes->publicRefreshes, 1);
    EXPECT_EQ(account.refreshes, 1);
    ASSERT_EQ(prober.runs.size(), 2u);
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(control->latencyProgress()->doneCount, 0);

    // Without servers nothing is probed.
    nodes->servers.clear();
    testsupport::run(control->refreshDashboard());
    EXPECT_EQ(prober.runs.size(), 2u);
}

}  // namespace

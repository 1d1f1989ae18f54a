// The connection-change watchers in virtual time: every row of the event table,
// for the HTTP pool watcher (whose resets are seen as a new shared client) and
// for node selection (whose probe runs are seen by their log lines).
#include "app/api/pooled_http_client.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "tests/app/vpn/selection/selection_fixture.h"

using namespace selectiontest;
using app::ConnectionChangeWatcher;
using app::NodeSelection;
using platform::AppLifecycleState;

namespace {

struct WatchersTest : SelectionFixture {
    std::vector<base::Json> nodes;
    std::string config;
    std::shared_ptr<app::PooledHttpClient> lastClient;

    WatchersTest() { ConnectionChangeWatcher::resetInstance(); }
    ~WatchersTest() override {
        ConnectionChangeWatcher::resetInstance();
        app::resetSharedHttpClient();
    }

    void SetUp() override {
        for (int i = 1; i <= 3; ++i) nodes.push_back(node("n" + std::to_string(i), livePort()));
        config = encode({group("auto", {"n1", "n2", "n3"}), nodes[0], nodes[1], nodes[2]});
        encoded = config;
        lastClient = app::sharedHttpClient();
    }

    // As the app root does it: node selection first, then the pool watcher.
    void attachBoth() {
        selection().attach(bindings());
        ConnectionChangeWatcher::instance().attach(listenTo(&tunnel),
                                                   [this] { return app::tunnelStatusFromText(status); });
        settle();
    }

    // True when the shared HTTP client was replaced since the last look.
    bool wasReset() {
        auto now = app::sharedHttpClient();
        const bool reset = now != lastClient;
        lastClient = now;
        return reset;
    }
};

TEST_F(WatchersTest, AttachRestoresTheBreakerAndProbesOnceTheSettingsAreLoaded) {
    settingsLoaded = base::Completion<bool>();
    attachBoth();
    EXPECT_FALSE(wasReset());
    EXPECT_EQ(probingLines("app-open"), 0u);
    settingsLoaded.complete(true);
    settle();
    EXPECT_EQ(probingLines("app-open"), 1u);
    EXPECT_TRUE(logs.contains("NodeSelection: probing 3/3 nodes (app-open)"));
    EXPECT_FALSE(wasReset());

    const auto until = time.timers().wallMs() + 3'600'000;
    ASSERT_TRUE(prefs->setInteger(NodeSelection::kBreakerKey, until).ok());
    attachBoth();
    EXPECT_EQ(selection().breakerUntilMs(), until);
    EXPECT_EQ(probingLines("app-open"), 1u);
}

TEST_F(WatchersTest, AChangeOfThePhysicalNetwork) {
    attachBoth();
    connectivity->setConnections({ConnectionKind::wifi});  // the first list only records the kinds
    EXPECT_FALSE(wasReset());
    EXPECT_EQ(selection().networkGeneration(), 0);
    ASSERT_EQ(selection().probeCache().size(), 3u);

    connectivity->setConnections({ConnectionKind::ethernet});
    EXPECT_TRUE(wasReset());
    EXPECT_EQ(selection().networkGeneration(), 1);
    EXPECT_EQ(selection().probeCache().size(), 0u);
    advance(1499ms);
    EXPECT_EQ(probingLines("network-changed"), 0u);
    advance(1ms);
    EXPECT_EQ(probingLines("network-changed"), 1u);
    EXPECT_EQ(selection().probeCache().size(), 3u);
}

TEST_F(WatchersTest, TwoNetworkChangesWithinASecondResetOnceAndProbeOnce) {
    attachBoth();
    connectivity->setConnections({ConnectionKind::wifi});
    connectivity->setConnections({ConnectionKind::ethernet});
    EXPECT_TRUE(wasReset());
    advance(900ms);
    connectivity->setConnections({ConnectionKind::wifi, ConnectionKind::ethernet});
    EXPECT_FALSE(wasReset());  // dropped by the limit, and never replayed
    EXPECT_EQ(selection().networkGeneration(), 2);
    advance(1499ms);
    EXPECT_EQ(probingLines("network-changed"), 0u);
    advance(1ms);
    EXPECT_EQ(probingLines("network-changed"), 1u);
    EXPECT_FALSE(wasReset());

    connectivity->setConnections({ConnectionKind::cellular});
    EXPECT_TRUE(wasReset());
}

TEST_F(WatchersTest, AVpnComingAndGoing) {
    attachBoth();
    connectivity->setConnections({ConnectionKind::wifi});
    advance(10s);
    sample(nodes[0], 25);  // fresh: dropped when a VPN appears; the older samples stay

    connectivity->setConnections({ConnectionKind::wifi, ConnectionKind::vpn});
    EXPECT_FALSE(wasReset());  // the non-VPN set did not change
    EXPECT_TRUE(selection().vpnInPath());
    EXPECT_EQ(selection().networkGeneration(), 0);
    EXPECT_EQ(selection().probeCache().size(), 2u);
    EXPECT_FALSE(selection().probeCache().find("127.0.0.1|" +
                                               std::to_string(nodes[0]["server_port"].get<int>()) + "|"));

    advance(60s);
    connectivity->setConnections({ConnectionKind::wifi});
    EXPECT_FALSE(wasReset());
    EXPECT_FALSE(selection().vpnInPath());
    advance(1499ms);
    EXPECT_EQ(probingLines("vpn-gone"), 0u);
    advance(1ms);
    EXPECT_EQ(probingLines("vpn-gone"), 1u);

    // "other" is a kind of its own for the pool, a VPN-like path for node selection.
    connectivity->setConnections({ConnectionKind::wifi, ConnectionKind::other});
    EXPECT_TRUE(wasReset());
    EXPECT_TRUE(selection().vpnInPath());
    EXPECT_EQ(selection().networkGeneration(), 0);
}

TEST_F(WatchersTest, TunnelStatusChanges) {
    attachBoth();
    // App started while the tunnel was up: the first change resets nothing.
    setStatus("STARTED", false);
    EXPECT_FALSE(wasReset());
    setStatus("STOPPING", true);
    EXPECT_FALSE(wasReset());
    advance(61s);  // the samples age past the fresh limit
    setStatus("STOPPED", false);
    EXPECT_TRUE(wasReset());
    advance(1499ms);
    EXPECT_EQ(probingLines("tunnel-down"), 0u);
    advance(1ms);
    EXPECT_EQ(probingLines("tunnel-down"), 1u);

    setStatus("STARTING", true);
    EXPECT_FALSE(wasReset());
    setStatus("STARTED", false);
    EXPECT_TRUE(wasReset());
    advance(2s);
    setStatus("INVALID", false);
    EXPECT_TRUE(wasReset());
    setStatus("INVALID", false);  // the same text again is no change
    advance(2s);
    EXPECT_FALSE(wasReset());
}

TEST_F(WatchersTest, AFirstChangeOtherThanStoppedToStartedResets) {
    status = "STARTING";
    attachBoth();
    setStatus("STARTED", false);
    EXPECT_TRUE(wasReset());
}

TEST_F(WatchersTest, AChangedStoredConfigurationProbesAtOnce) {
    attachBoth();
    ASSERT_EQ(probingLines("app-open"), 1u);
    settings.notify();  // an unrelated setting: the same configuration
    settle();
    EXPECT_EQ(probingLines("config-changed"), 0u);

    const auto extra = node("n4", livePort());
    encoded = encode({group("auto", {"n1", "n4"}), nodes[0], extra});
    settings.notify();
    settle();
    EXPECT_TRUE(logs.contains("NodeSelection: probing 1/2 nodes (config-changed)"));
    EXPECT_FALSE(wasReset());
}

TEST_F(WatchersTest, BackgroundAndReturn) {
    attachBoth();
    connectivity->setConnections({ConnectionKind::wifi});
    connectivity->setConnections({ConnectionKind::ethernet});
    ASSERT_TRUE(wasReset());
    ASSERT_TRUE(selection().debouncePending());

    lifecycle->setState(AppLifecycleState::paused);
    EXPECT_TRUE(selection().inBackground());
    EXPECT_TRUE(ConnectionChangeWatcher::instance().inBackground());
    EXPECT_FALSE(selection().debouncePending());
    advance(2s);
    EXPECT_EQ(probingLines("network-changed"), 0u);
    testsupport::run(selection().probeNodes("manual", std::nullopt, {}, 0ms));
    EXPECT_EQ(probingLines("manual"), 0u);  // no probing in the background

    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(wasReset());
    settle();
    EXPECT_EQ(probingLines("app-resumed"), 1u);  // the cache was cleared by the change

    // Results up to 450 s old are reused on return.
    advance(400s);
    lifecycle->setState(AppLifecycleState::hidden);
    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(wasReset());
    settle();
    EXPECT_EQ(probingLines("app-resumed"), 1u);
    advance(100s);
    lifecycle->setState(AppLifecycleState::hidden);
    lifecycle->setState(AppLifecycleState::resumed);
    settle();
    EXPECT_EQ(probingLines("app-resumed"), 2u);

    // An inactive spell (a system dialog) is no trip to the background.
    advance(600s);
    wasReset();
    lifecycle->setState(AppLifecycleState::inactive);
    lifecycle->setState(AppLifecycleState::resumed);
    settle();
    EXPECT_FALSE(wasReset());
    EXPECT_EQ(probingLines("app-resumed"), 2u);
}

TEST_F(WatchersTest, WithoutAChangeStreamTheOtherSourcesStillCount) {
    connectivity->setSubscribeFailure("no change stream");
    attachBoth();
    EXPECT_EQ(connectivity->subscribers(), 0);
    setStatus("STARTING", true);
    setStatus("STARTED", false);
    EXPECT_TRUE(wasReset());
    advance(2s);
    lifecycle->setState(AppLifecycleState::hidden);
    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(wasReset());

    // Errors on a working stream are ignored.
    connectivity->setSubscribeFailure("");
    attachBoth();
    EXPECT_EQ(connectivity->subscribers(), 2);
    connectivity->emitStreamError("stream broke");
    connectivity->setConnections({ConnectionKind::wifi});
    connectivity->setConnections({ConnectionKind::ethernet});
    EXPECT_EQ(selection().networkGeneration(), 1);
}

TEST_F(WatchersTest, AReattachReplacesTheEarlierOneCompletely) {
    attachBoth();
    attachBoth();
    EXPECT_EQ(connectivity->subscribers(), 2);
    EXPECT_EQ(lifecycle->observers(), 2);
    app::detachConnectionWatcher();
    selection().detach();
    EXPECT_EQ(connectivity->subscribers(), 0);
    EXPECT_EQ(lifecycle->observers(), 0);
    setStatus("STARTED", false);
    setStatus("STOPPED", false);
    EXPECT_FALSE(wasReset());
}

}  // namespace

namespace {

TEST(PlatformSources, QtApplicationStatesMapToLifeCycleStates) {
    using platform::lifecycleStateOf;
    EXPECT_EQ(lifecycleStateOf(Qt::ApplicationActive), AppLifecycleState::resumed);
    EXPECT_EQ(lifecycleStateOf(Qt::ApplicationInactive), AppLifecycleState::inactive);
    EXPECT_EQ(lifecycleStateOf(Qt::ApplicationHidden), AppLifecycleState::hidden);
    EXPECT_EQ(lifecycleStateOf(Qt::ApplicationSuspended), AppLifecycleState::paused);
    // The test main runs a QGuiApplication, so Qt's source registers.
    platform::QtLifecycleSource qt;
    const auto id = qt.addObserver([](AppLifecycleState) {});
    EXPECT_NE(id, 0u);
    qt.removeObserver(id);
}

TEST(PlatformSources, TheSystemStreamDeliversTheCurrentListFirstThenOnlyChanges) {
    testsupport::VirtualTime time;
    platform::SystemConnectivity system;
    std::vector<platform::ConnectionList> updates;
    auto subscription = system.subscribe([&](const platform::ConnectionList& u) { updates.push_back(u); });
    ASSERT_TRUE(subscription.ok());
    time.advance(1ms);
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_TRUE(updates[0].ok());
    EXPECT_EQ(updates[0].value(), system.currentConnections().value());
    time.advance(std::chrono::milliseconds(3 * platform::SystemConnectivity::kPollIntervalMs));
    EXPECT_EQ(updates.size(), 1u);  // the machine's interfaces did not change
    subscription.value().cancel();
}

}  // namespace

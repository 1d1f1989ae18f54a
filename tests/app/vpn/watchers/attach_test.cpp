// The real wiring: node selection and the pool watcher attached to a tunnel
// status notifier over a scripted host and to the configuration and membership
// caches over the preference store, and node selection serving prepareTunnelConfig.
#include "app/api/membership/membership_cache.h"
#include "app/api/pooled_http_client.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/selection/node_catalogue_source.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "platform/toolkit/engine.h"
#include "tests/app/vpn/selection/selection_fixture.h"
#include "tests/support/host/fake_host.h"

using namespace selectiontest;

namespace {

// Answers true for the exact code "JP" and false for any other, which is what locks the "jp" group
// below while "auto" stays open.
struct QuotaStub : app::NodeCatalogueSource {
    bool isCountryRestricted(const std::string& country) const override { return country == "JP"; }
};

// Member order matters: the host is built on the engine's messenger, so the engine must be
// declared first and is destroyed last.
struct AttachTest : SelectionFixture {
    platform::toolkit::Engine engine{platform::toolkit::Engine::Mode::Headless};
    testsupport::FakeHost host{engine.messenger()};
    QuotaStub quota;

    // The watcher is one process-wide instance, so a test starts by discarding whatever an earlier
    // test left attached to it.
    AttachTest() { app::ConnectionChangeWatcher::resetInstance(); }
    ~AttachTest() override {
        // This body runs before the members are destroyed, so the process-wide objects are reset
        // while the quota, the host and the engine still exist.
        app::ConnectionChangeWatcher::resetInstance();
        app::NodeSelection::resetInstance();
        app::OstrelChannel::reset();
        app::resetSharedHttpClient();
    }
};

TEST_F(AttachTest, TheAppRootsWiringDrivesBothWatchers) {
    auto& channel = app::OstrelChannel::start(engine.appMessenger());
    app::OstrelProvider provider(&channel);
    // Both caches open the fixture's own preference store through this, so whatever one of them
    // writes lands in the store the test holds.
    const app::StoreOpener opener = [this] {
        return base::Result<std::shared_ptr<platform::PreferenceStore>>(prefs);
    };
    app::TunnelConfigCache store(opener);
    app::MembershipCache membership(opener);
    app::attachNodeSelection(&quota, &store, &membership, app::hostStatusOf(&channel), &provider);
    app::startConnectionWatcher(&provider);
    settle();
    EXPECT_EQ(probingLines("app-open"), 0u);  // nothing stored yet

    const auto n1 = node("n1", livePort());
    const auto n2 = node("n2", deadPort());
    const auto n3 = node("n3", livePort());
    // "auto" lists the dead n2 first, so a working reorder has to change the order.
    const std::string config = encode({group("Proxy", {"auto", "jp"}, "selector"),
                                       group("auto", {"n2", "n1", "n3"}), group("jp", {"n3"}), n1, n2, n3});
    ASSERT_TRUE(store.setEncodedConfig(config).ok());
    // Storing the configuration is the only trigger here; no probe is asked for directly. The dead
    // n2 gets a cache entry too, hence three.
    ASSERT_TRUE(testsupport::waitUntil([&] { return selection().probeCache().size() == 3; }));
    EXPECT_TRUE(logs.contains("NodeSelection: probing 3/3 nodes (config-changed)"));

    const std::string out =
        testsupport::run(app::prepareTunnelConfig(config, true, std::nullopt, app::nodeSelectionReorder()));
    // From n2, n1, n3 the two live nodes move up in their old order and the failed one goes last:
    // promoted=2, failed-last=1.
    EXPECT_EQ(lastConnectLine(), "reordered=true reason=ok stage=0 promoted=2 failed-last=1 nodes=3");
    EXPECT_EQ(membersOf(out, "auto"), (std::vector<std::string>{"n1", "n3", "n2"}));
    // The quota keeps the user off "jp".
    testsupport::run(app::prepareTunnelConfig(config, true, std::string("jp"), app::nodeSelectionReorder()));
    EXPECT_EQ(lastConnectLine(),
              "reordered=false reason=entry-locked stage=0 promoted=0 failed-last=0 nodes=3");

    // Holding the old client keeps its address in use, so a replacement can't compare equal to it
    // by chance.
    auto client = app::sharedHttpClient();
    host.setStatus("STARTED");  // App's first change from "STOPPED": nothing to retire
    // The status travels from the host through the channel, so the test waits until the provider
    // has seen it before looking at the client.
    ASSERT_TRUE(testsupport::waitUntil([&] { return provider.status() == app::TunnelStatus::Started; }));
    EXPECT_EQ(app::sharedHttpClient(), client);
    time.advance(2s);
    host.setStatus("STOPPED");
    ASSERT_TRUE(testsupport::waitUntil([&] { return provider.status() == app::TunnelStatus::Stopped; }));
    EXPECT_NE(app::sharedHttpClient(), client);
}

}  // namespace

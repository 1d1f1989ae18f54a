// The status event channel on a headless engine, with App's side listening.
#include "host/status_stream.h"

#include "tests/host/bridge_fixture.h"

namespace {

using namespace platform::toolkit;
using platform::netext::Profile;
using platform::netext::VpnStatus;
using testsupport::kSysexProvider;
using testsupport::StatusListener;

// Two sources feed the counter and the listener checked here: App's side subscribing to the event
// channel, and status changes of a profile in the tunnel fake. Both make the stream emit
// statusWanted, which asks its owner for a status and sends none by itself. The tests play that
// owner by calling send.
class StatusStreamTest : public testsupport::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        stream = std::make_unique<host::StatusStream>(tunnels);
        QObject::connect(stream.get(), &host::StatusStream::statusWanted, [this] { ++wanted; });
        stream->open(engine.messenger());
    }
    void TearDown() override {
        // The stream was opened on the engine's messenger, so it goes before the base fixture is
        // torn down.
        stream.reset();
        BridgeTest::TearDown();
    }
    Profile profile(const std::string& id) { return *tunnels->system().find(id); }

    std::unique_ptr<host::StatusStream> stream;
    int wanted = 0;
};

TEST_F(StatusStreamTest, AListenerAsksForTheStatusAndReceivesWhatIsSent) {
    // This one is dropped, not kept for later: three sends are made in this test and two texts
    // arrive.
    stream->send(VpnStatus::Connected);  // nobody listens yet
    StatusListener app;
    app.listen(status);
    // The subscription reaches the host asynchronously. Sending before the count rises could lose
    // the events as above.
    ASSERT_TRUE(testsupport::waitUntil([&] { return wanted == 1; }));
    stream->send(VpnStatus::Connected);
    stream->send(VpnStatus::Disconnecting);
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.texts.size() == 2; }));
    EXPECT_EQ(app.events[0], EncodableValue(EncodableMap{{"type", "status"}, {"data", "STARTED"}}));
    EXPECT_EQ(app.texts, (std::vector<std::string>{"STARTED", "STOPPING"}));

    // Closed: a new listener finds nobody serving the channel.
    stream->close();
    std::optional<MethodError> refused;
    auto later = status.listen({}, {.onError = [&](const MethodError& e) { refused = e; }});
    ASSERT_TRUE(testsupport::waitUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(refused->code, "not_implemented");
    // The refused listener never reached the stream, so it did not ask for a status.
    EXPECT_EQ(wanted, 1);
}

TEST_F(StatusStreamTest, FollowsOnlyTheObservedProfilesConnection) {
    const std::string a = addProfile(kSysexProvider, VpnStatus::Disconnected);
    const std::string b = addProfile(kSysexProvider, VpnStatus::Disconnected);
    // Returns the running total, not the increase, and reads it straight after the change without
    // waiting. The totals below go 0, 1, 1, 2, 2, 2.
    auto change = [&](const std::string& id, VpnStatus to) {
        tunnels->system().setStatus(id, to);
        return wanted;
    };
    stream->observeVPNStatus(profile(a));
    EXPECT_EQ(change(b, VpnStatus::Connecting), 0);
    EXPECT_EQ(change(a, VpnStatus::Connecting), 1);

    stream->observeVPNStatus(profile(b));  // in place of a
    EXPECT_EQ(change(a, VpnStatus::Connected), 1);
    EXPECT_EQ(change(b, VpnStatus::Connected), 2);

    // The result tells whether an observer was there to remove, so a second call gives false.
    EXPECT_TRUE(stream->removeObserver());
    EXPECT_FALSE(stream->removeObserver());
    EXPECT_EQ(change(b, VpnStatus::Disconnecting), 2);
    // Observing no profile is allowed and leaves nothing to remove.
    stream->observeVPNStatus(std::nullopt);
    EXPECT_FALSE(stream->removeObserver());
    EXPECT_EQ(change(a, VpnStatus::Disconnecting), 2);
}

}  // namespace

// The start queue over its real parts (activation, profile, configuration
// store) against the in-process system VPN fake, reached through a method
// channel of its own, in virtual time.
#include "host/start_queue.h"

#include "host/config_store.h"
#include "host/sysext_activation.h"
#include "host/vpn_profile.h"
#include "tests/host/bridge_fixture.h"

namespace {

using namespace platform::toolkit;
using namespace std::chrono_literals;
using platform::netext::FakeOperation;
using testsupport::kSysexGroup;
using testsupport::kSysexProvider;

// Each start call goes from the App side of a method channel to a handler here, which hands its
// config text and its pending reply to the queue under test. The queue then works through the
// activation, the profile, the configuration store and the tunnel fake. Tests move virtual time
// forward until the replies arrive, then compare them with what the fakes recorded. Parts are
// built before the queue and torn down after it.
class StartQueueTest : public testsupport::BridgeTest {
protected:
    using Reply = std::shared_ptr<std::optional<MethodReply>>;

    // Empty until the call is answered, so a waiting start can be told from one answered with an
    // error.
    void SetUp() override {
        BridgeTest::SetUp();
        activation = std::make_unique<host::SysextActivation>(
            bundle, true, host::SysextActivation::Names{"Kestrune", "Kestrune Tunnel"}, desktop.desktop());
        profile = std::make_unique<host::VpnProfile>(tunnels, kSysexProvider, "Kestrune");
        queue = std::make_unique<host::StartQueue>(
            host::StartQueue::Parts{tunnels, *activation, *profile, config, true});
        QObject::connect(queue.get(), &host::StartQueue::profileReady,
                         [this] { ready.push_back(profile->current()->id); });
        // The method name is not looked at: each call that arrives counts as a start. Once a test
        // has reset the queue, later calls get notImplemented instead of reaching a null pointer.
        served.setMethodCallHandler([this](const MethodCall& call, MethodResult result) {
            if (!queue) return result.notImplemented();
            queue->startVPN(*call.arguments.find("config")->getIf<std::string>(), std::move(result));
        });
    }
    void TearDown() override {
        // The handler captures this fixture and uses the queue, so it is removed first. The queue
        // goes next, because it was built over the objects that profile and activation own.
        served.setMethodCallHandler({});
        queue.reset();
        profile.reset();
        activation.reset();
        BridgeTest::TearDown();
    }
    // True once every reply is in, false when `within` of virtual time passes first. One
    // unanswered start is enough for false, so a false result does not say which one is waiting.
    bool answered(const std::vector<Reply>& replies, base::Millis within = 2s) {
        return time.advanceUntil(
            [&] {
                return std::all_of(replies.begin(), replies.end(),
                                   [](const Reply& r) { return r->has_value(); });
            },
            within);
    }

    testsupport::VirtualTime time;
    host::ConfigStore config{kSysexGroup};
    std::unique_ptr<host::SysextActivation> activation;
    std::unique_ptr<host::VpnProfile> profile;
    std::unique_ptr<host::StartQueue> queue;
    MethodChannel served{&engine.messenger(), "com.dravick.kestrune/core"};
    // The current profile's id at each profileReady signal, so repeats show the same profile being
    // used again.
    std::vector<std::string> ready;
};

TEST_F(StartQueueTest, StartsAreServedInTurnEachWithItsOwnRecord) {
    std::vector<std::string> order;
    for (const char* config : {"A", "B"})
        core.invokeMethod("startOstrel", EncodableMap{{"config", config}},
                          [&order, config](const MethodReply& r) {
                              order.push_back(std::string(config) + (r.isSuccess() ? ":true" : ":error"));
                          });
    ASSERT_TRUE(time.advanceUntil([&] { return order.size() == 2; }, 3s));
    EXPECT_EQ(order, (std::vector<std::string>{"A:true", "B:true"}));
    // B finds the extension already active from A's start, so no second request is submitted.
    EXPECT_EQ(extensions->submitted().size(), 1u);
    ASSERT_EQ(tunnels->system().profiles().size(), 1u);
    const std::string id = tunnels->system().profiles()[0].id;
    EXPECT_EQ(ready, (std::vector<std::string>{id, id}));
    const auto& starts = tunnels->system().starts();
    ASSERT_EQ(starts.size(), 2u);
    // Each start carries its own record, while the store keeps just the last one: B has replaced A
    // there by the end.
    EXPECT_EQ(starts[0].options, (base::Json{{"config", "A"}}));
    EXPECT_EQ(starts[1].options, (base::Json{{"config", "B"}}));
    EXPECT_EQ(suite()->getText(host::ConfigStore::kConfigKey), "B");
}

TEST_F(StartQueueTest, AFailedStartLetsTheNextOneGo) {
    // The failure is used up by A's start, so B's goes through without any reset. The fake does
    // not list the failed attempt, which leaves B's as the single recorded start.
    tunnels->system().failNext(FakeOperation::Start, {"netextd", 2, "not enabled"});
    const std::vector<Reply> replies{startLater("A"), startLater("B")};
    ASSERT_TRUE(answered(replies));
    EXPECT_EQ(replies[0]->value().error(), (MethodError{"START_ERROR", "not enabled", {}}));
    EXPECT_EQ(replies[1]->value().value(), EncodableValue(true));
    ASSERT_EQ(tunnels->system().starts().size(), 1u);
    EXPECT_EQ(tunnels->system().starts()[0].options, (base::Json{{"config", "B"}}));
}

TEST_F(StartQueueTest, TheQueueGoingAnswersEveryWaitingStartOnce) {
    extensions->setScript(script(std::nullopt, true));
    const std::vector<Reply> replies{startLater("A"),
                                     startLater("B")};  // A awaits the approval, B waits behind it
    // Running 100 ms lets A get as far as the approval wait before the queue is destroyed.
    EXPECT_FALSE(answered(replies, 100ms));
    queue.reset();
    // The replies still travel back over the channel after the reset, so time has to move before
    // they can be read.
    ASSERT_TRUE(answered(replies));
    for (const Reply& reply : replies)
        EXPECT_EQ(reply->value().error(), (MethodError{"NO_BRIDGE", "Bridge deallocated", {}}));

    // The approval that comes afterwards starts nothing.
    extensions->finish(platform::sysext::ActivationResult::Completed);
    time.advance(1s);
    // A was stopped before the profile step, so not even an unused profile is left behind.
    EXPECT_TRUE(tunnels->system().profiles().empty());
    EXPECT_TRUE(ready.empty());
}

}  // namespace

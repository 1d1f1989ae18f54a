// The start road, the stop and the profile life cycle, against the in-process
// system VPN fake, in virtual time.
#include "tests/host/bridge_fixture.h"

namespace {

using namespace platform::toolkit;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::netext::FakeOperation;
using platform::netext::VpnStatus;
using testsupport::kStoreGroup;
using testsupport::kStoreProvider;
using testsupport::kSysexProvider;

// A start is answered later through a callback, so a test holds a shared slot (Reply) that stays
// empty until the answer comes and moves virtual time until it is filled. The slot is shared
// because the callback and the test can each outlive the other's use of it.
class TunnelTest : public testsupport::BridgeTest {
protected:
    using Reply = std::shared_ptr<std::optional<MethodReply>>;

    // False means the slot was still empty when the virtual time ran out. The clock has moved on
    // by then, so a test can first show that no answer has come and then go on waiting from that
    // moment.
    bool answered(const Reply& reply, base::Millis within = base::Millis(2000)) {
        return time.advanceUntil([&] { return reply->has_value(); }, within);
    }
    // An answer that never comes is recorded as a failure, and a default reply is returned instead
    // of reading an empty optional.
    MethodReply startAndWait(const std::string& config) {
        Reply reply = startLater(config);
        EXPECT_TRUE(answered(reply)) << config;
        return reply->value_or(MethodReply{});
    }
    // Needs at least one profile, since front() has nothing to return from an empty list. The
    // result refers into the system's own list, so fetch it again after a profile is added or
    // removed.
    const platform::netext::Profile& onlyProfile() {
        EXPECT_EQ(tunnels->system().profiles().size(), 1u);
        return tunnels->system().profiles().front();
    }
    static MethodError channelError(const std::string& code, const std::string& message) {
        return MethodError{code, message, {}};
    }

    // As a member of the derived class, the virtual clock is built after the BridgeTest base but
    // before SetUp() and the test body run.
    testsupport::VirtualTime time;
};

const EncodableValue kTrue(true);

// With no profile in the system, a start has to create one, save it, reload it and then start the
// tunnel. The test follows one configuration to the places it ends up: the profile, the start
// options and the suite.
TEST_F(TunnelTest, FirstStartCreatesTheProfileWithTheHandoff) {
    startBridge();
    testsupport::StatusListener app;
    app.listen(status);
    const std::string config = R"({"outbounds":[{"type":"vless","uuid":"secret-uuid-7f3a"}]})";

    const MethodReply reply = startAndWait(config);
    ASSERT_TRUE(reply.isSuccess()) << reply.debugString();
    EXPECT_EQ(reply.value(), kTrue);

    // The configuration travels as one string under "config", not as nested JSON. The same object
    // is expected in the saved profile and in the start options.
    const base::Json handoff{{"config", config}};
    const auto& profile = onlyProfile();
    EXPECT_EQ(profile.localizedDescription, "Kestrune");
    EXPECT_TRUE(profile.enabled);
    ASSERT_TRUE(profile.protocol);
    EXPECT_EQ(profile.protocol->providerBundleIdentifier, kSysexProvider);
    EXPECT_EQ(profile.protocol->serverAddress, "Kestrune");
    EXPECT_EQ(profile.protocol->providerConfiguration, handoff);
    ASSERT_EQ(tunnels->system().starts().size(), 1u);
    EXPECT_EQ(tunnels->system().starts()[0].options, handoff);
    ASSERT_TRUE(bridge->vpnManager());
    EXPECT_EQ(bridge->vpnManager()->id, profile.id);
    for (const char* line : {"No existing configurations found, creating new one",
                             "Manager saved, reloading to get system-assigned instance",
                             "Manager successfully created and ready", "startVPNTunnel() call succeeded"})
        EXPECT_TRUE(logs.contains(line)) << line;

    // The copy of the configuration lies in a suite only the user can read, and
    // the log tells its length, never its content.
    auto defaults = suite();
    EXPECT_EQ(defaults->getText(host::HostBridge::kConfigKey), config);
    // Masking keeps just the group and other bits: 0600 leaves nothing, while 0640 would leave
    // 0040 and fail.
    const auto mode = fs::status(defaults->file()).permissions();
    EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // The length is the string's size in bytes, 58 for this configuration.
    EXPECT_TRUE(logs.contains("Saved config to UserDefaults, length: " + std::to_string(config.size())));
    // The uuid serves as a marker: if the configuration were logged, whole or in part around it,
    // this count would rise above zero.
    EXPECT_EQ(logs.count("secret-uuid-7f3a"), 0u);

    // The new profile is followed: its connection reaches App.
    ASSERT_TRUE(time.advanceUntil([&] { return !app.texts.empty() && app.texts.back() == "STARTED"; }, 1s));
    EXPECT_EQ(call("getOstrelStatus").value(), EncodableValue("STARTED"));
}

// The profile differs from what a start wants in its enabled flag, name and configuration. A
// refresh must correct all three and keep the id, so that no second profile appears.
TEST_F(TunnelTest, ExistingProfileIsRefreshedWithTheNewHandoff) {
    bundle.displayName = "Kestrune Beta";
    const std::string id = addProfile(kSysexProvider, VpnStatus::Disconnected, {{"config", "old"}});
    tunnels->system().profiles()[0].enabled = false;
    tunnels->system().profiles()[0].localizedDescription = "Renamed";
    startBridge();
    ASSERT_TRUE(suite()->setText(host::HostBridge::kStatusKey, "STARTING"));

    EXPECT_EQ(startAndWait("new").value(), kTrue);
    const auto& profile = onlyProfile();
    EXPECT_EQ(profile.id, id);
    EXPECT_TRUE(profile.enabled);
    EXPECT_EQ(profile.localizedDescription, "Kestrune Beta");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(profile.protocol->providerConfiguration, (base::Json{{"config", "new"}}));
    EXPECT_EQ(tunnels->system().starts().at(0).options, (base::Json{{"config", "new"}}));
    for (const char* line :
         {"Found 1 VPN configuration(s)", "- Bundle ID: com.dravick.kestrune.direct.sluiceway",
          "Found existing configuration, refreshing with loadFromPreferences",
          "Existing configuration refreshed and ready", "Clearing stale status: STARTING"})
        EXPECT_TRUE(logs.contains(line)) << line;
    // The stale status must be gone from the suite, not just replaced by another value.
    EXPECT_FALSE(suite()->contains(host::HostBridge::kStatusKey));
}

// A refresh loads the profile and then saves it. A failure in either step leads to the same
// fallback, and the caller still gets true.
TEST_F(TunnelTest, FailedRefreshFallsBackToAFreshProfile) {
    const std::pair<FakeOperation, const char*> cases[] = {
        {FakeOperation::Load, "Error refreshing configuration: gone"},
        {FakeOperation::Save, "Error saving refreshed configuration: gone"},
    };
    for (const auto& [operation, line] : cases) {
        SCOPED_TRACE(line);
        // The fake system lives through both rounds. Without this, the second round would end with
        // more than the two profiles expected below.
        tunnels->system().profiles().clear();
        addProfile(kSysexProvider, VpnStatus::Disconnected);
        startBridge();
        // Set after the bridge has started, right before the call it is meant for. It fails one
        // call: in the Save round the fresh profile is saved by a later call, which must succeed.
        tunnels->system().failNext(operation, {"netextd", 3, "gone"});
        EXPECT_EQ(startAndWait("{}").value(), kTrue);
        EXPECT_TRUE(logs.contains(line));
        EXPECT_TRUE(logs.contains("Falling back to creating fresh configuration"));
        // The fresh profile is the one started; the old one is left as it was.
        ASSERT_EQ(tunnels->system().profiles().size(), 2u);
        // Starts pile up over the rounds, so the newest is taken from the back. Index 1 is the
        // fresh profile, appended after the old one.
        EXPECT_EQ(tunnels->system().starts().back().profileId, tunnels->system().profiles()[1].id);
    }
}

// None of the three profiles fits this packaging's provider: one names another, one has an empty
// identifier and one is no tunnel provider profile. All count as leftovers, even the connected
// one.
TEST_F(TunnelTest, LeftoverProfilesAreRemovedBeforeANewOneIsMade) {
    addProfile(kStoreProvider, VpnStatus::Connected);  // the other packaging's
    addProfile("", VpnStatus::Disconnected);
    platform::netext::Profile plain;  // not a tunnel provider profile
    plain.localizedDescription = "Other";
    tunnels->system().save(plain);
    startBridge();
    tunnels->system().failNext(FakeOperation::Remove, {"netextd", 9, "cannot write"});

    EXPECT_EQ(startAndWait("{}").value(), kTrue);
    // The last line is logged although one removal failed, so it marks the end of the attempts and
    // not their success.
    for (const char* line : {"Found 3 VPN configuration(s)", "- Bundle ID: com.dravick.kestrune.service",
                             "- Bundle ID: nil", "Found 3 leftover VPN configuration(s), removing them",
                             "Error removing old configuration: cannot write",
                             "All old configurations removed, creating fresh one"})
        EXPECT_TRUE(logs.contains(line)) << line;
    // Three profiles are found but two identifiers are listed: the empty one shows as nil, and the
    // plain profile gets no such line.
    EXPECT_EQ(logs.count("- Bundle ID: "), 2u);
    // The one whose removal failed stays; the creation went on.
    const auto& profiles = tunnels->system().profiles();
    // Three leftovers less two removed, plus the new one, makes two. The new one is last.
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[1].protocol->providerBundleIdentifier, kSysexProvider);
    EXPECT_EQ(bridge->vpnManager()->id, profiles[1].id);
}

// The bridge still holds the profile from the first start when it vanishes from the system. The
// next start must drop that cached profile, pause, and only then look for profiles and create one.
TEST_F(TunnelTest, ProfileDeletedByTheUserIsMadeAgainAfterAPause) {
    startBridge();
    ASSERT_EQ(startAndWait("first").value(), kTrue);
    const std::string first = bridge->vpnManager()->id;
    tunnels->system().remove(first);
    // The first start also logged that it found no configurations. Left in place, that line would
    // break the check made during the pause and make the one after it meaningless.
    logs.clear();

    Reply reply = startLater("second");
    // The pause lasts longer than 450 ms. The checks that follow run in the middle of it, when the
    // cleanup is done but the search for profiles has not begun.
    EXPECT_FALSE(answered(reply, base::Millis(450)));
    for (const char* line : {"Configuration was manually deleted, cleaning up cache",
                             "Stopping VPN connection (current status: 0)", "Removing status observer",
                             "Waiting for system VPN state cleanup..."})
        EXPECT_TRUE(logs.contains(line)) << line;
    EXPECT_FALSE(logs.contains("No existing configurations found"));

    ASSERT_TRUE(answered(reply));
    EXPECT_EQ(reply->value().value(), kTrue);
    EXPECT_TRUE(logs.contains("No existing configurations found, creating new one"));
    const auto& profile = onlyProfile();
    EXPECT_NE(profile.id, first);
    EXPECT_EQ(profile.protocol->providerConfiguration, (base::Json{{"config", "second"}}));
    EXPECT_EQ(tunnels->system().starts().back().profileId, profile.id);
}

// Each running state, whether connecting, connected or reasserting, must lead to a stop request
// and a wait before the new start. One profile serves all three rounds.
TEST_F(TunnelTest, RunningConnectionIsStoppedAndAwaitedBeforeTheStart) {
    const std::pair<VpnStatus, const char*> cases[] = {{VpnStatus::Connecting, "(status: 2)"},
                                                       {VpnStatus::Connected, "(status: 3)"},
                                                       {VpnStatus::Reasserting, "(status: 4)"}};
    const std::string id = addProfile(kSysexProvider, VpnStatus::Disconnected);
    startBridge();
    std::size_t stops = 0;
    for (const auto& [running, text] : cases) {
        SCOPED_TRACE(text);
        tunnels->system().setStatus(id, running);
        logs.clear();
        // The status text doubles as the configuration, so the options of the last start show
        // which round they belong to.
        Reply reply = startLater(text);
        // The stop is asked for at once; the start waits for the next poll that sees it down.
        EXPECT_FALSE(answered(reply, base::Millis(250)));
        // Stop requests add up over the rounds, so the expected count goes 1, 2, 3: exactly one
        // new request for each round.
        EXPECT_EQ(tunnels->system().stops().size(), ++stops);
        EXPECT_TRUE(
            logs.contains(std::string("Detected stale connection ") + text + ", stopping before restart"));
        ASSERT_TRUE(answered(reply));
        EXPECT_EQ(reply->value().value(), kTrue);
        EXPECT_TRUE(logs.contains("Connection reached disconnected state"));
        EXPECT_EQ(tunnels->system().starts().back().options, (base::Json{{"config", text}}));
        tunnels->system().setStatus(id, VpnStatus::Disconnected);
    }
}

TEST_F(TunnelTest, DisconnectingConnectionIsAwaitedAtMostFiveSeconds) {
    addProfile(kSysexProvider, VpnStatus::Disconnecting);  // never finishes going down
    startBridge();
    Reply reply = startLater("{}");
    // Still waiting at 4900 ms and answered by 5500 ms at the latest, which brackets the
    // five-second limit and leaves room for a poll.
    EXPECT_FALSE(answered(reply, base::Millis(4900)));
    EXPECT_TRUE(logs.contains("Detected stale connection (status: disconnecting), waiting before start"));
    EXPECT_TRUE(tunnels->system().stops().empty());  // no stop request: it is already going down
    ASSERT_TRUE(answered(reply, base::Millis(600)));
    // Running out of time is no error: the start goes ahead although the connection never reported
    // itself down.
    EXPECT_EQ(reply->value().value(), kTrue);
    EXPECT_TRUE(logs.contains("Timeout waiting for disconnected state, proceeding anyway"));
}

// One bridge goes through all four failures, so a failed start must not block the next. App gets
// the system's message unchanged, under MANAGER_INIT_ERROR for the steps that prepare the profile
// and START_ERROR for the start itself; the system's domain and number are not passed on.
TEST_F(TunnelTest, FailuresOfTheRoadReachAppAsChannelErrors) {
    startBridge();
    struct Case {
        FakeOperation operation;
        platform::netext::Error error;
        MethodError answer;
        const char* line;
    };
    // In this order: the reload failure leaves a saved profile that the start error case refreshes.
    const Case cases[] = {
        {FakeOperation::LoadAll,
         {"netextd", 4, "link closed"},
         channelError("MANAGER_INIT_ERROR", "link closed"),
         "Error loading service manager: link closed"},
        {FakeOperation::Save,
         {"netextd", 9, "cannot write"},
         channelError("MANAGER_INIT_ERROR", "cannot write"),
         "Error saving Service manager: cannot write"},
        {FakeOperation::Load,
         {"netextd", 3, "removed"},
         channelError("MANAGER_INIT_ERROR", "removed"),
         "Error reloading manager: removed"},
        {FakeOperation::Start,
         {"netextd", 2, "not enabled"},
         channelError("START_ERROR", "not enabled"),
         "ERROR starting Service: not enabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        logs.clear();
        tunnels->system().failNext(c.operation, c.error);
        const MethodReply reply = startAndWait("{}");
        ASSERT_TRUE(reply.isError()) << reply.debugString();
        EXPECT_EQ(reply.error(), c.answer);
        EXPECT_TRUE(logs.contains(c.line));
        // That one line carries no "[HostBridge] " prefix.
        for (const auto& r : logs.records())
            if (r.text.starts_with("Error loading service manager")) {
                EXPECT_EQ(r.tag, "");
            }
    }
    EXPECT_EQ(suite()->getText(host::HostBridge::kStatusKey), "STOPPED");
    // The refused start is not listed either, as the fake records just the starts it accepts.
    EXPECT_TRUE(tunnels->system().starts().empty());
}

// Both starts are sent before time moves, so B arrives while A is unfinished. Served together,
// both could find no profile and each create one; in turn, B finds and refreshes the profile A
// made.
TEST_F(TunnelTest, StartsThatOverlapAreServedInTurnWithOneProfile) {
    startBridge();
    std::vector<std::string> order;
    auto track = [&](const std::string& config) {
        // Called directly because the order of the answers matters. The callback copies config,
        // which is gone once track returns, but refers to order, which must outlive both answers.
        core.invokeMethod("startOstrel", EncodableMap{{"config", config}},
                          [&order, config](const MethodReply& r) {
                              order.push_back(config + (r.isSuccess() ? ":true" : ":" + r.debugString()));
                          });
    };
    track("A");
    track("B");
    ASSERT_TRUE(time.advanceUntil([&] { return order.size() == 2; }, 3s));
    EXPECT_EQ(order, (std::vector<std::string>{"A:true", "B:true"}));
    EXPECT_EQ(logs.count("No existing configurations found, creating new one"), 1u);
    const auto& profile = onlyProfile();
    // The profile and the suite keep the last configuration, while each start got its own in its
    // options.
    EXPECT_EQ(profile.protocol->providerConfiguration, (base::Json{{"config", "B"}}));
    const auto& starts = tunnels->system().starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].options, (base::Json{{"config", "A"}}));
    EXPECT_EQ(starts[1].options, (base::Json{{"config", "B"}}));
    EXPECT_EQ(suite()->getText(host::HostBridge::kConfigKey), "B");
}

// This packaging asks for no extension activation and puts the configuration neither in the
// profile nor in the start options. It is written to the store group's suite instead.
TEST_F(TunnelTest, StorePackagingStartsWithoutActivationOrOptions) {
    setSystemExtensionEmbedded(false);
    bundle.displayName = "Kestrune Beta";  // the store packaging keeps its own name
    addProfile(kStoreProvider, VpnStatus::Disconnected, {{"config", "kept"}});
    startBridge();

    EXPECT_EQ(startAndWait("{\"store\":1}").value(), kTrue);
    EXPECT_TRUE(extensions->submitted().empty());
    const auto& profile = onlyProfile();
    EXPECT_EQ(profile.localizedDescription, "Kestrune");
    // No record: the stored provider configuration stays, and the start has no options.
    EXPECT_EQ(profile.protocol->providerConfiguration, (base::Json{{"config", "kept"}}));
    EXPECT_TRUE(tunnels->system().starts().at(0).options.is_null());
    EXPECT_EQ(suite(kStoreGroup)->getText(host::HostBridge::kConfigKey), "{\"store\":1}");

    // A fresh profile of the store packaging carries no provider configuration either.
    tunnels->system().remove(profile.id);
    // The profile reference above went stale with the removal, so the checks that follow fetch the
    // profile anew.
    EXPECT_EQ(startAndWait("{}").value(), kTrue);
    EXPECT_TRUE(onlyProfile().protocol->providerConfiguration.is_null());
    EXPECT_EQ(onlyProfile().protocol->providerBundleIdentifier, kStoreProvider);
}

TEST_F(TunnelTest, StopAsksTheSystemAndAnswersAtOnce) {
    startBridge();
    const MethodReply none = call("stopOstrel");
    ASSERT_TRUE(none.isError());
    EXPECT_EQ(none.error(), channelError("NO_MANAGER", "Ostrel manager not initialized"));

    ASSERT_EQ(startAndWait("{}").value(), kTrue);
    // The start is answered before the connection is up, so the test waits for the status before
    // it stops the tunnel.
    ASSERT_TRUE(
        time.advanceUntil([&] { return call("getOstrelStatus").value() == EncodableValue("STARTED"); }, 1s));
    EXPECT_EQ(call("stopOstrel").value(), kTrue);
    EXPECT_EQ(tunnels->system().stops().size(), 1u);
    // True came back before the tunnel was down. It means the request was made, and the status
    // tells when it has taken effect.
    ASSERT_TRUE(
        time.advanceUntil([&] { return call("getOstrelStatus").value() == EncodableValue("STOPPED"); }, 1s));
    // Already stopped: still true.
    EXPECT_EQ(call("stopOstrel").value(), kTrue);
}

// A start must be answered even if the bridge is destroyed first, whichever step it had reached:
// waiting for approval, queued, or waiting for a stale connection.
TEST_F(TunnelTest, StartsAnswerNoBridgeWhenTheBridgeGoes) {
    // Waiting for the user's approval, and queued behind that start.
    extensions->setScript(script(std::nullopt, true));
    startBridge();
    Reply waiting = startLater("A");
    Reply queued = startLater("B");
    EXPECT_FALSE(answered(waiting, base::Millis(100)));
    bridge.reset();
    for (const Reply& reply : {waiting, queued}) {
        ASSERT_TRUE(answered(reply));
        EXPECT_EQ(reply->value().error(), channelError("NO_BRIDGE", "Bridge deallocated"));
    }

    // In the middle of the wait for a stale connection.
    extensions->setScript(script(platform::sysext::ActivationResult::Completed));
    // This connection never goes down, so the start stays in its wait until the bridge is gone.
    addProfile(kSysexProvider, VpnStatus::Disconnecting);
    startBridge();
    Reply road = startLater("C");
    EXPECT_FALSE(answered(road, base::Millis(1000)));
    bridge.reset();
    // The answer must come within 2000 ms, at most 3000 ms after the start. That is before the
    // five-second wait could end, so it is the bridge's going that brings it.
    ASSERT_TRUE(answered(road));
    EXPECT_EQ(road->value().error(), channelError("NO_BRIDGE", "Bridge deallocated"));
}

}  // namespace

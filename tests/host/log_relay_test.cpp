// The extension's log relay against the in-process system VPN fake, in
// virtual time: pulls, the cursor, App's "debug.log" and the stop-reason line;
// through the bridge, and on its own, given the statuses directly.
#include "host/log_relay.h"

#include <deque>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/async.h"
#include "host/vpn_profile.h"
#include "tests/host/bridge_fixture.h"

namespace {

using namespace std::chrono_literals;
using platform::netext::Error;
using platform::netext::FakeOperation;
using platform::netext::FakeTunnelService;
using platform::netext::Outcome;
using platform::netext::VpnStatus;
using testsupport::kStoreProvider;
using testsupport::kSysexGroup;
using testsupport::kSysexProvider;

// Records every pull the bridge sends, also those the system refuses because no
// tunnel runs, and can hold pulls in flight until the test lets them go.
class RelayTunnels : public FakeTunnelService {
public:
    using Answer = Outcome<std::optional<std::string>>;
    std::vector<std::string> sent;
    std::optional<base::Completion<bool>> gate;

    QCoro::Task<Answer> sendProviderMessage(std::string profileId, std::string message) override {
        sent.push_back(message);
        if (gate) return held(*gate, std::move(profileId), std::move(message));
        return FakeTunnelService::sendProviderMessage(std::move(profileId), std::move(message));
    }

private:
    QCoro::Task<Answer> held(base::Completion<bool> release, std::string profileId, std::string message) {
        co_await release.wait(base::Millis(600000));
        auto answer =
            co_await FakeTunnelService::sendProviderMessage(std::move(profileId), std::move(message));
        co_return answer;
    }
};

class LogRelayTest : public testsupport::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        relay = std::make_shared<RelayTunnels>();
        tunnels = relay;
        // The extension: scripted replies first, then "nothing new" at the asked cursor.
        relay->system().setMessageHandler([this](const std::string&, const std::string& message) {
            if (!replies.empty()) {
                auto reply = replies.front();
                replies.pop_front();
                return reply;
            }
            return std::optional<std::string>(R"({"next":)" + message.substr(4) + R"(,"lines":[]})");
        });
    }

    // A profile known at launch, its tunnel down.
    void adoptProfile(const char* provider = kSysexProvider) {
        id = addProfile(provider, VpnStatus::Disconnected);
        startBridge();
    }
    void setStatus(VpnStatus status) { tunnels->system().setStatus(id, status); }
    // Lets the answers in flight arrive.
    void settle() {
        (void)time.advanceUntil([] { return false; }, 30ms);
    }
    // Runs until the bridge has sent `count` pulls in all.
    bool pulled(std::size_t count, base::Millis within = 1100ms) {
        return time.advanceUntil([&] { return relay->sent.size() >= count; }, within);
    }
    std::filesystem::path userLog() const { return root / "data" / "containers" / kSysexGroup / "debug.log"; }
    std::string userLogText() const {
        std::ifstream in(userLog(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool userLogHolds(const std::string& fragment, base::Millis within = 1000ms) {
        return time.advanceUntil([&] { return userLogText().find(fragment) != std::string::npos; }, within);
    }

    testsupport::VirtualTime time;
    std::shared_ptr<RelayTunnels> relay;
    std::deque<std::optional<std::string>> replies;
    std::string id;
};

TEST_F(LogRelayTest, PullsEverySecondWhileTheTunnelRunsAndAppendsTheLines) {
    adoptProfile();
    replies = {R"j({"next":42,"lines":["[10:00:00.000] [I] App version: 1.0 (1)","second line"]})j"};

    setStatus(VpnStatus::Connecting);
    ASSERT_TRUE(pulled(1, 10ms)) << "the first pull goes at once";
    EXPECT_EQ(relay->sent[0], "log:0");
    ASSERT_TRUE(userLogHolds("second line"));
    EXPECT_EQ(userLogText(), "[10:00:00.000] [I] App version: 1.0 (1)\nsecond line\n");

    // Connected keeps the running timer: the next pull comes with the tick, not at once.
    setStatus(VpnStatus::Connected);
    time.advance(900ms);
    EXPECT_EQ(relay->sent.size(), 1u);
    ASSERT_TRUE(pulled(2, 200ms));
    EXPECT_EQ(relay->sent[1], "log:42");
    ASSERT_TRUE(pulled(3));
    EXPECT_EQ(relay->sent[2], "log:42") << "an empty answer keeps the cursor where it moved";
    EXPECT_EQ(userLogText(), "[10:00:00.000] [I] App version: 1.0 (1)\nsecond line\n");
}

TEST_F(LogRelayTest, AnswersItCannotUseLeaveTheCursorAndTheFile) {
    adoptProfile();
    replies = {R"({"next":42,"lines":[]})",
               R"({"next":50})",
               R"({"next":"50","lines":["x"]})",
               R"({"next":50.5,"lines":["x"]})",
               R"({"next":50,"lines":["x",7]})",
               R"({"next":50,"lines":"x"})",
               R"(["next",50])",
               "not json",
               std::nullopt};
    const std::size_t bad = replies.size() - 1;
    setStatus(VpnStatus::Connected);
    ASSERT_TRUE(pulled(2));
    for (std::size_t i = 0; i < bad; ++i) {
        ASSERT_TRUE(pulled(3 + i)) << i;
        EXPECT_EQ(relay->sent[2 + i], "log:42") << "after bad answer " << i;
    }
    // A failed send, too, is tried again from the same cursor.
    tunnels->system().failNext(FakeOperation::Message, Error{"netextd", 4, "link closed"});
    ASSERT_TRUE(pulled(relay->sent.size() + 2, 2100ms));
    EXPECT_EQ(relay->sent.back(), "log:42");
    EXPECT_FALSE(std::filesystem::exists(userLog())) << "an answer without lines never creates the file";
}

TEST_F(LogRelayTest, AnEndedRunStopsTheTimerAndAppendsTheStopReason) {
    adoptProfile();
    setStatus(VpnStatus::Connecting);
    setStatus(VpnStatus::Connected);
    ASSERT_TRUE(pulled(2));
    settle();
    tunnels->system().endTunnel(id, Error{"netextd", 5, "The tunnel provider exited unexpectedly"});

    // The final pull goes at once (the system refuses it: the extension is gone).
    ASSERT_TRUE(pulled(3, 10ms));
    ASSERT_TRUE(userLogHolds("Tunnel stopped"));
    const std::string text = userLogText();
    EXPECT_TRUE(std::regex_match(
        text,
        std::regex(
            R"(\[\d\d:\d\d:\d\d\.\d{3}\] \[E\] Tunnel stopped: The tunnel provider exited unexpectedly\n)")))
        << text;
    time.advance(5s);
    EXPECT_EQ(relay->sent.size(), 3u) << "no pulls while no tunnel runs";

    // Another disconnected update does not ask again.
    bridge->sendStatusUpdate();
    settle();
    EXPECT_EQ(userLogText(), text);
}

TEST_F(LogRelayTest, StopsWithoutAReasonLineWhenNoneIsGivenOrTheProfileIsGone) {
    adoptProfile();
    // A clean stop: the system keeps no last disconnect error.
    setStatus(VpnStatus::Connected);
    ASSERT_TRUE(pulled(1, 10ms));
    settle();
    setStatus(VpnStatus::Disconnecting);
    setStatus(VpnStatus::Disconnected);
    ASSERT_TRUE(pulled(2, 10ms));
    time.advance(2s);
    EXPECT_EQ(relay->sent.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(userLog()));

    // A refused start leaves a reason...
    setStatus(VpnStatus::Connecting);
    settle();
    tunnels->system().completeStart(id, Error{"netextd", 5, "refused"});
    ASSERT_TRUE(userLogHolds("Tunnel stopped: refused"));
    const std::string text = userLogText();
    EXPECT_EQ(relay->sent.size(), 4u);

    // ...that a run ending in status 0 (the profile went away) does not repeat.
    setStatus(VpnStatus::Connected);
    settle();
    setStatus(VpnStatus::Invalid);
    EXPECT_EQ(relay->sent.size(), 6u) << "the final pull";
    time.advance(2s);
    EXPECT_EQ(relay->sent.size(), 6u);
    EXPECT_EQ(userLogText(), text);
}

TEST_F(LogRelayTest, ASecondRunIsPulledFromItsFirstLine) {
    adoptProfile();
    replies = {R"({"next":3,"lines":["run 1 a","run 1 b","run 1 c"]})"};
    setStatus(VpnStatus::Connected);
    ASSERT_TRUE(pulled(2));
    EXPECT_EQ(relay->sent[1], "log:3");
    settle();
    tunnels->system().endTunnel(id, std::nullopt);
    ASSERT_TRUE(pulled(3, 10ms));
    settle();

    // The new extension process counts its lines from 0 again.
    replies = {R"({"next":2,"lines":["run 2 a","run 2 b"]})"};
    setStatus(VpnStatus::Connecting);
    ASSERT_TRUE(pulled(4, 10ms));
    EXPECT_EQ(relay->sent[3], "log:0");
    ASSERT_TRUE(userLogHolds("run 2 b"));
    EXPECT_EQ(userLogText(), "run 1 a\nrun 1 b\nrun 1 c\nrun 2 a\nrun 2 b\n");
    ASSERT_TRUE(pulled(5));
    EXPECT_EQ(relay->sent[4], "log:2");
}

TEST_F(LogRelayTest, OnePullAtATime) {
    adoptProfile();
    relay->gate.emplace();
    replies = {R"({"next":1,"lines":["held line"]})"};
    setStatus(VpnStatus::Connected);
    ASSERT_TRUE(pulled(1, 10ms));
    time.advance(3500ms);
    EXPECT_EQ(relay->sent.size(), 1u) << "ticks during a pull are dropped";

    relay->gate->complete(true);
    relay->gate.reset();
    ASSERT_TRUE(userLogHolds("held line", 100ms));
    ASSERT_TRUE(pulled(2));
    EXPECT_EQ(relay->sent[1], "log:1");

    // A run that ends while a pull is in flight drops the final pull; a reply
    // of the ended run that comes after the next run began keeps its lines but
    // not its cursor.
    relay->gate.emplace();
    ASSERT_TRUE(pulled(3));
    replies = {R"({"next":9,"lines":["late line"]})"};
    tunnels->system().endTunnel(id, std::nullopt);
    setStatus(VpnStatus::Connecting);
    EXPECT_EQ(relay->sent.size(), 3u);
    auto gate = *relay->gate;
    relay->gate.reset();
    gate.complete(true);
    ASSERT_TRUE(userLogHolds("late line", 100ms));
    ASSERT_TRUE(pulled(4));
    EXPECT_EQ(relay->sent[3], "log:0");
}

TEST_F(LogRelayTest, TheStorePackagingRelaysNothing) {
    setSystemExtensionEmbedded(false);
    adoptProfile(kStoreProvider);
    setStatus(VpnStatus::Connected);
    time.advance(3s);
    tunnels->system().endTunnel(id, Error{"netextd", 5, "The tunnel provider exited unexpectedly"});
    time.advance(3s);
    EXPECT_TRUE(relay->sent.empty());
    EXPECT_FALSE(
        std::filesystem::exists(root / "data" / "containers" / testsupport::kStoreGroup / "debug.log"));
}

// The relay on its own: the statuses come from the test, the profile from a VpnProfile.
class LogRelayPartTest : public LogRelayTest {
protected:
    void SetUp() override {
        LogRelayTest::SetUp();
        profile = std::make_unique<host::VpnProfile>(tunnels, kSysexProvider, "Kestrune");
        unit = std::make_unique<host::LogRelay>(tunnels, *profile, kSysexGroup);
    }
    void TearDown() override {
        unit.reset();
        profile.reset();
        LogRelayTest::TearDown();
    }
    // A profile whose tunnel runs, so that the system passes pulls on.
    std::string running() { return addProfile(kSysexProvider, VpnStatus::Connected); }

    std::unique_ptr<host::VpnProfile> profile;
    std::unique_ptr<host::LogRelay> unit;
};

TEST_F(LogRelayPartTest, PullsGoToTheProfileInUseAtEachPull) {
    const std::string first = running();
    const std::string second = running();
    unit->updateLogRelay(VpnStatus::Connected);
    time.advance(1500ms);
    EXPECT_TRUE(relay->sent.empty()) << "no profile in use";

    profile->adopt(*tunnels->system().find(first));
    ASSERT_TRUE(pulled(1));
    profile->adopt(*tunnels->system().find(second));
    ASSERT_TRUE(pulled(2));
    const auto& messages = tunnels->system().messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::make_pair(first, std::string("log:0")));
    EXPECT_EQ(messages[1].first, second);
}

TEST_F(LogRelayPartTest, TheStopReasonIsAskedForOnlyWhenARunEnds) {
    id = running();
    profile->adopt(*tunnels->system().find(id));
    tunnels->system().endTunnel(id, Error{"netextd", 5, "refused"});
    // Disconnected without a run before it: nothing to pull, no reason to ask for.
    unit->updateLogRelay(VpnStatus::Disconnected);
    settle();
    EXPECT_TRUE(relay->sent.empty());
    EXPECT_FALSE(std::filesystem::exists(userLog()));

    unit->updateLogRelay(VpnStatus::Connecting);
    EXPECT_EQ(relay->sent.size(), 1u) << "the first pull goes at once";
    settle();
    unit->updateLogRelay(VpnStatus::Disconnected);
    EXPECT_EQ(relay->sent.size(), 2u) << "the final pull";
    ASSERT_TRUE(userLogHolds("Tunnel stopped: refused"));
    const std::string text = userLogText();

    // A second Disconnected ends nothing.
    unit->updateLogRelay(VpnStatus::Disconnected);
    time.advance(2s);
    EXPECT_EQ(relay->sent.size(), 2u);
    EXPECT_EQ(userLogText(), text);
}

TEST(LogPullReply, ReadsOnlyAnIntegerCursorAndALineList) {
    const auto ok = host::parseLogPullReply(R"({"lines":["a",""],"next":-3})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->next, -3);
    EXPECT_EQ(ok->lines, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(host::parseLogPullReply(R"({"next":9223372036854775807,"lines":[]})")->next, INT64_MAX);
    for (const char* bad : {R"({"next":9223372036854775808,"lines":[]})", R"({"next":null,"lines":[]})",
                            R"({"lines":[]})", R"({"next":1,"lines":null})", "", "42"})
        EXPECT_FALSE(host::parseLogPullReply(bad)) << bad;
}

}  // namespace

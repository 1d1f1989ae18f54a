// The same cases against both implementations of the host-side service: the
// in-process fake and netextd with the provider double.
#include <gtest/gtest.h>

#include "tests/platform/netext/harness.h"
#include "tests/support/wait.h"

namespace {

using namespace platform::netext;
using namespace netexttest;
using base::Json;
using testsupport::run;
using testsupport::waitUntil;

// Every status a host reports for one profile, in order.
class StatusLog {
public:
    // The signal carries only the profile's id, so the status is read back from the host inside
    // the handler. This relies on the host changing its status before it signals. Repeated
    // statuses are kept, so a doubled notification shows up in a comparison.
    StatusLog(TunnelService& host, std::string id) {
        QObject::connect(&host, &TunnelService::statusDidChange, &context_,
                         [this, &host, id = std::move(id)](const QString& p) {
                             if (p.toStdString() == id) seen.push_back(host.status(id));
                         });
    }
    std::vector<VpnStatus> seen;

private:
    // The receiver of the connection. It is declared after the vector and so destroyed before it,
    // which cuts the connection while the vector still exists.
    QObject context_;
};

template <typename Harness>
class TunnelServiceContract : public ::testing::Test {
protected:
    // Returns the profile as the service stored it, with the id that extensionProfile leaves
    // empty. If saving fails, the test is marked as failed but goes on with an empty Profile.
    Profile save(TunnelService& host, bool enabled = true) {
        auto saved = run(host.saveProfile(extensionProfile(harness.providerConfiguration(), enabled)));
        EXPECT_TRUE(saved.ok()) << (saved.error ? saved.error->description : "");
        return saved.value.value_or(Profile{});
    }
    bool reaches(TunnelService& host, const std::string& id, VpnStatus status) {
        return waitUntil([&] { return host.status(id) == status; });
    }
    // No error from startTunnel means only that the start was accepted; the connection comes later
    // and is waited for. A failed ASSERT here leaves this helper, not the test that called it.
    void startConnected(TunnelService& host, const std::string& id) {
        auto error = run(host.startTunnel(id, harness.startOptions(Json{{"config", "start-config"}})));
        ASSERT_FALSE(error) << error->description;
        ASSERT_TRUE(reaches(host, id, VpnStatus::Connected));
    }

    // Declared before the harness, so it is in place before the harness is built and remains until
    // the harness is gone.
    testsupport::VirtualTime time;  // no delay of the host side may pass unseen
    Harness harness;
};

using Implementations = ::testing::Types<FakeHarness, NetextdHarness>;
// Gives the typed tests readable suffixes instead of numbers. Any type other than the fake is
// called "Netextd", so a third implementation would need a branch of its own.
class Names {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, FakeHarness> ? "Fake" : "Netextd";
    }
};
TYPED_TEST_SUITE(TunnelServiceContract, Implementations, Names);

TYPED_TEST(TunnelServiceContract, ProfilePersistsAcrossServiceRestarts) {
    Profile saved;
    {
        auto host = this->harness.makeHost();
        saved = this->save(*host);
        ASSERT_FALSE(saved.id.empty());
        saved.localizedDescription = "Renamed";
        // The profile already has an id, so this save updates it; the single entry found after the
        // restart confirms that no second one was made.
        ASSERT_TRUE(run(host->saveProfile(saved)).ok());
    }
    // The first host is already gone here, so what the later host sees must come from storage and
    // not from a live object.
    this->harness.restartService();

    auto later = this->harness.makeHost();
    auto all = run(later->loadAllProfiles());
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all.value->size(), 1u);
    EXPECT_EQ(all.value->front(), saved);
    // A known profile that is not running is Disconnected; Invalid is the answer for one that no
    // longer exists.
    EXPECT_EQ(later->status(saved.id), VpnStatus::Disconnected);
    auto one = run(later->loadProfile(saved.id));
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(*one.value, saved);
}

TYPED_TEST(TunnelServiceContract, RemovedProfileIsGoneAndCannotBeSavedOrStarted) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    // Calls such as this return an optional error, so an empty result means success.
    ASSERT_FALSE(run(host->removeProfile(p.id)));
    EXPECT_TRUE(run(host->loadAllProfiles()).value->empty());
    EXPECT_EQ(run(host->loadProfile(p.id)).error->code, kConfigurationUnknown);
    // A profile with an id that is no longer known is refused, not quietly created again.
    EXPECT_EQ(run(host->saveProfile(p)).error->code, kConfigurationUnknown);
    EXPECT_EQ(run(host->startTunnel(p.id, Json::object()))->code, kConfigurationUnknown);
    EXPECT_EQ(host->status(p.id), VpnStatus::Invalid);
}

TYPED_TEST(TunnelServiceContract, DisabledProfileDoesNotStart) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host, false);
    auto error = run(host->startTunnel(p.id, Json::object()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kConfigurationDisabled);
    // The refusal has to come before the extension is reached, so the journal holds no start.
    EXPECT_TRUE(this->harness.journal().empty());
}

TYPED_TEST(TunnelServiceContract, StartReachesTheExtensionWithOptionsAndProviderConfiguration) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    // Attached after the save and before the start, so the log holds just the changes made by
    // starting.
    StatusLog log(*host, p.id);
    this->startConnected(*host, p.id);

    auto journal = this->harness.journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0]["entry"], "start");
    EXPECT_EQ(journal[0]["options"], (Json{{"config", "start-config"}}));
    EXPECT_EQ(journal[0]["providerConfiguration"], this->harness.providerConfiguration());
    EXPECT_EQ(log.seen, (std::vector<VpnStatus>{VpnStatus::Connecting, VpnStatus::Connected}));
    // A second start of a running tunnel changes nothing.
    EXPECT_FALSE(run(host->startTunnel(p.id, Json::object())));
    EXPECT_EQ(this->harness.journal().size(), 1u);
}

TYPED_TEST(TunnelServiceContract, StopReachesTheExtensionAndEndsCleanly) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    this->startConnected(*host, p.id);
    // Attached once the tunnel is up, so Connecting and Connected are not part of the expected
    // list.
    StatusLog log(*host, p.id);

    host->stopTunnel(p.id);
    ASSERT_TRUE(this->reaches(*host, p.id, VpnStatus::Disconnected));
    EXPECT_EQ(log.seen, (std::vector<VpnStatus>{VpnStatus::Disconnecting, VpnStatus::Disconnected}));
    auto journal = this->harness.journal();
    ASSERT_EQ(journal.size(), 2u);
    // A stop asked for by a host reaches the extension with reason 1; removing a running profile
    // gives 10, as the last test checks.
    EXPECT_EQ(journal[1], (Json{{"entry", "stop"}, {"reason", 1}}));
    auto last = run(host->fetchLastDisconnectError(p.id));
    ASSERT_TRUE(last.ok());
    // There are two levels here: the outer value says that the query worked, and the inner one is
    // empty because a requested stop leaves no error.
    EXPECT_FALSE(*last.value);
}

TYPED_TEST(TunnelServiceContract, ExtensionEndingOnItsOwnLeavesItsLastError) {
    struct Case {
        const char* message;
        Error expected;
    };
    const Case cases[] = {
        {"cancel:server went away", cancelError("server went away")},
        {"crash", serviceError(kProviderFailed, "The tunnel provider exited unexpectedly")},
    };
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    // Both cases use the same profile, so the second also shows that a new start works after such
    // an ending and that the newer error replaces the older one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        this->startConnected(*host, p.id);
        // The crash takes the reply with it; only the outcome counts here.
        run(host->sendProviderMessage(p.id, c.message));
        ASSERT_TRUE(this->reaches(*host, p.id, VpnStatus::Disconnected));
        auto last = run(host->fetchLastDisconnectError(p.id));
        ASSERT_TRUE(last.ok());
        ASSERT_TRUE(*last.value);
        EXPECT_EQ(last.value->value().domain, c.expected.domain);
        EXPECT_EQ(last.value->value().code, c.expected.code);
        EXPECT_EQ(last.value->value().description, c.expected.description);
    }
}

TYPED_TEST(TunnelServiceContract, FailedStartEndsDisconnectedWithTheProvidersError) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    StatusLog log(*host, p.id);
    // Must come before startOptions, because the netextd harness passes the failure on inside the
    // options built there.
    this->harness.failNextStart("no configuration");
    // The start is accepted without an error; the failure happens afterwards in the extension and
    // shows only in the statuses and the last error.
    ASSERT_FALSE(run(host->startTunnel(p.id, this->harness.startOptions(Json{{"config", "x"}}))));
    // The log is watched instead of the status. The profile is Disconnected before the start as
    // well, so waiting for that status could succeed before anything had happened.
    ASSERT_TRUE(waitUntil([&] { return !log.seen.empty() && log.seen.back() == VpnStatus::Disconnected; }));
    EXPECT_NE(std::find(log.seen.begin(), log.seen.end(), VpnStatus::Connecting), log.seen.end());
    EXPECT_EQ(std::find(log.seen.begin(), log.seen.end(), VpnStatus::Connected), log.seen.end());
    EXPECT_EQ(run(host->fetchLastDisconnectError(p.id)).value->value(), startError("no configuration"));
}

TYPED_TEST(TunnelServiceContract, ProviderMessagesRoundTrip) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    EXPECT_EQ(run(host->sendProviderMessage(p.id, "log:0")).error->code, kNotRunning);

    this->startConnected(*host, p.id);
    // Four characters, a zero byte, 0xff and a newline make 7. Without the explicit length the
    // string would end at the zero byte, and the test would miss transports that cut messages at a
    // zero or a newline.
    const std::string binary("log:\0\xff\n", 7);
    EXPECT_EQ(run(host->sendProviderMessage(p.id, "log:0")).value, std::optional<std::string>("echo:log:0"));
    EXPECT_EQ(run(host->sendProviderMessage(p.id, binary)).value,
              std::optional<std::string>("echo:" + binary));
    auto silent = run(host->sendProviderMessage(p.id, "silent"));
    // An extension that gives no answer is a success with an empty value, unlike the kNotRunning
    // error above.
    ASSERT_TRUE(silent.ok());
    EXPECT_FALSE(*silent.value);
}

TYPED_TEST(TunnelServiceContract, StatusNotificationsReachEveryHost) {
    auto first = this->harness.makeHost();
    auto second = this->harness.makeHost();
    Profile p = this->save(*first);
    // The second host did not save the profile, so it loads the profiles before its log is
    // attached.
    ASSERT_TRUE(run(second->loadAllProfiles()).ok());
    StatusLog firstLog(*first, p.id), secondLog(*second, p.id);

    this->startConnected(*first, p.id);
    // Both hosts have to see the connection before the second one stops it; otherwise the stop
    // could overtake the notification and the second log would miss a step.
    ASSERT_TRUE(this->reaches(*second, p.id, VpnStatus::Connected));
    second->stopTunnel(p.id);
    ASSERT_TRUE(this->reaches(*first, p.id, VpnStatus::Disconnected));
    ASSERT_TRUE(this->reaches(*second, p.id, VpnStatus::Disconnected));
    const std::vector<VpnStatus> expected{VpnStatus::Connecting, VpnStatus::Connected,
                                          VpnStatus::Disconnecting, VpnStatus::Disconnected};
    EXPECT_EQ(firstLog.seen, expected);
    EXPECT_EQ(secondLog.seen, expected);
}

TYPED_TEST(TunnelServiceContract, HostStartedLaterAdoptsTheRunningTunnel) {
    std::string id;
    {
        auto host = this->harness.makeHost();
        id = this->save(*host).id;
        // The host is destroyed at the end of this block while the tunnel runs, and only the id is
        // carried out. The tunnel must not depend on the host that started it.
        this->startConnected(*host, id);
    }
    auto later = this->harness.makeHost();
    ASSERT_TRUE(run(later->loadAllProfiles()).ok());
    EXPECT_EQ(later->status(id), VpnStatus::Connected);
    // The reply shows that the later host reaches the running extension and has not merely read a
    // stored status.
    EXPECT_EQ(run(later->sendProviderMessage(id, "ping")).value, std::optional<std::string>("echo:ping"));
    later->stopTunnel(id);
    EXPECT_TRUE(this->reaches(*later, id, VpnStatus::Disconnected));
}

TYPED_TEST(TunnelServiceContract, RemovingARunningProfileStopsItsTunnel) {
    auto host = this->harness.makeHost();
    Profile p = this->save(*host);
    this->startConnected(*host, p.id);
    ASSERT_FALSE(run(host->removeProfile(p.id)));
    // Removal can return before the extension has recorded its stop, so the journal is polled.
    ASSERT_TRUE(waitUntil([&] { return hasEntry(this->harness.journal(), "stop"); }));
    EXPECT_EQ(this->harness.journal().back(), (Json{{"entry", "stop"}, {"reason", 10}}));
    EXPECT_EQ(host->status(p.id), VpnStatus::Invalid);
}

}  // namespace

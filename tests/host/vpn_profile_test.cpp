// The VPN profile on its own against the in-process system VPN fake, in virtual time.
#include "host/vpn_profile.h"

#include "tests/host/bridge_fixture.h"

namespace {

using namespace std::chrono_literals;
using platform::netext::Error;
using platform::netext::FakeOperation;
using platform::netext::Profile;
using platform::netext::VpnStatus;
using testsupport::kStoreProvider;
using testsupport::kSysexProvider;

// The profile object finds, makes or refreshes its entry in the fake system's list, and the tests
// compare that list with the copy given by current(). ensureServiceManager answers asynchronously,
// with no error meaning success, so virtual time must advance before its result is read. The
// vanished signal is counted to show when a profile deleted from outside is noticed.
class VpnProfileTest : public testsupport::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        profile = std::make_unique<host::VpnProfile>(tunnels, kSysexProvider, "Kestrune Beta");
        QObject::connect(profile.get(), &host::VpnProfile::vanished, [this] { ++vanished; });
    }
    void TearDown() override {
        profile.reset();
        BridgeTest::TearDown();
    }
    // Starts ensureServiceManager; `done` tells when it answered.
    base::Shared<std::optional<Error>> ensureLater(std::optional<base::Json> handoff) {
        // Wrapped so that a test can poll done() and peek at the answer while the work is still
        // under way.
        return base::Shared<std::optional<Error>>(profile->ensureServiceManager(std::move(handoff)));
    }
    // Runs the work to its end within 2 s of virtual time. If no answer comes, it returns an error
    // of its own, so callers can compare the result without first checking that there is one.
    std::optional<Error> ensure(std::optional<base::Json> handoff) {
        auto task = ensureLater(std::move(handoff));
        EXPECT_TRUE(time.advanceUntil([&] { return task.done(); }, 2s));
        return task.peek() ? *task.peek() : Error{"test", -1, "no answer"};
    }
    // A reference to the fake's own list, so each call shows the present state and positions shift
    // when a profile is removed.
    const std::vector<Profile>& profiles() { return tunnels->system().profiles(); }

    testsupport::VirtualTime time;
    std::unique_ptr<host::VpnProfile> profile;
    int vanished = 0;
};

TEST_F(VpnProfileTest, OnlyTheFirstOfThisPackagingsProfilesMatches) {
    addProfile(kStoreProvider, VpnStatus::Disconnected);
    Profile plain;  // not a tunnel provider profile
    plain.localizedDescription = "Other";
    tunnels->system().save(plain);
    const std::string first = addProfile(kSysexProvider, VpnStatus::Disconnected);
    addProfile(kSysexProvider, VpnStatus::Disconnected);

    EXPECT_FALSE(profile->matches(profiles()[0]));
    EXPECT_FALSE(profile->matches(profiles()[1]));
    // Indexes 0 and 1 are the other provider's profile and the plain one. Indexes 2 and 3 both
    // match, and the earlier one wins.
    EXPECT_EQ(profile->firstMatching(profiles())->id, first);
    // With no match the result is empty, not the first entry of the list.
    EXPECT_FALSE(profile->firstMatching({profiles()[0], profiles()[1]}));
}

TEST_F(VpnProfileTest, IsMadeThenRefreshedWithTheHandoffItIsGiven) {
    EXPECT_EQ(ensure(base::Json{{"config", "one"}}), std::nullopt);
    ASSERT_EQ(profiles().size(), 1u);
    ASSERT_TRUE(profile->current());
    const std::string id = profile->current()->id;
    EXPECT_EQ(id, profiles()[0].id);
    EXPECT_EQ(profiles()[0].localizedDescription, "Kestrune Beta");
    EXPECT_EQ(profiles()[0].protocol->providerConfiguration, (base::Json{{"config", "one"}}));

    // Without a record the one the system keeps stays.
    tunnels->system().profiles()[0].enabled = false;
    EXPECT_EQ(ensure(std::nullopt), std::nullopt);
    EXPECT_TRUE(profiles()[0].enabled);
    EXPECT_EQ(profiles()[0].protocol->providerConfiguration, (base::Json{{"config", "one"}}));
    EXPECT_EQ(ensure(base::Json{{"config", "two"}}), std::nullopt);
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_EQ(profile->current()->id, id);
    EXPECT_EQ(profile->current()->protocol->providerConfiguration, (base::Json{{"config", "two"}}));
    // Three calls were made: the first created the profile, and the other two refreshed it.
    EXPECT_EQ(logs.count("Existing configuration refreshed and ready"), 2u);
    EXPECT_EQ(vanished, 0);
}

TEST_F(VpnProfileTest, AProfileDeletedOutsideIsForgottenBeforeANewOneIsMade) {
    ASSERT_EQ(ensure(std::nullopt), std::nullopt);
    const std::string first = profile->current()->id;
    tunnels->system().remove(first);

    auto task = ensureLater(std::nullopt);
    // The new profile is made after a pause, which is still running at 450 ms. The checks that
    // follow see the state in between: the old profile is forgotten and no new one is there yet.
    EXPECT_FALSE(time.advanceUntil([&] { return task.done(); }, 450ms));
    EXPECT_EQ(vanished, 1);
    EXPECT_FALSE(profile->current());
    EXPECT_TRUE(logs.contains("Stopping VPN connection (current status: 0)"));
    ASSERT_TRUE(time.advanceUntil([&] { return task.done(); }, 1s));
    // The deletion is not reported as a failure: the same call goes on to make the replacement.
    EXPECT_EQ(*task.peek(), std::nullopt);
    ASSERT_TRUE(profile->current());
    EXPECT_NE(profile->current()->id, first);
}

TEST_F(VpnProfileTest, FailuresAreAnsweredAndTheProfileGoingAwayEndsTheWork) {
    const Error closed{"netextd", 4, "link closed"};
    // Fails the next load only, so the ensure further down succeeds without clearing anything.
    tunnels->system().failNext(FakeOperation::LoadAll, closed);
    // The system's error is handed on unchanged.
    EXPECT_EQ(ensure(std::nullopt), closed);
    EXPECT_FALSE(profile->current());

    // Gone in the pause after a deletion: the answer says so and nothing is made.
    ASSERT_EQ(ensure(std::nullopt), std::nullopt);
    tunnels->system().remove(profile->current()->id);
    auto task = ensureLater(std::nullopt);
    // 100 ms is enough to notice the deletion and enter the pause, but not to leave it.
    EXPECT_FALSE(time.advanceUntil([&] { return task.done(); }, 100ms));
    // The task outlives the object it was started on. When it resumes it must end with an error,
    // without making a profile for an owner that is gone.
    profile.reset();
    ASSERT_TRUE(time.advanceUntil([&] { return task.done(); }, 1s));
    EXPECT_EQ(*task.peek(), (Error{"com.dravick.kestrune", -1, "Bridge deallocated"}));
    EXPECT_TRUE(profiles().empty());
}

}  // namespace

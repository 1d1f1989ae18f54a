// The shared user defaults the host writes for the extension.
#include "host/config_store.h"

#include <fstream>

#include "tests/host/bridge_fixture.h"

namespace {

using host::ConfigStore;
using platform::netext::VpnStatus;
using testsupport::kSysexGroup;

class ConfigStoreTest : public testsupport::BridgeTest {
protected:
    // Built before SetUp moves the data root. That works because the suite is opened at each call,
    // as the test with the blocked root shows.
    ConfigStore store{kSysexGroup};
};

// The text has 21 characters but 22 bytes in UTF-8, since é takes two, so a byte count would fail
// here. The secret itself must not reach the log.
TEST_F(ConfigStoreTest, ConfigurationIsStoredAndOnlyItsLengthInCharactersLogged) {
    const std::string config = R"({"password":"gehéim"})";
    store.storeConfiguration(config);
    EXPECT_EQ(suite()->getText(ConfigStore::kConfigKey), config);
    EXPECT_TRUE(logs.contains("Saved config to UserDefaults, length: 21"));
    EXPECT_EQ(logs.count("gehéim"), 0u);

    store.storeStoppedStatus();
    EXPECT_EQ(suite()->getText(ConfigStore::kStatusKey), "STOPPED");
}

// STARTING or STOPPING is cleared when the connection is Disconnected or Invalid; the same text is
// kept while the connection is up or changing, and STARTED and STOPPED are kept even when it is
// down.
TEST_F(ConfigStoreTest, OnlyATransitionalStatusOfAConnectionThatIsDownIsStale) {
    struct Case {
        VpnStatus status;
        std::optional<std::string> stored;
        bool kept;
    };
    const Case cases[] = {
        {VpnStatus::Disconnected, "STARTING", false}, {VpnStatus::Invalid, "STOPPING", false},
        {VpnStatus::Disconnected, "STARTED", true},   {VpnStatus::Invalid, "STOPPED", true},
        {VpnStatus::Connecting, "STARTING", true},    {VpnStatus::Disconnecting, "STOPPING", true},
        {VpnStatus::Connected, "STOPPING", true},     {VpnStatus::Disconnected, std::nullopt, false},
    };
    auto defaults = suite();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("none") + " at " + std::to_string(static_cast<int>(c.status)));
        if (c.stored)
            ASSERT_TRUE(defaults->setText(ConfigStore::kStatusKey, *c.stored));
        else
            ASSERT_TRUE(defaults->remove(ConfigStore::kStatusKey));
        // Drops the previous case's lines, which could otherwise pass for a clearing in this one.
        logs.clear();
        store.validateAndClearStaleStatus(c.status);
        EXPECT_EQ(defaults->getText(ConfigStore::kStatusKey), c.kept ? c.stored : std::nullopt);
        // With nothing stored, kept is false yet no clearing may be logged, hence the extra check
        // on stored.
        EXPECT_EQ(logs.contains("Clearing stale status: "), c.stored && !c.kept);
    }
}

TEST_F(ConfigStoreTest, ASuiteThatCannotBeOpenedIsLoggedAndSkipped) {
    // A data root that is a file: no suite can be made under it.
    std::ofstream(root / "blocked") << "x";
    platform::setDataRoot(root / "blocked");
    store.storeConfiguration("{}");
    store.storeStoppedStatus();
    store.validateAndClearStaleStatus(VpnStatus::Disconnected);
    // One line for each of the three calls: a failed open is not remembered, and none of them
    // throws.
    EXPECT_EQ(logs.count("cannot open the shared user defaults: "), 3u);
    EXPECT_FALSE(logs.contains("Saved config to UserDefaults"));
}

}  // namespace

/*
 * Runs the app's start-up against a headless engine, a fake host and the fixture's preference
 * store, and checks its order, its log lines, the distribution flag and the restored session. The
 * fixture builds the hooks; those for later stages only append to a shared list of steps, so that
 * list shows which stages ran and in which order. Tests run with these hooks as they are or
 * replace one first. The parameterised suite fills the store, may put a session in memory, then
 * runs start-up and compares the session holder with its row.
 */
#include "app/entry/app_main.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/api/root_client.h"
#include "app/foundation/distribution_channel.h"
#include "app/foundation/startup_trace.h"
#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/secret_store.h"
#include "platform/prefs/secret_store_fake.h"
#include "platform/prefs/store_recovery.h"
#include "platform/toolkit/engine.h"
#include "tests/app/foundation/store_fixture.h"
#include "tests/support/host/fake_host.h"

using namespace std::chrono_literals;
using base::Json;
using platform::toolkit::Engine;
using testsupport::FakeHost;

namespace {

// The helpers and members are public because the free seeding functions and the lambdas of the
// case table call store() from outside the class.
class AppMainTest : public foundationtest::StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        // The client, the distribution flag and the default secret store belong to the process,
        // not to the fixture, so values left by an earlier test would otherwise reach this one.
        app::RootClient::resetInstance();
        app::setDirectDistribution(false);
        platform::setDefaultSecretStore(std::make_shared<platform::FakeSecretStore>());
    }
    void TearDown() override {
        app::RootClient::resetInstance();
        platform::setDefaultSecretStore(nullptr);
        StoreTest::TearDown();
    }

    // The hooks point at the fixture's engine and session and capture this, so they must not
    // outlive the fixture. Each call builds a new set, which lets a test change one hook without
    // affecting the next run.
    app::AppMainHooks hooks() {
        app::AppMainHooks h;
        h.messenger = &engine.appMessenger();
        h.session = &session;
        // The lambda copies this shared_ptr and so keeps the store alive by itself; a plain
        // capture needs a local variable, as a member cannot be captured by name.
        auto store = prefs;
        h.storage.openStore = [store] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        };
        // With no co_await inside, the coroutine records its step and finishes without suspending.
        // It reads this through the closure, so the hook object has to exist until the body has
        // run.
        h.storage.loadRootClientState = [this]() -> QCoro::Task<void> {
            steps.push_back("endpoint");
            co_return;
        };
        h.runStartupSequence = [this] { steps.push_back("start-up sequence"); };
        h.runAppRoot = [this] { steps.push_back("app root"); };
        return h;
    }
    // May be called several times in one test, but steps is not cleared between runs and keeps
    // growing.
    app::StepResult runMain() { return testsupport::run(app::runAppMain(hooks())); }
    // A failed ASSERT leaves only this helper: the failure is recorded and the calling test goes
    // on.
    void store(const char* key, const char* text) { ASSERT_TRUE(prefs->setText(key, text).ok()); }

    // The engine has to be declared before the host, which is built on its messenger; destruction
    // in reverse order then removes the host first.
    Engine engine{Engine::Mode::Headless};
    FakeHost host{engine.messenger()};
    app::BasicSessionHolder session;
    std::vector<std::string> steps;
};

TEST_F(AppMainTest, WritesEachStartupLineOnceAndStartsTheRootAfterStorage) {
    base::LogCapture log;
    ASSERT_TRUE(runMain().ok());
    // The searched text includes the unit in front of the label, so a match needs a log line with
    // a time before it, not just any mention of the label.
    EXPECT_EQ(log.count(" ms  main()"), 1u);
    EXPECT_EQ(log.count(" ms  storage ready"), 1u);
    EXPECT_EQ(steps, (std::vector<std::string>{"endpoint", "start-up sequence", "app root"}));
    EXPECT_EQ(host.callCount("getDistributionChannel"), 1u);
    // The endpoint hook only records its step here, so the room id cannot have come from that
    // hook.
    EXPECT_TRUE(app::RootClient::instance().roomId().has_value());
    const auto& marks = app::StartupTrace::instance().marks();
    // The main() mark is the zero point of the trace; at() throws if the label was never marked.
    EXPECT_EQ(marks.at("main()"), 0);
    EXPECT_TRUE(marks.count("storage ready"));

    // A later mark of a marked label writes nothing and keeps the first detail.
    app::markStartup("first request sent", std::string("GET api.example/v1/user"));
    // Start-up marked this label without a detail, and a repeated mark does not add one
    // afterwards, which is why the details have no entry for it below.
    app::markStartup("storage ready", std::string("again"));
    app::markStartup("first request sent", std::string("POST elsewhere"));
    EXPECT_EQ(log.count("storage ready"), 1u);
    EXPECT_EQ(log.count("  (GET api.example/v1/user)"), 1u);
    EXPECT_FALSE(log.contains("POST elsewhere"));
    EXPECT_EQ(app::StartupTrace::instance().details().at("first request sent"), "GET api.example/v1/user");
    EXPECT_FALSE(app::StartupTrace::instance().details().count("storage ready"));
}

// Only the text "direct" turns the flag on. Other text, null, a number, an error reply and an
// unimplemented method all turn it off, and none of them makes start-up fail.
TEST_F(AppMainTest, DirectDistributionOnlyForDirect) {
    struct Case {
        const char* name;
        std::function<void(FakeHost&)> answer;
        bool direct;
    };
    const Case cases[] = {
        {"direct", [](FakeHost& h) { h.answer("getDistributionChannel", "direct"); }, true},
        {"appstore", [](FakeHost& h) { h.answer("getDistributionChannel", "appstore"); }, false},
        {"none", [](FakeHost& h) { h.answer("getDistributionChannel", nullptr); }, false},
        {"not a text", [](FakeHost& h) { h.answer("getDistributionChannel", std::int32_t(1)); }, false},
        {"an error", [](FakeHost& h) { h.fail("getDistributionChannel", "UNAVAILABLE", "no"); }, false},
        {"no handler", [](FakeHost& h) { h.notImplemented("getDistributionChannel"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite value proves that the run writes the flag: the "appstore" row
        // begins with true and must end with false, so a run that left the flag alone would fail.
        app::setDirectDistribution(!c.direct);
        c.answer(host);
        ASSERT_TRUE(runMain().ok());
        EXPECT_EQ(app::directDistribution(), c.direct);
    }
}

TEST_F(AppMainTest, NoHostOnTheChannelGivesAppStore) {
    // No fake host is attached to this second engine, so the channel question has nobody to answer
    // it; start-up must still finish and clear the flag set below.
    Engine bare{Engine::Mode::Headless};
    app::setDirectDistribution(true);
    auto h = hooks();
    h.messenger = &bare.appMessenger();
    ASSERT_TRUE(testsupport::run(app::runAppMain(h)).ok());
    EXPECT_FALSE(app::directDistribution());
}

// Opening the store comes before the other hooks: when it fails, not even the endpoint step is
// recorded, and the store's error text comes back unchanged as the result.
TEST_F(AppMainTest, AStoreThatCannotOpenStopsBeforeTheAppRoot) {
    auto h = hooks();
    h.storage.openStore = [] {
        return base::Result<std::shared_ptr<platform::PreferenceStore>>::failure("locked");
    };
    base::LogCapture log;
    const auto result = testsupport::run(app::runAppMain(h));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "locked");
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(log.contains("storage ready"));
}

TEST_F(AppMainTest, ADamagedStandardStoreIsReplacedAndTheAppRootStillComes) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::filesystem::path data = std::filesystem::path(root.path().toStdString()) / "data";
    // Points the process's own store at the temporary folder, so the damaged file written below is
    // the one start-up will open.
    platform::setDataRoot(data);
    std::filesystem::create_directories(data);
    {
        // The inner scope closes the stream, which puts the bytes on disk before start-up opens
        // the file. A run of one repeated byte has no SQLite header, so it cannot be read as a
        // database.
        std::ofstream garbage(data / "preferences.sqlite", std::ios::binary);
        garbage << std::string(8192, '\x5a');
    }
    // Drops a default store that may already be open; otherwise start-up could go on using it and
    // never look at the damaged file.
    platform::setDefaultPreferenceStore(nullptr);
    // Written before the run to show that replacing the preferences leaves the secrets alone: the
    // same token is read back at the end.
    ASSERT_TRUE(platform::defaultSecretStore()->writeSecret("auth_token", "tok-kept"));

    auto h = hooks();
    h.storage.openStore = nullptr;  // the process's own store
    const auto result = testsupport::run(app::runAppMain(h));
    // Put back before the assertion on the result, because a failed ASSERT returns at once and
    // would leave the process pointing at a deleted folder.
    platform::setDataRoot({});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(steps, (std::vector<std::string>{"endpoint", "start-up sequence", "app root"}));
    EXPECT_EQ(platform::defaultSecretStore()->readSecret("auth_token").value(), "tok-kept");
    EXPECT_TRUE(platform::takeStandardStoreReset());
}

// One row of the restore table: seed and before prepare the run, the other members are the
// expected state afterwards. The expected user also decides whether the session counts as restored
// at launch.
struct RestoreCase {
    const char* name;
    std::function<void(AppMainTest&)> seed;
    // May be empty; when set, it runs after seeding and before start-up, so it stands for a
    // session that is already in memory.
    std::function<void(app::BasicSessionHolder&)> before;
    std::optional<Json> user;
    std::optional<std::string> token;
    std::optional<std::string> deviceId;
    Json devices;
    // Counts how often the device list was published: 1 for a list that was accepted, 0 when it
    // was absent or refused.
    int devicesPublished;
    Json bonus;
};

// Found by googletest through argument-dependent lookup, so failures print the row's name instead
// of the raw bytes of the struct.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

// Has to match the user text seeded by the rows that expect it, with the id as a number and not as
// text.
const Json kUser = {{"id", 7}, {"email", "a@b.c"}};

void seedSession(AppMainTest& t, const char* token, const char* user) {
    t.store("auth_token", token);
    t.store("current_user", user);
    t.store("current_device_id", "dev-1");
}

// The fixture already derives from googletest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RestoreSessionTest : public AppMainTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreSessionTest, FollowsTheRestoreRules) {
    const RestoreCase& c = GetParam();
    c.seed(*this);
    if (c.before) c.before(session);
    ASSERT_TRUE(runMain().ok());
    EXPECT_EQ(session.currentUser(), c.user);
    EXPECT_EQ(session.sessionToken(), c.token);
    EXPECT_EQ(session.currentDeviceId(), c.deviceId);
    EXPECT_EQ(session.deviceList(), c.devices);
    EXPECT_EQ(session.devicesPublished(), c.devicesPublished);
    EXPECT_EQ(session.bonusStatus(), c.bonus);
    EXPECT_EQ(session.restoredAtLaunch(), c.user.has_value());
    EXPECT_EQ(session.restoredUser(), c.user);
    // The client gets a token only together with a user. In the row with "fresh" in memory and no
    // user, the session keeps "fresh" while the client's bearer token stays empty.
    EXPECT_EQ(app::RootClient::instance().bearerToken(), c.user ? c.token : std::nullopt);
}

const Json kDevices = Json::parse(R"([{"serial":"a"},{"serial":"b"}])");
const Json kBonus = {{"share_bonus", true}};
// The empty states are typed: no devices is an empty array and no bonus status is an empty object,
// and neither is null.
const Json kNoDevices = Json::array();
const Json kNoBonus = Json::object();

// Devices and bonus status are restored independently of the session, so rows whose user or token
// is refused still expect both.
void seedExtras(AppMainTest& t) {
    t.store("user_devices", R"([{"serial":"a"},{"serial":"b"}])");
    t.store("user_bonus_status", R"({"share_bonus":true})");
}

// Test names may hold only letters, digits and underscores, so they come from the row's index,
// such as case0 for the first row. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreSessionTest,
    ::testing::Values(RestoreCase{"stored session, devices and bonus status",
                                  [](AppMainTest& t) {
                                      seedSession(t, "tok", R"({"id":7,"email":"a@b.c"})");
                                      seedExtras(t);
                                  },
                                  {},
                                  kUser,
                                  "tok",
                                  "dev-1",
                                  kDevices,
                                  1,
                                  kBonus},
                      RestoreCase{"empty token",
                                  [](AppMainTest& t) {
                                      // An empty token counts as no session: the user and the
                                      // stored device id are not restored either.
                                      seedSession(t, "", R"({"id":7})");
                                      seedExtras(t);
                                  },
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  kDevices,
                                  1,
                                  kBonus},
                      RestoreCase{"user is a list",
                                  [](AppMainTest& t) {
                                      // Valid JSON is not enough: the user must be an object, and
                                      // a list makes the restore drop the token and the device id
                                      // as well.
                                      seedSession(t, "tok", "[1]");
                                      seedExtras(t);
                                  },
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  kDevices,
                                  1,
                                  kBonus},
                      RestoreCase{"user is not JSON",
                                  [](AppMainTest& t) {
                                      // A parse failure has the same outcome as a wrong type and
                                      // is no start-up error, since the run must still succeed.
                                      seedSession(t, "tok", "{oops");
                                      seedExtras(t);
                                  },
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  kDevices,
                                  1,
                                  kBonus},
                      RestoreCase{"no stored user",
                                  [](AppMainTest& t) { t.store("auth_token", "tok"); },
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  kNoDevices,
                                  0,
                                  kNoBonus},
                      RestoreCase{"devices are a map",
                                  [](AppMainTest& t) {
                                      t.store("user_devices", R"({"serial":"a"})");
                                      t.store("user_bonus_status", R"({"share_bonus":true})");
                                  },
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  kNoDevices,
                                  0,
                                  kBonus},
                      RestoreCase{"a device is not a map, bonus status is a list",
                                  [](AppMainTest& t) {
                                      // One bad element refuses the whole list: the valid device
                                      // "a" is not kept, the result is empty and nothing is
                                      // published.
                                      t.store("user_devices", R"([{"serial":"a"}, 3])");
                                      t.store("user_bonus_status", "[]");
                                  },
                                  {},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  kNoDevices,
                                  0,
                                  kNoBonus},
                      RestoreCase{"no stored device id",
                                  [](AppMainTest& t) {
                                      // The device id is optional; user and token are restored
                                      // without it.
                                      t.store("auth_token", "tok");
                                      t.store("current_user", R"({"id":7,"email":"a@b.c"})");
                                  },
                                  {},
                                  kUser,
                                  "tok",
                                  std::nullopt,
                                  kNoDevices,
                                  0,
                                  kNoBonus},
                      RestoreCase{"a user already in memory is left alone",
                                  [](AppMainTest& t) { seedSession(t, "tok", R"({"id":7})"); },
                                  [](app::BasicSessionHolder& s) {
                                      // A user in memory blocks the stored session as a whole. Id
                                      // 1 stays, and "tok" is not paired with it, so token and
                                      // device id remain unset.
                                      s.restoreUser(Json{{"id", 1}});
                                  },
                                  Json{{"id", 1}}, std::nullopt, std::nullopt, kNoDevices, 0, kNoBonus},
                      RestoreCase{"a newer token in memory wins",
                                  [](AppMainTest& t) { seedSession(t, "tok", R"({"id":7})"); },
                                  [](app::BasicSessionHolder& s) {
                                      // A token in memory also blocks the stored user, so user 7
                                      // is never combined with "fresh", which may belong to
                                      // somebody else.
                                      s.setSessionToken("fresh");
                                      s.setCurrentDeviceId("dev-9");
                                  },
                                  std::nullopt, "fresh", "dev-9", kNoDevices, 0, kNoBonus}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace

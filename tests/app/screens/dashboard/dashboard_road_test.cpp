// The connect road against the development backend and a scripted host, in
// virtual time: the checks in their order, the configuration that reaches the
// host, the one retry on a fresh configuration and what gets stored, the
// stuck-connect dialog and the failure report.
#include <QFileInfo>

#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/selector_defaults.h"
#include "base/base64.h"
#include "tests/app/screens/dashboard/dashboard_fixture.h"

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;

namespace {

using app::AppLocalizations;
using dashtest::DashboardFixture;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
struct ConnectRoad : DashboardFixture {};

// Counts from the virtual clock, so a negative offset gives a date already past for the app,
// whatever the real time is.
std::string isoIn(std::int64_t ms) {
    return base::UtcTime::fromEpochMs(base::Timers::instance().wallMs() + ms).toIso8601();
}

// The cases pile up several reasons to refuse, so that only the order explains the outcome. The
// offline case, for instance, also has a running tunnel, no user and a lapsed membership, yet only
// the network message appears and nothing is stopped.
TEST_F(ConnectRoad, ChecksRunInTheirOrderAndTheFirstThatFailsDecides) {
    struct Case {
        const char* name;
        bool online;
        bool started;
        bool signedIn;
        bool member;
        bool lapsed;
        std::optional<app::DashboardScreen::Message> toast;
        std::string location;  // "" when the router stays put
        std::size_t stops;
    } cases[] = {
        {"offline wins over everything", false, true, false, false, true,
         &app::AppLocalizations::noNetworkConnectionCheckWifi, "", 0},
        {"a running tunnel stops even signed out", true, true, false, false, true, std::nullopt, "", 1},
        {"signed out", true, false, false, false, true, &app::AppLocalizations::pleaseLoginToContinue,
         "/profile?showLoginGuide=true", 0},
        {"not a member and lapsed", true, false, true, false, true,
         &app::AppLocalizations::pleaseActivateMembershipToContinue, "/shop", 0},
    };
    // Kept because each round empties the account's record and the signed-in case needs it back.
    const Json member = account.user;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->router()->go("/");
        messenger().hideCurrent();
        host.clearCalls();
        // Gives the log some content, so that a size of zero after the tap shows it was cleared.
        host.appendLog("old line\n");
        connectivity->setConnections(
            {c.online ? platform::ConnectionKind::wifi : platform::ConnectionKind::none});
        tunnelIs(c.started ? "STARTED" : "STOPPED");
        // Emptying the record is enough to sign out; the token stays in place.
        account.user = Json::object();
        if (c.signedIn) {
            account.user = member;
            account.user["is_membership"] = c.member;
            if (c.lapsed) account.user["expired_at"] = isoIn(-60'000);
        }

        tapAndWait();

        EXPECT_EQ(toast(), c.toast ? *text(*c.toast) : std::string());
        EXPECT_EQ(location(), c.location.empty() ? std::string("/") : c.location);
        // The stop may reach the host after the tap has returned, hence the wait. Where zero stops
        // are expected it passes at once.
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("stopOstrel") == c.stops; }));
        EXPECT_EQ(host.callCount("startOstrel"), 0u);
        EXPECT_EQ(requestsTo("POST /member"), 0u);
        // The log is cleared first, whatever follows.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return QFileInfo(QString::fromStdString(host.logFilePath())).size() == 0; }));
        EXPECT_FALSE(screen->connectInProgress());
    }
}

TEST_F(ConnectRoad, AnUnreadableConnectivityAnswerLetsTheConnectGoOn) {
    // The source now reports an error in place of a list of connections. Only a definite answer of
    // no connection blocks the tap, as the offline case above shows.
    connectivity->setFailure("no answer");
    tapAndWait();
    EXPECT_EQ(host.callCount("startOstrel"), 1u);
}

TEST_F(ConnectRoad, TheStartCarriesThePreparedConfigurationAndComingUpEndsTheAttempt) {
    tapAndWait();
    ASSERT_EQ(requestsTo("POST /member"), 1u);
    // The cache began empty, so the tap had to fetch a configuration and store it.
    const std::optional<std::string> fetched = configCache->encodedConfig();
    ASSERT_TRUE(fetched.has_value());
    EXPECT_EQ(screen->lastConfig(), fetched);  // kept raw, before the rewrite

    const std::vector<Json> sent = starts();
    ASSERT_EQ(sent.size(), 1u);
    // Both sides are compared as parsed JSON, so spacing and key order in the text do not matter.
    // The false and the empty option stand for the untouched route mode and node choice, which
    // lead to the two defaults checked below.
    const std::string prepared = testsupport::run(app::prepareTunnelConfig(*fetched, false, std::nullopt));
    EXPECT_EQ(sent[0], Json::parse(*base::base64Decode(prepared)));
    EXPECT_EQ(sent[0]["outbounds"][0]["default"], "auto");
    EXPECT_EQ(sent[0]["outbounds"][1]["default"], "direct-out");
    EXPECT_TRUE(sent[0]["experimental"]["cache_file"]["enabled"].get<bool>());
    // The host accepted the start but its status has not moved, so the attempt is still open and
    // its five-second check is armed.
    EXPECT_TRUE(screen->connectInProgress());
    EXPECT_FALSE(screen->pendingConnect());
    EXPECT_TRUE(screen->firstCheckPending());

    tunnelIs("STARTED");
    EXPECT_FALSE(screen->connectInProgress());
    EXPECT_FALSE(screen->firstCheckPending());
    // Ten seconds go beyond both the first check and a retry's check, so a timer left over from
    // the attempt would show up as a second start.
    time.advance(10s);
    settle();
    EXPECT_EQ(host.callCount("startOstrel"), 1u);
    EXPECT_FALSE(screen->connectFailed());
}

// The two choices act on different selectors: the zone becomes the default of the first outbound
// in place of "auto", and the global mode turns the second from "direct-out" to "Proxy".
TEST_F(ConnectRoad, RouteModeAndNodeChoiceShapeThePreparedConfiguration) {
    root->settingsStore()->setRouteModeGlobal(true);
    membership->setSelectedZone(std::string("JP"));
    settle();
    tapAndWait();
    const std::vector<Json> sent = starts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["outbounds"][0]["default"], "JP");
    EXPECT_EQ(sent[0]["outbounds"][1]["default"], "Proxy");
}

// The first start uses the cached configuration; the one still "STOPPED" at 5 s
// is retried once on a fresh one, which is stored only when it comes up.
struct Retry : DashboardFixture {
    void retryOnce(bool comesUp) {
        // The note makes this text differ from what the backend issues, so cached and fetched
        // configurations can be told apart. Together with a cached membership good for another day
        // it lets the first start go ahead without a fetch.
        const std::string cached = base::base64Encode(R"({"outbounds":[],"note":"cached"})");
        (void)configCache->setEncodedConfig(cached);
        (void)membership->setCachedMembership(Json{{"status", "active"}, {"expired_at", isoIn(86'400'000)}});
        appState = Qt::ApplicationInactive;  // the stuck dialog is not what this is about
        settle();

        tapAndWait();
        ASSERT_EQ(host.callCount("startOstrel"), 1u);
        EXPECT_EQ(requestsTo("POST /member"), 0u);  // the cache was fresh

        // 4900 ms and then 100 ms bracket the check: nothing happens just before five seconds, and
        // the retry begins on reaching them.
        time.advance(4900ms);
        settle();
        EXPECT_EQ(host.callCount("startOstrel"), 1u);
        time.advance(100ms);
        // The retry first asks the backend for the membership and a new configuration, which takes
        // real time, so the second start does not follow at once from the clock step.
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("startOstrel") == 2u; }));
        EXPECT_EQ(requestsTo("GET /member"), 1u);
        ASSERT_EQ(requestsTo("POST /member"), 1u);
        const std::optional<std::string> fresh = screen->lastConfig();
        ASSERT_TRUE(fresh.has_value());
        EXPECT_NE(*fresh, cached);
        // Fetched without storing: the cache still holds the first text.
        EXPECT_EQ(configCache->encodedConfig(), cached);
        const std::vector<Json> sent = starts();
        // The retry starts with the cache file switched off. That change is made only to what is
        // sent; the raw text kept for storing still has it on.
        EXPECT_FALSE(sent[1]["experimental"]["cache_file"]["enabled"].get<bool>());
        EXPECT_EQ(sent[1]["outbounds"][0]["default"], "auto");

        if (comesUp) tunnelIs("STARTED");
        // The retry has its own five-second check. If the status was left at STOPPED, this is
        // where the connect is declared failed.
        time.advance(5s);
        settle();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->retryCheckPending(); }));
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return comesUp ? configCache->encodedConfig() == fresh : screen->connectFailed(); }));
        if (comesUp) {
            // The raw fetched text: the cache file is on again.
            EXPECT_TRUE(Json::parse(*base::base64Decode(*fresh))["experimental"]["cache_file"]["enabled"]
                            .get<bool>());
            // Read from the preference store itself, so the text is known to be saved and not just
            // held by the cache object.
            EXPECT_EQ(prefs->getText("encoded_config"), fresh);
            EXPECT_FALSE(screen->connectFailed());
        } else {
            EXPECT_EQ(configCache->encodedConfig(), cached);
            EXPECT_TRUE(screen->connectFailed());
        }
        // One tap, one retry.
        time.advance(30s);
        settle();
        EXPECT_EQ(host.callCount("startOstrel"), 2u);
        EXPECT_EQ(requestsTo("POST /member"), 1u);
    }
};

TEST_F(Retry, ARetryThatComesUpIsStoredAsTheConfiguration) { retryOnce(true); }
TEST_F(Retry, ARetryThatStaysDownFailsTheConnectWithoutAnotherRetry) { retryOnce(false); }

// The membership is good when the tap happens and expires on the backend only afterwards, so it is
// the refresh before the retry that finds out. The count of one start shows that the retry was
// given up.
TEST_F(ConnectRoad, AnExpiredMembershipAtTheRetrySendsToTheShop) {
    appState = Qt::ApplicationInactive;
    tapAndWait();
    // Expired on the app's clock (virtual time, not the backend's).
    const std::string expired = isoIn(-60'000);
    backend->withState([&](devbackend::State& s) {
        s.userByToken(*account.token)->membership.expiredAt = expired;
        return 0;
    });
    time.advance(5s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return location() == "/shop"; }));
    EXPECT_EQ(toast(), *text(&app::AppLocalizations::membershipExpiredPleaseRenew));
    EXPECT_EQ(host.callCount("startOstrel"), 1u);
}

TEST_F(ConnectRoad, AStartingHangInFrontOpensOneDialogThatClosesItselfOnStarted) {
    // Replaces the host's answer: the start is accepted and the status then stays at STARTING,
    // which is the hang the dialog is meant for.
    host.respond("startOstrel", [this](const testsupport::FakeHost::MethodCall&,
                                       const testsupport::FakeHost::MethodResult& result) {
        result.success(testsupport::FakeHost::EncodableValue(true));
        host.setStatus("STARTING");
    });
    tapAndWait();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ostrel().status() == app::TunnelStatus::Starting; }));
    time.advance(4900ms);
    settle();
    EXPECT_FALSE(app::stuckDialogVisible());
    ASSERT_TRUE(time.advanceUntil([&] { return app::stuckDialogVisible(); }, 1s));
    // The dialog counts as visible before its object has finished opening, so the test waits for
    // the opened property before it reads the title.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QObject* dialog = app::stuckDialogContext();
        return dialog && dialog->property("opened").toBool();
    }));
    EXPECT_EQ(app::stuckDialogContext()->property("title").toString().toStdString(),
              *text(&app::AppLocalizations::connectingTakingLonger));
    // Still the one dialog however long the hang lasts, even after the user closed it.
    QPointer<QObject> first = app::stuckDialogContext();
    time.advance(20s);
    settle();
    EXPECT_EQ(app::stuckDialogContext(), first.data());
    // Closes it by name, as a user would. The following 20 seconds then show that it does not come
    // back during the same attempt, and that no watchdog is left waiting.
    QMetaObject::invokeMethod(first.data(), "close");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !app::stuckDialogVisible(); }));
    time.advance(20s);
    settle();
    EXPECT_FALSE(app::stuckDialogVisible());
    EXPECT_FALSE(screen->watchdogPending());

    tunnelIs("STARTED");
    EXPECT_FALSE(screen->connectInProgress());
}

TEST_F(ConnectRoad, TheDialogClosesItselfWhenTheHangEnds) {
    host.respond("startOstrel", [this](const testsupport::FakeHost::MethodCall&,
                                       const testsupport::FakeHost::MethodResult& result) {
        result.success(testsupport::FakeHost::EncodableValue(true));
        host.setStatus("STARTING");
    });
    tapAndWait();
    ASSERT_TRUE(time.advanceUntil([&] { return app::stuckDialogVisible(); }, 6s));
    ASSERT_TRUE(testsupport::waitUntil([&] { return app::stuckDialogContext() != nullptr; }));

    // Here nobody closes the dialog, so the status change has to. Both the visible flag and the
    // dialog object must go.
    tunnelIs("STARTED");
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return !app::stuckDialogVisible() && !app::stuckDialogContext(); }));
}

TEST_F(ConnectRoad, InTheBackgroundTheDialogWaitsForTheAppToComeToTheFront) {
    appState = Qt::ApplicationInactive;
    host.respond("startOstrel", [this](const testsupport::FakeHost::MethodCall&,
                                       const testsupport::FakeHost::MethodResult& result) {
        result.success(testsupport::FakeHost::EncodableValue(true));
        host.setStatus("STARTING");
    });
    tapAndWait();
    // Well past the five seconds at which the dialog would open in front. The hang must be
    // remembered, because the dialog is due within a second of the app becoming active.
    time.advance(12s);
    settle();
    EXPECT_FALSE(app::stuckDialogVisible());
    appState = Qt::ApplicationActive;
    ASSERT_TRUE(time.advanceUntil([&] { return app::stuckDialogVisible(); }, 1s));
    // Leaving STARTING is what closes the dialog; the tunnel does not have to come up.
    tunnelIs("STOPPING");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !app::stuckDialogVisible(); }));
}

// Starts each test after a connect that has failed for good: the host's status stays down through
// the first start and the single retry.
struct FailedConnect : DashboardFixture {
    void SetUp() override {
        DashboardFixture::SetUp();
        appState = Qt::ApplicationInactive;  // no dialog in the way
        tapAndWait();
        time.advance(5s);
        // The second start must have happened before the clock moves again, since the retry's
        // check is timed from there. Advancing too early would use up the five seconds before that
        // timer exists.
        ASSERT_TRUE(testsupport::waitUntil([&] { return host.callCount("startOstrel") == 2u; }));
        time.advance(5s);
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->connectFailed(); }));
    }
};

TEST_F(FailedConnect, TheReportPostsTheTicketWithItsSubjectAndBody) {
    // Virtual time stands still during the report, so this text equals the timestamp that the
    // ticket will carry.
    const std::string timestamp = app::localTimestampNow();
    testsupport::run(screen->reportConnectFailure());
    const auto posted = backend->requestsTo("POST /ticket");
    ASSERT_EQ(posted.size(), 1u);
    const Json body = Json::parse(posted[0].body);
    EXPECT_EQ(body["subject"], "Cannot connect to the service");
    EXPECT_EQ(body["content"], app::connectFailureTicketBody(root->settingsStore()->deviceInfo(),
                                                             std::string("member@example.test"), timestamp));
    const app::DeviceInfo device = *root->settingsStore()->deviceInfo();
    // The comparison above builds its expected text with the same function the screen relies on;
    // this one checks the device line independently, from the name and system in the settings.
    EXPECT_NE(body["content"].get<std::string>().find("\nDevice: " + device.at("name") + ", " +
                                                      device.at("system") + "\n"),
              std::string::npos);
    EXPECT_FALSE(screen->connectFailed());
    EXPECT_FALSE(screen->reportingFailure());
    EXPECT_EQ(toast(), *text(&app::AppLocalizations::supportTicketCreated));
    ASSERT_TRUE(messenger().hasAction());
    // The success toast carries an action, and triggering it is what moves the router; creating
    // the ticket alone does not.
    messenger().triggerAction();
    EXPECT_EQ(location(), "/support");
}

TEST_F(FailedConnect, ATicketThatCannotBeCreatedIsToldAndTheFailedLookStays) {
    // Makes the backend refuse the ticket with its own message. The toast still shows the app's
    // translated text, and only the reporting flag is cleared, so the failed state remains.
    backend->script("POST /ticket", Answer::envelope(429, "You can only create one ticket per day"));
    testsupport::run(screen->reportConnectFailure());
    EXPECT_EQ(requestsTo("POST /ticket"), 1u);
    EXPECT_TRUE(screen->connectFailed());
    EXPECT_FALSE(screen->reportingFailure());
    EXPECT_EQ(messenger().kindName().toStdString(), "error");
    EXPECT_EQ(toast(), *text(&app::AppLocalizations::supportTicketNotCreated));
}

}  // namespace

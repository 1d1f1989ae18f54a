// ApiService's session steps and answer rules against the development backend:
// every operation answers {code, message, data} and falls back on its last good
// data when the backend rate-limits or the call cannot be made.
#include "app/api/endpoints/vpn_endpoints.h"
#include "tests/app/api/bootstrap/startup_fixture.h"

namespace startuptest {
namespace {

// The cases that hand back a cache untouched expect exactly this object; the error-code case
// expects it with a fromCache flag added. Comparing against both shows whether an answer rule
// altered the cached data or passed it through.
const base::Json kCachedMembership = {{"is_membership", true}, {"expired_at", "2030-01-01T00:00:00Z"}};

class ApiServiceTest : public StartupFixture {
protected:
    // The base fixture comes first because nm() is used right after it. Setting the base URL by
    // hand lets the tests make API calls without running endpoint discovery or the start-up
    // sequence.
    void SetUp() override {
        StartupFixture::SetUp();
        nm().setBaseUrl(apiUrl("dev"));
    }
    // A membership read as an area operation makes it.
    base::Shared<base::Json> startMembership(std::optional<base::Json> cached) {
        app::ServiceOperation op;
        // The second text becomes the message of a successful answer. The third is used whole when
        // an error code comes without a message, and as the prefix before ": " when the call
        // cannot be made.
        op.texts = {"load membership", "Membership retrieved", "Failed to load membership"};
        op.cached = std::move(cached);
        app::ApiService::Call<app::Membership> fetch = [](app::RootClient& rc) {
            return app::MemberApi(rc).fetchMember();
        };
        // The callback ignores the fetched membership and returns a marker, so a test can tell
        // that the answer's data is what the callback returned and not the raw reply. It also
        // stores the marker, which makes it visible whether the callback ran at all.
        app::ApiService::OnSuccess<app::Membership> keep = [](const std::optional<app::Membership>&) {
            app::ApiService::instance().setCachedMembershipAnswer(base::Json{{"kept", true}});
            return base::Json{{"kept", true}};
        };
        // The shared wrapper lets the test poll done() and read the result later, which the
        // transport test needs because it must move the clock while the operation is running.
        return base::Shared<base::Json>(service().runOperation<app::Membership>(std::move(op), fetch, keep));
    }
    // Waits for the operation and returns its answer. On a timeout the expectation fails and a
    // null Json is returned, so an unfinished result is not dereferenced.
    base::Json loadMembership(std::optional<base::Json> cached) {
        base::Shared<base::Json> answer = startMembership(std::move(cached));
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.done(); }));
        return answer.done() ? *answer.peek() : base::Json();
    }
};

// The token is put in storage and not handed to the service, so the operation itself has to load
// it before it sends. The same load restores the device id, and the bearer token must be on the
// client by the time GET /member leaves.
TEST_F(ApiServiceTest, StoredTokenIsLoadedAndSentBeforeTheFirstSignedInCall) {
    const std::string token = newSession();
    storedSession(token);
    ASSERT_TRUE(prefs()->setText("current_device_id", "device-7").ok());
    const base::Json answer = loadMembership(std::nullopt);
    EXPECT_EQ(answer,
              (base::Json{{"code", 0}, {"message", "Membership retrieved"}, {"data", {{"kept", true}}}}));
    EXPECT_EQ(service().sessionToken(), token);
    EXPECT_EQ(service().currentDeviceId(), "device-7");
    EXPECT_EQ(client().bearerToken(), token);
    auto sent = backend->requestsTo("GET /member");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
    EXPECT_EQ(service().cachedMembershipAnswer(), (base::Json{{"kept", true}}));
}

TEST_F(ApiServiceTest, AnswerRules) {
    struct Case {
        const char* name;
        std::optional<Answer> scripted;  // none: the route's own answer
        bool withBaseUrl;
        bool withCache;
        base::Json expected;
    };
    const base::Json markedCache = {
        {"is_membership", true}, {"expired_at", "2030-01-01T00:00:00Z"}, {"fromCache", true}};
    // The text that results when no base URL is set: the operation's failure text, ": ", then the
    // client's own error. With a cache, ". Using cached data." is appended to it.
    const std::string noClient =
        "Failed to load membership: Bad state: RootClient not initialized. Call initialize() first and "
        "ensure it "
        "completes successfully.";
    // Each row fixes one rule. A rate limit is recognised by code 429 or by its wording, so code
    // 1005 with "Rate limit reached" becomes 429 when a cache exists; without a cache the
    // backend's own message stays. Another error code, such as 403, keeps its code and message and
    // marks the cache. A call that cannot be made gives 500 with the cache unmarked, or null data
    // without one.
    const Case cases[] = {
        {"429 with a cache",
         Answer::envelope(429, "Too many requests").status(429),
         true,
         true,
         {{"code", 429},
          {"message", "Rate limit exceeded. Using cached data."},
          {"data", kCachedMembership}}},
        {"rate limit text with a cache",
         Answer::envelope(1005, "Rate limit reached, slow down"),
         true,
         true,
         {{"code", 429},
          {"message", "Rate limit exceeded. Using cached data."},
          {"data", kCachedMembership}}},
        {"429 without a cache",
         Answer::envelope(429, "Too many requests").status(429),
         true,
         false,
         {{"code", 429}, {"message", "Too many requests"}, {"data", nullptr}}},
        {"error code with a cache",
         Answer::envelope(403, "Banned"),
         true,
         true,
         {{"code", 403}, {"message", "Banned"}, {"data", markedCache}}},
        {"error code without a message",
         Answer::envelope(1002, ""),
         true,
         false,
         {{"code", 1002}, {"message", "Failed to load membership"}, {"data", nullptr}}},
        {"failure with a cache",
         std::nullopt,
         false,
         true,
         {{"code", 500}, {"message", noClient + ". Using cached data."}, {"data", kCachedMembership}}},
        {"failure without a cache",
         std::nullopt,
         false,
         false,
         {{"code", 500}, {"message", noClient}, {"data", nullptr}}},
    };
    // A token is needed first, since a signed-in operation without one answers 401 before any of
    // these rules is reached.
    service().setSessionToken(newSession());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row scripted, so that a row's result depends on its own script
        // alone.
        backend->reset();
        if (c.scripted) backend->script("GET /member", *c.scripted);
        nm().setBaseUrl(c.withBaseUrl ? std::optional<std::string>(apiUrl("dev")) : std::nullopt);
        // Emptied before the call so that the check at the end of the loop speaks for this row and
        // not for an earlier one.
        service().setCachedMembershipAnswer(std::nullopt);
        const base::Json answer =
            loadMembership(c.withCache ? std::optional<base::Json>(kCachedMembership) : std::nullopt);
        EXPECT_EQ(answer, c.expected) << base::dumpJson(answer);
        EXPECT_FALSE(service().cachedMembershipAnswer());  // only a success stores
    }
}

// A dropped connection is retried with back-off before the operation gives up. Unlike the 500
// given when no client exists, the final answer keeps the transport code -1, and the cache is
// returned with fromCache set.
TEST_F(ApiServiceTest, TransportFailureKeepsItsCodeAndMarksTheCache) {
    service().setSessionToken(newSession());
    backend->script("GET /member", Answer::drop());
    base::Shared<base::Json> run = startMembership(kCachedMembership);
    // The back-off waits run on the virtual clock: advance to the next one whenever nothing is on the wire.
    for (int step = 0; step < 10 && !run.done(); ++step) {
        // Moves on when the run has ended, or when no request is in flight and a timer is pending.
        // Advancing with a request still on the wire would let virtual time pass during real
        // network work. The step limit of 10 keeps a run that does not end from looping forever.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return run.done() ||
                   (app::sharedHttpClient()->inFlight() == 0 && time_.timers().nextDueIn() >= 0);
        }));
        if (!run.done()) time_.advance(base::Millis(time_.timers().nextDueIn()));
    }
    ASSERT_TRUE(run.done());
    const base::Json answer = *run.peek();
    EXPECT_EQ(answer["code"], -1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the error text open.
    EXPECT_EQ(answer["message"].get<std::string>().rfind("Network error: ", 0), 0u) << answer["message"];
    EXPECT_EQ(answer["data"]["fromCache"], true);
}

// The check for a token comes before any network work: the cache is returned unmarked, or null
// data without one, and the backend sees no request of any kind.
TEST_F(ApiServiceTest, SignedInOperationWithoutTokenSendsNothing) {
    EXPECT_EQ(
        loadMembership(kCachedMembership),
        (base::Json{{"code", 401}, {"message", "Authentication required"}, {"data", kCachedMembership}}));
    EXPECT_EQ(loadMembership(std::nullopt),
              (base::Json{{"code", 401}, {"message", "Authentication required"}, {"data", nullptr}}));
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(ApiServiceTest, SessionFieldsFreshnessAndStreams) {
    std::vector<std::optional<base::Json>> users;
    std::vector<base::Json> devices;
    QObject::connect(&service(), &app::ApiService::userStream, &service(),
                     [&users](const std::optional<base::Json>& u) { users.push_back(u); });
    QObject::connect(&service(), &app::ApiService::devicesStream, &service(),
                     [&devices](const base::Json& d) { devices.push_back(d); });

    // Restoring and then publishing the user must yield one user event in total, while setting the
    // device list yields one device event without a separate publish call.
    service().restoreUser(base::Json{{"id", "u1"}});
    EXPECT_TRUE(service().restoredAtLaunch());
    EXPECT_EQ(service().restoredUser(), service().currentUser());
    service().setDeviceList(base::Json::array({base::Json{{"serial", "s1"}}}));
    service().publishUser();
    ASSERT_EQ(users.size(), 1u);
    ASSERT_EQ(devices.size(), 1u);

    EXPECT_FALSE(service().isAuthDataFresh());
    service().markAuthDataFetched();
    // The clock goes to 299,999 ms after the fetch mark and then to 300,000 ms, which pins the age
    // limit as an exclusive bound.
    time_.advance(299999ms);
    EXPECT_TRUE(service().isAuthDataFresh());
    time_.advance(1ms);
    EXPECT_FALSE(service().isAuthDataFresh());  // exactly 300 s is not fresh

    // Fills fields of both kinds before forgetting the session. The kept answer, the bonus status
    // and the loaded flag with its time are cleared; the loading flag and the bonus status time
    // stay as they were.
    service().keepAnswer(app::KeptAnswer::affiliate, base::Json::object());
    service().setBonusStatus(base::Json::object());
    service().setAuthDataLoaded(true);
    service().setAuthDataLoading(true);
    service().setBonusStatusAtMs(5);
    service().forgetSessionFields();
    EXPECT_FALSE(service().keptAnswer(app::KeptAnswer::affiliate));
    EXPECT_FALSE(service().bonusStatus());
    EXPECT_FALSE(service().authDataLoaded());
    EXPECT_FALSE(service().authDataLoadedAtMs());
    EXPECT_TRUE(service().authDataLoading());
    EXPECT_EQ(service().bonusStatusAtMs(), 5);

    // After disposal, publishing again must reach neither listener, so both counts stay at the one
    // event recorded earlier.
    service().disposeApiService();
    service().publishUser();
    service().publishDevices();
    EXPECT_EQ(users.size(), 1u);
    EXPECT_EQ(devices.size(), 1u);
}

}  // namespace
}  // namespace startuptest

// The session check, the user-data refresh and the local sign-out against the
// development backend.
#include "app/api/session/local_logout.h"
#include "tests/app/api/session/account_fixture.h"

namespace accounttest {
namespace {

class AuthCheckTest : public AccountFixture {
protected:
    // A signed-in user of the backend, restored at launch from storage.
    std::string restoredSession() {
        std::string token = newSession();
        base::Json user = base::Json{{"id", userIdOfToken(token)}, {"email", ""}, {"status", "active"}};
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_TRUE(prefs()->setText("current_user", base::dumpJson(user)).ok());
        secrets->secrets["auth_token"] = token;
        service().setSessionToken(token);
        service().restoreUser(user);
        return token;
    }
    static std::string messageOf(const base::Json& answer) { return answer["message"].get<std::string>(); }
    // The membership maps that the refresh hands on land in `applied`.
    void recordMemberData() {
        app::AccountHooks hooks;
        // The lambda is no coroutine itself. It hands `this` and the map to a static one as
        // arguments, which live in the coroutine's own frame and do not depend on the lambda
        // staying alive.
        hooks.applyMemberData = [this](base::Json m) { return keep(this, std::move(m)); };
        session->setHooks(hooks);
    }
    static QCoro::Task<void> keep(AuthCheckTest* test, base::Json membership) {
        test->applied.push_back(std::move(membership));
        co_return;
    }
    // One entry for each hand-over, repeats included, so its size tells how often a refresh
    // delivered.
    std::vector<base::Json> applied;
};

TEST_F(AuthCheckTest, CheckWhileASignInRunsAsksNothing) {
    // Holds the auth flow open for the whole test, as a running sign-in would.
    app::AuthFlowScope flow(&service());
    base::Json answer = check();
    // The message is what identifies the branch. The session holds no token here, so the absence
    // of requests alone would not prove that the flow was noticed.
    EXPECT_EQ(answer, (base::Json{{"code", 0},
                                  {"message", "Auth flow in progress"},
                                  {"data", {{"authenticated", false}, {"user", nullptr}}}}));
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(AuthCheckTest, WithoutTokenAStoredRecordIsShownButNotSignedIn) {
    ASSERT_TRUE(prefs()->setText("current_user", R"({"id":"u1","status":"guest"})").ok());
    base::Json answer = check();
    EXPECT_EQ(messageOf(answer), "User data cached but not authenticated");
    // The record is handed out for display, but without a token it must not count as a sign-in.
    EXPECT_EQ(answer["data"]["authenticated"], false);
    EXPECT_EQ(answer["data"]["user"]["id"], "u1");
    // Size first, because the next line reads element 0.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ((*published[0])["id"], "u1");

    // Takes the record from the first half out of memory, so that the check has to read storage
    // again.
    service().setCurrentUser(std::nullopt);
    ASSERT_TRUE(prefs()->setText("current_user", "[1,2]").ok());
    // An array is no user record, so the answer has no "user" key at all, unlike the null user
    // given while a sign-in runs.
    EXPECT_EQ(
        check(),
        (base::Json{{"code", 0}, {"message", "Not authenticated"}, {"data", {{"authenticated", false}}}}));
    // The unusable text is removed, so the next check does not stumble over it again.
    EXPECT_FALSE(prefs()->contains("current_user"));
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(AuthCheckTest, ValidTokenStoredInTheClearByAnOlderBuildIsMovedAndConfirmed) {
    const std::string token = newSession();
    // Puts the token in the plain preferences only. The service and the secret store know nothing
    // of it, so the check has to find it here.
    ASSERT_TRUE(prefs()->setText("auth_token", token).ok());
    base::Json answer = check();
    EXPECT_EQ(messageOf(answer), "Authentication valid");
    EXPECT_EQ(answer["data"]["authenticated"], true);
    EXPECT_EQ(answer["data"]["user"]["id"], userIdOfToken(token));
    // The request already carries the token that was found, and `at(0)` throws if no request was
    // made.
    EXPECT_EQ(backend->requestsTo("POST /user").at(0).header("Authorization"), "Bearer " + token);
    // Moved, not copied: once the secret store has the token, the readable one is gone.
    EXPECT_FALSE(prefs()->contains("auth_token"));
    EXPECT_EQ(storedToken(), token);
    EXPECT_EQ(storedUser(), service().currentUser());
}

TEST_F(AuthCheckTest, RestoredSessionSurvivesABackendThatCannotAnswer) {
    const std::string token = restoredSession();
    const auto user = service().currentUser();
    // No count is given, so this answer stays in force. A 500 says nothing about the token, so it
    // may not end the session.
    backend->script("POST /user", Answer::envelope(500, "Internal error"));
    base::Json answer = check();
    EXPECT_EQ(answer, (base::Json{{"code", 0},
                                  {"message", "Using cached authentication"},
                                  {"data", {{"authenticated", true}, {"user", *user}, {"cached", true}}}}));
    EXPECT_EQ(service().sessionToken(), token);
    EXPECT_TRUE(service().restoredAtLaunch());

    // The call itself failing: the stored record stands in.
    service().setRestoredUser(std::nullopt);
    // With no base URL the call cannot go out, a different path from an answer with an error code.
    nm().setBaseUrl(std::nullopt);
    answer = check();
    EXPECT_EQ(messageOf(answer), "Using cached authentication");
    EXPECT_EQ(answer["data"]["cached"], true);
    EXPECT_EQ(service().sessionToken(), token);
}

TEST_F(AuthCheckTest, OnlyATypedUnauthorisedAnswerEndsTheSession) {
    const std::string token = restoredSession();
    // Texts that merely mention expiry or refusal change nothing.
    for (const char* text : {"Token expired", "Invalid request", "upstream said 401"}) {
        backend->script("POST /user", Answer::envelope(403, text), "", 1);
        base::Json answer = check();
        // Code 0 means that the check fell back to the cached session and did not report a
        // refusal.
        EXPECT_EQ(answer["code"], 0) << text;
        EXPECT_EQ(service().sessionToken(), token) << text;
        EXPECT_EQ(storedToken(), token) << text;
        EXPECT_TRUE(service().currentUser()) << text;
    }

    // Both the envelope and the HTTP status say 401. The count of 1 matters: the guest sign-up at
    // the end also calls this route and needs the real answer.
    backend->script("POST /user", Answer::envelope(401, "Unauthorized").status(401), "", 1);
    base::Json answer = check();
    EXPECT_EQ(answer, (base::Json{{"code", 401},
                                  {"message", "Authentication expired or invalid"},
                                  {"data", {{"authenticated", false}}}}));
    EXPECT_FALSE(service().sessionToken());
    EXPECT_FALSE(service().currentUser());
    EXPECT_FALSE(service().restoredAtLaunch());
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(prefs()->contains("current_user"));
    EXPECT_FALSE(client().bearerToken());
    ASSERT_FALSE(published.empty());
    // Listeners have to hear of the end of the session, which is published as an empty user.
    EXPECT_FALSE(published.back().has_value());

    // The dead token no longer holds the guest account back.
    EXPECT_TRUE(finish(session->createGuestAccount()));
    EXPECT_EQ((*service().currentUser())["status"], "guest");
}

TEST_F(AuthCheckTest, SessionSignedInDuringTheCheckIsLeftAlone) {
    const std::string token = newSession();
    service().setSessionToken(token);
    // The refusal is held back for a second, which leaves time to swap the token while the check
    // waits.
    backend->script("POST /user", Answer::envelope(401, "Unauthorized").after(1000ms), "", 1);
    base::Shared<base::Json> running(app::checkAuth(&service()));
    // The swap must come after the request has left. Earlier, the check would simply ask with the
    // new token and the race would not occur.
    ASSERT_TRUE(waitUntil([&] { return backend->requestsTo("POST /user").size() == 1; }));
    service().setSessionToken("tok-of-another-sign-in");
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    // The 401 was about the old token, so acting on it would throw out the account that has just
    // signed in.
    EXPECT_EQ(messageOf(*running.peek()), "Session changed during auth check");
    EXPECT_EQ(service().sessionToken(), "tok-of-another-sign-in");
}

TEST_F(AuthCheckTest, StartUpCheckIsThisCheckAndRefreshesTheUserData) {
    restoredSession();
    recordMemberData();
    EXPECT_TRUE(finish(session->checkAuthStatus(false)));
    // One request per route: the session check and the refresh after it must not fetch the profile
    // twice.
    EXPECT_EQ(backend->requestsTo("POST /user").size(), 1u);
    EXPECT_EQ(backend->requestsTo("GET /member").size(), 1u);
    EXPECT_EQ(backend->requestsTo("GET /bonus").size(), 1u);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied[0].contains("status"));
    EXPECT_TRUE(session->bonusListLoaded());
    EXPECT_TRUE(prefs()->contains("user_bonus_status"));
}

TEST_F(AuthCheckTest, AuthDataLoadsOnceAtATimeAndStaysFreshFor300Seconds) {
    restoredSession();
    recordMemberData();
    base::Shared<void> one(session->refreshUserData());
    base::Shared<void> two(session->refreshUserData());
    // The second polls every 50 ms until the first is done.
    ASSERT_TRUE(waitUntil([&] { return one.done(); }));
    // The clock moves only when the test moves it, so the second refresh is still asleep although
    // the first has finished.
    EXPECT_FALSE(two.done());
    time_.advance(50ms);
    ASSERT_TRUE(waitUntil([&] { return two.done(); }));
    EXPECT_EQ(backend->requestsTo("GET /member").size(), 1u);
    // One request served both refreshes, yet each handed the membership on. The one that waited
    // used the cached answer, as the next line confirms.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0], applied[1]);

    // The 50 ms above count too. The data is about 299.05 s old here and still fresh, and about
    // 300.05 s old after the next step, when it is loaded again.
    time_.advance(299s);
    EXPECT_EQ(finish(app::loadAuthData(&service()))["message"], "Using cached auth data");
    time_.advance(1s);
    EXPECT_EQ(finish(app::loadAuthData(&service()))["message"], "Authenticated data loaded");
    EXPECT_EQ(backend->requestsTo("GET /member").size(), 2u);

    // Rate limited with caches: both stay as they were.
    time_.advance(300s);
    const auto membership = service().cachedMembershipAnswer();
    const auto bonus = service().bonusStatus();
    backend->script("GET /bonus", Answer::envelope(429, "Too many requests").status(429), "", 1);
    base::Json answer = finish(app::loadAuthData(&service()));
    EXPECT_EQ(answer["code"], 429);
    // The answer reports the 429 but still carries the cached membership, so a caller keeps
    // something to show.
    EXPECT_EQ(answer["data"]["membership"], *membership);
    EXPECT_EQ(service().cachedMembershipAnswer(), membership);
    EXPECT_EQ(service().bonusStatus(), bonus);
    // The flag has to fall after a failed load as well, because a refresh that finds a load
    // running waits for it to end.
    EXPECT_FALSE(service().authDataLoading());
}

TEST_F(AuthCheckTest, LocalLogoutEmptiesTheSessionWithoutAskingTheBackend) {
    backendUser("member0001", "", "secret1");
    ASSERT_EQ(signIn("member0001", "secret1")["code"], 0);
    ASSERT_TRUE(prefs()->setText("user_devices", "[]").ok());
    // The device list is put both in the preferences and in the service, since the sign-out has to
    // empty each of them.
    service().storeDeviceList(base::Json::array({base::Json{{"id", "1"}}}));
    // Counted after the sign-in, whose own requests would otherwise blur the check that the
    // sign-out sends none.
    const auto before = backend->requests().size();

    base::Json answer = finish(session->logoutLocally());
    EXPECT_EQ(answer["code"], 0);
    EXPECT_EQ(answer["message"], "Logout successful");
    EXPECT_EQ(backend->requests().size(), before);
    EXPECT_FALSE(service().sessionToken());
    EXPECT_FALSE(service().currentUser());
    EXPECT_FALSE(service().currentDeviceId());
    EXPECT_TRUE(service().deviceList().empty());
    EXPECT_FALSE(client().bearerToken());
    // The loop covers the plain preferences, "auth_token" among them. The secret store is a
    // separate place and is checked after it.
    for (const char* key : {"current_user", "current_device_id", "user_devices", "user_bonus_status",
                            "auth_token_timestamp", "auth_token"})
        EXPECT_FALSE(prefs()->contains(key)) << key;
    EXPECT_FALSE(storedToken());
    ASSERT_FALSE(published.empty());
    EXPECT_FALSE(published.back().has_value());
}

}  // namespace
}  // namespace accounttest

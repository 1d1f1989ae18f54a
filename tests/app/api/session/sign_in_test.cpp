// Sign-in and the silent guest account against the development backend: the
// bodies sent, the tunnel stopped first, the session keys, and a session that
// enters whole or not at all.
#include "tests/app/api/session/account_fixture.h"

namespace accounttest {
namespace {

class SignInTest : public AccountFixture {};

TEST_F(SignInTest, FreshProfileGetsASilentGuestAndTheSessionKeys) {
    ASSERT_TRUE(finish(session->createGuestAccount()));

    const auto sent = backend->requests();
    // A lower bound, because only the first two requests matter here. It stops the test before
    // they are read by index.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].route, "POST /auth/register");
    EXPECT_EQ(sent[1].route, "POST /user");
    // A guest sends no user name, address or password, only the three values that describe the
    // device. The bodies are compared as parsed JSON, so the order of keys plays no part.
    EXPECT_EQ(base::parseJson(sent[0].body).value(),
              (base::Json{{"name", "Mac14,2"}, {"serial", "GUID-1234"}, {"system", "macos 14.5"}}));

    const std::string token = service().sessionToken().value_or("");
    ASSERT_FALSE(token.empty());
    // The profile is asked for with the token that the registration has just returned.
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + token);
    ASSERT_TRUE(service().currentUser().has_value());
    EXPECT_EQ((*service().currentUser())["status"], "guest");
    // Token and record must belong to the same account, so the owner is looked up from the token
    // and compared with the record.
    EXPECT_EQ((*service().currentUser())["id"], userIdOfToken(token));
    EXPECT_EQ(client().bearerToken(), token);

    // The keys: the token only in the secret store, never in the clear.
    EXPECT_EQ(storedToken(), token);
    EXPECT_FALSE(prefs()->contains("auth_token"));
    EXPECT_EQ(storedUser(), service().currentUser());
    // The device id comes out of the profile's nested "device" object, and storage and service
    // must both hold it.
    EXPECT_EQ(prefs()->getText("current_device_id"),
              (*service().currentUser())["device"]["id"].get<std::string>());
    EXPECT_EQ(service().currentDeviceId(), prefs()->getText("current_device_id"));
    // An exact match is possible because the test's clock stands still between the sign-in and
    // this line.
    EXPECT_EQ(prefs()->getInteger("auth_token_timestamp"), time_.timers().wallMs());
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), service().currentUser());
}

TEST_F(SignInTest, GuestStandsDownForAHeldTokenOrARunningSignIn) {
    service().setSessionToken("tok-earlier");
    base::Json answer = finish(app::registerGuest(&service()));
    // `guarded` sets standing down apart from a failed registration.
    EXPECT_EQ(answer["guarded"], true);
    EXPECT_EQ(answer["message"], "Session already exists or is being established");
    // Through the session the same situation is a success: the caller wanted a session and there
    // is one.
    EXPECT_TRUE(finish(session->createGuestAccount()));

    // With the token gone, only the open auth flow can stop the second attempt.
    service().setSessionToken(std::nullopt);
    service().enterAuthFlow();
    answer = finish(app::registerGuest(&service()));
    // Undoes the enterAuthFlow above before anything is checked, so the depth is balanced even if
    // an expectation fails.
    service().leaveAuthFlow();
    EXPECT_EQ(answer["guarded"], true);
    // Covers both halves, since neither of them may reach the backend.
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(SignInTest, GuestSkippedWhileTheTunnelIsUpAndWithoutEndpoint) {
    tunnel("STARTED");
    EXPECT_FALSE(finish(session->createGuestAccount()));
    // The second attempt should fail for the missing endpoint alone, so the tunnel is disposed of
    // and taken from the session as well.
    nm().setBaseUrl(std::nullopt);
    ostrel->disposeOstrelProvider();
    session->setTunnel(nullptr);
    EXPECT_FALSE(finish(session->createGuestAccount()));
    EXPECT_TRUE(backend->requests().empty());
    // A password sign-in stops a running tunnel first. The silent guest must not, as nobody asked
    // for it, so it gives up instead.
    EXPECT_EQ(host.callCount("stopOstrel"), 0u);
}

TEST_F(SignInTest, GuestWhoseProfileFailsLeavesNoSessionBehind) {
    backend->script("POST /user", Answer::envelope(500, "Profile store down"));
    EXPECT_FALSE(finish(session->createGuestAccount()));
    // The registration did go out, so the failure comes from the profile step and the token was
    // already known when it happened.
    EXPECT_EQ(backend->requestsTo("POST /auth/register").size(), 1u);
    // From here on every place that could hold part of a session is checked. A token left without
    // a record would also keep later guest attempts from starting.
    EXPECT_FALSE(service().sessionToken());
    EXPECT_FALSE(service().currentUser());
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(prefs()->contains("current_user"));
    EXPECT_FALSE(client().bearerToken());
}

TEST_F(SignInTest, SignInByUserNameOrEmailSendsTheOrderedBodyAfterStoppingTheTunnel) {
    struct Case {
        const char* identifier;
        const char* key;
        const char* value;
    };
    // Outer blanks are trimmed from the identifier, and the address goes out under "email" where
    // the plain name uses "username". The password keeps its trailing blank.
    const Case cases[] = {{"  member0001 ", "username", "member0001"},
                          {" member@example.org", "email", "member@example.org"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // Each round starts with an empty backend, so the user is created again and the single
        // login request counted below belongs to this round.
        backend->reset();
        const std::string id = backendUser("member0001", "member@example.org", "pass word ");
        tunnel("STARTED");
        // Forgets the calls made while the tunnel was set up, so exactly one "stopOstrel" can be
        // expected later.
        host.clearCalls();
        app::LoginTexts texts;
        // Started but not waited for, because the login sleeps on the test's clock and the test
        // has to move that clock meanwhile.
        base::Shared<bool> login(session->login(c.identifier, "pass word ", texts));
        // The stop is seen at the next 200 ms poll.
        ASSERT_TRUE(waitUntil([&] { return ostrel->status() == app::TunnelStatus::Stopped; }));
        time_.advance(200ms);
        ASSERT_TRUE(waitUntil([&] { return login.done(); }));
        ASSERT_TRUE(*login.peek()) << session->lastErrorText().value_or("");
        EXPECT_EQ(host.callCount("stopOstrel"), 1u);
        EXPECT_EQ(loginsAtStop, 0u);  // stopped before the request went out

        auto sent = backend->requestsTo("POST /auth/login");
        ASSERT_EQ(sent.size(), 1u);
        // The identifier's key stands first, so the expected list begins with the key of the case.
        EXPECT_EQ(keysOf(sent[0].body),
                  (std::vector<std::string>{c.key, "password", "name", "serial", "system"}));
        base::Json body = base::parseJson(sent[0].body).value();
        EXPECT_EQ(body[c.key], c.value);
        EXPECT_EQ(body["password"], "pass word ");  // as typed
        EXPECT_EQ((*service().currentUser())["id"], id);
        EXPECT_EQ(storedToken(), service().sessionToken());
        // The loading mark has to be gone once the login is done, or the form would stay busy.
        EXPECT_FALSE(session->isLoading());
        // The next sign-in starts from a signed-out session.
        finish(session->logoutLocally());
        // The session lets go of the tunnel before the object is destroyed, and the channel is
        // reset last, so that the next round can set up its own.
        session->setTunnel(nullptr);
        ostrel.reset();
        app::OstrelChannel::reset();
    }
}

TEST_F(SignInTest, StillRunningTunnelIsWaitedForAtMostTenPolls) {
    tunnel("STARTED");
    // A stop that the host accepts but never reports.
    host.respond("stopOstrel",
                 [](const platform::toolkit::MethodCall&, const platform::toolkit::MethodResult& r) {
                     // The host says yes, but the tunnel's status never changes, so the login has
                     // only its limit to end the wait.
                     r.success(platform::toolkit::EncodableValue(true));
                 });
    backendUser("member0001", "", "secret1");
    base::Shared<bool> login(session->login("member0001", "secret1"));
    // The wait begins after the stop was requested, so time moved earlier would not count towards
    // it.
    ASSERT_TRUE(waitUntil([&] { return host.callCount("stopOstrel") == 1; }));
    // Nine polls of 200 ms, one short of the limit.
    time_.advance(1800ms);
    // Gives a request that was sent too early the chance to arrive. Without these rounds the check
    // below could pass merely because nothing had run yet.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(backend->requestsTo("POST /auth/login").empty());
    // The tenth poll, 2000 ms in all. After it the login goes ahead although the tunnel still
    // runs.
    time_.advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return login.done(); }));
    EXPECT_TRUE(*login.peek());
}

TEST_F(SignInTest, RefusedSignInsExplainThemselves) {
    app::LoginTexts texts;
    texts.connectionErrorText = "Still looking for a server";
    // The position decides which failure a text belongs to, so each has its own word and a mix-up
    // shows in the checks below.
    texts.failureTexts = app::ConnectionFailureTexts{
        {"no network", "unreachable", "cloudflare", "bitly", "github", "unknown"}};

    EXPECT_FALSE(finish(session->login("nobody0001", "wrong1", texts)));
    // An answer with a message of its own is shown as it came, and none of the prepared texts
    // replaces it.
    EXPECT_EQ(session->lastErrorText(), "Invalid account or password");

    // An empty message would leave the form without an explanation, so the general text has to
    // step in.
    backend->script("POST /auth/login", Answer::envelope(1003, ""));
    EXPECT_FALSE(finish(session->login("nobody0001", "wrong1", texts)));
    EXPECT_EQ(session->lastErrorText(), "Login failed");

    // A time-out after a recorded failure shows that failure's text.
    backend->script("POST /auth/login", Answer::envelope(408, "Request timeout"));
    // A time-out alone does not tell why the server is out of reach. The recorded failure does,
    // and it picks the second text of the list.
    nm().setLastFailure(app::DiscoveryFailure{app::DiscoveryFailureReason::serverUnreachable, std::nullopt});
    EXPECT_FALSE(finish(session->login("nobody0001", "wrong1", texts)));
    EXPECT_EQ(session->lastErrorText(), "unreachable");

    // No endpoint: nothing is sent.
    const auto before = backend->requests().size();
    // Here the login ends before any request, so the text can come only from the recorded failure:
    // first the one for GitHub, then, with nothing recorded, "unknown".
    nm().setBaseUrl(std::nullopt);
    nm().setLastFailure(app::DiscoveryFailure{app::DiscoveryFailureReason::githubBlocked, std::nullopt});
    EXPECT_FALSE(finish(session->login("nobody0001", "wrong1", texts)));
    EXPECT_EQ(session->lastErrorText(), "github");
    nm().clearLastFailure();
    EXPECT_FALSE(finish(session->login("nobody0001", "wrong1", texts)));
    EXPECT_EQ(session->lastErrorText(), "unknown");
    // One count for both attempts without an endpoint.
    EXPECT_EQ(backend->requests().size(), before);
}

TEST_F(SignInTest, CodeZeroWithoutTokenIsAFailureNotASession) {
    backend->script("POST /auth/login", Answer::envelope(0, "Login successful", base::Json{{"id", "7"}}));
    base::Json answer = signIn("member0001", "secret1");
    // The backend's code 0 and "Login successful" are replaced as a whole. Passed on, they would
    // make a caller believe in a session that does not exist.
    EXPECT_EQ(answer, (base::Json{{"code", 500}, {"message", "Login failed"}, {"data", nullptr}}));
    backend->script("POST /auth/register", Answer::envelope(0, "Guest account ready", base::Json::object()));
    answer = finish(app::registerGuest(&service()));
    EXPECT_EQ(answer,
              (base::Json{{"code", 500}, {"message", "Guest registration failed"}, {"data", nullptr}}));
    EXPECT_FALSE(service().sessionToken());
    // Without a token there is nothing to ask for the profile with, so neither attempt gets that
    // far.
    EXPECT_TRUE(backend->requestsTo("POST /user").empty());
}

TEST_F(SignInTest, FailedProfileAfterSignInKeepsThePreviousSessionWhole) {
    backendUser("first0001", "", "secret1");
    backendUser("second001", "", "secret2");
    // The session that has to survive. The failing sign-ins below use the other account, so any
    // value that leaks in would differ.
    ASSERT_EQ(signIn("first0001", "secret1")["code"], 0);
    const auto token = service().sessionToken();
    const auto user = service().currentUser();
    // The device id is taken from memory and from storage separately, because a half-done sign-in
    // could change just one of them.
    const auto device = service().currentDeviceId();
    const auto storedDevice = prefs()->getText("current_device_id");

    // The 401 is the delicate case: in a session check it would end the session, but here it
    // concerns the new token and must not touch the old account.
    for (const Answer& failure :
         {Answer::envelope(500, "Profile store down"), Answer::envelope(401, "Unauthorized")}) {
        backend->script("POST /user", failure, "", 1);
        base::Json answer = signIn("second001", "secret2");
        EXPECT_EQ(answer, (base::Json{{"code", 500},
                                      {"message", "Failed to retrieve user profile after login"},
                                      {"data", nullptr}}));
        EXPECT_EQ(service().sessionToken(), token);
        EXPECT_EQ(service().currentUser(), user);
        EXPECT_EQ(service().currentDeviceId(), device);
        // The profile was asked for on behalf of the second account, yet the client must go on
        // sending the first one's token afterwards.
        EXPECT_EQ(client().bearerToken(), token);
        EXPECT_EQ(storedToken(), token);
        EXPECT_EQ(storedUser(), user);
        EXPECT_EQ(prefs()->getText("current_device_id"), storedDevice);
        // Checked in each round, so a flow left open by the first failure is not hidden by the
        // second.
        EXPECT_EQ(service().authFlowDepth(), 0);
    }
}

TEST_F(SignInTest, TwoOverlappingSignInsNeverLeaveAMixedSession) {
    const std::string first = backendUser("first0001", "", "secret1");
    const std::string second = backendUser("second001", "", "secret2");
    // The first sign-in's profile answer is held back by the backend, so the
    // second sign-in completes in between; the hold is long enough for a
    // sanitizer build on a loaded machine.
    backend->script("POST /user", Answer::pass().after(5000ms), "", 1);
    base::Shared<base::Json> a(app::loginWithPassword(&service(), "first0001", "secret1"));
    // The second sign-in may start only after the first has used up the delayed answer. Otherwise
    // the second could draw the delay and the overlap would turn around.
    ASSERT_TRUE(waitUntil([&] { return backend->requestsTo("POST /user").size() == 1; }));
    // Only the first sign-in is inside the auth flow at this point. The depth is a count, so the
    // end of one sign-in does not open the gate while the other still runs.
    EXPECT_EQ(service().authFlowDepth(), 1);
    base::Shared<base::Json> b(app::loginWithPassword(&service(), "second001", "secret2"));
    ASSERT_TRUE(waitUntil([&] { return b.done(); }));
    // Shows that the two really overlapped. Had the first been done already, the rest would only
    // test two sign-ins in a row.
    ASSERT_FALSE(a.done());
    EXPECT_EQ((*service().currentUser())["id"], second);
    // The 5 s hold runs in the backend, so this wait gets a longer limit of its own.
    ASSERT_TRUE(waitUntil([&] { return a.done(); }, 20s));
    EXPECT_EQ((*a.peek())["code"], 0);
    EXPECT_EQ((*b.peek())["code"], 0);

    // Whichever finished last, token, record and stored keys are one account's.
    const std::string token = service().sessionToken().value_or("");
    // The token decides who the owner is, and everything else is measured against it. Either
    // account may win, but no value may come from the other one.
    const std::string owner = userIdOfToken(token);
    EXPECT_TRUE(owner == first || owner == second);
    EXPECT_EQ((*service().currentUser())["id"], owner);
    EXPECT_EQ(client().bearerToken(), token);
    EXPECT_EQ(storedToken(), token);
    EXPECT_EQ((*storedUser())["id"], owner);
    // Two flows entered and two left, in whatever order, bring the count back to 0.
    EXPECT_EQ(service().authFlowDepth(), 0);
}

}  // namespace
}  // namespace accounttest

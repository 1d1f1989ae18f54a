// The API start-up sequence against the development backend: one shared run,
// one POST /bootstrap, the start-up routes answered from the shared answers, the
// 30 s join/skip rule and the window closed in every case.
#include "app/api/bootstrap/bootstrap.h"
#include "app/api/endpoints/vpn_endpoints.h"
#include "base/log.h"
#include "tests/app/api/bootstrap/startup_fixture.h"

namespace startuptest {
namespace {

// The tests count requests at the backend to tell a shared answer from a network read: a route
// answered from the bootstrap leaves no request of its own.
class StartupSequenceTest : public StartupFixture {
protected:
    // Counts the banner lines in the network log. The log covers the latest discovery run, so a
    // result of 1 proves that concurrent callers shared a run, not how many runs there have been
    // since launch.
    std::size_t discoveryRuns() {
        std::size_t n = 0;
        for (const auto& line : nm().networkLogView())
            n += line.find("========== Starting Endpoint Discovery ==========") != std::string::npos;
        return n;
    }
    // The cached endpoint fails the bootstrap and its key check.
    void failingEndpoint(const std::string& label) {
        // Both scripts are tied to one host, so other endpoints keep answering normally and
        // discovery can still succeed elsewhere.
        const std::string host = devbackend::apiHost(label);
        backend->script("POST /bootstrap", Answer::envelope(500, "down").status(500), host);
        backend->script("GET /ed25519.pub", Answer::envelope(500, "down").status(500), host);
    }
};

TEST_F(StartupSequenceTest, StoredTokenSendsOneBootstrapAndTheStartupRoutesAreShared) {
    const std::string token = newSession();
    storedSession(token);
    cachedEndpoint("edge-01");
    runStartup();

    EXPECT_EQ(nm().baseUrl(), apiUrl("edge-01"));
    // The bootstrap was the cached endpoint's check: no probe of its own, no second bootstrap.
    auto sent = backend->requestsTo("POST /bootstrap");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
    EXPECT_EQ(
        sent[0].body,
        R"({"sections":["ed25519_pub","user","member","bonus","notices_unread","product","server"],"product":{}})");
    EXPECT_EQ(backend->requests().size(), 1u);  // the session check was answered from the shared "user"
    EXPECT_EQ(service().sessionToken(), token);
    EXPECT_FALSE(client().startupWindowOpen());

    // Within 30 s the screens' reads of the start-up routes send nothing.
    time_.advance(20s);
    auto member = testsupport::run(app::MemberApi().fetchMember(true));
    EXPECT_EQ(member.code, 0) << member.message;
    auto servers = testsupport::run(app::ServerApi().fetchServers());
    EXPECT_EQ(servers.code, 0) << servers.message;
    EXPECT_FALSE(servers.data.value_or(std::vector<app::Server>{}).empty());
    for (const char* path : {"/bonus", "/notices/unread-count"})
        EXPECT_EQ(answered("GET", path, signedIn()).code, 0);
    EXPECT_EQ(backend->requests().size(), 1u);

    // Past the 30 s they ask the backend.
    time_.advance(11s);
    EXPECT_EQ(testsupport::run(app::MemberApi().fetchMember()).code, 0);
    EXPECT_EQ(requestsTo("GET /member"), 1u);
}

// No time passes here, so the shared answers are still young. The member answer belongs to the old
// token and has to be fetched again with the new one, while the public server list does not depend
// on the token and is still shared.
TEST_F(StartupSequenceTest, TokenChangeSendsTheNextReadToTheNetwork) {
    storedSession(newSession());
    runStartup();
    // A first-time start: the initial endpoint's probe, then the bootstrap without the key check.
    EXPECT_EQ(requestsTo("GET /ed25519.pub"), 1u);
    EXPECT_EQ(onlyBootstrapBody(),
              R"({"sections":["user","member","bonus","notices_unread","product","server"],"product":{}})");

    const std::string next = newSession();
    service().setSessionToken(next);
    service().applySessionToken();
    EXPECT_EQ(testsupport::run(app::MemberApi().fetchMember()).code, 0);
    auto sent = backend->requestsTo("GET /member");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + next);
    EXPECT_EQ(testsupport::run(app::ServerApi().fetchServers()).code, 0);
    EXPECT_EQ(requestsTo("GET /public/server"), 0u);
}

TEST_F(StartupSequenceTest, CallersShareOneRunAndRecentRunsAreNotRepeated) {
    base::Shared<void> first = service().runStartupSequence();
    base::Shared<void> second = service().runStartupSequence(true);  // forced, but joins
    // Both handles must finish, since the second joined the run of the first. One discovery, one
    // bootstrap and one mark per stage then show that forcing did not start a second run.
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.done() && second.done(); }));
    EXPECT_EQ(discoveryRuns(), 1u);
    EXPECT_EQ(requestsTo("POST /bootstrap"), 1u);
    const auto& marks = app::StartupTrace::instance().marks();
    for (const char* label : {"start-up sequence begin", "endpoint settled", "session refreshed"})
        EXPECT_EQ(marks.count(label), 1u) << label;

    // At 10 s the last run is recent, so an unforced call returns a handle that is already done.
    // The forced call after it ignores that rule and brings the bootstrap count to 2.
    time_.advance(10s);
    base::Shared<void> soon = service().runStartupSequence();
    EXPECT_TRUE(soon.done());  // nothing runs
    EXPECT_EQ(requestsTo("POST /bootstrap"), 1u);

    runStartup(true);
    EXPECT_EQ(requestsTo("POST /bootstrap"), 2u);

    // The 31 s count from the forced run, the latest one. That is past the 30 s limit, so an
    // unforced call runs again and the count reaches 3.
    time_.advance(31s);
    runStartup();
    EXPECT_EQ(requestsTo("POST /bootstrap"), 3u);
}

// A failed run leaves no start-up time behind, and that is why the unforced call 10 s later runs
// where a successful start would have made it a skip. The start-up window must close on failure
// too, or later calls would go on waiting for a bootstrap.
TEST_F(StartupSequenceTest, FailedDiscoveryIsRetriedAtOnceAndClosesTheWindow) {
    grownUp();
    cachedEndpoint("edge-01");
    failingEndpoint("edge-01");
    connectivity_->setConnections({platform::ConnectionKind::none});
    runStartup();
    EXPECT_TRUE(nm().hasFailed());
    EXPECT_FALSE(client().startupWindowOpen());
    EXPECT_FALSE(service().lastStartupAtMs());
    // Later calls do not wait for a bootstrap gate.
    EXPECT_EQ(answered("GET", "/public/server").code, 0);

    time_.advance(10s);
    connectivity_->setConnections({platform::ConnectionKind::wifi});
    // Removes the scripted 500 answers, so the cached endpoint works again for the second run.
    backend->reset();
    runStartup();
    EXPECT_EQ(discoveryRuns(), 1u);  // the log holds the latest run
    EXPECT_FALSE(nm().hasFailed());
    EXPECT_TRUE(service().lastStartupAtMs());
}

TEST_F(StartupSequenceTest, FailedProbeThenAnotherEndpointBootstrapsThereWithoutKeyCheck) {
    storedSession(newSession());
    cachedEndpoint("edge-01");
    failingEndpoint("edge-01");
    runStartup();
    // Young installation: discovery falls back to the initial endpoint.
    EXPECT_EQ(nm().baseUrl(), settings::kInitialBaseUrl);
    auto onCached = backend->requestsTo("POST /bootstrap", devbackend::apiHost("edge-01"));
    // The cached endpoint got one bootstrap, with the key section, as its check. After that
    // failed, the initial endpoint got its own without the section, and the member read at the end
    // is answered from that second bootstrap, so no GET /member reaches it.
    ASSERT_EQ(onCached.size(), 1u);
    EXPECT_NE(onCached[0].body.find("\"ed25519_pub\""), std::string::npos);
    auto onInitial = backend->requestsTo("POST /bootstrap", devbackend::apiHost("dev"));
    ASSERT_EQ(onInitial.size(), 1u);
    EXPECT_EQ(onInitial[0].body.find("\"ed25519_pub\""), std::string::npos);
    EXPECT_EQ(answered("GET", "/member", signedIn()).code, 0);
    EXPECT_EQ(requestsTo("GET /member", devbackend::apiHost("dev")), 0u);
}

TEST_F(StartupSequenceTest, ErrorInsideTheRunIsLoggedAndTheWindowCloses) {
    base::LogCapture logs;
    service().setAuthCheck([]() -> QCoro::Task<base::Json> {
        // The co_return below cannot be reached, but it makes the lambda a coroutine. The
        // exception is therefore kept in the returned task and surfaces when the sequence awaits
        // it, instead of escaping from the call itself.
        throw app::AppException("session store unreadable");
        co_return base::Json();
    });
    runStartup();
    EXPECT_TRUE(logs.contains("[ApiService] Start-up sequence error: Exception: session store unreadable"));
    EXPECT_FALSE(client().startupWindowOpen());
    // With no time recorded, the 30 s skip rule does not apply to the next call.
    EXPECT_FALSE(service().lastStartupAtMs());
}

TEST_F(StartupSequenceTest, CheckAuthOnceSharesTheRunningCheck) {
    int started = 0;
    base::Completion<bool> release;
    service().setAuthCheck([&started, release]() -> QCoro::Task<base::Json> {
        ++started;
        // The outer lambda is a plain function, so the counter rises as soon as a check is
        // started. The gate is passed to the inner coroutine as a parameter, which keeps a copy in
        // the coroutine's own frame while it is suspended.
        return [](base::Completion<bool> gate) -> QCoro::Task<base::Json> {
            co_await gate.wait(base::Millis(60000));
            co_return app::answerMap(0, "done");
        }(release);
    });
    base::Shared<base::Json> a = service().checkAuthOnce();
    base::Shared<base::Json> b = service().checkAuthOnce();
    // Checked before the gate opens: the first check is still waiting, so the second caller must
    // have joined it.
    EXPECT_EQ(started, 1);
    release.complete(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return a.done() && b.done(); }));
    EXPECT_EQ((*a.peek())["message"], "done");
    (void)service().checkAuthOnce();
    // Sharing lasts only while a check is running. Once the first has finished, a new call starts
    // another one, and the count becomes 2.
    EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace startuptest

// The bootstrap prefetch and the "no bootstrap" memory against the development
// backend: which sections are asked for, which answers are shared, what is
// prefetched by its own call, and what is remembered per endpoint.
#include "app/api/bootstrap/bootstrap.h"

#include "app/api/bootstrap/no_bootstrap_memory.h"
#include "tests/app/api/bootstrap/startup_fixture.h"

namespace startuptest {
namespace {

const char* const kPublicRoutes[] = {"POST /public/product", "GET /public/server"};
const char* const kPerUserRoutes[] = {"POST /user", "GET /member", "GET /bonus", "GET /notices/unread-count"};

class BootstrapTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        nm().setBaseUrl(apiUrl("dev"));
    }
    app::BootstrapResult bootstrap(bool verifyKey) { return testsupport::run(app::runBootstrap(verifyKey)); }
    // Internal prefetches are not awaited by the bootstrap: wait until they were answered.
    void settle() {
        auto pooled = app::sharedHttpClient();
        ASSERT_TRUE(testsupport::waitUntil([&] { return pooled->inFlight() == 0; }));
    }
    std::string baseUrl() { return *nm().baseUrl(); }
};

TEST_F(BootstrapTest, SectionsAskedForFollowTokenAndKeyCheck) {
    struct Case {
        const char* name;
        bool token;
        bool verifyKey;
        const char* body;
    };
    const Case cases[] = {
        {"no token, key check", false, true,
         R"({"sections":["ed25519_pub","product","server"],"product":{}})"},
        {"no token", false, false, R"({"sections":["product","server"],"product":{}})"},
        {"token, key check", true, true,
         R"({"sections":["ed25519_pub","user","member","bonus","notices_unread","product","server"],"product":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reset();
        client().clearSharedAnswers();
        client().setBearerToken(c.token ? std::optional<std::string>(newSession()) : std::nullopt);
        EXPECT_TRUE(bootstrap(c.verifyKey).ok);
        EXPECT_EQ(onlyBootstrapBody(), c.body);
        auto sent = backend->requestsTo("POST /bootstrap");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].header("Authorization"), c.token ? "Bearer " + *client().bearerToken() : "");
        settle();
        // Every section was delivered: nothing is prefetched, no key check of its own.
        EXPECT_EQ(backend->requests().size(), 1u);
    }
}

TEST_F(BootstrapTest, DeliveredSectionsAnswerTheRoutesFor30Seconds) {
    client().setBearerToken(newSession());
    ASSERT_TRUE(bootstrap(false).ok);
    for (const char* route : kPerUserRoutes) {
        const std::string key = route;
        const auto blank = key.find(' ');
        auto answer = answered(key.substr(0, blank), key.substr(blank + 1), signedIn());
        EXPECT_EQ(answer.code, 0) << route << ": " << answer.message;
        EXPECT_EQ(requestsTo(route), 0u) << route;
    }
    app::RequestOptions product;
    product.body = base::Json::object();
    auto servers = answered("GET", "/public/server");
    EXPECT_EQ(servers.code, 0);
    EXPECT_TRUE(servers.data && servers.data->contains("servers"));
    EXPECT_EQ(answered("POST", "/public/product", product).code, 0);
    EXPECT_EQ(backend->requests().size(), 1u);  // the bootstrap alone

    time_.advance(31s);
    EXPECT_EQ(answered("GET", "/public/server").code, 0);
    EXPECT_EQ(requestsTo("GET /public/server"), 1u);
}

TEST_F(BootstrapTest, PartialBootstrapServesTheDeliveredSectionsOnly) {
    client().setBearerToken(newSession());
    // The bonus and server sections come with error statuses.
    backend->script("GET /bonus", Answer::envelope(500, "Bonus store down").status(500), "", 1);
    backend->script("GET /public/server", Answer::envelope(503, "Busy").status(503));
    ASSERT_TRUE(bootstrap(false).ok);
    settle();
    EXPECT_EQ(requestsTo("GET /bonus"), 1u);          // prefetched by its own call
    EXPECT_EQ(requestsTo("GET /public/server"), 1u);  // likewise
    for (const char* route :
         {"POST /user", "GET /member", "GET /notices/unread-count", "POST /public/product"})
        EXPECT_EQ(requestsTo(route), 0u) << route;

    EXPECT_EQ(answered("GET", "/member", signedIn()).code, 0);
    EXPECT_EQ(requestsTo("GET /member"), 0u);
    // The prefetch's failed answer is not shared: the screen asks for itself.
    EXPECT_EQ(answered("GET", "/bonus", signedIn()).code, 0);
    EXPECT_EQ(requestsTo("GET /bonus"), 2u);
}

TEST_F(BootstrapTest, SessionChangeDuringTheBootstrapKeepsItsPerUserSectionsOut) {
    const std::string first = newSession();
    client().setBearerToken(first);
    base::Shared<app::BootstrapResult> run(app::runBootstrap(false));
    client().setBearerToken(newSession());  // a sign-in while the bootstrap is on the wire
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }));
    settle();
    EXPECT_TRUE(run.peek()->ok);
    EXPECT_EQ(client().sharedAnswers().count("GET /member"), 0u);
    EXPECT_EQ(client().sharedAnswers().count("GET /public/server"), 1u);
    // Nor are they prefetched for the old session.
    for (const char* route : kPerUserRoutes) EXPECT_EQ(requestsTo(route), 0u) << route;
    EXPECT_EQ(answered("GET", "/member", signedIn()).code, 0);
    auto sent = backend->requestsTo("GET /member");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + *client().bearerToken());
}

TEST_F(BootstrapTest, WriteClosesTheWindowAndTokenChangeDropsPerUserAnswers) {
    client().setBearerToken(newSession());
    client().openStartupWindow();
    ASSERT_TRUE(bootstrap(false).ok);
    client().releaseBootstrapWait();

    // A token change: the next per-user GET goes to the network, public answers stay.
    client().setBearerToken(newSession());
    EXPECT_EQ(answered("GET", "/member", signedIn()).code, 0);
    EXPECT_EQ(requestsTo("GET /member"), 1u);
    EXPECT_EQ(answered("GET", "/public/server").code, 0);
    EXPECT_EQ(requestsTo("GET /public/server"), 0u);
    EXPECT_TRUE(client().startupWindowOpen());

    // The first write outside the seven routes closes the window and drops the per-user answers.
    ASSERT_TRUE(bootstrap(false).ok);
    ASSERT_EQ(client().sharedAnswers().count("GET /bonus"), 1u);
    app::RequestOptions write = signedIn();
    write.body = base::Json{{"ids", base::Json::array()}};
    (void)answered("POST", "/notices/read", write);
    EXPECT_FALSE(client().startupWindowOpen());
    EXPECT_EQ(answered("GET", "/bonus", signedIn()).code, 0);
    EXPECT_EQ(requestsTo("GET /bonus"), 1u);
    app::RequestOptions product;
    product.body = base::Json::object();
    EXPECT_EQ(answered("POST", "/public/product", product).code, 0);
    EXPECT_EQ(requestsTo("POST /public/product"), 0u);
}

TEST_F(BootstrapTest, NotFoundIsRememberedForADayAndTheRoutesArePrefetched) {
    client().setBearerToken(newSession());
    backend->script("POST /bootstrap", Answer::envelope(404, "Not found").status(404));
    ASSERT_TRUE(bootstrap(false).ok);
    settle();
    EXPECT_TRUE(logged("[Bootstrap] " + baseUrl() + " has no bootstrap route - remembered for 24 h"));
    const auto memory = app::readNoBootstrapMemory(nm());
    ASSERT_EQ(memory.count(baseUrl()), 1u);
    EXPECT_EQ(memory.at(baseUrl()), time_.timers().wallMs() + 86'400'000);
    for (const char* route : kPerUserRoutes) EXPECT_EQ(requestsTo(route), 1u) << route;
    for (const char* route : kPublicRoutes) EXPECT_EQ(requestsTo(route), 1u) << route;
    EXPECT_EQ(requestsTo("GET /ed25519.pub"), 0u);
    // The prefetches' answers are shared like the bootstrap's.
    EXPECT_EQ(answered("GET", "/member", signedIn()).code, 0);
    EXPECT_EQ(requestsTo("GET /member"), 1u);

    // The next start (a new process) skips the POST and prefetches again.
    time_.advance(31s);
    client().noBootstrapHosts().clear();
    ASSERT_TRUE(bootstrap(false).ok);
    settle();
    EXPECT_EQ(requestsTo("POST /bootstrap"), 1u);
    EXPECT_EQ(requestsTo("GET /public/server"), 2u);

    // A day later the bootstrap is tried again.
    time_.timers().shiftWall(24h);
    backend->reset();
    time_.advance(31s);
    ASSERT_TRUE(bootstrap(false).ok);
    settle();
    EXPECT_EQ(requestsTo("POST /bootstrap"), 1u);
    EXPECT_EQ(requestsTo("GET /public/server"), 0u);
}

TEST_F(BootstrapTest, WhichAnswersAreRemembered) {
    struct Case {
        const char* name;
        Answer answer;
        bool remembered;
    };
    const Case cases[] = {
        {"405", Answer::envelope(405, "Method not allowed").status(405), true},
        {"501", Answer::envelope(501, "Not implemented").status(501), true},
        {"success without sections", Answer::envelope(0, "OK", base::Json::object()), true},
        {"500", Answer::envelope(500, "Down").status(500), false},
        {"200 with an error code", Answer::envelope(1001, "Busy"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)prefs()->remove(app::kNoBootstrapMemoryKey);
        backend->reset();
        backend->script("POST /bootstrap", c.answer);
        client().clearSharedAnswers();
        ASSERT_TRUE(bootstrap(false).ok);
        settle();
        EXPECT_EQ(app::hasNoBootstrapMemory(nm(), baseUrl()), c.remembered);
        EXPECT_EQ(requestsTo("GET /public/server"), 1u);  // prefetched either way
    }
}

TEST_F(BootstrapTest, ImplausibleOrDamagedMemoryIsNoMemory) {
    const std::int64_t now = time_.timers().wallMs();
    struct Case {
        const char* name;
        std::string text;
        bool dropped;  // with the "implausibly far" line
    };
    const Case cases[] = {
        {"30 h ahead", R"({")" + baseUrl() + R"(":)" + std::to_string(now + 30 * 3'600'000LL) + "}", true},
        {"ended", R"({")" + baseUrl() + R"(":)" + std::to_string(now - 1) + "}", false},
        {"not JSON", "{nope", false},
        {"not an integer", R"({")" + baseUrl() + R"(":"tomorrow"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reset();
        nm().clearNetworkLog();
        client().clearSharedAnswers();
        ASSERT_TRUE(prefs()->setText(app::kNoBootstrapMemoryKey, c.text).ok());
        ASSERT_TRUE(bootstrap(false).ok);
        EXPECT_EQ(requestsTo("POST /bootstrap"), 1u);  // tried
        EXPECT_EQ(
            logged("[Bootstrap] Dropping a \"no bootstrap\" memory that ends implausibly far in the future"),
            c.dropped);
        if (c.dropped) {
            EXPECT_FALSE(prefs()->contains(app::kNoBootstrapMemoryKey));
        }
    }
    // A new memory prunes the ended entries of others and keeps the live ones.
    const std::string live = "https://api.edge-02.test/v1";
    ASSERT_TRUE(prefs()
                    ->setText(app::kNoBootstrapMemoryKey, R"({"https://api.edge-01.test/v1":)" +
                                                              std::to_string(now - 1) + R"(,")" + live +
                                                              R"(":)" + std::to_string(now + 1000) + "}")
                    .ok());
    app::rememberNoBootstrap(nm(), baseUrl());
    const auto memory = app::readNoBootstrapMemory(nm());
    EXPECT_EQ(memory,
              (std::map<std::string, std::int64_t>{{baseUrl(), now + 86'400'000}, {live, now + 1000}}));
    app::forgetNoBootstrap(nm(), baseUrl());
    app::forgetNoBootstrap(nm(), live);
    EXPECT_FALSE(prefs()->contains(app::kNoBootstrapMemoryKey));
}

TEST_F(BootstrapTest, KeyCheckFailureThrowsAwayWhatWasShared) {
    // The key section comes with an error status: the key is asked by its own call, which fails too.
    backend->script("GET /ed25519.pub", Answer::envelope(500, "down").status(500));
    EXPECT_FALSE(bootstrap(true).ok);
    EXPECT_EQ(requestsTo("GET /ed25519.pub"), 1u);
    EXPECT_TRUE(client().sharedAnswers().empty());
    EXPECT_EQ(answered("GET", "/public/server").code, 0);
    EXPECT_EQ(requestsTo("GET /public/server"), 1u);
}

TEST_F(BootstrapTest, BootstrapWithoutAnswerWaitsForTheKeyCheck) {
    backend->script("POST /bootstrap", Answer::hang());
    backend->script("GET /ed25519.pub", Answer::hang(), "", 1);
    base::Shared<app::BootstrapResult> run(app::runBootstrap(true));
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("POST /bootstrap") == 1; }));
    time_.advance(7900ms);
    EXPECT_EQ(requestsTo("GET /ed25519.pub"), 0u);
    time_.advance(100ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("GET /ed25519.pub") == 1; }));
    // The key check has 4 s after a bootstrap without answer, and nothing is
    // prefetched from an endpoint that may be dead meanwhile.
    time_.advance(3900ms);
    EXPECT_FALSE(run.done());
    EXPECT_EQ(requestsTo("GET /public/server"), 0u);
    time_.advance(100ms);
    ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }));
    EXPECT_FALSE(run.peek()->ok);
    EXPECT_TRUE(client().noBootstrapHosts().contains(baseUrl()));
    EXPECT_FALSE(app::hasNoBootstrapMemory(nm(), baseUrl()));  // for this process only
    EXPECT_TRUE(client().sharedAnswers().empty());
    EXPECT_EQ(requestsTo("GET /public/server"), 0u);

    // The same process does not post again; the key is asked while the routes are prefetched.
    EXPECT_TRUE(bootstrap(true).ok);
    settle();
    EXPECT_EQ(requestsTo("POST /bootstrap"), 1u);
    EXPECT_EQ(requestsTo("GET /ed25519.pub"), 2u);
    for (const char* route : kPublicRoutes) EXPECT_EQ(requestsTo(route), 1u) << route;
}

// The client goes (the program's exit) while the bootstrap waits for its answer:
// the bootstrap ends without touching the client that is gone.
TEST_F(BootstrapTest, ClientGoneWhileTheBootstrapWaitsEndsIt) {
    for (const bool verifyKey : {false, true}) {
        SCOPED_TRACE(verifyKey ? "key check" : "no key check");
        backend->reset();
        if (verifyKey) {
            backend->script("POST /bootstrap", Answer::envelope(500, "down").status(500));
            backend->script("GET /ed25519.pub", Answer::hang());
        } else {
            backend->script("POST /bootstrap", Answer::hang());
        }
        const char* awaited = verifyKey ? "GET /ed25519.pub" : "POST /bootstrap";
        base::Shared<app::BootstrapResult> run(app::runBootstrap(verifyKey));
        ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo(awaited) == 1; }));
        app::RootClient::resetInstance();
        backend->reset();  // the hanging answer ends
        ASSERT_TRUE(testsupport::waitUntil([&] { return run.done(); }));
        EXPECT_FALSE(run.peek()->ok);
        client().setRoomId();
    }
}

TEST_F(BootstrapTest, NoBaseUrlSendsNothing) {
    nm().setBaseUrl(std::nullopt);
    EXPECT_FALSE(bootstrap(true).ok);
    EXPECT_FALSE(bootstrap(false).ok);
    EXPECT_TRUE(backend->requests().empty());
}

}  // namespace
}  // namespace startuptest

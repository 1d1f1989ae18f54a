// RootClient against the development backend over real HTTPS, with every
// time-out and back-off on the virtual clock.
#include "app/api/root_client.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/api/network_manager.h"
#include "app/foundation/errors.h"
#include "devbackend/connection.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

using namespace std::chrono_literals;
using devbackend::Answer;

namespace {

class RootClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend.port());
        app::NetworkManager::instance().setBaseUrl(backend.apiBaseUrl());
        client().setRoomId();
    }
    void TearDown() override {
        // A call the test left running ends here, while the slot it answers in still exists.
        app::RootClient::resetInstance();
        app::closeAllHttpClients();
        backend->stop();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
    }
    static app::RootClient& client() { return app::RootClient::instance(); }

    // Starts a call; the answer lands in `out` when it completes.
    void start(std::string method, std::string path, app::RequestOptions options = {}) {
        out.reset();
        auto call = [](std::string m, std::string p, app::RequestOptions o,
                       std::optional<app::ApiResponse<base::Json>>* result) -> QCoro::Task<void> {
            result->emplace(
                co_await app::RootClient::instance().sendJson(std::move(p), std::move(m), std::move(o)));
        };
        call(std::move(method), std::move(path), std::move(options), &out);
    }
    std::size_t requestsTo(const std::string& route) { return backend->requestsTo(route).size(); }

    testsupport::DevBackend backend;
    testsupport::VirtualTime vt;
    std::optional<app::ApiResponse<base::Json>> out;
};

TEST_F(RootClientTest, HeadersInOrderWithTokenAndRoute) {
    std::vector<std::string> names;
    client().requestInterceptors().push_back(
        [&names](const std::string&, const std::string&, const base::Json& body, const base::Json& headers) {
            names.clear();
            for (const auto& [k, v] : headers.items()) names.push_back(k);
            return base::Json{{"body", body}, {"headers", headers}};
        });
    client().setBearerToken("tok-123");
    client().setRouteModeGlobal(true);
    app::RequestOptions o;
    o.attachToken = true;
    o.extraHeaders = {{"X-Extra", "1"}};
    start("get", "/public/server", o);
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, 0) << out->message;
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "Accept", "X-Extra", "Authorization",
                                               "X-Room-Id", "X-Platform", "X-Route-Mode"}));
    auto sent = backend->requestsTo("GET /public/server");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(sent[0].header("X-Platform"), "macos");
    EXPECT_EQ(sent[0].header("X-Route-Mode"), "global");
    EXPECT_EQ(sent[0].header("X-Room-Id"), client().roomId().value());
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
}

TEST_F(RootClientTest, AuthRequiredWithoutTokenSendsNothing) {
    int prompts = 0;
    client().setOnUnauthorized([&] { ++prompts; });
    app::RequestOptions o;
    o.authRequired = true;
    start("GET", "/member", o);
    ASSERT_TRUE(out.has_value());  // answered at once
    EXPECT_EQ(out->code, 401);
    EXPECT_EQ(out->message, "Authentication required");
    EXPECT_EQ(prompts, 1);
    o.internal = true;
    start("GET", "/member", o);
    EXPECT_EQ(out->code, 401);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(RootClientTest, TimeoutOnEveryTryBacksOffThenAnswers408) {
    backend->script("GET /public/server", Answer::hang());
    start("GET", "/public/server");
    // Each try waits 30 s; the waits between tries are 2, 4 and 6 s.
    const std::int64_t expectedTries[] = {1, 1, 2, 2, 3, 3, 4};
    // Tries start at 0, 32, 66 and 102 s.
    const base::Millis steps[] = {29s, 3s, 29s, 5s, 29s, 7s, 29s};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return requestsTo("GET /public/server") == std::size_t(expectedTries[i]);
        })) << "step "
            << i;
        EXPECT_FALSE(out.has_value());
        vt.advance(steps[i]);
    }
    ASSERT_TRUE(vt.advanceUntil([&] { return out.has_value(); }, 10s));
    EXPECT_EQ(out->code, 408);
    EXPECT_EQ(out->message, "Request timeout");
    EXPECT_EQ(requestsTo("GET /public/server"), 4u);
    auto failure = app::NetworkManager::instance().lastFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, app::DiscoveryFailureReason::serverUnreachable);
    EXPECT_EQ(failure->detail, "Request timeout after 4 attempts");
}

TEST_F(RootClientTest, NoRetryAndNonIdempotentWritesAreSentOnce) {
    backend->script("POST /order", Answer::hang());
    app::RequestOptions o;
    o.body = base::Json{{"product_id", 1}};
    o.idempotent = false;
    start("POST", "/order", o);
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("POST /order") == 1; }));
    vt.advance(30s);
    ASSERT_TRUE(vt.advanceUntil([&] { return out.has_value(); }, 30s));
    EXPECT_EQ(out->code, 408);
    vt.advance(60s);
    EXPECT_EQ(requestsTo("POST /order"), 1u);
    ASSERT_TRUE(app::NetworkManager::instance().lastFailure().has_value());
    EXPECT_EQ(app::NetworkManager::instance().lastFailure()->detail, "Request timeout after 1 attempt");

    backend->script("GET /public/server", Answer::hang());
    app::RequestOptions once;
    once.retry = false;
    start("GET", "/public/server", once);
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("GET /public/server") == 1; }));
    vt.advance(30s);
    ASSERT_TRUE(vt.advanceUntil([&] { return out.has_value(); }, 30s));
    EXPECT_EQ(out->code, 408);
    EXPECT_EQ(requestsTo("GET /public/server"), 1u);
}

TEST_F(RootClientTest, DroppedConnectionGetsOneQuickRetry) {
    backend->script("GET /public/server", Answer::drop(), "", 1);
    start("GET", "/public/server");
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, 0) << out->message;
    EXPECT_EQ(requestsTo("GET /public/server"), 2u);  // no back-off wait before the second try
}

TEST_F(RootClientTest, DroppedWriteIsNeverResent) {
    // Neither the pipeline nor the HTTP stack below it sends a non-idempotent write twice.
    backend->script("POST /order", Answer::drop());
    app::RequestOptions o;
    o.body = base::Json{{"product_id", 1}};
    o.idempotent = false;
    start("POST", "/order", o);
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, -1);
    EXPECT_EQ(out->message.rfind("Network error: ", 0), 0u);
    EXPECT_EQ(requestsTo("POST /order"), 1u);
}

TEST_F(RootClientTest, WriteWithoutAReadableAnswerIsUnconfirmed) {
    // The write left and nothing readable came back: it may have taken effect.
    struct Case {
        const char* name;
        Answer answer;
        bool idempotent;
        bool unconfirmed;
    };
    std::vector<Case> cases = {
        {"time-out", Answer::hang(), false, true},
        {"dropped", Answer::drop(), false, true},
        {"garbled", Answer::html("<html>bad gateway</html>").status(200), false, true},
        {"no object", Answer::text("[1,2]", 200, "application/json"), false, true},
        {"refused", Answer::envelope(400, "Bad amount"), false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reset();
        // Every attempt gets the answer: a repeatable write's resends end as quickly.
        backend->script("POST /payment", c.answer);
        app::RequestOptions o;
        o.body = base::Json{{"id", "o1"}};
        o.idempotent = c.idempotent;
        start("POST", "/payment", o);
        ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("POST /payment") >= 1; }));
        ASSERT_TRUE(vt.advanceUntil([&] { return out.has_value(); }, 40s));
        EXPECT_EQ(out->unconfirmed, c.unconfirmed) << out->message;
        if (!c.idempotent) {
            EXPECT_NE(out->code, 0);
            EXPECT_EQ(requestsTo("POST /payment"), 1u);
        }
    }
}

TEST_F(RootClientTest, DroppedWriteOnAReusedConnectionFailsAtOnceAndIsSentOnce) {
    // Virtual time stands still here, so a write that waits for its time-out shows
    // as a hang. Each round: a kept-alive connection, then a write, dropped either
    // after it arrived or because the server closed the idle connection unseen.
    backend->script("POST /order", Answer::drop());
    app::RequestOptions o;
    o.body = base::Json{{"product_id", 1}};
    o.idempotent = false;
    std::size_t sent = 0;
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        start("GET", "/public/server");
        ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
        ASSERT_EQ(out->code, 0) << out->message;
        // Closed on the server's side with no event processed here: the client still
        // takes the connection for open (a backend's keep-alive ran out between calls).
        if (round % 2 == 0) devbackend::dropAllConnections(backend.port());
        start("POST", "/order", o);
        ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }, 5s)) << "the dropped write hangs";
        EXPECT_EQ(out->code, -1) << out->message;
        sent = requestsTo("POST /order");
        EXPECT_LE(sent, std::size_t(round));  // never twice
    }
    EXPECT_GE(sent, 4u);
}

TEST_F(RootClientTest, DroppedWriteFailsAtOnceWhateverTheConnectionCarries) {
    // A write dropped after the server read it: a body larger than one socket
    // write, other calls in flight on the same host, the idle connection closed
    // unseen just before. Each fails at once (time stands still) and reaches the
    // server at most once.
    struct Case {
        const char* name;
        std::size_t padding;
        int alongside;
        bool closeIdle;
    };
    const Case cases[] = {
        {"large body", 300000, 0, false},
        {"large body on a closed idle connection", 300000, 0, true},
        {"calls in flight", 20, 4, false},
        {"calls in flight, idle connections closed", 20, 4, true},
    };
    using Answers = std::vector<std::optional<app::ApiResponse<base::Json>>>;
    auto get = [](std::optional<app::ApiResponse<base::Json>>* result) -> QCoro::Task<void> {
        std::string path = "/public/server", method = "GET";
        result->emplace(co_await app::RootClient::instance().sendJson(std::move(path), std::move(method)));
    };
    auto allIn = [](const Answers& answers) {
        return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a.has_value(); });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reset();
        backend->script("POST /order", Answer::drop());
        app::RequestOptions o;
        o.body = base::Json{{"product_id", 1}, {"note", std::string(c.padding, 'x')}};
        o.idempotent = false;
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            Answers warm(std::size_t(c.alongside) + 1);  // connections kept alive for the write
            for (auto& a : warm) get(&a);
            ASSERT_TRUE(testsupport::waitUntil([&] { return allIn(warm); }));
            if (c.closeIdle) devbackend::dropAllConnections(backend.port());
            Answers alongside(static_cast<std::size_t>(c.alongside));
            backend->script("GET /public/server", Answer::pass().after(100ms));
            for (auto& a : alongside) get(&a);
            start("POST", "/order", o);
            ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }, 5s))
                << "the dropped write hangs";
            EXPECT_EQ(out->code, -1) << out->message;
            EXPECT_LE(requestsTo("POST /order"), std::size_t(round));
            ASSERT_TRUE(testsupport::waitUntil([&] { return allIn(alongside); }));
            backend->script("GET /public/server", Answer::pass());
        }
    }
}

TEST_F(RootClientTest, QuickRetryNeedsTwoSecondsLeft) {
    backend->script("GET /public/server", Answer::drop().after(400ms), "", 1);
    start("GET", "/public/server");
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("GET /public/server") == 1; }));
    vt.advance(29s);  // the drop arrives 29 s into the 30 s call
    // The failure is in once the only timer left is the back-off wait before retry 1.
    ASSERT_TRUE(testsupport::waitUntil([&] { return vt.timers().nextDueIn() == 2000; }));
    EXPECT_EQ(requestsTo("GET /public/server"), 1u);  // no quick retry
    vt.advance(2s);
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, 0) << out->message;
    EXPECT_EQ(requestsTo("GET /public/server"), 2u);  // the back-off retry
}

TEST_F(RootClientTest, EnvelopeDecodingRules) {
    struct Case {
        Answer answer;
        std::int64_t code;
        std::string messagePrefix;
    };
    std::vector<Case> cases = {
        {Answer::envelope(0, "fine", base::Json{{"x", 1}}).status(500), 0, "fine"},
        {Answer::html("<html><body>blocked</body></html>"), 500, "Invalid response format from server"},
        {Answer::text("[1,2]", 200, "application/json"), 500, "Unexpected error: "},
        {Answer::text("{}", 200, "application/json"), 0, ""},
        // Nested 50,000 deep: malformed like any broken answer, not a stack overflow.
        {Answer::text("{\"code\":0,\"data\":" + std::string(50000, '[') + std::string(50000, ']') + "}", 200,
                      "application/json"),
         500, "Invalid response format from server"},
        {Answer::envelope(429, "Too many"), 429, "Too many"},
    };
    for (auto& c : cases) {
        backend->script("GET /public/server", c.answer, "", 1);
        start("GET", "/public/server");
        ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
        EXPECT_EQ(out->code, c.code) << out->message;
        EXPECT_EQ(out->message.rfind(c.messagePrefix, 0), 0u) << out->message;
    }
    EXPECT_TRUE(out->isRateLimited());
}

TEST_F(RootClientTest, UnauthorizedFromPostMemberOnlyRunsThePrompt) {
    int prompts = 0;
    client().setOnUnauthorized([&] { ++prompts; });
    client().setBearerToken("stale");
    backend->script("POST /member", Answer::envelope(401, "Unauthorized"));
    backend->script("GET /wallet", Answer::envelope(401, "Unauthorized"));
    app::RequestOptions o;
    o.authRequired = true;
    start("GET", "/wallet", o);
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(prompts, 0);
    o.body = base::Json::object();
    start("POST", "/member", o);
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, 401);
    EXPECT_EQ(prompts, 1);
}

TEST_F(RootClientTest, WithoutBaseUrlTheCallFails) {
    app::NetworkManager::instance().setBaseUrl(std::nullopt);
    EXPECT_THROW(testsupport::run(client().sendJson("/public/server", "GET")), app::StateError);
    try {
        testsupport::run(client().sendJson("/public/server", "GET"));
    } catch (const app::StateError& e) {
        EXPECT_EQ(
            e.message(),
            "RootClient not initialized. Call initialize() first and ensure it completes successfully.");
    }
}

TEST_F(RootClientTest, UnsupportedMethod) {
    start("PATCH", "/public/server");
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, 500);
    EXPECT_EQ(out->message, "Unexpected error: Exception: Unsupported HTTP method: PATCH");
}

TEST_F(RootClientTest, ResetClientClosesAfterItsLastRequest) {
    backend->script("GET /public/server", Answer::pass().after(300ms));
    auto pooled = app::sharedHttpClient();
    std::optional<app::ApiResponse<base::Json>> a, b;
    auto call = [](std::optional<app::ApiResponse<base::Json>>* r) -> QCoro::Task<void> {
        r->emplace(co_await app::RootClient::instance().sendJson("/public/server", "GET"));
    };
    call(&a);
    call(&b);
    ASSERT_TRUE(testsupport::waitUntil([&] { return pooled->inFlight() == 2; }));
    app::resetSharedHttpClient(pooled);
    app::resetSharedHttpClient(pooled);  // the second reset with the same client does nothing
    EXPECT_NE(app::sharedHttpClient(), pooled);
    EXPECT_FALSE(pooled->closed());
    ASSERT_TRUE(testsupport::waitUntil([&] { return a.has_value() && b.has_value(); }));
    EXPECT_TRUE(pooled->closed());
    EXPECT_EQ(a->code, 0);
    EXPECT_EQ(b->code, 0);
}

// A client replaced while a call waits for its answer: the call ends without
// touching the old client once the answer comes.
TEST_F(RootClientTest, AnswerAfterTheClientIsGoneIsACancelledCall) {
    backend->script("GET /public/server", Answer::pass().after(300ms));
    start("GET", "/public/server");
    ASSERT_TRUE(testsupport::waitUntil([&] { return app::sharedHttpClient()->inFlight() == 1; }));
    app::RootClient::resetInstance();
    ASSERT_TRUE(testsupport::waitUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->code, -1);
    EXPECT_EQ(out->message, "Request cancelled");
}

// The client goes at teardown: a call waiting on it (back-off, start-up gate,
// shared answer) must end then, not stay suspended with nothing left to wake it;
// a request in flight ends when the HTTP clients close.
TEST_F(RootClientTest, ClientGoingEndsEveryWaitingCall) {
    using Slot = std::optional<app::ApiResponse<base::Json>>;
    auto send = [](std::string method, std::string path, app::RequestOptions o,
                   Slot* r) -> QCoro::Task<void> {
        r->emplace(co_await app::RootClient::instance().sendJson(std::move(path), std::move(method), o));
    };
    Slot backingOff, gated, sharing, inFlight;
    backend->script("GET /user/devices", Answer::drop(), "", 2);  // the try and its quick retry
    send("GET", "/user/devices", {}, &backingOff);
    ASSERT_TRUE(testsupport::waitUntil([&] { return vt.timers().nextDueIn() == 2000; }));

    backend->script("GET /public/server", Answer::hang());
    client().openStartupWindow();
    app::RequestOptions internal;
    internal.internal = true;  // past the gate: the first sends, the second awaits its answer
    send("GET", "/public/server", internal, &inFlight);
    send("GET", "/public/server", internal, &sharing);
    send("GET", "/bonus", {}, &gated);
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("GET /public/server") == 1; }));

    app::RootClient::resetInstance();
    for (Slot* waited : {&backingOff, &gated, &sharing}) {
        ASSERT_TRUE(waited->has_value());
        EXPECT_EQ((*waited)->code, -1);
        EXPECT_EQ((*waited)->message, "Request cancelled");
    }
    EXPECT_FALSE(inFlight.has_value());
    app::closeAllHttpClients();
    ASSERT_TRUE(inFlight.has_value());
    EXPECT_EQ(inFlight->message, "Request cancelled");
}

TEST_F(RootClientTest, SharedAnswerServesIdenticalStartupCalls) {
    client().openStartupWindow();
    client().releaseBootstrapWait();
    backend->script("GET /public/server", Answer::pass().after(200ms));
    std::optional<app::ApiResponse<base::Json>> a, b;
    auto call = [](std::optional<app::ApiResponse<base::Json>>* r) -> QCoro::Task<void> {
        app::RequestOptions o;
        o.fast = true;
        r->emplace(co_await app::RootClient::instance().sendJson("/public/server", "GET", o));
    };
    call(&a);
    call(&b);
    ASSERT_TRUE(testsupport::waitUntil([&] { return a.has_value() && b.has_value(); }));
    EXPECT_EQ(a->code, 0);
    EXPECT_EQ(b->code, 0);
    EXPECT_EQ(requestsTo("GET /public/server"), 1u);
    // A write outside the seven routes closes the window.
    app::RequestOptions login;
    login.body = base::Json{{"email", "a@b.c"}};
    start("POST", "/auth/login", login);
    EXPECT_FALSE(client().startupWindowOpen());
}

}  // namespace

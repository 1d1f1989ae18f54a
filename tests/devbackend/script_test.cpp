// Scripted answers (codes, statuses, HTML, delays, drops, hangs), their scope and
// order, reset, and bad request bodies.
#include <httplib.h>

#include <thread>

#include "base/json.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/wait.h"

namespace {

using base::Json;
using devbackend::Answer;
using testsupport::BackendTest;
using namespace std::chrono_literals;

class ScriptTest : public BackendTest {
protected:
    // Each call uses a new client; the label picks the API host it addresses. The result tests
    // false when no response came back, as after a drop.
    httplib::Result get(const std::string& path, const std::string& label = "dev") {
        return backend.apiClient(label)->Get(("/v1" + path).c_str());
    }
    // A failed request or a body that is not JSON becomes a null Json, so a comparison with an
    // expected value fails instead of reading an empty result.
    Json body(const httplib::Result& res) {
        return res ? base::parseJson(res->body).valueOr(Json()) : Json();
    }
};

TEST_F(ScriptTest, EnvelopeStatusAndHtmlAnswers) {
    // The envelope's code and the HTTP status are set separately; here both are 429.
    backend->script("GET /public/server", Answer::envelope(429, "rate limit exceeded").status(429));
    auto limited = get("/public/server");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    // Compares the whole object, so "data" must be present as null when the script gives none.
    EXPECT_EQ(body(limited), (Json{{"code", 429}, {"message", "rate limit exceeded"}, {"data", nullptr}}));

    // A success envelope under an error status: the envelope is what counts.
    backend->script("GET /public/legal",
                    Answer::envelope(0, "ok", Json{{"legal", Json::object()}}).status(500));
    auto odd = get("/public/legal");
    EXPECT_EQ(odd->status, 500);
    EXPECT_EQ(body(odd)["code"], 0);

    backend->script("GET /public/rule", Answer::html("<html><body>Bad gateway</body></html>", 502));
    auto html = get("/public/rule");
    EXPECT_EQ(html->status, 502);
    EXPECT_EQ(html->body, "<html><body>Bad gateway</body></html>");
    // rfind with position 0 is a prefix test, which leaves room for a charset after the type.
    EXPECT_EQ(html->get_header_value("Content-Type").rfind("text/html", 0), 0u);

    // Pass keeps the route's own answer and changes only what was asked.
    backend->script("GET /ed25519.pub", Answer::pass().status(503).header("Retry-After", "1"));
    auto passed = get("/ed25519.pub");
    EXPECT_EQ(passed->status, 503);
    EXPECT_EQ(passed->get_header_value("Retry-After"), "1");
    EXPECT_EQ(body(passed)["message"], "Public key");
}

TEST_F(ScriptTest, ScriptsAreScopedByHostAndPathAndQueueInOrder) {
    // The host argument limits the drop to edge-02; the same path on edge-01 still answers.
    backend->script("GET /ed25519.pub", Answer::drop(), devbackend::apiHost("edge-02"));
    EXPECT_FALSE(get("/ed25519.pub", "edge-02"));
    EXPECT_TRUE(get("/ed25519.pub", "edge-01"));

    // Two drops, then a standing answer; a later standing answer replaces it.
    backend->script("GET /public/server", Answer::drop(), "", 2);
    // Given no count, this answer stands. It queues behind the two drops: requests one and two get
    // nothing, three and four both read "first".
    backend->script("GET /public/server", Answer::envelope(7, "first"));
    EXPECT_FALSE(get("/public/server"));
    EXPECT_FALSE(get("/public/server"));
    EXPECT_EQ(body(get("/public/server"))["message"], "first");
    EXPECT_EQ(body(get("/public/server"))["message"], "first");
    backend->script("GET /public/server", Answer::envelope(8, "second"));
    EXPECT_EQ(body(get("/public/server"))["message"], "second");

    // A concrete path wins over the route's pattern.
    backend->script("POST /notices/{id}/read", Answer::envelope(1, "pattern"));
    backend->script("POST /notices/a%20b/read", Answer::envelope(2, "concrete"));
    auto client = backend.apiClient();
    EXPECT_EQ(body(client->Post("/v1/notices/a%20b/read", "{}", "application/json"))["message"], "concrete");
    // The encoded slash stays inside one path segment, so "a%2Fb" still fits {id}. It differs from
    // the concrete script's path and falls to the pattern.
    EXPECT_EQ(body(client->Post("/v1/notices/a%2Fb/read", "{}", "application/json"))["message"], "pattern");
    // Both posts are recorded under the route's pattern, even the one a concrete script answered,
    // and the path keeps its encoding.
    const auto recorded = backend->requestsTo("POST /notices/{id}/read");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1].path, "/v1/notices/a%2Fb/read");

    // Reset clears the recorded requests and the standing scripts: "/public/server" goes from code
    // 8 back to the route's own 0. The record is checked first because the next get adds to it.
    backend->reset();
    EXPECT_TRUE(backend->requests().empty());
    EXPECT_EQ(body(get("/public/server"))["code"], 0);
}

TEST_F(ScriptTest, DelaysHoldTheAnswerAndDropsAnswerNothing) {
    // Longer than the client waits: it gives up; the request was received.
    backend->script("GET /public/server", Answer::envelope(0, "late").after(5s), "", 1);
    auto client = backend.apiClient();
    // 300 ms against a 5 s delay leaves a wide margin, so the client gives up first.
    client->set_read_timeout(std::chrono::milliseconds(300));
    auto late = client->Get("/v1/public/server");
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error(), httplib::Error::Read);
    // A request is recorded on arrival, not when its answer is sent; the 5 s have not passed yet.
    EXPECT_EQ(backend->requestsTo("GET /public/server").size(), 1u);

    // Shorter: the scripted answer arrives after it.
    backend->script("GET /public/server", Answer::pass().after(20ms), "", 1);
    auto soon = get("/public/server");
    ASSERT_TRUE(soon);
    EXPECT_EQ(body(soon)["message"], "Servers retrieved");

    backend->script("GET /member", Answer::drop(), "", 1);
    auto dropped = get("/member");
    ASSERT_FALSE(dropped);
    // A drop must look like a lost connection, not like a certificate problem.
    EXPECT_NE(dropped.error(), httplib::Error::SSLServerVerification);
    EXPECT_EQ(backend->requestsTo("GET /member").size(), 1u);
    EXPECT_EQ(body(get("/member"))["code"], 401);  // the script was used up
}

TEST_F(ScriptTest, HangingAnswerEndsOnReset) {
    backend->script("GET /member", Answer::hang());
    // Stays empty until the call returns, so "no answer" (false) differs from "never returned".
    // The thread writes it and the test reads it only after join().
    std::optional<bool> answered;
    std::thread caller([&] { answered = static_cast<bool>(backend.apiClient()->Get("/v1/member")); });
    // Resetting before the request arrives could remove the script first, and the caller would get
    // the ordinary 401. The outcome is kept and asserted after join(), because leaving the test
    // with a joinable thread would terminate the program.
    const bool arrived = testsupport::waitUntil([&] { return !backend->requestsTo("GET /member").empty(); });
    backend->reset();
    caller.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(answered, false);
    EXPECT_EQ(body(get("/member"))["code"], 401);
}

TEST_F(ScriptTest, MalformedBodiesGetAnErrorEnvelope) {
    auto client = backend.apiClient();
    // A truncated object, valid JSON that is not an object, bytes that are not UTF-8, and nesting
    // 100000 levels deep.
    const std::vector<std::string> bodies = {"{\"name\": ", "[1, 2]", "\"text\"",
                                             std::string("\xff\xfe{\x01", 4), std::string(100000, '{')};
    for (const auto& bad : bodies) {
        // Only the first 16 bytes go into the trace, which keeps the deeply nested body out of the
        // failure text.
        SCOPED_TRACE(bad.substr(0, 16));
        auto res = client->Post("/v1/auth/register", bad, "application/json");
        ASSERT_TRUE(res);
        const Json answer = body(res);
        ASSERT_TRUE(answer.is_object()) << res->body;
        // Any code but 0 will do; the test does not fix which error each body gets.
        EXPECT_NE(answer["code"], 0);
        EXPECT_TRUE(answer["message"].is_string());
    }
    // Wrong types inside a well-formed body are refused the same way.
    const std::string token =
        body(client->Post("/v1/auth/register", R"({"name":"m","serial":"s","system":"x"})",
                          "application/json"))["data"]["token"];
    // With a valid token the requests get past the login check, so the codes below come from the
    // bad values and not from a 401.
    httplib::Headers auth{{"Authorization", "Bearer " + token}};
    EXPECT_EQ(body(client->Post("/v1/review", auth, R"({"stars":"five"})", "application/json"))["code"], 400);
    // A numeric product_id gives 404, as for a product that is not found, where the wrong type for
    // stars gives 400.
    EXPECT_EQ(
        body(client->Post("/v1/order", auth, R"({"product_id":7,"amount":1})", "application/json"))["code"],
        404);
    EXPECT_EQ(body(client->Put("/v1/confirm/payment/not-a-number", auth, "", "application/json"))["code"],
              400);
    // The backend still serves ordinary requests after all the bad ones.
    EXPECT_EQ(body(get("/ed25519.pub"))["code"], 0);
}

}  // namespace

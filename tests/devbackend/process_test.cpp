// The backend as its own process: the port on its first line, the control route
// under the test's token, and nothing of it for anyone else.
#include <httplib.h>

#include "base/json.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/backend/backend_process.h"

namespace {

using devbackend::Answer;

TEST(BackendProcessTest, ServesTheApiAndIsScriptedThroughItsControlRoute) {
    testsupport::BackendProcess process;
    ASSERT_GT(process.port(), 0);
    auto client = testsupport::httpsClient(devbackend::apiHost("edge-01"), process.port());

    auto probe = client->Get("/v1/ed25519.pub");
    ASSERT_TRUE(probe) << httplib::to_string(probe.error());
    EXPECT_EQ(base::parseJson(probe->body).value()["code"], 0);

    process.script("GET /ed25519.pub", Answer::envelope(503, "Maintenance", {{"until", "soon"}}).status(503),
                   "", 1);
    auto scripted = client->Get("/v1/ed25519.pub");
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->status, 503);
    EXPECT_EQ(base::parseJson(scripted->body).value()["data"]["until"], "soon");

    process.script("GET /public/server", Answer::drop(), "", 1);
    EXPECT_FALSE(client->Get("/v1/public/server"));

    const auto recorded = process.requests();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].route, "GET /ed25519.pub");
    EXPECT_EQ(recorded[0].host, devbackend::apiHost("edge-01"));
    EXPECT_EQ(recorded[2].route, "GET /public/server");

    // A wrong token reaches no control route; it is an ordinary, recorded request.
    auto guess = client->Post("/_control/0000000000000000000000000000000/reset", "", "application/json");
    ASSERT_TRUE(guess);
    EXPECT_EQ(guess->status, 404);
    EXPECT_EQ(process.requests().size(), 4u);

    process.control("PUT", "seed-file", "bmV3LTAx\n");
    auto raw = testsupport::httpsClient(devbackend::rawHost(), process.port())->Get("/o/r/b/endpoint.txt");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->body, "bmV3LTAx\n");

    process.reset();
    EXPECT_TRUE(process.requests().empty());
}

}  // namespace

// With --bulk-entries every list route answers that many generated entries; a
// backend without it keeps the user's own data.
TEST(BackendProcessTest, BulkEntriesFillEveryListRoute) {
    testsupport::BackendProcess bulk(0, {"--bulk-entries", "7"});
    testsupport::BackendProcess plain;
    const auto signIn = [](httplib::SSLClient& client) {
        const base::Json body{{"username", "bulkuser01"}, {"password", "secret-1"}, {"serial", "s-1"}};
        auto res = client.Post("/v1/auth/register", base::dumpJson(body), "application/json");
        EXPECT_TRUE(res);
        return res ? base::parseJson(res->body).value()["data"]["token"].get<std::string>() : "";
    };
    auto client = testsupport::httpsClient(devbackend::apiHost("dev"), bulk.port());
    auto plainClient = testsupport::httpsClient(devbackend::apiHost("dev"), plain.port());
    client->set_bearer_token_auth(signIn(*client));
    plainClient->set_bearer_token_auth(signIn(*plainClient));

    struct Case {
        const char* method;
        const char* path;
        const char* body;
        const char* list;  // JSON pointer under "data"
        std::size_t plainSize;
    };
    const Case cases[] = {
        {"GET", "/v1/notices", "", "/notices", 3},
        {"GET", "/v1/order", "", "/orders", 0},
        {"POST", "/v1/wallet", "{}", "/transactions", 2},  // the two commissions credited
        {"GET", "/v1/ticket", "", "/tickets", 0},
        {"POST", "/v1/device", "{}", "/devices", 1},
        {"POST", "/v1/affiliate", R"({"depth":2})", "/downline/0", 2},
        {"POST", "/v1/commission", "{}", "/commissions", 2},
    };
    const auto listOf = [](httplib::SSLClient& c, const Case& k) {
        auto res =
            std::string(k.method) == "GET" ? c.Get(k.path) : c.Post(k.path, k.body, "application/json");
        EXPECT_TRUE(res) << k.path;
        if (!res) return base::Json::array();
        return base::parseJson(res->body).value()["data"].at(base::Json::json_pointer(k.list));
    };
    for (const Case& k : cases) {
        EXPECT_EQ(listOf(*client, k).size(), 7u) << k.path;
        EXPECT_EQ(listOf(*plainClient, k).size(), k.plainSize) << k.path;
    }
    // The newest ticket carries a conversation of as many messages.
    EXPECT_EQ(listOf(*client, cases[3])[0]["responses"].size(), 7u);
    // Only the lists: the rest of the API answers as ever.
    auto member = client->Get("/v1/member");
    ASSERT_TRUE(member);
    EXPECT_EQ(base::parseJson(member->body).value()["code"], 0);
}

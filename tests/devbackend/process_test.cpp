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

// The API over real HTTPS: the envelope on every route, sessions, the account
// flows, the bootstrap and the tunnel configuration.
#include <httplib.h>

#include <set>

#include "base/base64.h"
#include "base/json.h"
#include "tests/support/backend/backend_fixture.h"

namespace {

using base::Json;
using testsupport::BackendSuite;

// Drives the backend over HTTPS and checks both its answers and the state they leave behind.
// `call` builds a request under /v1 and hands the result to `envelope`, which reports a transport
// error, a body that is not a JSON object, or a missing code, message or data. Tests take a token
// from `guestToken`, a login or a session opened in the server state, and pass it along
// explicitly. Steps inside a test depend on their order, since later calls use the orders,
// payments, codes and balances left by earlier ones.
Json envelope(const httplib::Result& res) {
    // EXPECT, not ASSERT: gtest's fatal macros return without a value, which does not compile in a
    // function returning Json. The explicit returns below therefore have to keep an empty result
    // from being dereferenced.
    EXPECT_TRUE(res) << httplib::to_string(res.error());
    if (!res) return Json();
    auto json = base::parseJson(res->body);
    EXPECT_TRUE(json && json->is_object()) << res->body;
    if (!json || !json->is_object()) return Json();
    // Missing keys are reported but the object still goes back, so the caller's own checks run on
    // what did arrive.
    EXPECT_TRUE(json->contains("code") && json->contains("message") && json->contains("data")) << res->body;
    return std::move(json).value();
}

// The token is an argument of each request and not a member, so one test can act as signed in,
// signed out or as a second session from one line to the next.
class ApiTest : public BackendSuite {
protected:
    httplib::Headers auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

    // `path` comes without the /v1 prefix. An empty token leaves the Authorization header out
    // altogether, which is how the tests act as a signed-out client. GET ignores `body`, and a
    // method other than GET, DELETE or PUT is sent as a POST.
    Json call(const std::string& method, const std::string& path, const Json& body = nullptr,
              const std::string& token = "") {
        auto client = backend().apiClient();
        httplib::Headers headers = token.empty() ? httplib::Headers{} : auth(token);
        headers.emplace("Accept", "application/json");
        const std::string full = "/v1" + path;
        // A null body becomes an empty text, while `Json::object()` is not null and is serialised,
        // so callers can choose between sending nothing and sending an empty object.
        const std::string text = body.is_null() ? "" : base::dumpJson(body);
        if (method == "GET") return envelope(client->Get(full.c_str(), headers));
        if (method == "DELETE")
            return envelope(client->Delete(full.c_str(), headers, text, "application/json"));
        if (method == "PUT") return envelope(client->Put(full.c_str(), headers, text, "application/json"));
        return envelope(client->Post(full.c_str(), headers, text, "application/json"));
    }

    // Registers with device fields alone, without email or username, which yields a guest. A
    // second call with the same serial opens another session on the same account; a test that
    // wants a separate account passes its own serial.
    std::string guestToken(const std::string& serial = "SERIAL-1") {
        const Json answer = call("POST", "/auth/register",
                                 {{"name", "MacBookPro18,3"}, {"serial", serial}, {"system", "macos 14.4"}});
        EXPECT_EQ(answer["code"], 0);
        return answer["data"]["token"].get<std::string>();
    }
};

TEST_F(ApiTest, GuestSessionReachesSignedInRoutesAndIsRecorded) {
    const std::string token = guestToken();
    ASSERT_FALSE(token.empty());

    const Json user = call("POST", "/user", nullptr, token);
    EXPECT_EQ(user["code"], 0);
    EXPECT_EQ(user["data"]["status"], "guest");
    EXPECT_EQ(user["data"]["device"]["serial"], "SERIAL-1");

    const Json member = call("GET", "/member", nullptr, token);
    EXPECT_EQ(member["data"]["status"], "trial");
    EXPECT_TRUE(member["data"]["usage"]["cap_bytes"].is_number_integer());
    EXPECT_TRUE(member["data"]["usage"]["allowed_countries"].is_array());

    // The same device gets the same guest account back.
    const std::string again = guestToken();
    // Two sessions of one account: the tokens differ while the user id below stays the same.
    EXPECT_NE(again, token);
    EXPECT_EQ(call("POST", "/user", nullptr, again)["data"]["id"], user["data"]["id"]);

    // The log is queried by method and route without /v1, whereas the recorded path keeps the
    // prefix. The size is asserted first because the lines below index into the list.
    const auto recorded = backend()->requestsTo("GET /member");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "GET");
    EXPECT_EQ(recorded[0].path, "/v1/member");
    EXPECT_EQ(recorded[0].host, devbackend::apiHost("dev"));
    // Looked up in lower case although the client sent "Authorization", so the recorded headers
    // must ignore case.
    EXPECT_EQ(recorded[0].header("authorization"), "Bearer " + token);
    EXPECT_EQ(recorded[0].header("Accept"), "application/json");
    // httplib's server can add REMOTE_ADDR to the request headers by itself; the record must hold
    // just what the client sent.
    EXPECT_FALSE(recorded[0].hasHeader("REMOTE_ADDR"));
    const auto registration = backend()->requestsTo("POST /auth/register");
    ASSERT_EQ(registration.size(), 2u);
    EXPECT_EQ(base::parseJson(registration[0].body).value()["serial"], "SERIAL-1");
}

TEST_F(ApiTest, EveryRouteAnswersAnEnvelopeAndSignedInRoutesRefuseWithoutToken) {
    const std::string token = guestToken();
    // The order, ticket, notice and payment are made first because their ids go into paths and
    // bodies of the table. ASSERT stops the test here if a creation fails, before those ids are
    // used.
    const Json order = call("POST", "/order", {{"product_id", "plan-monthly"}, {"amount", 1}}, token);
    ASSERT_EQ(order["code"], 0);
    const std::string orderId = order["data"]["id"];
    const Json ticket = call("POST", "/ticket", {{"subject", "Slow"}, {"content", "Tokyo is slow"}}, token);
    ASSERT_EQ(ticket["code"], 0);
    const std::string ticketId = std::to_string(ticket["data"]["id"].get<std::int64_t>());
    const Json notices = call("GET", "/notices", nullptr, token);
    const std::string noticeId = notices["data"]["notices"][0]["id"];
    const Json payment = call("POST", "/payment", {{"id", orderId}, {"method", "alipay"}}, token);
    ASSERT_EQ(payment["code"], 0) << payment;

    // A null `body` means no request body. `signedIn` marks the routes that are called a second
    // time without a token.
    struct Case {
        std::string method, path;
        Json body;
        bool signedIn;
    };
    // The rows share one backend and one session, so their order counts: the payment is confirmed
    // before its order, and the session's own device is removed last. The yearly order is created
    // while this table is being built. It is a separate, unpaid order because the monthly one is
    // paid by the time the DELETE row runs and could not be cancelled.
    const std::vector<Case> cases = {
        {"GET", "/ed25519.pub", nullptr, false},
        {"POST", "/bootstrap", {{"sections", Json::array({"server"})}, {"product", Json::object()}}, false},
        {"GET", "/member", nullptr, true},
        {"POST", "/member", nullptr, true},
        {"GET", "/public/server", nullptr, false},
        {"POST", "/user", nullptr, true},
        {"POST", "/device", nullptr, true},
        {"POST", "/public/product", Json::object(), false},
        {"GET", "/order", nullptr, true},
        {"PUT", "/confirm/payment/" + std::to_string(payment["data"]["id"].get<std::int64_t>()), nullptr,
         true},
        {"PUT", "/confirm/order/" + orderId, nullptr, true},
        {"POST", "/promo", {{"code", "SAVE15OK"}}, true},
        {"GET", "/wallet", nullptr, true},
        {"POST", "/wallet", nullptr, true},
        {"GET", "/affiliate", nullptr, true},
        {"POST", "/affiliate", {{"depth", 2}}, true},
        {"GET", "/commission", nullptr, true},
        {"POST", "/commission", nullptr, true},
        {"GET", "/public/rule", nullptr, false},
        {"GET", "/bonus", nullptr, true},
        {"POST", "/bonus", {{"name", "daily_checkin"}}, true},
        {"POST", "/public/bonus", nullptr, false},
        {"GET", "/notices", nullptr, true},
        {"GET", "/notices/unread-count", nullptr, true},
        {"POST", "/notices/" + noticeId + "/read", Json::object(), true},
        {"POST", "/notices/read-all", Json::object(), true},
        {"GET", "/ticket", nullptr, true},
        {"PUT", "/ticket/" + ticketId, {{"response", "Still slow"}}, true},
        {"GET", "/public/legal", nullptr, false},
        {"POST", "/review", {{"stars", 5}}, true},
        {"GET", "/review", nullptr, true},
        {"DELETE",
         "/order/" +
             call("POST", "/order", {{"product_id", "plan-yearly"}, {"amount", 1}}, token)["data"]["id"]
                 .get<std::string>(),
         nullptr, true},
        {"DELETE", "/device/SERIAL-1", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        const Json answer = call(c.method, c.path, c.body, token);
        EXPECT_EQ(answer["code"], 0) << answer;
        if (c.signedIn) {
            // The repeat runs after the first call has taken effect, for example on an order that
            // is already cancelled. The missing token must still decide the answer, ahead of the
            // state of the record.
            EXPECT_EQ(call(c.method, c.path, c.body)["code"], 401);
        }
    }
    // An unknown path also passes through `envelope`, so the 404 has to come as a complete JSON
    // envelope.
    EXPECT_EQ(call("GET", "/no/such/route")["code"], 404);
}

TEST_F(ApiTest, RecordsAreShapedAsAppReadsThem) {
    const std::string token = guestToken();
    const Json servers = call("GET", "/public/server")["data"]["servers"];
    ASSERT_FALSE(servers.empty());
    for (const char* key :
         {"id", "zone", "addr", "city", "country", "status", "premium", "created_at", "updated_at"})
        EXPECT_TRUE(servers[0].contains(key)) << key;
    // `contains` would accept a null or a string, so where the JSON type matters it is checked
    // separately.
    EXPECT_TRUE(servers[0]["id"].is_number_integer());

    const Json products = call("POST", "/public/product", Json::object())["data"];
    EXPECT_TRUE(products["total"].is_number_integer());
    EXPECT_TRUE(products["products"][0]["price"].is_number_integer());

    const Json affiliate = call("GET", "/affiliate", nullptr, token)["data"];
    for (const char* key : {"id", "code", "tier", "total_count", "total_commission", "status", "created_at"})
        EXPECT_TRUE(affiliate.contains(key)) << key;

    const Json wallet = call("GET", "/wallet", nullptr, token)["data"];
    for (const char* key : {"id", "balance", "currency", "status"}) EXPECT_TRUE(wallet.contains(key)) << key;
    EXPECT_TRUE(call("GET", "/bonus", nullptr, token)["data"].is_array());
    EXPECT_TRUE(call("GET", "/public/legal")["data"]["legal"].is_object());
    EXPECT_TRUE(call("GET", "/public/rule")["data"]["rule"]["default_commission_rates"].is_array());
    EXPECT_TRUE(call("POST", "/device", nullptr, token)["data"]["devices"].is_array());

    const Json probe = call("GET", "/ed25519.pub");
    EXPECT_TRUE(probe["data"].contains("id") && probe["data"]["key"].is_string());
}

TEST_F(ApiTest, AWithdrawalPaysOutTheAvailableBalanceOnce) {
    const std::string token = guestToken("SERIAL-WD");
    // Sets the money directly in the server's state. 60000 in total less 5000 held leaves 55000
    // that can be withdrawn.
    backend().server().withState([&](devbackend::State& s) {
        devbackend::User* u = s.userByToken(token);
        u->balance = 60000;
        u->heldBalance = 5000;
        return 0;
    });
    // The address fields are present but empty, so the AUD case is refused for empty values and
    // not for absent keys, and the CNY case shows that it does without them.
    const Json alipay = {
        {"name", "Li"}, {"account", "li@example.test"}, {"address", ""}, {"city", ""}, {"post", ""}};
    struct Case {
        const char* currency;
        Json body;
        std::int64_t code;
    };
    Json noAddress = alipay;
    noAddress["target_currency"] = "AUD";
    Json euro = alipay;
    euro["target_currency"] = "EUR";
    // The address is filled in here so that the 422 can come from the currency and not from a
    // missing address.
    euro["address"] = euro["city"] = euro["post"] = "x";
    Json cny = alipay;
    cny["target_currency"] = "CNY";
    // The refused cases stand before the CNY one, because that one uses up the available balance.
    // Had a refusal moved money, the amounts checked after the loop would no longer fit.
    const Case cases[] = {
        {"AUD without an address", noAddress, 400}, {"not supported", euro, 422}, {"CNY", cny, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(call("PUT", "/wallet", c.body, token)["code"], c.code) << c.currency;
    // 60000 - 55000 leaves 5000, exactly the held part, so nothing is available. The withdrawal is
    // listed as the first transaction, with a negative amount.
    const Json wallet = call("GET", "/wallet", nullptr, token)["data"];
    EXPECT_EQ(wallet["balance"], 5000);
    EXPECT_EQ(wallet["available_balance"], 0);
    EXPECT_EQ(call("POST", "/wallet", nullptr, token)["data"]["transactions"][0]["amount"], -55000);
    EXPECT_EQ(call("PUT", "/wallet", cny, token)["code"], 422) << "below the minimum now";
}

TEST_F(ApiTest, EmailRegistrationNeedsTheCodeThatWasSent) {
    const Json device = {{"name", "Mac"}, {"serial", "S-REG"}, {"system", "macos 14.4"}};
    Json body = device;
    body["email"] = "ada@example.test";
    body["password"] = "correct horse";
    // Registering with an email but no code is what triggers the sending. It answers 401 and
    // creates no session, and the same body is sent again later with the code added.
    const Json sent = call("POST", "/auth/register", body);
    EXPECT_EQ(sent["code"], 401);
    EXPECT_EQ(sent["message"], "Verification required");
    const auto code = backend()->lastCode("ada@example.test");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), 6u);

    // Picks a well-formed code that is certain to be wrong: "000000", or "111111" should the real
    // code happen to be "000000". The real code must survive this failed attempt, as the next
    // registration uses it.
    body["code"] = *code == "000000" ? "111111" : "000000";
    EXPECT_EQ(call("POST", "/auth/register", body)["code"], 400);
    body["code"] = *code;
    const Json registered = call("POST", "/auth/register", body);
    ASSERT_EQ(registered["code"], 0) << registered;
    EXPECT_FALSE(registered["data"]["token"].get<std::string>().empty());
    // A code is good once.
    EXPECT_NE(call("POST", "/auth/register", body)["code"], 0);

    Json login = device;
    login["email"] = "ada@example.test";
    login["password"] = "wrong password";
    // A wrong password gives 400, whereas 401 is what a missing or ended session gets.
    EXPECT_EQ(call("POST", "/auth/login", login)["code"], 400);
    login["password"] = "correct horse";
    const Json signedIn = call("POST", "/auth/login", login);
    ASSERT_EQ(signedIn["code"], 0);
    EXPECT_EQ(call("POST", "/user", nullptr, signedIn["data"]["token"])["data"]["email"], "ada@example.test");

    // Deletion asks for a code too, and ends every session.
    Json del = device;
    del["email"] = "ada@example.test";
    del["password"] = "correct horse";
    EXPECT_EQ(call("POST", "/auth/delete", del)["message"], "Verification code sent");
    // Read after the delete request, because that request sends a new code and the registration
    // code has already been used.
    del["code"] = *backend()->lastCode("ada@example.test");
    EXPECT_EQ(call("POST", "/auth/delete", del)["code"], 0);
    // Uses the token from the login above, which worked before the deletion, so the 401 is due to
    // the account being gone.
    EXPECT_EQ(call("POST", "/user", nullptr, signedIn["data"]["token"])["code"], 401);
}

TEST_F(ApiTest, UserNameRegistrationAndPasswordReset) {
    Json body = {{"username", "kestrel2024"},
                 {"password", "secret-1"},
                 {"name", "Mac"},
                 {"serial", "S-U"},
                 {"system", "macos 14"}};
    EXPECT_EQ(call("POST", "/auth/register", body)["code"], 0);
    // The identical body from the same device is a conflict here, unlike a guest registration,
    // which returns the existing account.
    EXPECT_EQ(call("POST", "/auth/register", body)["code"], 409);
    // Just the name changes, so the 400 comes from its form; a name that is taken gives 409.
    body["username"] = "short";
    EXPECT_EQ(call("POST", "/auth/register", body)["code"], 400);

    EXPECT_EQ(call("POST", "/auth/reset", {{"email", "nobody@example.test"}, {"password", "x"}})["code"],
              404);
}

TEST_F(ApiTest, BootstrapDeliversSectionsAsTheRoutesWouldAnswer) {
    const Json all =
        Json::array({"ed25519_pub", "user", "member", "bonus", "notices_unread", "product", "server"});
    // Without a token the per-user sections answer 401 like their routes.
    Json sections =
        call("POST", "/bootstrap", {{"sections", all}, {"product", Json::object()}})["data"]["sections"];
    // A section carries the HTTP status and the whole envelope of its route, so one section can
    // fail while the bootstrap itself succeeds.
    EXPECT_EQ(sections["server"]["status"], 200);
    EXPECT_EQ(sections["ed25519_pub"]["body"]["code"], 0);
    EXPECT_EQ(sections["member"]["status"], 401);
    EXPECT_EQ(sections["member"]["body"]["code"], 401);

    const std::string token = guestToken();
    // The first argument of `envelope` sets the code in the body and `.status` the HTTP status;
    // they are independent. Scripts are registered under the routes' names and take effect inside
    // the bootstrap too.
    backend()->script("GET /bonus", devbackend::Answer::envelope(500, "Bonus store down").status(500));
    backend()->script("GET /notices/unread-count", devbackend::Answer::drop());
    sections = call("POST", "/bootstrap", {{"sections", all}, {"product", Json::object()}},
                    token)["data"]["sections"];
    EXPECT_EQ(sections["member"]["status"], 200);
    // The complete envelope is compared with the route's direct answer, which holds as long as
    // nothing changes the membership between the two calls.
    EXPECT_EQ(sections["member"]["body"], call("GET", "/member", nullptr, token));
    EXPECT_EQ(sections["bonus"]["status"], 500);
    // A dropped answer has no status or body to report, so its section is left out instead of
    // being filled with an error.
    EXPECT_FALSE(sections.contains("notices_unread"));
    std::vector<std::string> names;
    for (const auto& [name, value] : sections.items()) names.push_back(name);
    // Comparing vectors makes the order part of the check: the sections follow the requested list,
    // minus the dropped one. A Json type that sorted its keys would put "bonus" first.
    EXPECT_EQ(names,
              (std::vector<std::string>{"ed25519_pub", "user", "member", "bonus", "product", "server"}));

    // A bare string in place of the array must be refused, even though it names a valid section.
    EXPECT_NE(call("POST", "/bootstrap", {{"sections", "member"}})["code"], 0);
}

TEST_F(ApiTest, TunnelConfigurationIsBase64JsonWithTheExpectedGraph) {
    const std::string token = guestToken();
    const Json answer = call("POST", "/member", nullptr, token);
    const auto text = base::base64Decode(answer["data"]["config"].get<std::string>());
    ASSERT_TRUE(text);
    ASSERT_TRUE(base::isValidUtf8(*text));
    const Json config = base::parseJson(*text).value();

    std::map<std::string, Json> byTag;
    std::set<std::string> tags;
    for (const auto& o : config["outbounds"]) {
        // `insert(...).second` is false for a tag seen before. The check is needed because `byTag`
        // would silently keep the later of two outbounds with one tag.
        EXPECT_TRUE(tags.insert(o["tag"].get<std::string>()).second) << "duplicate tag " << o["tag"];
        byTag[o["tag"]] = o;
    }
    // Indexing the map with a missing tag creates a null entry, so the comparison fails with a
    // readable message instead of crashing.
    EXPECT_EQ(byTag["Proxy"]["type"], "selector");
    EXPECT_EQ(byTag["Proxy"]["default"], "auto");
    EXPECT_EQ(byTag["DomesticSplit"]["type"], "selector");
    EXPECT_EQ(byTag["DomesticSplit"]["default"], "direct-out");
    EXPECT_EQ(byTag["auto"]["type"], "urltest");
    // Every group member and every default names an outbound.
    for (const auto& [tag, o] : byTag) {
        // Outbounds without a member list are not groups and have no references to check.
        if (!o.contains("outbounds")) continue;
        EXPECT_FALSE(o["outbounds"].empty()) << tag;
        for (const auto& m : o["outbounds"])
            EXPECT_TRUE(tags.count(m.get<std::string>())) << tag << " -> " << m;
    }
    // Every zone of the server list can be chosen in the "Proxy" selector.
    const Json servers = call("GET", "/public/server")["data"]["servers"];
    ASSERT_FALSE(servers.empty());
    // The zones are compared as Json strings against the selector's members, so the zone in the
    // server list and the outbound tag must be spelled identically.
    for (const auto& s : servers)
        EXPECT_NE(
            std::find(byTag["Proxy"]["outbounds"].begin(), byTag["Proxy"]["outbounds"].end(), s["zone"]),
            byTag["Proxy"]["outbounds"].end())
            << s["zone"];

    EXPECT_EQ(config["inbounds"][0]["type"], "tun");
    EXPECT_TRUE(config["experimental"]["cache_file"]["enabled"].get<bool>());
    // Remote rule sets point back at the host the client asked, and are served there.
    const std::string prefix = backend().baseUrl(devbackend::apiHost("dev")) + "/rules/";
    ASSERT_FALSE(config["route"]["rule_set"].empty());
    for (const auto& r : config["route"]["rule_set"]) {
        EXPECT_EQ(r["type"], "remote");
        const std::string url = r["url"];
        // `rfind(prefix, 0) == 0` tests for a leading prefix. It is an ASSERT because
        // `substr(prefix.size())` below would throw on a shorter URL and cut a foreign one at the
        // wrong place.
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        // Keeps the file name after the prefix and fetches it through the API client: a URL ending
        // in /rules/geoip-cn.srs is requested as /rules/geoip-cn.srs.
        auto res = backend().apiClient()->Get(("/rules/" + url.substr(prefix.size())).c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body.substr(0, 3), "SRS");
    }
}

TEST_F(ApiTest, PaymentConfirmationPaysTheOrderAndExtendsTheMembership) {
    const std::string token = guestToken();
    // Kept as the reference for three later checks: unchanged after the payment, later after the
    // order's confirmation, and not moved again by a repeated confirmation.
    const std::string before = call("GET", "/member", nullptr, token)["data"]["expired_at"];
    const Json order = call("POST", "/order", {{"product_id", "plan-monthly"}, {"amount", 1}}, token)["data"];
    const std::string orderId = order["id"];
    EXPECT_EQ(order["payment_methods"], Json::array({"balance", "card", "alipay", "wechat_pay"}));
    EXPECT_TRUE(order["pk"].is_string());
    // A card payment needs a token the card processor issued.
    EXPECT_EQ(
        call("POST", "/payment", {{"id", orderId}, {"method", "card"}, {"token", "tok_1"}}, token)["code"],
        400);
    // Works on the same order, so the refused card attempt must not have blocked it.
    const Json payment = call("POST", "/payment", {{"id", orderId}, {"method", "alipay"}}, token);
    EXPECT_EQ(payment["data"]["status"], "pending");
    // A paid or completed order can no longer be cancelled.
    auto cancelRefused = [&] { return call("DELETE", "/order/" + orderId, nullptr, token)["code"] != 0; };
    EXPECT_TRUE(payment["data"]["redirect_url"].get<std::string>().starts_with("https://"));
    const Json confirmed =
        call("PUT", "/confirm/payment/" + std::to_string(payment["data"]["id"].get<std::int64_t>()), nullptr,
             token);
    EXPECT_EQ(confirmed["data"]["status"], "succeeded");
    EXPECT_TRUE(cancelRefused()) << "paid";
    // The order's confirmation activates the plan, once.
    EXPECT_EQ(call("GET", "/member", nullptr, token)["data"]["expired_at"], before);
    EXPECT_EQ(call("PUT", "/confirm/order/" + orderId, nullptr, token)["data"]["status"], "completed");
    EXPECT_TRUE(cancelRefused()) << "completed";
    const Json member = call("GET", "/member", nullptr, token)["data"];
    EXPECT_EQ(member["status"], "active");
    // The timestamps are compared as text, which matches time order as long as both use the same
    // fixed-width format with the year first.
    EXPECT_GT(member["expired_at"].get<std::string>(), before);
    // Repeating the confirmation succeeds, so a client may retry it, but the expiry must stay
    // where the first one put it.
    EXPECT_EQ(call("PUT", "/confirm/order/" + orderId, nullptr, token)["code"], 0);
    EXPECT_EQ(call("GET", "/member", nullptr, token)["data"]["expired_at"], member["expired_at"]);
    EXPECT_NE(call("POST", "/payment", {{"id", orderId}, {"method", "alipay"}}, token)["code"], 0);
}

}  // namespace

// The sample figures tell one story: the balance is the sum of the wallet's
// rows, the commission totals are the sums of their records and of the
// downline's rows, and every payment into or out of the balance is a row.
TEST_F(ApiTest, SampleFiguresAddUpAndBalanceMovesAreListed) {
    // Creates the user inside the server's state, with no registration request. `withState` hands
    // back the lambda's result, here the new session's token.
    const std::string token = backend().server().withState(
        [](devbackend::State& s) { return s.openSession(s.createUser("active")); });
    auto rowsSum = [](const Json& rows, const char* key) {
        std::int64_t sum = 0;
        for (const Json& row : rows) sum += row[key].get<std::int64_t>();
        return sum;
    };
    // Fetches the wallet anew on each use and returns it, so the caller can inspect the newest row
    // of the same answer whose sum was checked.
    auto walletAddsUp = [&](const char* when) {
        Json wallet = call("POST", "/wallet", nullptr, token)["data"];
        EXPECT_EQ(rowsSum(wallet["transactions"], "amount"), wallet["balance"].get<std::int64_t>()) << when;
        return wallet;
    };
    EXPECT_EQ(walletAddsUp("at the start")["balance"], 1250);

    const Json stats = call("GET", "/commission", nullptr, token)["data"];
    const Json records = call("POST", "/commission", nullptr, token)["data"]["commissions"];
    const Json levels = call("POST", "/affiliate", {{"depth", 2}}, token)["data"]["downline"];
    EXPECT_EQ(rowsSum(records, "amount"), stats["total_earned"].get<std::int64_t>());
    EXPECT_EQ(stats["total_commission"], stats["total_earned"]);
    EXPECT_EQ(call("GET", "/affiliate", nullptr, token)["data"]["total_commission"], stats["total_earned"]);
    std::int64_t downlineSum = 0;
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const std::int64_t sum = rowsSum(levels[level], "commission");
        downlineSum += sum;
        // `levels` counts from zero but `by_distance` is keyed by strings from "1", so levels[0]
        // is compared with by_distance["1"].
        EXPECT_EQ(stats["by_distance"][std::to_string(level + 1)], sum) << "level " << level + 1;
    }
    EXPECT_EQ(downlineSum, stats["total_earned"].get<std::int64_t>());
    EXPECT_LE(stats["this_month"].get<std::int64_t>(), stats["total_earned"].get<std::int64_t>());

    // A balance payment is a debit row; a cashback code pays back a credit row.
    const Json order = call("POST", "/order", {{"product_id", "plan-monthly"}, {"amount", 1}}, token)["data"];
    EXPECT_EQ(call("POST", "/payment", {{"id", order["id"]}, {"method", "balance"}}, token)["code"], 0);
    // A balance payment takes effect without a confirmation call: 1250 - 999 leaves 251, and the
    // newest row comes first.
    Json wallet = walletAddsUp("after a balance payment");
    EXPECT_EQ(wallet["transactions"][0]["reason"], "purchase");
    EXPECT_EQ(wallet["transactions"][0]["amount"], -999);
    const Json second =
        call("POST", "/order", {{"product_id", "plan-monthly"}, {"amount", 2}}, token)["data"];
    const Json payment = call(
        "POST", "/payment", {{"id", second["id"]}, {"method", "alipay"}, {"promo_code", "SAVE15OK"}}, token);
    // The cashback is credited when the payment is confirmed; the order itself is not confirmed
    // here.
    call("PUT", "/confirm/payment/" + std::to_string(payment["data"]["id"].get<std::int64_t>()), nullptr,
         token);
    wallet = walletAddsUp("after a cashback");
    EXPECT_EQ(wallet["transactions"][0]["reason"], "promo_cashback");
    // 15 % of 1998 is 299.7, so the expected 300 requires rounding; plain integer division would
    // give 299.
    EXPECT_EQ(wallet["transactions"][0]["amount"], 300);  // 15 % of 1998
    // 1250 - 999 + 300 = 551. The second order was paid by alipay, so its 1998 must not appear in
    // the wallet.
    EXPECT_EQ(wallet["balance"], 1250 - 999 + 300);
}

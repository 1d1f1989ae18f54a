// The rewards answers of ApiService against the development backend: the shared
// 300 s window, the fall-back to the last good answer, the wallet answers, the
// referral rule's kept copy, and a withdrawal that is never sent twice.
#include "app/screens/wallet/rewards/rewards_fetch.h"

#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/referral_rule_fetch.h"
#include "base/log.h"
#include "tests/app/api/bootstrap/startup_fixture.h"

namespace startuptest {
namespace {

using base::Json;
using testsupport::run;

// Compared word for word inside the failure messages of calls made after the base URL is taken
// away.
const std::string kNoClient =
    "Bad state: RootClient not initialized. Call initialize() first and ensure it completes successfully.";

// Each test starts with a signed-in session and moves time_ forward by hand, so windows of minutes
// pass without waiting.
class RewardsFetchTest : public StartupFixture {
protected:
    // The base fixture comes first, since the address and the session are both taken from what it
    // sets up.
    void SetUp() override {
        StartupFixture::SetUp();
        nm().setBaseUrl(apiUrl("dev"));
        token = newSession();
        service().setSessionToken(token);
    }
    // Hands back what the callback returns, so a callback that only changes the user still returns
    // a value.
    template <typename F>
    auto withUser(F&& f) {
        return backend->withState([&](devbackend::State& s) { return f(*s.userByToken(token)); });
    }
    std::string token;
};

TEST_F(RewardsFetchTest, OneFreshWindowServesTheFamily) {
    EXPECT_EQ(run(app::fetchCommissionStats(service()))["code"], 0);
    EXPECT_EQ(requestsTo("GET /commission"), 1u);

    // Twenty minutes on, the stats are old, but an affiliate success renews the shared time.
    time_.advance(std::chrono::minutes(20));
    // Twenty minutes are 1200 s, well past the window of 300 s. The affiliate answer renews the
    // time that the stats are judged by as well, so the next stats call sends nothing.
    EXPECT_EQ(run(app::fetchAffiliateInfo(service()))["message"], "Affiliate info retrieved");
    const Json again = run(app::fetchCommissionStats(service()));
    EXPECT_EQ(requestsTo("GET /commission"), 1u) << "answered from the kept answer";
    EXPECT_EQ(again["data"]["total_earned"], 1250);
    EXPECT_EQ(run(app::fetchCommissionStats(service())), again) << "a reuse leaves the kept answer whole";

    // The second argument asks the backend even though the kept answer is still fresh.
    EXPECT_EQ(run(app::fetchCommissionStats(service(), true))["code"], 0);
    EXPECT_EQ(requestsTo("GET /commission"), 2u) << "forced";

    // Two identical calls within the window make two requests.
    run(app::fetchDownline(service(), 1));
    run(app::fetchDownline(service(), 1));
    EXPECT_EQ(requestsTo("POST /affiliate"), 2u) << "the downline is never reused";

    // Still inside the window, so the one request counted is the affiliate call made earlier.
    run(app::fetchAffiliateInfo(service()));
    EXPECT_EQ(requestsTo("GET /affiliate"), 1u);
    // The clock has stood still since that call, so the age is now exactly 300 s, and that already
    // counts as old.
    time_.advance(std::chrono::seconds(300));
    run(app::fetchAffiliateInfo(service()));
    EXPECT_EQ(requestsTo("GET /affiliate"), 2u) << "300 s after the last success";
}

TEST_F(RewardsFetchTest, RateLimitsAndFailuresFallBackToTheLastGoodData) {
    // Nothing kept yet: a rate-limited answer passes as it came.
    backend->script("GET /commission", Answer::envelope(429, "Too many requests").status(429), "", 1);
    EXPECT_EQ(run(app::fetchCommissionStats(service())),
              (Json{{"code", 429}, {"message", "Too many requests"}, {"data", nullptr}}));
    // An answer that was refused does not start the window.
    EXPECT_FALSE(service().isAuthDataFresh());

    // The scripted answer was good for one request, so this one gets the real figures, which
    // become the kept copy.
    const Json good = run(app::fetchCommissionStats(service()));
    ASSERT_EQ(good["code"], 0);
    // One second past the window, so that the next call really asks and meets the scripted answer.
    time_.advance(std::chrono::seconds(301));
    backend->script("GET /commission", Answer::envelope(1009, "Rate limit reached"), "", 1);
    // Code 1009 is handled as a rate limit: the caller sees 429, a message of the app's own and
    // the kept data.
    EXPECT_EQ(
        run(app::fetchCommissionStats(service())),
        (Json{
            {"code", 429}, {"message", "Rate limit exceeded. Using cached data."}, {"data", good["data"]}}));
    EXPECT_FALSE(service().isAuthDataFresh()) << "a rate-limited answer does not renew the time";

    backend->script("GET /commission", Answer::envelope(403, "Banned"), "", 1);
    // A refusal is passed on with null data. The kept figures stand in for rate limits and failed
    // calls, not for this.
    EXPECT_EQ(run(app::fetchCommissionStats(service())),
              (Json{{"code", 403}, {"message", "Banned"}, {"data", nullptr}}));

    // Without a base URL the client fails with the kNoClient text, which takes the path for
    // exceptions.
    nm().setBaseUrl(std::nullopt);
    EXPECT_EQ(run(app::fetchCommissionStats(service())),
              (Json{{"code", 500},
                    {"message", "Failed to fetch commission stats: " + kNoClient + ". Using cached data."},
                    {"data", good["data"]}}));
    // History has not been fetched in this test, so there is nothing to fall back on and the
    // message has no cached-data ending. The members share the time but keep separate answers.
    EXPECT_EQ(run(app::fetchCommissionHistory(service())),
              (Json{{"code", 500},
                    {"message", "Failed to fetch commission history: " + kNoClient},
                    {"data", nullptr}}));
    // The screens' form drops the kept figures.
    EXPECT_EQ(run(app::getCommissionStats(service())),
              (Json{{"code", 500},
                    {"message", "Failed to fetch commission stats: " + kNoClient + ". Using cached data."},
                    {"data", nullptr}}));
}

TEST_F(RewardsFetchTest, SignedOutAndAfterLogoutEveryMemberAsks) {
    // The second round is answered from kept data for the three routes counted below; the downline
    // is left out of the count because it asks on each call.
    for (int i = 0; i < 2; ++i) {
        run(app::fetchCommissionStats(service()));
        run(app::fetchCommissionHistory(service()));
        run(app::fetchAffiliateInfo(service()));
        run(app::fetchDownline(service(), 2));
    }
    for (const char* route : {"GET /commission", "POST /commission", "GET /affiliate"})
        EXPECT_EQ(requestsTo(route), 1u);

    // Clears what was kept for the session; the token is taken away separately on the next line.
    service().forgetSessionFields();
    service().setSessionToken(std::nullopt);
    // For the stats and the affiliate info this answer is made without a request: the totals at
    // the end leave no room for one.
    const Json refused{{"code", 401}, {"message", "Authentication required"}, {"data", nullptr}};
    EXPECT_EQ(run(app::fetchCommissionStats(service())), refused);
    EXPECT_EQ(run(app::fetchAffiliateInfo(service())), refused);
    EXPECT_EQ(run(app::fetchWalletInfo(service())), refused);

    // Another user signs in: nothing of the first one is answered.
    const std::string other = newSession();
    service().setSessionToken(other);
    run(app::fetchCommissionStats(service()));
    run(app::fetchCommissionHistory(service()));
    run(app::fetchAffiliateInfo(service()));
    for (const char* route : {"GET /commission", "POST /commission", "GET /affiliate"}) {
        const auto sent = backend->requestsTo(route);
        // One request from the first user and one from the second. No time has passed, so an
        // answer kept from the first user would still have been fresh and would have left the
        // count at 1.
        ASSERT_EQ(sent.size(), 2u) << route;
        // The newest request has to carry the new session's token.
        EXPECT_EQ(sent.back().header("Authorization"), "Bearer " + other);
    }
}

TEST_F(RewardsFetchTest, WalletAnswers) {
    withUser([](devbackend::User& u) {
        // 70000 less the 2500 held leaves the 67500 expected as available.
        u.balance = 70000;
        u.heldBalance = 2500;
        u.walletTransactions = Json::array({{{"id", "t1"}, {"amount", 70000}, {"reason", "commission"}}});
        return 0;
    });
    const Json info = run(app::fetchWalletInfo(service()));
    EXPECT_EQ(info["message"], "Wallet info retrieved");
    std::vector<std::string> keys;
    for (auto it = info["data"].begin(); it != info["data"].end(); ++it) keys.push_back(it.key());
    // The order counts here too, not just the presence of the keys.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "balance", "held_balance", "clearing_balance",
                                        "available_balance", "next_available_at", "currency", "status"}));
    EXPECT_EQ(info["data"]["held_balance"], 2500);
    EXPECT_EQ(info["data"]["clearing_balance"], 2500);
    EXPECT_EQ(info["data"]["available_balance"], 67500);

    const Json movements = run(app::fetchWalletTransactions(service()));
    EXPECT_EQ(movements["message"], "Transactions retrieved");
    EXPECT_EQ(movements["data"]["transactions"][0]["id"], "t1");

    // A wallet that names only "held_balance" and no available balance.
    backend->script("GET /wallet",
                    Answer::envelope(0, "ok",
                                     Json{{"id", "w"},
                                          {"balance", 900},
                                          {"held_balance", 300},
                                          {"currency", "AUD"},
                                          {"status", "active"}}),
                    "", 1);
    // The clearing balance is taken from the held one, 300. The available balance falls back to
    // the whole balance, 900, with nothing subtracted, and the missing time is given as null.
    const Json held = run(app::fetchWalletInfo(service()))["data"];
    EXPECT_EQ(held["clearing_balance"], 300);
    EXPECT_EQ(held["available_balance"], 900);
    EXPECT_TRUE(held["next_available_at"].is_null());

    backend->script("GET /wallet", Answer::envelope(1003, ""), "", 1);
    // The code is kept, but an empty message is replaced by the app's own text.
    EXPECT_EQ(run(app::fetchWalletInfo(service())),
              (Json{{"code", 1003}, {"message", "Failed to get wallet info"}, {"data", nullptr}}));
    backend->script("POST /wallet", Answer::envelope(429, "Too many requests"), "", 1);
    EXPECT_EQ(run(app::fetchWalletTransactions(service()))["message"], "Too many requests")
        << "no cache to fall back on";
    // Wallet calls turn the failure into a message as well, without a cached-data ending.
    nm().setBaseUrl(std::nullopt);
    EXPECT_EQ(run(app::fetchWalletTransactions(service()))["message"],
              "Failed to get transactions: " + kNoClient);
}

TEST_F(RewardsFetchTest, TheRuleIsKeptForUnforcedCallsOnly) {
    EXPECT_EQ(run(app::fetchReferralRule(service()))["message"], "Rule retrieved");
    // The backend's fee becomes 500 while the app still holds the rule with 200, so the fee tells
    // which of the two was answered.
    backend->withState([](devbackend::State& s) {
        Json changed = {{"default_commission_rates", {0.4}},
                        {"referral_requirements", Json::array()},
                        {"revenue_requirements", Json::array()},
                        {"withdrawal_fee_config", 500}};
        s.referralRule = changed;
        return 0;
    });
    EXPECT_EQ(run(app::fetchReferralRule(service()))["data"]["withdrawal_fee_config"], 200) << "kept copy";
    EXPECT_EQ(requestsTo("GET /public/rule"), 1u);
    // The forced answer also replaces the kept copy, as the unforced calls further down show.
    EXPECT_EQ(run(app::fetchReferralRule(service(), true))["data"]["withdrawal_fee_config"], 500) << "forced";

    // A failure keeps the older copy and is not kept itself.
    backend->script("GET /public/rule", Answer::envelope(0, "ok", Json{{"rules", Json::array()}}), "", 1);
    // The envelope reports success but carries "rules" in place of a rule, so the call ends as 500
    // with null data.
    const Json failed = run(app::fetchReferralRule(service(), true));
    EXPECT_EQ(failed["code"], 500);
    EXPECT_TRUE(failed["data"].is_null());
    EXPECT_EQ(run(app::fetchReferralRule(service()))["data"]["withdrawal_fee_config"], 500);
    EXPECT_EQ(run(app::fetchReferralRule(service()))["data"]["withdrawal_fee_config"], 500) << "reused twice";

    time_.advance(std::chrono::seconds(300));
    run(app::fetchReferralRule(service()));
    // The first call, two forced ones, of which one failed, and this one after the window make
    // four; the unforced calls in between sent nothing.
    EXPECT_EQ(requestsTo("GET /public/rule"), 4u) << "a kept copy lives 300 s";
}

TEST_F(RewardsFetchTest, AWithdrawalThatTimesOutIsSentOnceAndNeverLogged) {
    // Set up before the request, so that lines written while it is sent are captured.
    base::LogCapture log;
    // The withdrawal is called through WalletApi and not through the service, so the client is
    // given the token directly.
    client().setBearerToken(token);
    // The backend takes the request and does not reply, so only the client's timeout can end it.
    backend->script("PUT /wallet", Answer::hang());
    // Holding the shared result lets the test ask whether it is done while it moves the clock.
    base::Shared<app::ApiResponse<Json>> sent(app::WalletApi().putWithdrawal(
        "Ada Holder", "062-000 12345678", "1 Secret Lane", "Hobart", "TAS 7000", "AUD"));
    // The clock moves only after the request has arrived. Otherwise the timeout could run out
    // before anything was sent, and the count would prove little.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requestsTo("PUT /wallet") == 1; }));
    // Moves test time in steps of one second, for three minutes at most, and stops once the call
    // has ended.
    ASSERT_TRUE(
        time_.advanceUntil([&] { return sent.done(); }, std::chrono::minutes(3), std::chrono::seconds(1)));
    EXPECT_EQ(sent.peek()->code, 408);
    // Counted after the timeout, when a second attempt would have made it 2.
    EXPECT_EQ(requestsTo("PUT /wallet"), 1u);
    // Parts of the values sent, so a line that holds only a piece of the name, account or address
    // is found too.
    for (const char* secret : {"Ada Holder", "12345678", "Secret Lane", "TAS 7000"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
        // The network log is kept apart from the captured one, so it is searched line by line as
        // well.
        for (const auto& line : nm().networkLogView())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace startuptest

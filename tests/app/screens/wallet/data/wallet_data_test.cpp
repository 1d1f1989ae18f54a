// The wallet's and the referral programme's data against the development
// backend: the wallet load, the commission figures with their app-state cache,
// the referral rule's cache and network paths, and a sign-out that leaves
// nothing of the user behind.
#include "app/screens/wallet/wallet_data.h"

#include "app/api/provider/api_provider.h"
#include "app/screens/wallet/referral_cache.h"
#include "tests/app/api/bootstrap/startup_fixture.h"

namespace startuptest {
namespace {

using base::Json;
using testsupport::run;

class WalletDataTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        nm().setBaseUrl(apiUrl("dev"));
        token = newSession();
        service().setSessionToken(token);
        api = std::make_unique<app::ApiProvider>(&service());
        cache = std::make_unique<app::ReferralCache>();
        data = std::make_unique<app::WalletData>(service(), api.get(), cache.get());
    }
    void TearDown() override {
        data.reset();
        cache.reset();
        api.reset();
        StartupFixture::TearDown();
    }
    template <typename F>
    void withUser(F&& f) {
        backend->withState([&](devbackend::State& s) {
            f(*s.userByToken(token));
            return 0;
        });
    }
    std::string token;
    std::unique_ptr<app::ApiProvider> api;
    std::unique_ptr<app::ReferralCache> cache;
    std::unique_ptr<app::WalletData> data;
};

TEST_F(WalletDataTest, LoadWalletKeepsWhatARefusalOrFailureLeaves) {
    withUser([](devbackend::User& u) {
        u.balance = 70000;
        u.heldBalance = 2500;
        u.walletTransactions = Json::array({{{"id", "t1"}, {"amount", 70000}, {"reason", "commission"}}});
    });
    run(data->loadWallet());
    EXPECT_EQ(data->wallet().totalBalance, 70000);
    EXPECT_EQ(data->wallet().heldBalance, 2500);
    EXPECT_EQ(data->wallet().availableBalance, 67500);
    EXPECT_EQ(data->wallet().walletId.rfind("wal_", 0), 0u);
    EXPECT_EQ(data->wallet().walletTransactions.size(), 1u);
    EXPECT_FALSE(api->loading());

    backend->script("GET /wallet", Answer::envelope(500, "Down"), "", 1);
    backend->script("POST /wallet", Answer::envelope(429, "Too many requests"), "", 1);
    run(data->loadWallet());
    EXPECT_EQ(data->wallet().totalBalance, 70000) << "a refusal keeps the values";
    EXPECT_FALSE(api->lastError());

    // A backend that never answers: the load's own 30 s limit leaves the error text.
    backend->script("GET /wallet", Answer::hang());
    base::Shared<void> loading(data->loadWallet());
    ASSERT_TRUE(
        time_.advanceUntil([&] { return loading.done(); }, std::chrono::minutes(2), std::chrono::seconds(1)));
    EXPECT_EQ(api->lastError(), "Failed to load wallet data");
    EXPECT_FALSE(api->loading());
    EXPECT_EQ(data->wallet().totalBalance, 70000);
}

TEST_F(WalletDataTest, CommissionsShowTheCacheFirstAndForceAsksAgain) {
    ASSERT_TRUE(cache->setCachedCommissionStats(Json{{"total_earned", 1}}).ok());
    ASSERT_TRUE(cache->setCachedCommissionHistory(Json::array({{{"id", 1}}})).ok());
    std::vector<Json> seen;
    QObject::connect(api.get(), &app::ApiProvider::changed,
                     [&] { seen.push_back(data->referral().commissionStats); });
    run(data->loadCommissions());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (Json{{"total_earned", 1}})) << "the cached figures first";
    EXPECT_EQ(data->referral().commissionStats["total_earned"], 1250);
    EXPECT_EQ(data->referral().commissionHistory.size(), 2u);
    EXPECT_EQ(*cache->cachedCommissionStats(), data->referral().commissionStats);

    run(data->loadCommissions());
    EXPECT_EQ(requestsTo("GET /commission"), 1u) << "within the 300 s window";
    run(data->loadCommissions(true));
    EXPECT_EQ(requestsTo("GET /commission"), 2u);
    EXPECT_EQ(requestsTo("POST /commission"), 2u);

    // A rate-limited answer leaves the figures as they are.
    backend->script("GET /commission", Answer::envelope(429, "Too many requests"), "", 1);
    run(data->loadCommissions(true));
    EXPECT_EQ(data->referral().commissionStats["total_earned"], 1250);
}

TEST_F(WalletDataTest, RuleFromTheCacheSendsNothingAndAForcedLoadSeesAChange) {
    run(data->loadReferralRules(true));
    EXPECT_EQ(data->referral().rewardTiers.size(), 3u);
    EXPECT_EQ(data->referral().payoutConfig["withdrawal_fee_config"], 200);
    ASSERT_TRUE(cache->cachedReferralRules());
    EXPECT_TRUE(cache->cachedReferralRules()->contains("rewards"));

    // A new process: the cache answers and nothing is sent.
    const std::size_t sent = requestsTo("GET /public/rule");
    app::WalletData fresh(service(), api.get(), cache.get());
    run(fresh.loadReferralRules());
    EXPECT_EQ(fresh.referral().rewardTiers, data->referral().rewardTiers);
    EXPECT_EQ(requestsTo("GET /public/rule"), sent);

    backend->withState([](devbackend::State& s) {
        s.referralRule = Json{{"default_commission_rates", {0.4}},
                              {"referral_requirements", Json::array()},
                              {"revenue_requirements", Json::array()},
                              {"withdrawal_fee_config", 500}};
        return 0;
    });
    run(data->loadReferralRules(true));
    EXPECT_EQ(data->referral().payoutConfig["withdrawal_fee_config"], 500);
    EXPECT_EQ(data->referral().rewardTiers.size(), 1u);

    backend->withState([](devbackend::State& s) {
        s.referralRule = Json{{"referral_requirements", Json::array()}};
        return 0;
    });
    run(data->loadReferralRules(true));
    EXPECT_FALSE(api->lastError()) << "a forced load keeps the error text";
    EXPECT_EQ(data->referral().payoutConfig["withdrawal_fee_config"], 500)
        << "a refused rule changes nothing";
}

TEST_F(WalletDataTest, AfterASignOutNothingOfTheUserIsLeft) {
    app::ProviderAreas areas;
    areas.wallet = data.get();
    areas.userData = {data.get()};
    areas.userCaches = {cache.get()};
    api->attachAreas(std::move(areas));
    run(data->loadWallet());
    run(data->loadCommissions());
    run(data->loadReferralRules(true));
    run(data->loadReferralCode());
    run(data->loadDownline());
    ASSERT_EQ(data->referral().referralTier, 1);
    ASSERT_FALSE(data->referral().referralCode.empty());
    ASSERT_TRUE(cache->cachedDownlineData());
    api->resetAfterSignOut();
    service().forgetSessionFields();
    EXPECT_EQ(data->wallet().totalBalance, 0);
    EXPECT_TRUE(data->wallet().walletId.empty());
    EXPECT_TRUE(data->wallet().walletTransactions.empty());
    EXPECT_TRUE(data->referral().commissionStats.empty());
    EXPECT_TRUE(data->referral().rewardTiers.empty());
    EXPECT_FALSE(cache->cachedCommissionStats());
    EXPECT_FALSE(cache->cachedCommissionHistory());
    EXPECT_FALSE(cache->cachedDownlineData());
    EXPECT_TRUE(data->referral().referralCode.empty());
    EXPECT_TRUE(data->referral().downline.empty());
    EXPECT_TRUE(data->referral().commissionHistory.empty());
    EXPECT_TRUE(data->referral().payoutConfig.empty());
    EXPECT_EQ(data->wallet().heldBalance, 0);
    EXPECT_EQ(data->wallet().availableBalance, 0);
    EXPECT_FALSE(cache->cachedReferralRules());

    // Signed in again: every member asks the backend anew.
    service().setSessionToken(token);
    const std::size_t stats = requestsTo("GET /commission");
    const std::size_t history = requestsTo("POST /commission");
    const std::size_t affiliate = requestsTo("GET /affiliate");
    run(data->loadCommissions());
    run(data->loadReferralCode());
    EXPECT_EQ(requestsTo("GET /commission"), stats + 1);
    EXPECT_EQ(requestsTo("POST /commission"), history + 1);
    EXPECT_EQ(requestsTo("GET /affiliate"), affiliate + 1);
}

TEST_F(WalletDataTest, ReferralCodeTierAndDownlineDepth) {
    withUser([](devbackend::User& u) {
        u.referralCode = "ANN42";
        u.affiliateTier = 3;
    });
    run(data->loadDownline());
    EXPECT_EQ(requestsTo("POST /affiliate"), 1u);
    EXPECT_EQ(data->referral().downline["levels"], 1) << "depth 1 before any affiliate record";
    run(data->loadReferralCode());
    EXPECT_EQ(data->referralCodeText(), "ANN42");
    run(data->loadDownline());
    EXPECT_EQ(data->referral().downline["levels"], 3);
    EXPECT_EQ(data->downlineCountsByLevel()[0], 2);

    // No affiliate record: the user record's code stands in; none at all leaves the error text.
    app::WalletData other(service(), api.get(), cache.get());
    time_.advance(std::chrono::seconds(301));
    backend->script("GET /affiliate", Answer::envelope(500, "Down"));
    run(other.loadReferralCode());
    EXPECT_EQ(api->lastError(), "Failed to load referral code");
    EXPECT_EQ(other.referralCodeText(), "");
}

}  // namespace
}  // namespace startuptest

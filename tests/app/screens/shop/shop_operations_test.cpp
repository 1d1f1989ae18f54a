// The shop's loads and actions against the development backend: plans from
// memory, the cache or the backend; what an answer must hold to replace the
// plans; display prices; the two bonus loads and the claim; the orders with
// their cached stand-in and the cancel.
#include "app/screens/shop/display_prices.h"
#include "app/screens/shop/order_answers.h"
#include "base/log.h"
#include "tests/app/screens/shop/shop_fixture.h"

using devbackend::Answer;
using testsupport::run;
using namespace shoptest;

namespace {

struct ShopOperationsTest : ShopFixture {
    Json names(const Json& list) {
        Json out = Json::array();
        for (const Json& item : list) out.push_back(item.value("name", ""));
        return out;
    }
};

}  // namespace

TEST_F(ShopOperationsTest, ShopDataComesFromMemoryThenTheCacheThenTheBackend) {
    // Nothing anywhere: both are fetched, the plans cached, no refresh asked for.
    run(areas.shop->loadShopData());
    EXPECT_EQ(shop->plans().size(), 3u);
    EXPECT_EQ(shop->plans()[0]["id"], "plan-monthly");
    EXPECT_EQ(shop->bonuses().size(), 4u);
    EXPECT_EQ(areas.shopCache->cachedProducts(), shop->plans());
    EXPECT_EQ(requestsTo("POST /public/product"), 1u);
    EXPECT_EQ(requestsTo("GET /bonus"), 1u);
    EXPECT_FALSE(api->publicDataRefreshing());

    // A new process: the cached lists at once, then the throttled refresh behind them.
    restart();
    run(areas.shop->loadShopData());
    EXPECT_EQ(shop->plans(), *areas.shopCache->cachedProducts());
    EXPECT_EQ(shop->bonuses().size(), 4u);
    EXPECT_EQ(requestsTo("POST /public/product"), 1u);
    EXPECT_TRUE(api->publicDataRefreshing());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !api->publicDataRefreshing(); }));

    // Held in memory: nothing is fetched.
    const std::size_t before = requestsTo("POST /public/product");
    run(areas.shop->loadShopData());
    EXPECT_EQ(requestsTo("POST /public/product"), before);
}

TEST_F(ShopOperationsTest, OnlyASuccessWithDataReplacesThePlans) {
    ASSERT_TRUE(run(areas.shop->loadProducts()));
    const Json shown = shop->plans();
    struct Case {
        const char* name;
        Answer answer;
    } cases[] = {
        {"code 0 without data", Answer::envelope(0, "ok", nullptr)},
        {"error with an empty list", Answer::envelope(500, "boom", Json::array())},
        {"a plan that is no object", Answer::envelope(0, "ok", Json::array({1, 2}))},
    };
    for (const Case& c : cases) {
        backend->script("POST /public/product", c.answer, "", 1);
        EXPECT_FALSE(run(areas.shop->loadProducts())) << c.name;
        EXPECT_EQ(shop->plans(), shown) << c.name;
        EXPECT_EQ(areas.shopCache->cachedProducts(), shown) << c.name;
    }
    // A success with an empty list empties the shown plans but not the cache.
    backend->script("POST /public/product", Answer::envelope(0, "ok", Json::array()), "", 1);
    EXPECT_TRUE(run(areas.shop->loadProducts()));
    EXPECT_TRUE(shop->plans().empty());
    EXPECT_EQ(areas.shopCache->cachedProducts(), shown);
    // A number id is read as text; a price in fractions of a cent breaks the
    // plan record's rule, so the answer is refused as a whole.
    backend->script(
        "POST /public/product",
        Answer::envelope(0, "ok", Json::array({Json{{"id", 5}, {"name", "Monthly"}, {"price", 999}}})), "",
        1);
    EXPECT_TRUE(run(areas.shop->loadProducts()));
    EXPECT_EQ(shop->plans()[0]["id"], "5");
    backend->script("POST /public/product",
                    Answer::envelope(0, "ok", Json::array({Json{{"id", 6}, {"price", 999.5}}})), "", 1);
    EXPECT_FALSE(run(areas.shop->loadProducts()));
    EXPECT_EQ(shop->plans()[0]["id"], "5");
}

TEST_F(ShopOperationsTest, DisplayPricesNestedOrDirect) {
    const Json prices = {{"Monthly", {{"ios_onetime", 1299}}}};
    backend->script("GET /public/rule",
                    Answer::envelope(0, "ok", Json{{"rule", {{"display_prices", prices}}}}), "", 1);
    run(shop->loadDisplayPrices());
    EXPECT_EQ(app::lookupDisplayPrice("Monthly"), 1299);
    backend->script("GET /public/rule",
                    Answer::envelope(0, "ok", Json{{"display_prices", {{"Yearly", {{"ios_onetime", 5}}}}}}),
                    "", 1);
    run(shop->loadDisplayPrices());
    EXPECT_EQ(app::lookupDisplayPrice("Yearly"), 5);
    backend->script("GET /public/rule", Answer::envelope(500, "down"), "", 1);
    run(shop->loadDisplayPrices());
    EXPECT_EQ(app::lookupDisplayPrice("Yearly"), 5) << "a failure keeps the table";
    backend->script("GET /public/rule", Answer::envelope(0, "ok", Json{{"rule", Json::object()}}), "", 1);
    run(shop->loadDisplayPrices());
    EXPECT_TRUE(app::displayPrices().empty());
}

TEST_F(ShopOperationsTest, BonusLoadsCacheOnlyWhatTheyMay) {
    // Signed in: GET /bonus; the flag is up while it runs; the user's list is not cached.
    bool sawFlag = false;
    QObject::connect(api.get(), &app::ApiProvider::changed,
                     [&] { sawFlag = sawFlag || shop->isLoadingBonuses(); });
    run(areas.shop->loadBonuses(true));
    EXPECT_TRUE(sawFlag);
    EXPECT_FALSE(shop->isLoadingBonuses());
    EXPECT_EQ(names(shop->bonuses()), Json({"welcome_bonus", "share_bonus", "refer_bonus", "daily_checkin"}));
    EXPECT_EQ(requestsTo("GET /bonus"), 1u);
    EXPECT_FALSE(areas.shopCache->cachedBonuses().has_value());
    // refreshBonusList caches it.
    EXPECT_TRUE(run(areas.shop->refreshBonusList()));
    EXPECT_EQ(areas.shopCache->cachedBonuses(), shop->bonuses());

    // An error: loadBonuses empties, refreshBonusList keeps.
    backend->script("GET /bonus", Answer::envelope(503, "busy"), "", 2);
    EXPECT_FALSE(run(areas.shop->refreshBonusList()));
    EXPECT_EQ(shop->bonuses().size(), 4u);
    run(areas.shop->loadBonuses());
    EXPECT_TRUE(shop->bonuses().empty());

    // Signed out: the public list, cached; an object holding "bonuses" is read as that list.
    signOut();
    backend->script(
        "POST /public/bonus",
        Answer::envelope(0, "ok",
                         Json{{"bonuses", Json::array({Json{{"name", "welcome_bonus"}}, Json::object()})}}),
        "", 1);
    run(areas.shop->loadBonuses());
    EXPECT_EQ(names(shop->bonuses()), Json({"welcome_bonus", ""}));
    EXPECT_EQ(areas.shopCache->cachedBonuses(), shop->bonuses());
}

TEST_F(ShopOperationsTest, AClaimReloadsTheListAndTheMembershipWhateverItsAnswer) {
    EXPECT_TRUE(run(shop->claimBonus("daily_checkin")));
    EXPECT_EQ(shop->bonuses()[3]["claimed"], true);
    EXPECT_EQ(requestsTo("GET /member"), 1u);
    // Refused (already claimed): false, the same reloads.
    EXPECT_FALSE(run(shop->claimBonus("daily_checkin")));
    EXPECT_EQ(requestsTo("GET /bonus"), 2u);
    EXPECT_EQ(requestsTo("GET /member"), 2u);
    // A claim whose connection drops is not sent again.
    backend->script("POST /bonus", Answer::drop(), "", 1);
    base::LogCapture quiet;
    EXPECT_FALSE(run(shop->claimBonus("share_bonus")));
    EXPECT_EQ(requestsTo("POST /bonus"), 3u);
    // Signed out: false without a request.
    signOut();
    EXPECT_FALSE(run(shop->claimBonus("share_bonus")));
    EXPECT_EQ(requestsTo("POST /bonus"), 3u);
}

TEST_F(ShopOperationsTest, OrdersFallBackToTheCacheAndFailuresKeepTheList) {
    addOrder("o1", "plan-monthly", "completed");
    addOrder("o2", "plan-yearly", "pending");
    run(shop->loadOrders(20, 10));
    ASSERT_EQ(shop->orders().size(), 2u);
    const auto sent = backend->requestsTo("GET /order");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "") << "offset and limit are not sent";
    const Json fresh = run(app::getOrders(service()));
    EXPECT_EQ(fresh["data"]["offset"], 0);
    EXPECT_EQ(fresh["data"]["limit"], 50);

    // Rate limited: the cached orders stand in, the load fails and keeps its list.
    backend->script("GET /order", Answer::envelope(429, "Too many requests"));
    const Json limited = run(app::getOrders(service()));
    EXPECT_EQ(limited["code"], 429);
    EXPECT_EQ(limited["message"], "Rate limit exceeded. Using cached data.");
    EXPECT_EQ(limited["data"]["fromCache"], true);
    EXPECT_EQ(limited["data"]["orders"].size(), 2u);
    run(shop->loadOrders());
    EXPECT_EQ(shop->orders().size(), 2u);
    ASSERT_TRUE(api->lastError().has_value());
    EXPECT_FALSE(api->loading());

    // Without cached orders a 429 answers no data.
    app::ApiService::instance().setOrderList(Json::array());
    EXPECT_TRUE(run(app::getOrders(service()))["data"].is_null());

    // The filter.
    shop->setOrderFilter("pending");
    EXPECT_EQ(shop->filteredOrders().size(), 1u);
}

TEST_F(ShopOperationsTest, ACancelThatDidNothingSaysSo) {
    addOrder("o1", "plan-monthly", "pending");
    addOrder("o2", "plan-monthly", "completed");
    run(shop->loadOrders());
    // Success: the list is reloaded with the backend's view.
    EXPECT_TRUE(run(shop->cancelOrder("o1")));
    EXPECT_EQ(shop->orders()[0]["status"], "cancelled");
    EXPECT_FALSE(api->lastError().has_value());
    // Refused: false with the backend's text, nothing marked.
    EXPECT_FALSE(run(shop->cancelOrder("o2")));
    EXPECT_EQ(api->lastError(), "Order not found or not pending");
    EXPECT_EQ(shop->orders()[1]["status"], "completed");
    // No token: a failure, nothing marked in the cached list.
    signOut();
    const Json answer = run(app::cancelOrder(service(), "o2"));
    EXPECT_EQ(answer["code"], 401);
    EXPECT_EQ(service().orderList()[1]["status"], "completed");
    // An exception on the way (no endpoint known): a failure, nothing marked.
    signIn();
    app::NetworkManager::instance().setBaseUrl(std::nullopt);
    base::LogCapture quiet;
    const Json raised = run(app::cancelOrder(service(), "o2"));
    EXPECT_EQ(raised["code"], 500);
    EXPECT_EQ(service().orderList()[1]["status"], "completed");
}

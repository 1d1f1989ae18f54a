// The order record's reading rules and what the order history derives from the
// order maps: the filter, prices and the total spent, product names, relative
// times and the status labels.
#include "app/screens/shop/order_presentation.h"

#include <gtest/gtest.h>

#include "app/api/models/order.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/plan_presentation.h"

using base::Json;

namespace {

// Turns JSON literals into orders and checks two readings of them: the typed record that
// tryParseOrder builds or refuses, and the values derived straight from the raw maps, where a
// status keeps its exact text. Plan-dependent checks look products up in kPlans, which is
// normalized once at static initialization and then shared by the tests. parsed() dereferences the
// parse result directly, so a literal handed to it must be valid JSON.
Json parsed(const char* text) { return *base::parseJson(text); }

// Orders point here by product_id and fall back to these prices; the id "gone" used below is left
// out on purpose, as an unknown plan.
const Json kPlans = app::normalizePlans(
    Json::array({Json{{"id", "m"}, {"name", "Monthly"}, {"price", 999}, {"period", 30}},
                 Json{{"id", "y"}, {"name", "Yearly"}, {"price", 7999}, {"period", 365}}}));

}  // namespace

TEST(OrderRecord, ReadsWhatItCanAndNothingElse) {
    EXPECT_EQ(app::tryParseOrder(Json::object()), std::nullopt);
    EXPECT_EQ(app::tryParseOrder(Json::array()), std::nullopt);
    EXPECT_EQ(app::tryParseOrder(parsed(R"({"id":"a","amount":"2"})")), std::nullopt);
    EXPECT_EQ(app::tryParseOrder(parsed(R"({"id":"a","amount":2.0})")), std::nullopt);
    // Loose input that still makes an order: the numeric id becomes the text 7, the absent amount
    // 1, the absent status pending, and a payment_methods that is no array an empty list.
    const auto order = app::tryParseOrder(parsed(R"({"id":7,"product_id":"m","payment_methods":"card"})"));
    ASSERT_TRUE(order);
    EXPECT_EQ(app::orderText(*order), "Order(id: 7, productId: m, amount: 1, status: pending)");
    EXPECT_TRUE(order->paymentMethods.empty());
    // The JSON form keeps its key order and leaves unset optionals out.
    EXPECT_EQ(app::orderToJson(*order).dump(),
              R"({"id":"7","product_id":"m","amount":1,"status":"pending","payment_methods":[]})");

    // Letter case is ignored and "Complete" counts as completed. Text without a value of its own,
    // such as "cancelled" or "", falls back to pending, so code that must tell a cancelled order
    // apart has to read the raw status.
    const std::pair<const char*, app::OrderStatus> statuses[] = {
        {"pending", app::OrderStatus::pending},     {"Complete", app::OrderStatus::completed},
        {"COMPLETED", app::OrderStatus::completed}, {"refunded", app::OrderStatus::refunded},
        {"cancelled", app::OrderStatus::pending},   {"", app::OrderStatus::pending}};
    for (const auto& [text, status] : statuses) EXPECT_EQ(app::orderStatusFromText(text), status) << text;
}

TEST(OrderPresentation, FilterCountsAndTotalSpentTakeExactStatuses) {
    const Json orders = parsed(R"([
        {"id":"1","product_id":"m","amount":2,"status":"completed"},
        {"id":"2","product_id":"y","status":"pending"},
        {"id":"3","product_id":"y","status":"cancelled"},
        {"id":"4","product_id":"y","status":"refunded"},
        {"id":"5","product_id":"gone","status":"Completed"},
        {"id":"6","product_id":"y","status":"completed","price":5000}
    ])");
    EXPECT_EQ(app::filteredOrders(orders, "all"), orders);
    // Orders 1 and 6. Order 5 is left out because the filter compares case too, unlike
    // orderStatusFromText.
    EXPECT_EQ(app::filteredOrders(orders, "completed").size(), 2u);
    EXPECT_EQ(app::filteredOrders(orders, "cancelled")[0]["id"], "3");
    EXPECT_EQ(app::countOrdersWithStatus(orders, "pending"), 1);

    // Completed only; the order's own price before the plan's; estimated when one lacked it.
    const app::SpentTotal spent = app::totalSpent(orders, kPlans);
    // Order 1 has no price, so plan m gives 2 * 999 = 1998 and makes the sum an estimate; order 6
    // brings its own 5000, with an absent amount counting as 1. Together 6998.
    EXPECT_DOUBLE_EQ(spent.cents, 2 * 999 + 5000);
    EXPECT_TRUE(spent.estimate);
    const app::SpentTotal exact =
        app::totalSpent(parsed(R"([{"status":"completed","price":700,"amount":3}])"), kPlans);
    EXPECT_DOUBLE_EQ(exact.cents, 2100);
    EXPECT_FALSE(exact.estimate);

    EXPECT_DOUBLE_EQ(app::orderLinePrice(orders[1], kPlans).cents, 7999);
    EXPECT_DOUBLE_EQ(app::orderLinePrice(orders[4], kPlans).cents, 0);  // plan unknown, no price
    EXPECT_DOUBLE_EQ(app::orderLinePrice(parsed(R"({"product_id":"m","amount":"x"})"), kPlans).cents, 0);
}

TEST(OrderPresentation, NamesLabelsAndGlyphs) {
    app::AppLocalizationsEn en;
    EXPECT_EQ(app::orderProductName(en, parsed(R"({"product_id":"y"})"), kPlans), en.annualPackage());
    EXPECT_EQ(app::orderProductName(en, parsed(R"({"product_name":"Monthly"})"), kPlans),
              en.monthlyPackage());
    EXPECT_EQ(app::orderProductName(en, parsed(R"({"product_id":"gone"})"), kPlans), "");
    EXPECT_EQ(app::orderStatusLabel(en, "COMPLETED"), en.statusCompleted());
    EXPECT_EQ(app::orderStatusLabel(en, "refunded"), en.statusRefunded());
    EXPECT_EQ(app::orderStatusLabel(en, ""), en.statusPending());
    // Both spellings share one translated label, while a status outside the known ones, such as
    // on_hold below, is shown as it came.
    EXPECT_EQ(app::orderStatusLabel(en, "cancelled"), "Cancelled");
    EXPECT_EQ(app::orderStatusLabel(en, "Canceled"), "Cancelled");
    EXPECT_EQ(app::orderStatusLabel(app::AppLocalizationsDe(), "cancelled"), "Storniert");
    EXPECT_EQ(app::orderStatusLabel(en, "on_hold"), "on_hold");
    EXPECT_EQ(app::orderStatusIcon("Completed"), "circle-check");
    EXPECT_EQ(app::orderStatusIcon("refunded"), "circle-info");
    EXPECT_EQ(app::orderStatusColor("pending"), 0xFFFF9800u);
    EXPECT_EQ(app::orderStatusColor("refunded"), std::nullopt);
}

TEST(OrderPresentation, RelativeTimesAreTheCataloguesInEachLanguage) {
    const base::UtcTime now = base::UtcTime::fromCivil(2024, 11, 13, 12, 0, 0);
    auto ago = [&](std::int64_t seconds) {
        return base::UtcTime::fromEpochMicros(now.epochMicros() - seconds * 1'000'000);
    };
    const app::AppLocalizationsEn en;
    const app::AppLocalizationsRu ru;
    struct Case {
        const app::AppLocalizations& texts;
        std::int64_t seconds;
        std::string text;
    };
    // Elapsed time decides, not the calendar: 23 hours before noon is 13:00 the day before and
    // still counts in hours. Units round down, so 90 minutes is 1 hour, and a future time reads as
    // just now. Eight days back is 5 November, written day first. The Russian rows need three
    // different plural forms.
    const Case cases[] = {
        {en, 59, "Just now"},           {en, -3 * 3600, "Just now"},     {en, 60, "1 minute ago"},
        {en, 90 * 60, "1 hour ago"},    {en, 23 * 3600, "23 hours ago"}, {en, 36 * 3600, "Yesterday"},
        {en, 3 * 86400, "3 days ago"},  {en, 8 * 86400, "5/11/2024"},    {ru, 90 * 60, "1 час назад"},
        {ru, 3 * 3600, "3 часа назад"}, {ru, 5 * 86400, "5 дней назад"}, {ru, 8 * 86400, "5/11/2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::formatRelativeTime(c.texts, ago(c.seconds), now), c.text)
            << c.texts.localeName() << " " << c.seconds;
    EXPECT_EQ(app::formatRelativeTime(en, std::nullopt, now), "");
}

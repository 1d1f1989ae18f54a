// Plan presentation as pure functions: the order, original prices, badges and
// colours of normalizePlans, the product names, period and badge labels, the
// display-price table and the price texts the cards show.
#include "app/screens/shop/plan_presentation.h"

#include <gtest/gtest.h>

#include "app/foundation/distribution_channel.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/display_prices.h"
#include "base/log.h"

using base::Json;

namespace {

// Builds small plan lists, runs them through normalizePlans and checks the result row by row, then
// checks the texts and card fields derived from normalized plans. plan() omits an unset period or
// original price instead of writing null, so the missing-field paths are reached, and it reuses
// the id as the name. The display-price table and the distribution channel are global state behind
// setters, so a test that depends on them sets them first and clears the table afterwards.
Json plan(const char* id, double price, std::optional<double> period, std::optional<double> original = {}) {
    Json p = {{"id", id}, {"name", id}, {"price", price}};
    if (period) p["period"] = *period;
    if (original) p["original_price"] = *original;
    return p;
}

// Each channel must lie within 0 to 255; nothing masks it, so a larger value would spill into its
// neighbour.
std::uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

struct PlanRow {
    const char* id;
    double originalPrice;
    // Json rather than text, so that null can say that no badge is expected.
    Json badge;
    std::uint32_t color;
};

void expectPlans(const Json& input, const std::vector<PlanRow>& rows) {
    const Json out = app::normalizePlans(input);
    // The sizes must match before the loop, which indexes both lists in step.
    ASSERT_EQ(out.size(), rows.size()) << out.dump();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(out[i]["id"], rows[i].id);
        EXPECT_DOUBLE_EQ(out[i]["originalPrice"].get<double>(), rows[i].originalPrice);
        EXPECT_EQ(out[i]["badge"], rows[i].badge);
        EXPECT_EQ(out[i]["color"].get<std::uint32_t>(), rows[i].color)
            << std::hex << out[i]["color"].get<std::uint32_t>();
    }
}

}  // namespace

// Rows come back by rising price. A period becomes whole months of 30 days, so 90 gives 3 and an
// original price of 3000, and 365 gives 12 and 12000. Plan q at 2500 is 17% off, below the badge
// limit. Colours are blended along four stops at position i * 3 / (n - 1): the middle of three
// plans sits at 1.5, as does p3 among five, hence their equal rgb(179, 185, 92).
TEST(PlanPresentation, NormalizeOrdersAndDerivesOriginalPricesBadgesAndColours) {
    const Json none = nullptr;
    // Input out of order; original prices derived at 1000 per month.
    expectPlans(Json::array({plan("y", 6000, 365), plan("m", 1000, 30), plan("q", 2500, 90)}),
                {{"m", 1000, none, 0xFF1A9BB8},
                 {"q", 3000, none, rgb(179, 185, 92)},
                 {"y", 12000, "Most Popular", 0xFFF44336}});
    // Discount thresholds on the rounded percentage: 30 Best Value, 20 Great Deal, 19 none.
    expectPlans(
        Json::array({plan("a", 2100, 90), plan("b", 2400, 90), plan("c", 2430, 90), plan("top", 9000, 30)}),
        {{"a", 3000, "Best Value", 0xFF1A9BB8},
         {"b", 3000, "Great Deal", rgb(102, 187, 106)},
         {"c", 3000, none, rgb(255, 183, 77)},
         {"top", 1000, "Most Popular", 0xFFF44336}});
    // Equal prices: the shorter period is both cheapest and highest; the other keeps its badge.
    expectPlans(Json::array({plan("long", 1000, 90), plan("short", 1000, 30)}),
                {{"short", 1000, "Most Popular", 0xFF1A9BB8}, {"long", 3000, "Best Value", 0xFFF44336}});
    // Five rising prices: ramp positions 0.75, 1.5 and 2.25.
    expectPlans(Json::array({plan("p1", 100, 30), plan("p2", 200, 30), plan("p3", 300, 30),
                             plan("p4", 400, 30), plan("p5", 500, 30)}),
                {{"p1", 1000, "Best Value", 0xFF1A9BB8},
                 {"p2", 1000, "Best Value", rgb(83, 179, 126)},
                 {"p3", 1000, "Best Value", rgb(179, 185, 92)},
                 {"p4", 1000, "Best Value", rgb(252, 154, 71)},
                 {"p5", 1000, "Most Popular", 0xFFF44336}});
    // One plan: Most Popular in the first colour; a given original price wins; months clamp.
    expectPlans(Json::array({plan("only", 500, 45, 800)}), {{"only", 800, "Most Popular", 0xFF1A9BB8}});
    // 45 / 30 = 1.5 months rounds up to 2.
    EXPECT_DOUBLE_EQ(app::normalizePlans(Json::array({plan("x", 1, 45)}))[0]["originalPrice"].get<double>(),
                     2000);
    EXPECT_DOUBLE_EQ(app::normalizePlans(Json::array({plan("x", 1, {})}))[0]["originalPrice"].get<double>(),
                     1000);
    // 40000 days would be 1333 months; the clamp stops at 1000, giving 1000 * 1000.
    EXPECT_DOUBLE_EQ(
        app::normalizePlans(Json::array({plan("x", 1, 40000)}))[0]["originalPrice"].get<double>(), 1e6);
    // A given original price of 0 counts as none, so it is derived as 1000.
    EXPECT_DOUBLE_EQ(
        app::normalizePlans(Json::array({plan("x", 1, 30, 0)}))[0]["originalPrice"].get<double>(), 1000);
}

TEST(PlanPresentation, BadInputNeverBreaksTheList) {
    EXPECT_TRUE(app::normalizePlans(Json::array()).empty());
    EXPECT_TRUE(app::normalizePlans(Json::object()).empty());
    // Wrong types, missing fields, fractions and non-objects.
    const Json odd = Json::array({7, "plan", Json{{"price", "12"}, {"period", "30"}},
                                  Json{{"id", 3}, {"price", 99.7}}, Json::object()});
    const Json out = app::normalizePlans(odd);
    // The number and the text are dropped, while the three objects stay, whatever fields they
    // lack.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2]["id"], "3");
    EXPECT_EQ(out[2]["price"], 99);  // cents stay integers
    EXPECT_EQ(out[0]["name"], "");
    Json many = Json::array();
    // Prices run downwards, so the whole list has to be reversed; the shared id and the periods of
    // 0 must not cost a row.
    for (int i = 0; i < 5000; ++i) many.push_back(plan("p", 5000 - i, i % 400));
    EXPECT_EQ(app::normalizePlans(many).size(), 5000u);
}

TEST(PlanPresentation, TopPricedPlanTakesTheLaterOfATie) {
    const Json plans =
        app::normalizePlans(Json::array({plan("a", 500, 30), plan("b", 1000, 30), plan("c", 1000, 90)}));
    // Plans b and c tie at 1000, and c comes later because normalizePlans puts the shorter period
    // first.
    EXPECT_EQ(app::topPricedPlan(plans)["id"], "c");
    EXPECT_TRUE(app::topPricedPlan(Json::array()).is_null());
    // The card behind the tie's Most Popular gets MOST_POPULAR.
    const Json tie = app::normalizePlans(Json::array({plan("s", 1000, 30), plan("l", 1000, 30)}));
    const Json top = app::topPricedPlan(tie);
    // normalizePlans puts its badge on the first of the tie, whereas topPricedPlan picks the last,
    // so both cards end up marked, each in its own spelling.
    EXPECT_EQ(app::decoratePlanForCard(tie[0], top)["badge"], "Most Popular");
    EXPECT_EQ(app::decoratePlanForCard(tie[1], top)["badge"], "MOST_POPULAR");
}

TEST(PlanPresentation, ProductNamesPeriodAndBadgeLabels) {
    app::AppLocalizationsEn en;
    base::LogCapture log;
    // Package names match with case, spaces and hyphens ignored. The day form is strict: digits,
    // one space and exactly "Days", at most 39 characters in all, with a number that fits; twenty
    // nines exceed even 64 bits. A name that matches neither way is kept raw and followed by "
    // Package".
    const std::pair<std::string, std::string> names[] = {
        {"Monthly", std::string(en.monthlyPackage())},
        {"monthly", std::string(en.monthlyPackage())},
        {"Mon-thly", std::string(en.monthlyPackage())},
        {"Half-Year", std::string(en.semiAnnualPackage())},
        {"1 Year", std::string(en.annualPackage())},
        {"two_years", std::string(en.twoYearPackage())},
        {"12 Days", en.daysPackage(12)},
        {"1 Days", en.daysPackage(1)},
        {"12 days", "12 days Package"},
        {" 12 Days", " 12 Days Package"},
        {"12  Days", "12  Days Package"},
        {"12 Days ", "12 Days  Package"},
        {" Days", " Days Package"},
        {"99999999999999999999 Days", "99999999999999999999 Days Package"},
        // Leading zeros show the length limit: 39 characters still count, 40 do not.
        {std::string(32, '0') + "12 Days", en.daysPackage(12)},
        {std::string(33, '0') + "12 Days", std::string(33, '0') + "12 Days Package"},
        {std::string(100'000, '1') + " Days", std::string(100'000, '1') + " Days Package"},
        {"Monthly Plan", "Monthly Plan Package"},
        {"", " Package"},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(app::getProductName(en, name), expected) << name.substr(0, 40);
    EXPECT_TRUE(
        log.contains("ProductHelper.getProductName: unmatched product name \"Monthly Plan\" (normalized key "
                     "\"monthlyplan\") \u2014 falling back"));

    // A period counts in days from 1 upwards, below that in hours, and below one hour in minutes:
    // 0.5 * 24 = 12 hours, and 0.01 * 1440 = 14.4, shown as 14 minutes. A missing period means 30
    // days, but a 0 is kept as 0 minutes.
    const std::pair<std::optional<double>, std::string> periods[] = {
        {std::nullopt, "30 " + en.dayUnit(30)},
        {90.0, "90 " + en.dayUnit(90)},
        {1.0, "1 " + en.dayUnit(1)},
        {0.5, "12 " + en.hourUnit(12)},
        {0.01, "14 " + en.minuteUnit(14)},
        {0.0, "0 " + en.minuteUnit(0)},
    };
    for (const auto& [period, expected] : periods) EXPECT_EQ(app::planPeriodLabel(en, period), expected);

    EXPECT_EQ(app::planBadgeLabel(en, "MOST_POPULAR"), en.mostPopular());
    EXPECT_EQ(app::planBadgeLabel(en, "Best Value"), en.bestValue());
    EXPECT_EQ(app::planBadgeLabel(en, "Spring Sale"), "Spring Sale");
    EXPECT_EQ(app::planBadgeLabel(en, nullptr), "");
}

TEST(PlanPresentation, DisplayPricesFollowTheDistributionChannel) {
    // The channel picks the key: ios_onetime when distribution is not direct, windows_onetime when
    // it is, with _usd added for the USD price. The text "1299" and the bare 5 are malformed
    // entries that have to read as no price.
    app::setDisplayPrices(Json{{"Monthly",
                                {{"ios_onetime", 1299.0},
                                 {"ios_onetime_usd", 899},
                                 {"windows_onetime", "1299"},
                                 {"windows_onetime_usd", 799}}},
                               {"Broken", 5}});
    app::setDirectDistribution(false);
    EXPECT_TRUE(app::isNonDirectDistribution());
    EXPECT_EQ(app::displayPricePlatform(), "ios");
    EXPECT_EQ(app::lookupDisplayPrice("Monthly"), 1299);
    EXPECT_EQ(app::lookupDisplayPriceUsd("Monthly"), 899);
    EXPECT_EQ(app::lookupDisplayPrice("Broken"), std::nullopt);
    EXPECT_EQ(app::lookupDisplayPrice("Yearly"), std::nullopt);
    app::setDirectDistribution(true);
    EXPECT_EQ(app::displayPricePlatform(), "windows");
    EXPECT_EQ(app::lookupDisplayPrice("Monthly"), std::nullopt);  // a text is no price
    EXPECT_EQ(app::lookupDisplayPriceUsd("Monthly"), 799);

    // A card: the table's price, else the plan's own.
    const Json monthly =
        app::normalizePlans(Json::array({Json{{"id", "m"}, {"name", "Monthly"}, {"price", 999}}}))[0];
    // Decorating reads the current channel, so it has to return to the ios keys before the card is
    // made.
    app::setDirectDistribution(false);
    const Json card = app::decoratePlanForCard(monthly, nullptr);
    EXPECT_EQ(card["displayPrice"], 1299);
    EXPECT_EQ(card["displayPriceUsd"], 899);
    // Null empties the table, which makes the card fall back to the plan's 999 and drop the USD
    // field; it also keeps these prices from reaching later tests in the process.
    app::setDisplayPrices(nullptr);
    EXPECT_TRUE(app::displayPrices().empty());
    EXPECT_EQ(app::decoratePlanForCard(monthly, nullptr)["displayPrice"], 999);
    EXPECT_FALSE(app::decoratePlanForCard(monthly, nullptr).contains("displayPriceUsd"));
    app::setDirectDistribution(false);
}

TEST(PlanPresentation, PriceTextsAndTheStruckUsdPrice) {
    const Json discounted = {{"price", 1000}, {"originalPrice", 2000.0}, {"displayPriceUsd", 999}};
    // The USD price is scaled by original over price: 999 * 2000 / 1000 = 1998, which comes out as
    // 1999. With 1001 the scaled 999.999 comes out as 999, so both results end in 99.
    EXPECT_EQ(app::usdOriginalPrice(discounted), 1999);
    EXPECT_EQ(
        app::usdOriginalPrice(Json{{"price", 1000}, {"originalPrice", 1001.0}, {"displayPriceUsd", 999}}),
        999);
    EXPECT_EQ(
        app::usdOriginalPrice(Json{{"price", 1000}, {"originalPrice", 1000.0}, {"displayPriceUsd", 999}}),
        std::nullopt);
    EXPECT_EQ(app::usdOriginalPriceText(discounted), "US$19.99");
    EXPECT_EQ(app::displayPriceText(Json{{"price", 1299}}), "A$12.99");
    EXPECT_EQ(app::displayPriceText(Json{{"price", 1299}, {"displayPrice", 1500}}), "A$15.00");
    EXPECT_EQ(app::originalPriceText(Json{{"price", 1299}}), "A$12.99");
    EXPECT_TRUE(app::hasPlanDiscount(Json{{"price", 1500}, {"originalPrice", 2000}}));
    EXPECT_FALSE(app::hasPlanDiscount(Json{{"price", 1500}}));
    // (2000 - 1500) / 2000 = 25%.
    EXPECT_EQ(app::planDiscountPercent(Json{{"price", 1500}, {"originalPrice", 2000}}), 25);
}

/*
 * Turns the backend's plans into the maps the shop shows and derives texts and discounts from
 * them. normalizePlans sorts the plans by price and then period, and has each rebuilt with an
 * original price, badge and colour. decoratePlanForCard then adds display prices to a copy, and
 * the price and discount functions read the keys those two steps wrote. Numbers are read through
 * planNumber, which replaces missing and non-finite values by a fallback. Normalised plans should
 * not be normalised again: "original_price" is read but "originalPrice" is written, so a given
 * original price would be lost.
 */
#include "app/screens/shop/plan_presentation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "app/foundation/money_text.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/display_prices.h"
#include "base/log.h"

namespace app {

namespace {

// The stops planAccentColor moves along from 0 to 3; its factor 3.0 and its upper bound 3 depend
// on there being four.
constexpr std::array<std::uint32_t, 4> kRamp = {0xFF1A9BB8, 0xFF66BB6A, 0xFFFFB74D, 0xFFF44336};

bool hasNumber(const base::Json& plan, const char* key) {
    if (!plan.is_object()) return false;
    auto it = plan.find(key);
    return it != plan.end() && it->is_number();
}

// Cuts towards zero: 999.9 becomes 999. The bounds stay inside the 64-bit range (about 9.22e18),
// since converting a double beyond it is undefined.
std::int64_t toCents(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18));
}

std::string textFormOf(const base::Json& plan, const char* key) {
    if (!plan.is_object()) return "";
    auto it = plan.find(key);
    return it == plan.end() || it->is_null() ? std::string() : base::textOf(*it);
}

}  // namespace

// A number written as a string, such as "999", also gives the fallback.
double planNumber(const base::Json& plan, const char* key, double fallback) {
    if (!hasNumber(plan, key)) return fallback;
    const double v = plan.at(key).get<double>();
    return std::isfinite(v) ? v : fallback;
}

// At equal prices the shorter period comes first. planNumber keeps out a NaN from the plan, which
// would break the consistent ordering that sorting needs.
int comparePlans(const base::Json& a, const base::Json& b) {
    const double pa = planNumber(a, "price"), pb = planNumber(b, "price");
    if (pa != pb) return pa < pb ? -1 : 1;
    const double da = planNumber(a, "period"), db = planNumber(b, "period");
    if (da != db) return da < db ? -1 : 1;
    return 0;
}

// Mixes each channel separately and always returns an opaque colour. Halfway from 0xFF1A9BB8 to
// 0xFF66BB6A, red goes from 26 to 102 and gives 64, and the whole is 0xFF40AB91. The channels are
// doubles so that a falling one gives a negative difference instead of wrapping.
std::uint32_t lerpArgb(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        const double v = std::round(ca + (cb - ca) * t);
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Cheapest is tested first, so a single plan, which is both cheapest and highest, takes the
// cheapest colour.
std::uint32_t planAccentColor(std::size_t index, std::size_t count, bool cheapest, bool highest) {
    if (cheapest || count == 1) return kPlanCheapestColor;
    if (highest) return kPlanHighestColor;
    // Spreads the positions over the ramp: index 2 of 5 gives 2 / 4 * 3 = 1.5, halfway between the
    // second and third stops. A position exactly on a stop has lo equal to hi and needs no mixing.
    const double x =
        static_cast<double>(index) / static_cast<double>(std::max<std::size_t>(count - 1, 1)) * 3.0;
    const int lo = std::clamp(static_cast<int>(std::floor(x)), 0, 3);
    const int hi = std::clamp(static_cast<int>(std::ceil(x)), 0, 3);
    if (lo == hi) return kRamp[static_cast<std::size_t>(lo)];
    return lerpArgb(kRamp[static_cast<std::size_t>(lo)], kRamp[static_cast<std::size_t>(hi)],
                    x - std::floor(x));
}

base::Json buildShopPlan(std::size_t index, bool cheapest, bool highest, const base::Json& plan,
                         std::size_t count) {
    const double period = planNumber(plan, "period");
    const double price = planNumber(plan, "price");
    // Whole months, at least one: 7 days round to 0 and become 1, 45 days become 2, and 365 days
    // become 12.
    const double months = std::clamp(std::round(period / 30.0), 1.0, 1000.0);
    const double given = planNumber(plan, "original_price");
    // Without a positive price given, the original is taken as 1000 a month, so 90 days give 3000.
    const double original = given > 0 ? given : 1000.0 * months;
    // A price of 2000 against 3000 gives 33 percent. A price at or above the original gives 0,
    // never a negative discount.
    const std::int64_t discount =
        original > price ? static_cast<std::int64_t>(std::round((original - price) / original * 100.0)) : 0;

    base::Json shop = base::Json::object();
    shop["id"] = textFormOf(plan, "id");
    shop["name"] = textFormOf(plan, "name");
    shop["period"] = period;
    shop["price"] = toCents(price);
    shop["originalPrice"] = original;
    // The highest-priced plan takes its badge whatever its discount; for the others the larger
    // threshold is tested first. The null keeps the key present, and decoratePlanForCard treats it
    // as no badge.
    if (highest)
        shop["badge"] = "Most Popular";
    else if (discount >= 30)
        shop["badge"] = "Best Value";
    else if (discount >= 20)
        shop["badge"] = "Great Deal";
    else
        shop["badge"] = nullptr;
    shop["color"] = planAccentColor(index, count, cheapest, highest);
    return shop;
}

base::Json normalizePlans(const base::Json& plans) {
    std::vector<base::Json> sorted;
    if (plans.is_array())
        for (const base::Json& p : plans)
            if (p.is_object()) sorted.push_back(p);
    // Stable, so plans equal in price and period keep the backend's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const base::Json& a, const base::Json& b) { return comparePlans(a, b) < 0; });
    base::Json out = base::Json::array();
    // Has to come before sorted[0] is read below.
    if (sorted.empty()) return out;
    std::size_t highest = 0;
    double top = planNumber(sorted[0], "price");
    for (std::size_t j = 1; j < sorted.size(); ++j) {
        const double price = planNumber(sorted[j], "price");
        // Strictly greater, so among equal top prices the first is marked: 500, 999, 999 gives
        // index 1.
        if (price > top) {
            top = price;
            highest = j;
        }
    }
    for (std::size_t j = 0; j < sorted.size(); ++j)
        out.push_back(buildShopPlan(j, j == 0, j == highest, sorted[j], sorted.size()));
    return out;
}

// Here the last of equal top prices is kept, because a plan is replaced unless it costs strictly
// more. Anything but a filled array gives null, which decoratePlanForCard accepts.
base::Json topPricedPlan(const base::Json& plans) {
    if (!plans.is_array() || plans.empty()) return nullptr;
    const base::Json* kept = &plans[0];
    for (std::size_t i = 1; i < plans.size(); ++i)
        if (!(planNumber(*kept, "price") > planNumber(plans[i], "price"))) kept = &plans[i];
    return *kept;
}

// Lets spellings meet in one key: "Semi-Annual" and "semi_annual" both become "semiannual", and "1
// Year" becomes "1year".
std::string productNameKey(const std::string& name) {
    std::string key;
    for (unsigned char c : name) {
        if (std::isspace(c) || c == '-' || c == '_') continue;
        key.push_back(static_cast<char>(std::tolower(c)));
    }
    return key;
}

std::string getProductName(const AppLocalizations& l10n, const std::string& name) {
    const std::string key = productNameKey(name);
    auto is = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return key == w; });
    };
    if (is({"daily", "day"})) return std::string(l10n.dailyPackage());
    if (is({"weekly", "week"})) return std::string(l10n.weeklyPackage());
    if (is({"monthly", "month"})) return std::string(l10n.monthlyPackage());
    if (is({"quarterly", "quarter"})) return std::string(l10n.quarterlyPackage());
    if (is({"semiannual", "semiannually", "halfyear", "halfyearly"}))
        return std::string(l10n.semiAnnualPackage());
    if (is({"annual", "annually", "yearly", "year", "1year", "oneyear"}))
        return std::string(l10n.annualPackage());
    if (is({"2year", "2years", "twoyear", "twoyears"})) return std::string(l10n.twoYearPackage());
    // "<digits> Days", for names short enough to be one.
    constexpr std::string_view kDays = " Days";
    // Tests the name itself and not the key, so the case counts: "30 Days" gives a count of 30,
    // while "30 days" falls through and becomes "30 days Package".
    if (name.size() < 40 && name.size() > kDays.size() && name.ends_with(kDays)) {
        const std::string count = name.substr(0, name.size() - kDays.size());
        // Needed because std::stoll would also accept a sign, leading spaces or trailing letters.
        // The length limit still lets through up to 34 digits, more than a 64-bit number holds,
        // hence the catch.
        if (count.find_first_not_of("0123456789") == std::string::npos) {
            try {
                return l10n.daysPackage(std::stoll(count));
            } catch (const std::exception&) {
                // Too many digits for a day count: the plain fallback below.
            }
        }
    }
    base::logDebug("ProductHelper",
                   "ProductHelper.getProductName: unmatched product name \"" + name +
                       "\" (normalized key \"" + key +
                       "\") \u2014 falling back to untranslated English. Add a case above plus an "
                       "l10n key for it.");
    return name + " Package";
}

std::string planPeriodLabel(const AppLocalizations& l10n, std::optional<double> periodDays) {
    const double period = periodDays && std::isfinite(*periodDays) ? *periodDays : 30.0;
    constexpr double kDayMicros = 86'400'000'000.0;
    const double micros = std::clamp(std::trunc(period * kDayMicros), -9.0e18, 9.0e18);
    const auto us = static_cast<std::int64_t>(micros);
    const std::int64_t days = us / 86'400'000'000LL;
    if (days >= 1) return std::to_string(days) + " " + l10n.dayUnit(days);
    const std::int64_t hours = us / 3'600'000'000LL;
    if (hours >= 1) return std::to_string(hours) + " " + l10n.hourUnit(hours);
    const std::int64_t minutes = us / 60'000'000LL;
    return std::to_string(minutes) + " " + l10n.minuteUnit(minutes);
}

std::string planBadgeLabel(const AppLocalizations& l10n, const base::Json& badge) {
    if (!badge.is_string()) return "";
    std::string text = badge.get<std::string>();
    if (text == "Best Value") return std::string(l10n.bestValue());
    // The first spelling is the one buildShopPlan writes, the second the one decoratePlanForCard
    // writes.
    if (text == "Most Popular" || text == "MOST_POPULAR") return std::string(l10n.mostPopular());
    if (text == "Great Deal") return std::string(l10n.greatDeal());
    return text;
}

std::int64_t planDiscountPercent(const base::Json& plan) {
    const double price = planNumber(plan, "price");
    // With the price as fallback, a plan without an original price has no discount.
    const double original = planNumber(plan, "originalPrice", price);
    if (!(price < original) || !(original > 0)) return 0;
    return static_cast<std::int64_t>(std::round((original - price) / original * 100.0));
}

// Can be true while the percentage is 0: 998 against 1000 is a discount of 0.2 percent, which
// rounds away.
bool hasPlanDiscount(const base::Json& plan) {
    const double price = planNumber(plan, "price");
    return price < planNumber(plan, "originalPrice", price);
}

double planUnitPrice(const base::Json& plan) {
    if (hasNumber(plan, "displayPrice")) return planNumber(plan, "displayPrice");
    return planNumber(plan, "price");
}

std::string displayPriceText(const base::Json& plan) { return formatMoneyText(planUnitPrice(plan)); }

std::string originalPriceText(const base::Json& plan) {
    if (hasNumber(plan, "originalPrice")) return formatMoneyText(planNumber(plan, "originalPrice"));
    return formatMoneyText(planNumber(plan, "price"));
}

std::optional<std::int64_t> usdOriginalPrice(const base::Json& plan) {
    if (!hasPlanDiscount(plan) || !hasNumber(plan, "displayPriceUsd")) return std::nullopt;
    const std::int64_t usd = toCents(planNumber(plan, "displayPriceUsd"));
    if (usd <= 0) return std::nullopt;
    const double price = planNumber(plan, "price");
    const double original = planNumber(plan, "originalPrice", price);
    if (!(price > 0) || !(original > price)) return std::nullopt;
    // Carries the plan's discount ratio over to the USD price and moves it up to an amount ending
    // in 99. With 499 USD cents, price 1000 and original 1500 the product is 748.5, which rounds
    // up to 800 and gives 799. The maximum below keeps the result from dropping under the current
    // USD price.
    const double raw = std::ceil(static_cast<double>(usd) * original / price / 100.0) * 100.0 - 1.0;
    return std::max(usd, toCents(raw));
}

std::optional<std::string> usdOriginalPriceText(const base::Json& plan) {
    const auto usd = usdOriginalPrice(plan);
    if (!usd) return std::nullopt;
    return formatUsdMoneyText(static_cast<double>(*usd));
}

// Works on a copy and leaves the plan as it was. A name without a display price shows the plan's
// own price in whole cents; without a USD price the key is not added, and usdOriginalPrice then
// has no value.
base::Json decoratePlanForCard(const base::Json& plan, const base::Json& top) {
    base::Json card = plan;
    const std::string name = textFormOf(plan, "name");
    if (auto display = lookupDisplayPrice(name))
        card["displayPrice"] = *display;
    else
        card["displayPrice"] = toCents(planNumber(plan, "price"));
    if (auto usd = lookupDisplayPriceUsd(name)) card["displayPriceUsd"] = *usd;
    const bool noBadge = !plan.contains("badge") || !plan["badge"].is_string();
    // An existing text badge is kept. The top plan is recognised by its id, and the object check
    // covers the null that topPricedPlan can return.
    if (top.is_object() && noBadge && textFormOf(plan, "id") == textFormOf(top, "id"))
        card["badge"] = "MOST_POPULAR";
    return card;
}

std::vector<std::string> membershipBenefitLines(const AppLocalizations& l10n) {
    return {std::string(l10n.noSpeedLimits()),         std::string(l10n.accessToAllPremiumServers()),
            std::string(l10n.unlimitedBandwidth()),    std::string(l10n.advancedSecurityFeatures()),
            std::string(l10n.multipleDeviceSupport()), std::string(l10n.priorityCustomerSupport())};
}

}  // namespace app

/*
 * Holds one process-wide table of display prices and reads single prices from it. A setter
 * replaces the whole table; each lookup joins the platform of the current distribution with a
 * suffix to form the key within the plan's entry.
 */
#include "app/screens/shop/display_prices.h"

#include <cmath>
#include <limits>

#include "app/foundation/distribution_channel.h"

namespace app {

namespace {

base::Json& table() {
    // Created on first use, so it exists whenever other code first asks for it.
    static base::Json prices = base::Json::object();
    return prices;
}

std::optional<std::int64_t> lookup(const std::string& planName, const std::string& suffix) {
    const base::Json& prices = table();
    auto entry = prices.find(planName);
    if (entry == prices.end() || !entry->is_object()) return std::nullopt;
    auto value = entry->find(displayPricePlatform() + suffix);
    if (value == entry->end()) return std::nullopt;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double v = value->get<double>();
        // Converting a double outside the 64-bit range is undefined, so values near that limit and
        // non-finite ones are refused first. 1999.9 passes and becomes 1999.
        if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(v));
    }
    return std::nullopt;
}

}  // namespace

void setDisplayPrices(const base::Json& prices) {
    table() = prices.is_object() ? prices : base::Json::object();
}

const base::Json& displayPrices() { return table(); }

bool isNonDirectDistribution() { return !directDistribution(); }

std::string displayPricePlatform() { return directDistribution() ? "windows" : "ios"; }

std::optional<std::int64_t> lookupDisplayPrice(const std::string& planName) {
    return lookup(planName, "_onetime");
}

std::optional<std::int64_t> lookupDisplayPriceUsd(const std::string& planName) {
    return lookup(planName, "_onetime_usd");
}

}  // namespace app

#pragma once
// The process-wide display-price table (plan name -> {"<platform>_onetime": cents,
// "<platform>_onetime_usd": cents}), fed from the referral rule, and the two
// questions on the distribution channel that decide how the shop buys and which
// of those prices it reads.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

// A copy of `prices` when it is an object; otherwise the table becomes empty.
void setDisplayPrices(const base::Json& prices);
const base::Json& displayPrices();

// Anything but the "direct" packaging.
bool isNonDirectDistribution();
// "windows" in the direct packaging, else "ios".
std::string displayPricePlatform();

// The integer under "<platform>_onetime" (or "_onetime_usd") of the plan's
// entry, a fraction dropped; none when the entry or the value is missing or not
// a number.
std::optional<std::int64_t> lookupDisplayPrice(const std::string& planName);
std::optional<std::int64_t> lookupDisplayPriceUsd(const std::string& planName);

}  // namespace app

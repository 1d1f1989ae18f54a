#pragma once
// What the app takes from the public referral rule: the reward tiers of the
// referral programme, the payout settings of withdrawals, the first-payment
// commission rates and the node picker's server count offset.
//
// Rates are fractions (0.2 is 20 %); a percent is the rate x 100 rounded to the
// nearest integer, halves away from zero (0.29 gives 29, not the 28 that
// truncating 28.999... would give).
#include <cstdint>
#include <optional>
#include <vector>

#include "base/json.h"

namespace app {

inline constexpr std::int64_t kDefaultServerCountOffset = 50;
inline constexpr std::int64_t kDefaultMinWithdrawCents = 50000;
inline constexpr std::int64_t kDefaultWithdrawalFeeCents = 200;

struct ReferralRuleParse {
    // RewardTier maps {"name", "direct_commission", "indirect_commission",
    // "threshold": {"member", "commission"}}, one per rate, at most five.
    base::Json rewardTiers = base::Json::array();
    // PayoutConfig {"min_withdraw_config", "withdrawal_fee_config",
    // "rate_fee_config", "supported_currencies"}, every key present.
    base::Json payoutConfig = base::Json::object();
    std::vector<double> firstCommissionRates;
    std::int64_t serverCountOffset = kDefaultServerCountOffset;

    // The app-state cache's form {"rewards", "payout", "first_commission_rates",
    // "server_count_offset"} and back (a missing member gives its empty value).
    base::Json toCacheJson() const;
    static ReferralRuleParse fromCacheJson(const base::Json& cached);
};

// The rule object of GET /public/rule (its member "rule" when that is an
// object). Raises "API missing: <key>" for a missing required list and a type
// failure for a value of the wrong kind; nothing is half applied by a caller
// that assigns only a returned parse.
ReferralRuleParse parseReferralRule(const base::Json& rule);

// A rate as a whole percent, halves away from zero.
std::int64_t ratePercent(double rate);
// The first first-payment rate as a percent; none when there is none.
std::optional<std::int64_t> firstCommissionRatePercent(const std::vector<double>& rates);

}  // namespace app

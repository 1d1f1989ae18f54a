#pragma once
// The referral part of the wallet as the screens read it: the user's code and
// items, downline and commissions, the reward tiers, rates and payout settings
// of the public referral rule, and the referral short domains (the only part a
// sign-out keeps).
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

struct ReferralState {
    std::string referralCode;
    base::Json referralItems = base::Json::array();
    base::Json downline = base::Json::object();
    base::Json commissionStats = base::Json::object();
    base::Json commissionHistory = base::Json::array();
    std::int64_t referralTier = 1;
    base::Json rewardTiers = base::Json::array();
    std::vector<double> commissionRates;
    base::Json payoutConfig = base::Json::object();
    std::vector<std::string> shortDomains;
};

}  // namespace app

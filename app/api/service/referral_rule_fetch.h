#pragma once
// The public referral rule (GET /public/rule, no sign-in) as an answer map
// {code, message, data: the rule object}. Its reward tiers, payout settings,
// display prices and short domains are read by several areas, so one fetch
// serves them all.
#include <QCoro/QCoroTask>
#include <cstdint>

#include "base/json.h"

namespace app {

class ApiService;

// How long a kept rule answers unforced calls.
inline constexpr std::int64_t kReferralRuleMaxAgeMs = 300'000;

// Unforced: the kept answer while it is younger than kReferralRuleMaxAgeMs.
// Forced, or nothing fresh kept: the backend; an answer with code 0 and data is
// kept (a refusal or a failure keeps nothing and leaves an older copy in place).
// Never fails.
QCoro::Task<base::Json> fetchReferralRule(ApiService& service, bool force = false);

}  // namespace app

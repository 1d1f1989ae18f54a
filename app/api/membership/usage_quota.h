#pragma once
// The usage block of a membership: bytes used and allowed this period, the
// warning and over-quota flags, the countries still allowed and the reset time.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

struct UsageQuota {
    std::int64_t monthBytes = 0;
    std::int64_t capBytes = 0;
    bool showWarning = false;
    bool overQuota = false;
    std::vector<std::string> allowedCountries;
    std::string resetsAt;
};

// The six keys of a "usage" map by the membership record's rules; a value of the
// wrong type raises a type failure.
UsageQuota readUsageQuota(const base::Json& usage);

// {"month_bytes", "cap_bytes", "show_warning", "over_quota", "allowed_countries", "resets_at"}.
base::Json usageQuotaToJson(const UsageQuota& usage);

// Whole gigabytes (10^9 bytes), the remainder dropped.
std::int64_t wholeGigabytes(std::int64_t bytes);

}  // namespace app

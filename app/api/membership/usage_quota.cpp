#include "app/api/membership/usage_quota.h"

#include "app/api/models/membership.h"

namespace app {

UsageQuota readUsageQuota(const base::Json& usage) {
    // One reader for the record and the block: the membership record reads its usage the same way.
    base::Json wrapper = base::Json::object();
    wrapper["usage"] = usage;
    const Membership m = Membership::fromJson(wrapper);
    return UsageQuota{m.monthBytes, m.capBytes, m.showWarning, m.overQuota, m.allowedCountries, m.resetsAt};
}

base::Json usageQuotaToJson(const UsageQuota& usage) {
    base::Json j = base::Json::object();
    j["month_bytes"] = usage.monthBytes;
    j["cap_bytes"] = usage.capBytes;
    j["show_warning"] = usage.showWarning;
    j["over_quota"] = usage.overQuota;
    j["allowed_countries"] = usage.allowedCountries;
    j["resets_at"] = usage.resetsAt;
    return j;
}

std::int64_t wholeGigabytes(std::int64_t bytes) { return bytes / 1'000'000'000; }

}  // namespace app

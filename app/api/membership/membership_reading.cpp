/*
 * Classifies a membership map against a given time without changing it or keeping state. Both the
 * trial test and the standing go through the same expiry check, so they agree on when a period
 * ends. Passing `now` explicitly lets several readings use one moment.
 */
#include "app/api/membership/membership_reading.h"

#include <string>

#include "app/foundation/utc_time_text.h"

namespace app {

namespace {

std::string readingTextAt(const base::Json& membership, const char* key) {
    if (!membership.is_object()) return {};
    const auto it = membership.find(key);
    // A missing key and a value that is not a string both read as empty text, so a numeric
    // "expired_at" counts as expired.
    return it != membership.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool isMembershipExpired(const base::Json& membership, base::UtcTime now) {
    const std::string expiry = readingTextAt(membership, "expired_at");
    const std::optional<base::UtcTime> until = parseIsoUtcOrNull(expiry);
    // With an expiry of 12:00:00, a `now` of exactly 12:00:00 is still within the period.
    return !until || now > *until;
}

bool isTrialActive(const base::Json& membership, base::UtcTime now) {
    return readingTextAt(membership, "status") == "trial" && !isMembershipExpired(membership, now);
}

MembershipStanding membershipStanding(const std::optional<base::Json>& membership, base::UtcTime now) {
    // Expiry is checked before status, so an "active" record whose date has passed never reaches
    // the status comparison.
    if (!membership || !membership->is_object() || isMembershipExpired(*membership, now))
        return MembershipStanding::expired;
    const std::string status = readingTextAt(*membership, "status");
    if (status == "active") return MembershipStanding::member;
    if (status == "trial") return MembershipStanding::trial;
    return MembershipStanding::expired;
}

}  // namespace app

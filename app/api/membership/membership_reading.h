#pragma once
// The one reading of a membership map that every card showing it shares (the
// profile's account card, the account page, the shop's membership card): a
// running trial and a paid period still to run count as held; a record whose
// expiry has passed, or that has none, does not, whatever its "status" says.
// Status texts are compared exactly ("Active" is not "active").
#include <optional>

#include "base/json.h"
#include "base/time.h"

namespace app {

// "expired_at" missing, empty or unreadable, or now after it.
bool isMembershipExpired(const base::Json& membership, base::UtcTime now = base::UtcTime::now());
// "status" "trial" and not expired.
bool isTrialActive(const base::Json& membership, base::UtcTime now = base::UtcTime::now());

enum class MembershipStanding {
    member,   // "active" and not expired
    trial,    // "trial" and not expired
    expired,  // anything else, or no membership
};
MembershipStanding membershipStanding(const std::optional<base::Json>& membership,
                                      base::UtcTime now = base::UtcTime::now());
// A member or a running trial.
inline bool holdsMembership(MembershipStanding standing) { return standing != MembershipStanding::expired; }

}  // namespace app

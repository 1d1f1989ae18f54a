#pragma once
// Figures the referral tabs read from the kept downline map ({"levels",
// "downline": one list of member maps per level, the direct referrals first})
// and the short domains of the referral rule.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/time.h"

namespace app {

// Level index (0: direct referrals) -> members in that level; a level that is no
// list counts 0; no "downline" list gives an empty map.
std::map<std::int64_t, std::int64_t> downlineCountsByLevel(const base::Json& downline);
// Level index -> members whose "created_at" text ("Z" appended when missing) is
// not earlier than the first of `now`'s month at 00:00 UTC. A member without a
// time, or with one that does not read, is not new.
std::map<std::int64_t, std::int64_t> newMembersThisMonth(const base::Json& downline, base::UtcTime now);
// The rule's "referral_short_domains": each text (or a map's "domain" text)
// trimmed, blanks and other values left out; no list gives an empty list.
std::vector<std::string> parseShortDomains(const base::Json& value);

}  // namespace app

#pragma once
// The two links that carry a referral code: the website link on the product
// website ("<site>/r/<code>") and the short link on one of the spare short
// domains the referral rule publishes ("https://<host>/27272727/<code>"). Every
// surface that shows, shares or encodes a referral link takes it from here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace app {

// Trimmed, not empty and not the loading placeholder "...".
bool isUsableReferralCode(std::string_view code);
// The first entry (a text, or a map's "domain" text) that is not blank, trimmed.
std::optional<std::string> firstShortDomain(const base::Json& entries);
std::optional<std::string> firstShortDomain(const std::vector<std::string>& entries);
// "" when the domain has no host left or the code is not usable.
std::string buildReferralShortLink(std::string_view code, std::string_view domain);
// The website URL (the product website's https origin, maybe with a path or a
// query) with "r" and the code appended to its path; the URL alone for an
// unusable code. Its fragment is dropped.
std::string buildReferralLink(std::string_view code, std::string_view websiteUrl);
// The RFC 3986 path-segment form: unreserved characters, sub-delimiters, ":" and
// "@" kept, everything else as UTF-8 percent escapes.
std::string encodePathSegmentRfc3986(std::string_view segment);

}  // namespace app

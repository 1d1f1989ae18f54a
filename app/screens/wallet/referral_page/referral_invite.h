#pragma once
// What the invite tab derives from the referral code, the short domains and
// the bonus list: the links of the code card and the poster, the refer-bonus
// days, the share text and the saved poster's name. Pure.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

struct InviteLinks {
    bool usable = false;
    std::string shortLink;    // "" without a usable short domain or code
    std::string websiteLink;  // never empty
    // The short link when there is one, else the website link.
    const std::string& posterLink() const { return shortLink.empty() ? websiteLink : shortLink; }
};

InviteLinks inviteLinks(const std::string& code, const std::vector<std::string>& shortDomains,
                        const std::string& websiteUrl);

// The "days" of the first map named "refer_bonus"; 1 when there is none or its
// days are not a number.
double referBonusDays(const base::Json& bonuses);

// "<label> <code>\n<link>".
std::string referralShareText(const std::string& codeLabel, const std::string& code, const std::string& link);

// "ostrel_referral_<code>_<ms>", the code keeping only [A-Za-z0-9_-] so the
// name cannot reach outside the album.
std::string posterImageName(const std::string& code, std::int64_t epochMs);

}  // namespace app

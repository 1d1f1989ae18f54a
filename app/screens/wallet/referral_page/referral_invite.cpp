/*
 * Derives what the invite tab shows and saves from values passed in, holding no state. The link
 * rules themselves live in referral_links; here it is only decided which link exists.
 */
#include "app/screens/wallet/referral_page/referral_invite.h"

#include "app/screens/wallet/referral/referral_links.h"

namespace app {

InviteLinks inviteLinks(const std::string& code, const std::vector<std::string>& shortDomains,
                        const std::string& websiteUrl) {
    InviteLinks links;
    links.usable = isUsableReferralCode(code);
    // Built for an unusable code too; the link then leads to the site without a referral path.
    links.websiteLink = buildReferralLink(code, websiteUrl);
    if (const auto domain = firstShortDomain(shortDomains); domain && links.usable)
        links.shortLink = buildReferralShortLink(code, *domain);
    return links;
}

double referBonusDays(const base::Json& bonuses) {
    if (!bonuses.is_array()) return 1;
    for (const base::Json& entry : bonuses) {
        if (!entry.is_object()) continue;
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get<std::string>() != "refer_bonus") continue;
        auto days = entry.find("days");
        // The first "refer_bonus" entry decides, even when its days are unreadable: days of "5" as
        // text give 1, and later entries are not looked at.
        return days != entry.end() && days->is_number() ? days->get<double>() : 1;
    }
    return 1;
}

std::string referralShareText(const std::string& codeLabel, const std::string& code,
                              const std::string& link) {
    return codeLabel + " " + code + "\n" + link;
}

std::string posterImageName(const std::string& code, std::int64_t epochMs) {
    std::string safe;
    // Bytes outside the ASCII set are dropped, not replaced: "AB/1.c" becomes "AB1c". A code with
    // none left still gives a name, told apart by the time.
    for (char c : code)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-')
            safe += c;
    return "ostrel_referral_" + safe + "_" + std::to_string(epochMs);
}

}  // namespace app

// The referral links built from a code, the short domain picked from the rule,
// and the downline figures the tabs show.
#include "app/screens/wallet/referral/referral_links.h"

#include <gtest/gtest.h>

#include "app/screens/wallet/referral/downline_figures.h"

namespace {

using base::Json;

// Has no path and no trailing slash, and an unusable code must give it back unchanged.
constexpr const char* kSite = "https://www.kestrune.test";

TEST(ReferralLinks, LinkTable) {
    struct Case {
        const char* code;
        const char* domain;
        std::string shortLink;
        std::string websiteLink;
    };
    // Codes are trimmed but keep their case, while domains are trimmed, lower-cased and stripped
    // of scheme and tail. An empty code, blanks or "..." give no short link and the bare site; a
    // domain with no host left costs only the short link. Characters that would end or split the
    // path are escaped, so "/" becomes %2F and "?" becomes %3F, while those allowed in a path
    // segment, such as ":" and "@", stay. "ë" is two UTF-8 bytes, hence %C3%AB.
    const Case cases[] = {
        {"AbC123", "kst.test", "https://kst.test/27272727/AbC123", "https://www.kestrune.test/r/AbC123"},
        {"  AbC123 \t", "  KST.Test  ", "https://kst.test/27272727/AbC123",
         "https://www.kestrune.test/r/AbC123"},
        {"AbC123", "HTTPS://kst.test/path?q=1#f", "https://kst.test/27272727/AbC123",
         "https://www.kestrune.test/r/AbC123"},
        {"AbC123", "http://kst.test?x", "https://kst.test/27272727/AbC123",
         "https://www.kestrune.test/r/AbC123"},
        {"AbC123", "kst.test#frag", "https://kst.test/27272727/AbC123", "https://www.kestrune.test/r/AbC123"},
        {"", "kst.test", "", kSite},
        {"   ", "kst.test", "", kSite},
        {"...", "kst.test", "", kSite},
        {"AbC123", "https://", "", "https://www.kestrune.test/r/AbC123"},
        {"AbC123", "   ", "", "https://www.kestrune.test/r/AbC123"},
        {"a/b?c#d e", "kst.test", "https://kst.test/27272727/a%2Fb%3Fc%23d%20e",
         "https://www.kestrune.test/r/a%2Fb%3Fc%23d%20e"},
        {"Zoë", "kst.test", "https://kst.test/27272727/Zo%C3%AB", "https://www.kestrune.test/r/Zo%C3%AB"},
        {"a:b@c!$&'()*+,;=", "kst.test",
         "https://kst.test/27272727/a:b@c!$&'()*+,;=", "https://www.kestrune.test/r/a:b@c!$&'()*+,;="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " | " + c.domain);
        EXPECT_EQ(app::buildReferralShortLink(c.code, c.domain), c.shortLink);
        EXPECT_EQ(app::buildReferralLink(c.code, kSite), c.websiteLink);
    }
}

TEST(ReferralLinks, ShortDomainLosesSchemeAndTail) {
    const std::pair<std::string, std::string> cases[] = {
        {"kst.test?a/b", "kst.test"},
        {"https://http://kst.test", "http:"},
        {"ftp://kst.test", "ftp:"},
        {"go.kst.test:8443/x", "go.kst.test:8443"},
        {"/kst.test", ""},
        // The tail never reaches back across a line break.
        {"a.test/x\nb.test/y", "a.test/x\nb.test"},
        {"https://kst.test/" + std::string(100'000, 'a'), "kst.test"},
    };
    for (const auto& [domain, host] : cases) {
        // Shortened because one of the domains is over 100,000 characters long.
        SCOPED_TRACE(domain.substr(0, 40));
        // An empty host must give an empty link, not one with the host missing.
        EXPECT_EQ(app::buildReferralShortLink("K1", domain),
                  host.empty() ? "" : "https://" + host + "/27272727/K1");
    }
}

TEST(ReferralLinks, WebsiteUrlWithPathPortAndQuery) {
    // The code goes into the path before the query. The doubled slash collapses to one, the query
    // stays behind the new path, and the fragment is dropped.
    EXPECT_EQ(app::buildReferralLink("K1", "https://site.test:8443//promo/?lang=en#top"),
              "https://site.test:8443/promo/r/K1?lang=en");
    EXPECT_EQ(app::buildReferralLink("...", "https://site.test/promo"), "https://site.test/promo");
}

TEST(ReferralLinks, UsableCodesAndShortDomains) {
    EXPECT_TRUE(app::isUsableReferralCode(" x "));
    // Only exactly three dots, after trimming, stand for a code still loading; four dots count as
    // a code.
    EXPECT_FALSE(app::isUsableReferralCode(" ... "));
    EXPECT_TRUE(app::isUsableReferralCode("...."));
    const Json entries =
        Json::array({" ", {{"domain", " "}}, {{"domain", 5}}, "  go.kst.test  ", "later.test"});
    // An entry is either a string or an object with a string under "domain". The blank string, the
    // blank domain and the number are passed over, so the fourth entry is the first usable one,
    // and it comes back trimmed.
    EXPECT_EQ(app::firstShortDomain(entries), "go.kst.test");
    EXPECT_EQ(app::firstShortDomain(Json::array()), std::nullopt);
    EXPECT_EQ(
        app::parseShortDomains(Json::array({"  a.test ", {{"domain", "b.test"}}, "", 3, {{"domain", 4}}})),
        (std::vector<std::string>{"a.test", "b.test"}));
    EXPECT_TRUE(app::parseShortDomains(nullptr).empty());
}

TEST(DownlineFigures, CountsAndNewThisMonth) {
    // A fixed time, so the month under test is March 2026 whenever the test runs.
    const base::UtcTime now = base::UtcTime::fromCivil(2026, 3, 17, 9, 0, 0);
    // A null leaves the key out altogether, which gives a member without a creation date.
    auto member = [](Json created) {
        Json m{{"id", 1}};
        if (!created.is_null()) m["created_at"] = std::move(created);
        return m;
    };
    const Json downline{
        {"levels", 3},
        {"downline",
         Json::array({Json::array({member("2026-03-01T00:00:00Z"), member("2026-02-28T23:59:59Z"),
                                   member("2026-03-05T10:00:00"), member(nullptr), member("garbage")}),
                      nullptr, Json::array({member("2026-03-16T12:00:00Z"), 7})})}};
    // Levels are keyed by their index from zero. Each entry of a level is counted whatever it
    // looks like, so level 0 has 5 and level 2 has 2 including the bare 7. A null level still
    // appears, with 0.
    EXPECT_EQ(app::downlineCountsByLevel(downline),
              (std::map<std::int64_t, std::int64_t>{{0, 5}, {1, 0}, {2, 2}}));
    // On level 0 the first instant of March and the time without a zone count; the last second of
    // February, the missing date and the unreadable one do not, which makes 2. On level 2 the bare
    // 7 has no date, which leaves 1.
    EXPECT_EQ(app::newMembersThisMonth(downline, now),
              (std::map<std::int64_t, std::int64_t>{{0, 2}, {1, 0}, {2, 1}}));
    EXPECT_TRUE(app::downlineCountsByLevel(Json::object()).empty());
}

}  // namespace

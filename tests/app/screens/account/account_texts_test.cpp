// The texts the account area derives: masked serials and ids, device icons and
// labels, the card stagger, the registration date and the one membership
// reading behind every status word.
#include <gtest/gtest.h>

#include "app/screens/account/devices/device_display.h"
#include "app/screens/account/user/account_card_texts.h"

namespace {

using app::DeviceIcon;
using app::MembershipStanding;

TEST(AccountTexts, SerialsAreMaskedPastEightCharacters) {
    EXPECT_EQ(app::maskDeviceSerial(""), "");
    EXPECT_EQ(app::maskDeviceSerial("ABCDEFGH"), "ABCDEFGH");
    EXPECT_EQ(app::maskDeviceSerial("ABCDEFGHI"), "ABCD\u2022\u2022\u2022\u2022FGHI");
    EXPECT_EQ(app::maskDeviceSerial("C02XL0GZJG5J"), "C02X\u2022\u2022\u2022\u2022JG5J");
    // Characters, not bytes: a multi-byte character is never cut in half.
    EXPECT_EQ(app::maskDeviceSerial("\u00e9\u00e9\u00e9\u00e9x\u00e9\u00e9\u00e9\u00e9"),
              "\u00e9\u00e9\u00e9\u00e9\u2022\u2022\u2022\u2022\u00e9\u00e9\u00e9\u00e9");
}

TEST(AccountTexts, DeviceIconsTestSubstringsAndLabelsTestWholeTexts) {
    struct Case {
        const char* system;
        DeviceIcon icon;
        const char* label;
    };
    const Case cases[] = {
        {"iOS 17.2", DeviceIcon::phoneWithHomeButton, "iOS 17.2"},
        {"ios", DeviceIcon::phoneWithHomeButton, "iOS"},
        {"android", DeviceIcon::android, "Android"},
        {"MACOS", DeviceIcon::laptop, "macOS"},
        {"macos 14.5", DeviceIcon::laptop, "macos 14.5"},
        {"mac", DeviceIcon::phone, "macOS"},
        {"Windows", DeviceIcon::desktop, "Windows"},
        {"linux", DeviceIcon::desktop, "Linux"},
        {"", DeviceIcon::phone, ""},
        {"Mobile", DeviceIcon::phone, "Mobile"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::deviceIconFor(c.system), c.icon) << c.system;
        EXPECT_EQ(app::deviceSystemLabel(c.system, nullptr), c.label) << c.system;
    }
}

TEST(AccountTexts, CardsRiseInStaggeredIntervals) {
    EXPECT_DOUBLE_EQ(app::deviceCardInterval(0).start, 0.0);
    EXPECT_DOUBLE_EQ(app::deviceCardInterval(0).end, 0.3);
    EXPECT_DOUBLE_EQ(app::deviceCardInterval(11).start, 0.88);
    EXPECT_DOUBLE_EQ(app::deviceCardInterval(11).end, 1.0);
    // From the 13th card on, all share the last tenth.
    for (int i : {12, 13, 40}) {
        EXPECT_DOUBLE_EQ(app::deviceCardInterval(i).start, 0.9) << i;
        EXPECT_DOUBLE_EQ(app::deviceCardInterval(i).end, 1.0) << i;
    }
    EXPECT_DOUBLE_EQ(app::deviceCardValue(12, 0.9), 0.0);
    EXPECT_DOUBLE_EQ(app::deviceCardValue(12, 1.0), 1.0);
    const double mid = app::deviceCardValue(0, 0.15);
    EXPECT_GT(mid, 0.5);  // ease-out: past half way at half time
    EXPECT_LT(mid, 1.0);
}

TEST(AccountTexts, UserIdsKeepTheirFirstAndFifthParts) {
    EXPECT_EQ(app::maskUserId("123456"), "123456");
    EXPECT_EQ(app::maskUserId("a-b-c"), "a-b-c");
    EXPECT_EQ(app::maskUserId("a-b-c-d"), "a-b-c-d");
    EXPECT_EQ(app::maskUserId("3f2a9c1e-1b2c-4d5e-8f90-0a1b2c3d4e5f"), "3f2a9c1e-****-0a1b2c3d4e5f");
    EXPECT_EQ(app::maskUserId("a-b-c-d-e-f"), "a-****-e");
    EXPECT_EQ(app::maskUserId(""), "");
}

TEST(AccountTexts, RegistrationDatesShowTheirDatePart) {
    EXPECT_EQ(app::registeredDateText(std::string("2025-03-04T10:11:12Z"), ""), "2025-03-04");
    EXPECT_EQ(app::registeredDateText(std::string("2025-03-04"), ""), "2025-03-04");
    EXPECT_EQ(app::registeredDateText(std::nullopt, ""), "");
    EXPECT_EQ(app::registeredDateText(std::string(""), app::kDefaultRegistrationDate), "2024-01-01");
    EXPECT_EQ(app::avatarInitial("neo"), "N");
    EXPECT_EQ(app::avatarInitial(""), "U");
}

TEST(AccountTexts, OneMembershipReadingForEveryStatusWord) {
    const base::UtcTime now = base::UtcTime::fromEpochMs(1'750'000'000'000);
    const std::string future = "2030-01-01T00:00:00Z", past = "2020-01-01T00:00:00Z";
    struct Case {
        const char* name;
        std::optional<base::Json> membership;
        MembershipStanding standing;
        const char* word;
    };
    const Case cases[] = {
        {"trial running", base::Json{{"status", "trial"}, {"expired_at", future}}, MembershipStanding::trial,
         "Trial"},
        {"trial over", base::Json{{"status", "trial"}, {"expired_at", past}}, MembershipStanding::expired,
         "Expired"},
        {"active", base::Json{{"status", "active"}, {"expired_at", future}}, MembershipStanding::member,
         "Member"},
        {"active past expiry", base::Json{{"status", "active"}, {"expired_at", past}},
         MembershipStanding::expired, "Expired"},
        {"active without expiry", base::Json{{"status", "active"}}, MembershipStanding::expired, "Expired"},
        {"capitalised", base::Json{{"status", "Active"}, {"expired_at", future}}, MembershipStanding::expired,
         "Expired"},
        {"no status", base::Json{{"expired_at", future}}, MembershipStanding::expired, "Expired"},
        {"expired", base::Json{{"status", "expired"}, {"expired_at", past}}, MembershipStanding::expired,
         "Expired"},
        {"none", std::nullopt, MembershipStanding::expired, "Expired"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::membershipStanding(c.membership, now), c.standing) << c.name;
        EXPECT_EQ(app::accountStatusText(c.membership, false, now), c.word) << c.name;
    }
    EXPECT_TRUE(app::isTrialActive(base::Json{{"status", "trial"}, {"expired_at", future}}, now));
    EXPECT_TRUE(app::isMembershipExpired(base::Json{{"status", "active"}, {"expired_at", "soon"}}, now));
    // Refreshing without a membership: no word yet; with one, the word stays.
    EXPECT_EQ(app::accountStatusText(std::nullopt, true, now), "");
    EXPECT_EQ(app::accountStatusText(cases[2].membership, true, now), "Member");
}

}  // namespace

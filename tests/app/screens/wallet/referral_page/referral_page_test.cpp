// The referral page in the app root's real QML against the development
// backend: each tab's loads once per visit (counted at the backend), the
// tiers, downline and earnings tabs over fixture data, "new this month" with
// and without creation times, a sign-out and another user's sign-in, and
// screenshots of each tab in light, dark and Arabic.
#include "tests/app/screens/wallet/referral_page/referral_page_fixture.h"

using namespace referraltest;

TEST_F(ReferralPage, EachTabLoadsOncePerVisit) {
    // Opening: the invite tab's code and short domains.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /affiliate") == 1; }));
    EXPECT_EQ(requestsTo("POST /affiliate"), 0u);
    // Tiers: the rules and the downline, not the code again.
    tab(1);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /affiliate") == 1; }));
    // Downline: marked by the tiers tab, nothing more.
    tab(2);
    tab(3);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /commission") == 1; }));
    tab(0);
    tab(1);
    tab(2);
    nextFrame();
    EXPECT_EQ(requestsTo("GET /affiliate"), 1u);
    EXPECT_EQ(requestsTo("POST /affiliate"), 1u);
    EXPECT_EQ(requestsTo("POST /commission"), 1u);

    // The refresh on the downline tab reloads only the downline.
    click("referral-refresh");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /affiliate") == 2; }));
    EXPECT_EQ(requestsTo("POST /commission"), 1u);
    // The earnings tab's own refresh forces its load past the reuse window.
    tab(3);
    click("referral-refresh");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /commission") == 2; }));
}

TEST_F(ReferralPage, TiersDownlineAndEarningsOverFixtures) {
    tab(1);
    ASSERT_TRUE(waitUntil(
        [&] { return onScreen(item("referral-level-2")) && onScreen(item("referral-next-tier")); }));
    EXPECT_FALSE(item("referral-level-3")) << "a tier of level 2 shows two levels";
    ASSERT_TRUE(waitUntil([&] {
        return textIn("referral-level-1", "referral-level-members") == "3" &&
               textIn("referral-level-1", "referral-level-commission") == "A$10.50";
    }));
    EXPECT_EQ(textOf("referral-first-payment-percent"), "30%");
    EXPECT_EQ(textIn("referral-level-1", "referral-level-rate"), "20%");
    EXPECT_EQ(textIn("referral-level-1", "referral-level-members"), "3");
    // One of three joined this month: the one without a time is not new.
    EXPECT_EQ(textIn("referral-level-1", "referral-level-new"), "+1");
    EXPECT_EQ(textIn("referral-level-1", "referral-level-commission"), "A$10.50");
    EXPECT_EQ(textIn("referral-level-2", "referral-level-rate"), "10%");
    EXPECT_EQ(textIn("referral-level-2", "referral-level-new"), "+1");
    EXPECT_EQ(textOf("referral-next-tier-name"), "Gold");
    EXPECT_EQ(textOf("referral-next-members"), "4 / 20");
    EXPECT_EQ(textOf("referral-next-commission"), "A$600.00 / A$500.00");

    tab(2);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-row-4")); }));
    EXPECT_EQ(textIn("referral-downline-row-1", "referral-downline-commission"), "A$50.00")
        << "by commission";
    EXPECT_EQ(textIn("referral-downline-row-1", "referral-downline-count"), "7");
    EXPECT_EQ(textIn("referral-downline-row-4", "referral-downline-commission"), "A$0.50");

    tab(3);
    ASSERT_TRUE(waitUntil([&] { return textOf("referral-record-count") == "12"; }));
    EXPECT_TRUE(item("referral-record-9"));
    EXPECT_FALSE(item("referral-record-10")) << "ten rows at most";
    EXPECT_EQ(textIn("referral-record-0", "referral-record-level"), "D1");
    EXPECT_EQ(textIn("referral-record-3", "referral-record-level"), "D4");
    EXPECT_EQ(textIn("referral-record-4", "referral-record-level"), "D7");
    EXPECT_EQ(textIn("referral-record-0", "referral-record-date"), "5 Mar 2025");
    EXPECT_EQ(textIn("referral-record-0", "referral-record-amount"), "+A$12.34");
    EXPECT_EQ(textOf("referral-earnings-amount"), "A$12.34");
    EXPECT_EQ(textOf("referral-earnings-label"), "This Month");
    click("referral-period-year");
    ASSERT_TRUE(waitUntil([&] { return textOf("referral-earnings-amount") == "A$600.00"; }));
    EXPECT_EQ(textOf("referral-earnings-label"), "Total Earnings");
}

TEST_F(ReferralPage, AnotherUserSeesOnlyTheirOwnFigures) {
    tab(2);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-row-4")); }));
    composed->router()->pop();
    composed->apiProvider()->resetAfterSignOut();
    app::ApiService::instance().forgetSessionFields();
    const std::string other = backend->withState([](devbackend::State& s) {
        std::string token = s.openSession(s.createUser("active"));
        s.userByToken(token)->referralCode = "BOB77";
        s.userByToken(token)->downline = Json::array({Json::array()});
        return token;
    });
    app::ApiService::instance().setSessionToken(other);
    app::ApiService::instance().setCurrentUser(Json{{"id", "u2"}, {"email", "bob@example.com"}});
    composed->router()->push("/referral");
    ASSERT_TRUE(waitUntil([&] {
        return countItems(window()->contentItem(), "page-referral") == 1 &&
               textOf("referral-code") == "BOB77";
    }));
    tab(2);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-empty")); }));
    EXPECT_FALSE(item("referral-downline-row-1"));
}

TEST_F(ReferralPage, Screenshots) {
    const auto shoot = [&](const QString& suffix) {
        for (int i = 0; i < 4; ++i) {
            tab(i);
            savePicture(QString("referral-tab%1-%2.png").arg(i).arg(suffix));
        }
    };
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::light).ok());
    shoot("light");
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::dark).ok());
    shoot("dark");
    ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
    ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
    composed->router()->pop();
    openReferral();
    shoot("dark-ar");
}

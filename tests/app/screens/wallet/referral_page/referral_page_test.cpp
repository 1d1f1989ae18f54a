// The referral page in the app root's real QML against the development
// backend: each tab's loads once per visit (counted at the backend), the
// tiers, downline and earnings tabs over fixture data, "new this month" with
// and without creation times, a sign-out and another user's sign-in, and
// screenshots of each tab in light, dark and Arabic.
#include <QSignalSpy>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/wallet/referral_page/referral_page_model.h"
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
    reveal("referral-earnings", 9);
    EXPECT_TRUE(item("referral-record-9"));
    EXPECT_FALSE(item("referral-record-10")) << "ten rows at most";
    EXPECT_EQ(textIn("referral-record-0", "referral-record-level"), "D1");
    EXPECT_EQ(textIn("referral-record-3", "referral-record-level"), "D4");
    EXPECT_EQ(textIn("referral-record-4", "referral-record-level"), "D7");
    EXPECT_EQ(textIn("referral-record-0", "referral-record-date"), "5 Mar 2025");
    EXPECT_EQ(textIn("referral-record-0", "referral-record-amount"), "+A$12.34");
    EXPECT_EQ(textOf("referral-earnings-amount"), "A$12.34");
    EXPECT_EQ(textOf("referral-earnings-label"), "This Month");
    toTop("referral-earnings");
    click("referral-period-year");
    ASSERT_TRUE(waitUntil([&] { return textOf("referral-earnings-amount") == "A$600.00"; }));
    EXPECT_EQ(textOf("referral-earnings-label"), "Total Earnings");
}

TEST_F(ReferralPage, ARefreshThatChangesOneRecordRedrawsOnlyThatRow) {
    tab(3);
    ASSERT_TRUE(waitUntil([&] { return textOf("referral-record-count") == "12"; }));
    auto* model = item("page-referral")->findChild<app::ReferralPageModel*>("referral-page-model");
    ASSERT_TRUE(model);
    app::kit::RowListModel* rows = model->records();
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(rows, &QAbstractItemModel::rowsRemoved);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-record-1")); }));
    QQuickItem* untouched = item("referral-record-1");
    withUser([](devbackend::User& u) { (*u.commissionRecords)[0]["amount"] = 2000; });
    click("referral-refresh");
    ASSERT_TRUE(
        waitUntil([&] { return textIn("referral-record-0", "referral-record-amount") == "+A$20.00"; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count() + inserts.count() + removals.count(), 0);
    EXPECT_EQ(item("referral-record-1"), untouched) << "the other rows are kept";
}

// Where a text's letters begin and end on screen, by its alignment.
struct Painted {
    double left = 0, right = 0;
};
Painted paintedSpan(QQuickItem* text) {
    const double x = text->mapToScene({0, 0}).x();
    const double free = text->width() - text->property("contentWidth").toDouble();
    const int align = text->property("effectiveHorizontalAlignment").toInt();
    const double offset = align == Qt::AlignRight ? free : align == Qt::AlignHCenter ? free / 2 : 0;
    return {x + offset, x + offset + text->property("contentWidth").toDouble()};
}

// Records of amounts and dates of different widths: in each row the title and
// the date begin at one place and the amounts end at one place, at the start
// and the end of the reading direction, left to right and right to left.
TEST_F(ReferralPage, EarningsRowsKeepTheirColumnsBothWays) {
    withUser([](devbackend::User& u) {
        const std::int64_t amounts[] = {5, 123456789, 1234, 70};
        const char* dates[] = {"2025-03-05T23:30:00Z", "2025-11-25T10:00:00Z", "2025-05-01T00:00:00Z",
                               "2024-12-31T00:00:00Z"};
        for (int i = 0; i < 4; ++i) {
            (*u.commissionRecords)[i]["amount"] = amounts[i];
            (*u.commissionRecords)[i]["created_at"] = dates[i];
        }
    });
    const auto check = [&](bool rightToLeft) {
        tab(3);
        ASSERT_TRUE(waitUntil([&] {
            return textIn("referral-record-1", "referral-record-amount").contains("1234567.89") &&
                   onScreen(item("referral-record-3"));
        })) << textIn("referral-record-1", "referral-record-amount").toStdString();
        nextFrame();
        const auto part = [&](int row, const char* name) {
            return testsupport::findItem(item(QString("referral-record-%1").arg(row)), name);
        };
        const auto lead = [&](int row, const char* name) {
            const Painted p = paintedSpan(part(row, name));
            return rightToLeft ? p.right : p.left;
        };
        const auto tail = [&](int row, const char* name) {
            const Painted p = paintedSpan(part(row, name));
            return rightToLeft ? p.left : p.right;
        };
        for (int row = 1; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_NEAR(lead(row, "referral-record-title"), lead(0, "referral-record-title"), 1);
            EXPECT_NEAR(lead(row, "referral-record-date"), lead(0, "referral-record-date"), 1);
            EXPECT_NEAR(lead(row, "referral-record-date"), lead(0, "referral-record-title"), 1);
            EXPECT_NEAR(tail(row, "referral-record-amount"), tail(0, "referral-record-amount"), 1);
            EXPECT_NEAR(part(row, "referral-record-amount")->mapToScene({0, 0}).x(),
                        part(0, "referral-record-amount")->mapToScene({0, 0}).x(), 1)
                << "one column for the amounts";
        }
        const double middle = window()->width() / 2.0;
        EXPECT_EQ(lead(0, "referral-record-title") > middle, rightToLeft)
            << "the texts begin at the reading start";
        EXPECT_EQ(tail(0, "referral-record-amount") < middle, rightToLeft) << "the amounts stand at its end";
    };
    check(false);
    ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
    ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
    composed->router()->pop();
    openReferral();
    check(true);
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

// A window that shows only part of the downline card.
struct ReferralPageShort : ReferralPage {
    ReferralPageShort() { windowSize = {420, 480}; }
};

// Two thousand members over three levels: the tab keeps the ten who brought
// the most, makes no more rows than those, and the tenth, out of sight at
// first, is reached by scrolling.
TEST_F(ReferralPageShort, ALargeDownlineShowsTheTopTenAndScrollsToTheLast) {
    withUser([](devbackend::User& u) {
        Json levels = Json::array({Json::array(), Json::array(), Json::array()});
        // Each member's commission a different multiple of ten cents, 0 to 19,990, in no order.
        for (int i = 0; i < 2000; ++i)
            levels[i % 3].push_back(member(i + 1, (i * 7919) % 2000 * 10, i % 5, ""));
        u.downline = levels;
    });
    tab(2);
    auto* model = item("page-referral")->findChild<app::ReferralPageModel*>("referral-page-model");
    ASSERT_TRUE(model);
    ASSERT_TRUE(waitUntil([&] { return model->downline()->rowCount() == 10; }));
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-row-1")); }));
    EXPECT_EQ(textIn("referral-downline-row-1", "referral-downline-commission"), "A$199.90");
    QQuickItem* list = item("referral-downline");
    int made = 0;
    for (int i = 1; i <= 2000; ++i)
        made += testsupport::findItem(list, QString("referral-downline-row-%1").arg(i)) ? 1 : 0;
    EXPECT_LE(made, 10);
    EXPECT_FALSE(inList("referral-downline", "referral-downline-row-10")) << "the tenth starts out of sight";

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(waitUntil([&] { return inList("referral-downline", "referral-downline-row-10"); }));
    EXPECT_EQ(textIn("referral-downline-row-10", "referral-downline-commission"), "A$199.00");
    EXPECT_FALSE(item("referral-downline-row-11"));
}

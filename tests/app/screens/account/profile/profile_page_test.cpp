// The profile tab in the app's real QML against the development backend: the
// signed-out and signed-in arrangements over the window widths, the account
// card's status rules, the theme and the 28 language rows, the login guide from
// the dashboard, the logout, and pictures at three widths.
#include "app/api/membership/membership_cache.h"
#include "app/screens/account/user/account_card_texts.h"
#include "tests/app/screens/account/account_view_fixture.h"

namespace accountview {
namespace {

class ProfilePage : public AccountViewFixture {
protected:
    void openProfile(const QString& location = "/profile") {
        go(location, "page-profile");
        nextFrame();
    }
    QObject* profileModel() {
        QQuickItem* page = item("page-profile");
        QObject* model = page ? page->findChild<QObject*>("profile-model") : nullptr;
        EXPECT_TRUE(model);
        static QObject none;
        return model ? model : &none;
    }
    QRectF rectOf(const QString& name) {
        QQuickItem* at = item(name);
        return at ? at->mapRectToScene(QRectF(0, 0, at->width(), at->height())) : QRectF();
    }
    // The account-area tiles in one row.
    int tilesInFirstRow() {
        const double y = rectOf("profile-wallet-entry").y();
        int n = 0;
        for (const char* key : {"profile-wallet-entry", "profile-referral-entry", "profile-orders-entry",
                                "profile-devices-entry"})
            if (qAbs(rectOf(key).y() - y) < 1) ++n;
        return n;
    }
    void holdMembership(const base::Json& membership) {
        ASSERT_TRUE(composed->areas().membershipCache->setCachedMembership(membership).ok());
        api()->applyCachedMembership();
        nextFrame();
    }
};

TEST_F(ProfilePage, ArrangementsFollowTheOfferedWidth) {
    // Wide: the cards in a left column of 4 shares, about beside help on the right.
    resize(1500);
    openProfile();
    ASSERT_TRUE(shown("profile-sign-in-card"));
    EXPECT_FALSE(shown("profile-membership-card"));
    EXPECT_FALSE(shown("profile-account-button"));
    EXPECT_FALSE(shown("profile-logout"));
    // Signed out: the grid first, then the sign-in card.
    EXPECT_LT(rectOf("profile-wallet-entry").y(), rectOf("profile-sign-in-card").y());
    const QRectF cards = rectOf("profile-cards");
    const QRectF rest = rectOf("profile-rest");
    EXPECT_LT(cards.right(), rest.left());
    EXPECT_NEAR(cards.width() / (cards.width() + rest.width()), 4.0 / 11, 0.01);
    EXPECT_NEAR(rectOf("profile-about-section").y(), rectOf("profile-help-section").y(), 1);
    // The grid in the narrow left column: two columns.
    EXPECT_EQ(tilesInFirstRow(), 2);

    // Narrower: stacked, the grid at full width has four columns, about still beside help.
    resize(900);
    nextFrame();
    EXPECT_GT(rectOf("profile-rest").y(), rectOf("profile-cards").bottom() - 1);
    EXPECT_EQ(tilesInFirstRow(), 4);
    EXPECT_NEAR(rectOf("profile-about-section").y(), rectOf("profile-help-section").y(), 1);

    // Phone-sized: two columns, help under about.
    resize(520);
    nextFrame();
    EXPECT_EQ(tilesInFirstRow(), 2);
    EXPECT_GT(rectOf("profile-help-section").y(), rectOf("profile-about-section").bottom() - 1);

    // Signing in switches to the membership card with the grid, the account button and the logout.
    signedIn("profileuser1", "profile1@example.com");
    nextFrame();
    EXPECT_TRUE(shown("profile-membership-card"));
    EXPECT_FALSE(shown("profile-sign-in-card"));
    EXPECT_TRUE(shown("profile-account-button"));
    EXPECT_TRUE(shown("profile-logout"));
    EXPECT_TRUE(shown("profile-rate-speed"));
}

TEST_F(ProfilePage, TheCardReadsTheMembershipThroughOneReading) {
    const std::string id = signedIn("profileuser2", "profile2@example.com");
    openProfile();
    EXPECT_EQ(textOf("profile-card-name"), "profileuser2");
    EXPECT_EQ(textOf("profile-account-line"), "Username: profileuser2");
    EXPECT_EQ(textOf("profile-id-text"),
              "UID: " + QString::fromStdString(app::maskUserId(api()->userUuidOf())));
    EXPECT_TRUE(textOf("profile-date-line").startsWith("Registered: 20"));
    EXPECT_EQ(textOf("profile-date-line").size(), QString("Registered: ").size() + 10);

    // No membership: the chip says expired, no badge.
    EXPECT_EQ(textOf("profile-status-chip"), "EXPIRED");
    EXPECT_FALSE(shown("profile-star-badge"));
    // A running trial holds the membership: its chip and the badge.
    holdMembership(base::Json{{"status", "trial"}, {"expired_at", "2099-01-01T00:00:00Z"}});
    EXPECT_TRUE(
        waitUntil([&] { return textOf("profile-status-chip") == "TRIAL" && shown("profile-star-badge"); }));

    click("profile-id-text");
    EXPECT_EQ(clipboard(), QString::fromStdString(api()->userUuidOf()));
}

// A record the backend has stopped ("paused") with time still left holds no
// membership, on every card that shows it: the profile, the account page and
// the shop.
TEST_F(ProfilePage, AStoppedRecordWithTimeLeftReadsExpiredOnEveryCard) {
    const std::string id = signedIn("profileuser4", "profile4@example.com");
    backend->withState([&](devbackend::State& s) {
        devbackend::Membership& m = s.userById(id)->membership;
        m.id = "mem-4";
        m.status = "paused";
        m.expiredAt = "2099-01-01T00:00:00Z";
        m.createdAt = m.updatedAt = devbackend::isoNow();
        return 0;
    });
    testsupport::run(api()->refreshMembership());
    ASSERT_TRUE(api()->membership());
    ASSERT_EQ(api()->membership()->value("status", ""), "paused");

    openProfile();
    EXPECT_EQ(textOf("profile-status-chip"), "EXPIRED");
    EXPECT_FALSE(shown("profile-star-badge"));
    push("/user", "page-account");
    EXPECT_EQ(textOf("account-row-membership-value"), "Expired");
    EXPECT_FALSE(shown("account-star-badge"));
    go("/shop", "page-shop");
    ASSERT_TRUE(waitUntil([&] { return shown("shop-membership-renew"); }))
        << "the renew offer of a lapsed one";
    EXPECT_FALSE(shown("shop-membership-upgrade"));
    EXPECT_FALSE(shown("shop-membership-time-left"));
}

TEST_F(ProfilePage, TheCardsNameIsCutOnlyWhenTheRowHasNoRoom) {
    signedIn(std::string(60, 'n'), "");
    resize(520);
    openProfile();
    ASSERT_TRUE(waitUntil([&] { return shown("profile-status-chip"); }));
    QQuickItem* name = item("profile-card-name");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_LE(rectOf("profile-status-chip").right(), rectOf("profile-membership-card").right());

    // A short name is shown whole with room to spare.
    signedIn("shortname", "");
    resize(1000);
    nextFrame();
    ASSERT_TRUE(waitUntil(
        [&] { return textOf("profile-card-name") == "shortname" && shown("profile-status-chip"); }));
    nextFrame();
    name = item("profile-card-name");
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->property("truncated").toBool());
    EXPECT_NEAR(name->width(), name->implicitWidth(), 1) << name->property("text").toString().toStdString();
}

TEST_F(ProfilePage, EveryLanguageRowRetranslatesAndMirrors) {
    resize(1000, 1900);
    openProfile();
    const QStringList codes = {"system", "en", "fil", "fr", "de",    "id", "it", "jv", "ms", "pt",
                               "es",     "tr", "vi",  "zh", "zh_SG", "bn", "my", "km", "hi", "ja",
                               "ko",     "ru", "ta",  "te", "th",    "ar", "fa", "ur"};
    QString previousTitle;
    for (const QString& code : codes) {
        if (code == "system") continue;
        click("profile-language-tile");
        ASSERT_TRUE(waitUntil([&] { return inWindow("language-row-" + code); })) << code.toStdString();
        int rows = 0;
        for (const QString& each : codes) rows += item("language-row-" + each) ? 1 : 0;
        EXPECT_EQ(rows, 28);
        click("language-row-" + code);
        ASSERT_TRUE(waitUntil([&] { return localeName() == code && !item("language-row-system"); }))
            << code.toStdString();
        nextFrame();
        const bool rtl = code == "ar" || code == "fa" || code == "ur";
        const QRectF title = rectOf("profile-title");
        const QRectF refresh = rectOf("profile-refresh");
        // A right-to-left language puts the refresh button at the start.
        EXPECT_EQ(refresh.x() < title.x(), rtl) << code.toStdString();
        // The tile names the language in its own script at once.
        EXPECT_EQ(textOf("profile-language-current"), profileModel()->property("languageLabel").toString());
        EXPECT_NE(textOf("profile-language-current"), QString("System Default")) << code.toStdString();
        if (rtl) {
            EXPECT_NE(textOf("profile-title"), QString("Profile")) << code.toStdString();
        }
    }
    // Back to the system's language: the tile names it so and the picker marks its row.
    click("profile-language-tile");
    ASSERT_TRUE(waitUntil([&] { return shown("language-row-system"); }));
    click("language-row-system");
    ASSERT_TRUE(waitUntil([&] { return localeName() == "en"; }));
    EXPECT_FALSE(settings()->locale().has_value());
    nextFrame();
    EXPECT_EQ(textOf("profile-language-current"), "System Default");
}

TEST_F(ProfilePage, TheThemeToggleIsStoredAndTakesEffect) {
    theme(app::ThemeMode::light);
    openProfile();
    click("profile-theme-toggle");
    ASSERT_TRUE(waitUntil([&] { return settings()->themeMode() == app::ThemeMode::dark; }));
    // The selected label does not react; the other one switches back.
    click("profile-theme-dark");
    nextFrame();
    EXPECT_EQ(settings()->themeMode(), app::ThemeMode::dark);

    // Stored for the next start.
    EXPECT_TRUE(nm().preferences()->getText("theme_mode").has_value());
    EXPECT_TRUE(profileModel()->property("dark").toBool());
    click("profile-theme-light");
    ASSERT_TRUE(waitUntil([&] { return settings()->themeMode() == app::ThemeMode::light; }));
}

TEST_F(ProfilePage, TheDashboardsSignedOutRoadOpensTheLoginGuide) {
    go("/dashboard", "page-dashboard");
    ASSERT_TRUE(waitUntil([&] { return shown("status-orb-tap"); }));
    click("status-orb-tap");
    ASSERT_TRUE(waitUntil([&] { return shown("page-profile") && shown("profile-login-ring"); }));
    EXPECT_EQ(toast(), "Please login to continue");
    EXPECT_TRUE(profileModel()->property("guideRunning").toBool());
    // A tap on the card stops the guide and opens the sign-in page.
    click("profile-sign-in-card");
    EXPECT_TRUE(waitUntil([&] { return router()->location().startsWith("/login"); }));
}

TEST_F(ProfilePage, LogoutAsksTheBackendFirstAndKeepsTheSessionOnARefusal) {
    signedIn("profileuser3", "");
    openProfile();
    // A refusal other than an expired session keeps everything.
    backend->script("DELETE /device/{serial}", Answer::envelope(500, "").status(500), "", 1);
    click("profile-logout");
    ASSERT_TRUE(waitUntil([&] { return shown("profile-logout-confirm"); }));
    EXPECT_EQ(textOf("dialog-message-text"), "Are you sure you want to logout?");
    click("profile-logout-confirm");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Logout failed"; }));
    EXPECT_TRUE(api()->hasSession());
    EXPECT_TRUE(storedToken());

    app::resetTapThrottle();
    ASSERT_TRUE(waitUntil([&] { return item("profile-logout-confirm") == nullptr; }));
    click("profile-logout");
    ASSERT_TRUE(waitUntil([&] { return shown("profile-logout-confirm"); }));
    click("profile-logout-confirm");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Logged out successfully"; }));
    EXPECT_FALSE(api()->hasSession());
    EXPECT_FALSE(storedToken());
    EXPECT_EQ(backend->requestsTo("DELETE /device/{serial}").size(), 2u);
    EXPECT_TRUE(waitUntil([&] { return shown("profile-sign-in-card"); }));

    // The next user sees nothing of the first.
    signedIn("profileuser3b", "");
    nextFrame();
    EXPECT_EQ(textOf("profile-card-name"), "profileuser3b");
    EXPECT_EQ(textOf("profile-account-line"), "Username: profileuser3b");
}

TEST_F(ProfilePage, HelpAndAboutRows) {
    openProfile();
    // Signed out, support sends the user to sign in with the guide.
    click("profile-support");
    ASSERT_TRUE(waitUntil([&] { return shown("profile-login-ring"); }));
    EXPECT_EQ(toast(), "Please login to continue");
    EXPECT_FALSE(shown("profile-rate-speed"));

    // The legal documents load once, then open from the cache.
    click("profile-privacy-policy");
    ASSERT_TRUE(waitUntil([&] { return shown("legal-document-text"); }));
    EXPECT_FALSE(textOf("legal-document-text").isEmpty());
    click("legal-document-close");
    ASSERT_TRUE(waitUntil([&] { return item("legal-document-close") == nullptr; }));

    // Five quick taps on the about card switch the service log on.
    go("/profile", "page-profile");
    for (int i = 0; i < 5; ++i) click("profile-about-card");
    EXPECT_TRUE(settings()->showServiceLogs());
    EXPECT_EQ(toast(), "Developer mode activated");
}

TEST_F(ProfilePage, Screenshots) {
    signedIn("profileuser4", "profile4@example.com");
    holdMembership(base::Json{{"status", "active"}, {"expired_at", "2099-01-01T00:00:00Z"}});
    struct Size {
        int width;
        const char* name;
    };
    // Window widths whose page offers about 540, 680 and 1000.
    const Size sizes[] = {{572, "540"}, {712, "680"}, {1400, "1000"}};
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        theme(mode);
        for (const Size& size : sizes) {
            resize(size.width, 900);
            openProfile();
            picture("profile", mode == app::ThemeMode::dark ? "dark" : "light", size.name);
        }
    }
    language("ar");
    for (const Size& size : sizes) {
        resize(size.width, 900);
        openProfile();
        picture("profile", "rtl", size.name);
    }
    testsupport::run(api()->logout(true));
    ASSERT_TRUE(waitUntil([&] { return !api()->hasSession(); }));
    openProfile("/profile?showLoginGuide=true");
    picture("profile", "rtl", "signed-out-guided");
    language("en");
    theme(app::ThemeMode::light);
    openProfile("/profile?showLoginGuide=true");
    picture("profile", "light", "signed-out-guided");
}

}  // namespace
}  // namespace accountview

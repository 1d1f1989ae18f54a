// The profile tab's view-model against the development backend: the logout and
// its throttles, theme and language written to the store, the support row, and the hidden service-log
// switch on the virtual clock.
#include "app/screens/account/profile/profile_page_model.h"

#include "app/api/membership/membership_cache.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/account/user/account_context.h"
#include "app/screens/support/support_cache.h"
#include "tests/app/screens/account/account_ops_fixture.h"

namespace accountops {
namespace {

// Sets a ProfilePageModel on top of the account fixture with a real router, messenger and settings
// store. Tests call the model as the page would, then look at the toast, the location, the stored
// preferences and the requests the backend received.
class ProfilePageModelTest : public AccountOpsFixture {
protected:
    // The base runs first because it supplies the api, the caches and the preferences used here.
    // The model comes last, when everything its context points to exists.
    void SetUp() override {
        AccountOpsFixture::SetUp();
        // The store is captured by value when the lambda is made, so a later call does not go back
        // to the fixture for it.
        settings = std::make_unique<app::SettingsStore>([store = nm().preferences()] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        });
        // Loading is asynchronous. The api must not be given settings that have not been read yet.
        ASSERT_TRUE(waitUntil([&] { return settings->loaded().done(); }));
        api->attachSettings(settings.get());
        // The tests compare English sentences, so this catalogue has to be loaded before the model
        // is asked for texts.
        ASSERT_TRUE(testsupport::run(l10n.load(app::AppLocale("en"))));
        // The router asks for the session through a function, so it sees a sign-in or logout that
        // happens later.
        router = std::make_unique<app::AppRouter>([this] { return api->hasSession(); });
        messenger = std::make_unique<app::OstrelMessenger>();
        app::AccountServices services;
        // These are plain pointers: the fixture stays the owner and must keep the objects alive
        // for as long as the context is in use.
        services.api = api.get();
        services.settings = settings.get();
        services.removal = removal.get();
        services.router = router.get();
        services.messenger = messenger.get();
        services.l10n = &l10n;
        services.data = areas.account;
        // The result of the cache write is dropped on purpose, as the callback has nobody to
        // report it to.
        services.saveSupportTickets = [this](base::Json tickets) {
            (void)areas.supportCache->setCachedSupportTickets(std::move(tickets));
        };
        context = std::make_unique<app::AccountContext>(std::move(services));
        page = std::make_unique<app::ProfilePageModel>();
        page->setContext(context.get());
        router->go("/profile");
    }
    // Takes things down against the order of building: the model before the context it uses, the
    // context before the objects it points to, and the base last.
    void TearDown() override {
        page.reset();
        context.reset();
        messenger.reset();
        router.reset();
        settings.reset();
        AccountOpsFixture::TearDown();
    }
    // Empty when nothing is showing, so an old text left in the messenger cannot satisfy a test.
    QString toast() const { return messenger->showing() ? messenger->text() : QString(); }

    app::LocalizationScope l10n;
    std::unique_ptr<app::SettingsStore> settings;
    std::unique_ptr<app::AppRouter> router;
    std::unique_ptr<app::OstrelMessenger> messenger;
    std::unique_ptr<app::AccountContext> context;
    std::unique_ptr<app::ProfilePageModel> page;
};

// The clock is not moved between the paired calls, so the second one of each pair falls inside its
// throttle. The request count at the end proves that the second confirmation was swallowed.
TEST_F(ProfilePageModelTest, LogoutAsksOnceAndLandsSignedOut) {
    signedIn("firstuser1", "");
    ASSERT_TRUE(page->signedIn());
    EXPECT_EQ(page->logoutMessage(), "Are you sure you want to logout?");
    EXPECT_TRUE(page->tapLogout());
    EXPECT_FALSE(page->tapLogout()) << "a second tap within 500 ms opens no second dialog";

    page->confirmLogout();
    page->confirmLogout();  // within 1 s: one logout
    // passTime's outcome is not asserted, so the condition is checked again right after it.
    passTime([&] { return toast() == "Logged out successfully"; });
    EXPECT_EQ(toast(), "Logged out successfully");
    EXPECT_EQ(router->location(), "/profile");
    EXPECT_FALSE(page->signedIn());
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 1u);
}

TEST_F(ProfilePageModelTest, RefusedLogoutKeepsTheSessionAndSaysWhy) {
    signedIn("firstuser1", "");
    // The scripted envelope carries an empty message, so the toast has to fall back to its general
    // text.
    backend->script("DELETE /device/{serial}", Answer::envelope(500, "").status(500), "", 1);
    page->confirmLogout();
    passTime([&] { return toast() == "Logout failed"; });
    EXPECT_EQ(toast(), "Logout failed");
    // The backend is asked before anything is dropped locally. Were the session cleared first, a
    // refusal would leave the user signed out here.
    EXPECT_TRUE(page->signedIn());
}

TEST_F(ProfilePageModelTest, AGuestLogsOutLocallyAfterItsOwnWarning) {
    ASSERT_TRUE(finish(session->createGuestAccount()));
    // The model learns of the new session a little later than the call that made it, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return page->signedIn(); }));
    EXPECT_TRUE(page->isGuest());
    EXPECT_EQ(page->cardName(), "Guest");
    EXPECT_EQ(page->avatarText(), "");
    // Checks just that the guest gets another warning, so its wording can change without breaking
    // this test.
    EXPECT_NE(page->logoutMessage(), "Are you sure you want to logout?");
    page->confirmLogout();
    passTime([&] { return !page->signedIn() && router->location() == "/profile"; });
    EXPECT_FALSE(page->signedIn());
    // A guest's logout is purely local, so the device request that an account's logout makes must
    // be absent.
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u);
}

TEST_F(ProfilePageModelTest, ThemeAndLanguageAreWrittenToTheStore) {
    // A known start for the toggle. Left on the default, the result could depend on the system's
    // theme.
    ASSERT_TRUE(settings->setThemeMode(app::ThemeMode::dark).ok());
    EXPECT_TRUE(page->dark());
    page->toggleTheme();
    EXPECT_FALSE(page->dark());
    EXPECT_EQ(prefs()->getText("theme_mode"), "light");
    // A separate flag records that a choice was made, beside the chosen value.
    EXPECT_EQ(prefs()->getBoolean("has_theme_preference"), true);

    EXPECT_EQ(page->languageLabel(), "System Default");
    QVariantList rows = page->languageRows();
    // The system's row and 27 languages. An ASSERT, because row 14 is read by its index further
    // down.
    ASSERT_EQ(rows.size(), 28);
    EXPECT_TRUE(rows.front().toMap()["current"].toBool());
    int closed = 0;
    // Counts the signal, to show that one choice announces itself once.
    QObject::connect(page.get(), &app::ProfilePageModel::languageChosen, [&] { ++closed; });
    page->chooseLanguage("zh_SG");
    EXPECT_EQ(closed, 1);
    // The code is kept under two keys that must agree, so both are written here and both are
    // removed below.
    EXPECT_EQ(prefs()->getText("language_code"), "zh_SG");
    EXPECT_EQ(prefs()->getText("app_language"), "zh_SG");
    EXPECT_EQ(page->languageLabel(), QString::fromUtf8("简体中文(新加坡)"));
    rows = page->languageRows();
    EXPECT_EQ(rows[14].toMap()["code"].toString(), "zh_SG");
    EXPECT_TRUE(rows[14].toMap()["current"].toBool());
    // The system's language is stored as the absence of both keys and not as a code of its own.
    page->chooseLanguage("system");
    EXPECT_FALSE(prefs()->contains("language_code"));
    EXPECT_FALSE(prefs()->contains("app_language"));
    EXPECT_TRUE(page->languageRows().front().toMap()["current"].toBool());
}

// The chip shows the catalogue's word for the status, cased for the window's language.
TEST_F(ProfilePageModelTest, TheStatusChipSpeaksTheWindowsLanguage) {
    // Nothing has been cached yet, and an account without a membership reads as expired.
    EXPECT_EQ(page->statusChip(), "EXPIRED");
    ASSERT_TRUE(testsupport::run(l10n.load(app::AppLocale("tr"))));
    // The catalogue gives the word and the locale name gives the casing, so both have to be
    // switched. Turkish shows the difference: its small "i" becomes "İ", where ordinary casing
    // would give "I".
    page->setLocaleName("tr");
    EXPECT_EQ(page->statusChip(), QString::fromUtf8("SÜRESİ DOLDU"));

    ASSERT_TRUE(
        areas.membershipCache
            ->setCachedMembership(base::Json{{"status", "trial"}, {"expired_at", "2099-01-01T00:00:00Z"}})
            .ok());
    // Writing the cache does not change what the model shows. This call makes the api take the
    // cached record over.
    api->applyCachedMembership();
    ASSERT_TRUE(testsupport::run(l10n.load(app::AppLocale("ar"))));
    page->setLocaleName("ar");
    // Arabic has no upper case, so the catalogue's word must come through unchanged.
    EXPECT_EQ(page->statusChip(), QString::fromUtf8("تجريبي"));
    ASSERT_TRUE(testsupport::run(l10n.load(app::AppLocale("en"))));
    page->setLocaleName("en");
    EXPECT_EQ(page->statusChip(), "TRIAL");
}

// The same call leads to two places. Signed out, it goes to the profile with the query that starts
// the login guide; after signing in, it opens the support page.
TEST_F(ProfilePageModelTest, SupportAsksASignedOutUserToSignInFirst) {
    page->openSupport();
    EXPECT_EQ(toast(), "Please login to continue");
    EXPECT_EQ(router->location(), "/profile?showLoginGuide=true");
    signedIn("firstuser1", "");
    page->openSupport();
    EXPECT_EQ(router->location(), "/support");
}

TEST_F(ProfilePageModelTest, AFailedTicketLoadKeepsTheCachedTickets) {
    signedIn("firstuser1", "");
    const base::Json cached = base::Json::array({{{"id", 7}, {"status", "admin_responded"}}});
    ASSERT_TRUE(areas.supportCache->setCachedSupportTickets(cached).ok());
    // Just the next ticket request fails, so the second refresh below meets the backend's normal
    // answer.
    backend->script("GET /ticket", Answer::envelope(503, "Maintenance").status(503), "", 1);
    page->refresh();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /ticket") == 1u; }));
    // The condition is never true, so the whole span passes. A failed answer that wrongly
    // overwrote the cache would have had time to do so.
    passTime([&] { return false; }, 10);
    EXPECT_EQ(areas.supportCache->cachedSupportTickets(), cached);

    page->refresh();
    // Waits for a difference instead of fixed content: any fresh answer replaces the made-up
    // ticket.
    ASSERT_TRUE(waitUntil([&] { return areas.supportCache->cachedSupportTickets() != cached; }));
    EXPECT_TRUE(areas.supportCache->cachedSupportTickets()->is_array());
}

TEST_F(ProfilePageModelTest, FiveQuickTapsOnTheAboutCardSwitchTheServiceLogOn) {
    // Four taps are one short of the switch, and an even number leaves the card closed again.
    for (int i = 0; i < 4; ++i) page->tapAboutCard();
    EXPECT_FALSE(page->aboutExpanded()) << "each tap opens or closes the card";
    // Just past the 2 s limit, so the four taps so far are forgotten.
    time_.advance(2100ms);
    EXPECT_EQ(settings->serviceLogTapCount(), 0) << "a pause of 2 s starts the count again";
    // The limit holds between neighbouring taps and not for the whole series: with pauses of 1.5 s
    // the fifth tap comes 6 s after the first and still counts.
    for (int i = 0; i < 4; ++i) {
        page->tapAboutCard();
        time_.advance(1500ms);
    }
    EXPECT_FALSE(settings->showServiceLogs());
    page->tapAboutCard();
    EXPECT_TRUE(settings->showServiceLogs());
    EXPECT_EQ(prefs()->getBoolean("show_service_logs"), true);
    EXPECT_EQ(toast(), "Developer mode activated");
    // The toast's own action leads to the dashboard.
    messenger->triggerAction();
    EXPECT_EQ(router->location(), "/dashboard");
}

}  // namespace
}  // namespace accountops

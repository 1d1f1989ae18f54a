/*
 * Pins down what the settings store loads, writes and announces, by comparing its accessors with
 * the keys in the preference store beneath it. A store loads asynchronously after construction, so
 * most tests get theirs from loadedStore(), which waits for the load to end. The route mode is
 * also mirrored into the process-wide RootClient, which is therefore reset around each test and
 * wherever a leftover value could hide a missing update. Time is virtual, so the tap tests step
 * the clock themselves.
 */
#include "app/foundation/settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/api/root_client.h"
#include "app/api/route_mode_sync.h"
#include "base/log.h"
#include "tests/app/foundation/store_fixture.h"

using namespace std::chrono_literals;
using app::SettingsStore;
using app::ThemeMode;

namespace {

// Adds a fixed app version, no device details and a fresh RootClient to the base fixture, which
// supplies the preferences and the clock.
class SettingsStoreTest : public foundationtest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        app::RootClient::resetInstance();
        app::setAppVersionReader([] { return std::string("2.4.1"); });
        // With no reader set, the device info consists of the fallback names that the fresh
        // install case expects.
        app::setDeviceDetailsReader({});
    }
    // Undone in reverse order of SetUp. The reader and the client are global, so leaving them set
    // would carry over into other tests.
    void TearDown() override {
        app::setAppVersionReader({});
        app::RootClient::resetInstance();
        StoreTest::TearDown();
    }

    std::unique_ptr<SettingsStore> loadedStore(app::StoreOpener open = {}) {
        auto store = std::make_unique<SettingsStore>(std::move(open));
        // Connected before the wait, so that the route mode found by the load reaches RootClient
        // as well.
        app::followRouteMode(*store);
        // A load that never ends fails the test but still returns the store, so later checks may
        // fail along with it.
        EXPECT_TRUE(testsupport::waitUntil([&] { return store->loaded().done(); }));
        return store;
    }
};

using Seed = std::function<void(platform::PreferenceStore&)>;
using Check = std::function<void(const SettingsStore&)>;

// One start of the app: seed fills the emptied preferences, check looks at the store loaded from
// them, and name marks the failure output.
struct LoadCase {
    const char* name;
    Seed seed;
    Check check;
};

// Each case stands alone. The stored theme counts only when has_theme_preference is true: "light"
// without it stays dark, and with it an unknown word such as "sepia" means system. A value of the
// wrong type is treated as if the key were absent, so the text "true" does not switch the global
// route mode on.
const LoadCase kLoadCases[] = {
    {"fresh install", [](auto&) {},
     [](const SettingsStore& s) {
         EXPECT_EQ(s.themeMode(), ThemeMode::dark);
         EXPECT_FALSE(s.hasThemePreference());
         EXPECT_FALSE(s.locale());
         EXPECT_EQ(s.appVersion(), "2.4.1");
         EXPECT_EQ(s.versionLabel(), "v2.4.1");
         EXPECT_FALSE(s.showServiceLogs());
         EXPECT_FALSE(s.routeModeGlobal());
         EXPECT_EQ(
             *s.deviceInfo(),
             (app::DeviceInfo{{"name", "Unknown Device"}, {"serial", "unknown"}, {"system", "unknown"}}));
     }},
    {"chosen light theme",
     [](auto& p) {
         (void)p.setBoolean("has_theme_preference", true);
         (void)p.setText("theme_mode", "light");
     },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.themeMode(), ThemeMode::light);
         EXPECT_TRUE(s.hasThemePreference());
     }},
    {"chosen unknown theme is system",
     [](auto& p) {
         (void)p.setBoolean("has_theme_preference", true);
         (void)p.setText("theme_mode", "sepia");
     },
     [](const SettingsStore& s) { EXPECT_EQ(s.themeMode(), ThemeMode::system); }},
    {"theme without preference stays dark", [](auto& p) { (void)p.setText("theme_mode", "light"); },
     [](const SettingsStore& s) { EXPECT_EQ(s.themeMode(), ThemeMode::dark); }},
    {"mistyped theme preference",
     [](auto& p) {
         (void)p.setText("has_theme_preference", "yes");
         (void)p.setText("theme_mode", "light");
     },
     [](const SettingsStore& s) { EXPECT_EQ(s.themeMode(), ThemeMode::dark); }},
    {"language with region", [](auto& p) { (void)p.setText("app_language", "zh_CN"); },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.locale(), (app::StoredLocale{"zh", "CN"}));
         EXPECT_EQ(s.localeTag(), "zh_CN");
     }},
    {"older language key", [](auto& p) { (void)p.setText("language_code", "fr"); },
     [](const SettingsStore& s) {
         // Only the older key is seeded here, so the load has to fall back to it when app_language
         // is missing.
         EXPECT_EQ(s.locale(), (app::StoredLocale{"fr", ""}));
     }},
    {"mistyped language", [](auto& p) { (void)p.setInteger("app_language", 7); },
     [](const SettingsStore& s) { EXPECT_FALSE(s.locale()); }},
    {"flags",
     [](auto& p) {
         (void)p.setBoolean("show_service_logs", true);
         (void)p.setBoolean("route_mode_global", true);
     },
     [](const SettingsStore& s) {
         EXPECT_TRUE(s.showServiceLogs());
         EXPECT_TRUE(s.routeModeGlobal());
         EXPECT_TRUE(app::RootClient::instance().routeModeGlobal());
     }},
    {"mistyped route mode is smart, also in the request core",
     [](auto& p) {
         (void)p.setText("route_mode_global", "true");
         // Starts the client at the opposite value; otherwise its own default could pass for a
         // value handed over by the load.
         app::RootClient::instance().setRouteModeGlobal(true);
     },
     [](const SettingsStore& s) {
         EXPECT_FALSE(s.routeModeGlobal());
         EXPECT_FALSE(app::RootClient::instance().routeModeGlobal());
     }},
};

TEST_F(SettingsStoreTest, LoadsEveryKeyWithItsOwnFallback) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        // Emptying the preferences and resetting the client keeps one case's values out of the
        // next.
        ASSERT_TRUE(prefs->clear().ok());
        app::RootClient::resetInstance();
        c.seed(*prefs);
        // The temporary store lives until the end of this statement, so the check sees it whole
        // and it is gone before the next case clears the preferences.
        c.check(*loadedStore());
    }
}

TEST_F(SettingsStoreTest, LoadRunsAfterConstructionAndSignalsOnce) {
    SettingsStore store;
    int completed = 0;
    // Connecting after construction is early enough, because the load has not run yet; the empty
    // version below shows the same.
    QObject::connect(&store, &SettingsStore::loadCompleted, [&] { ++completed; });
    EXPECT_FALSE(store.loaded().done());
    EXPECT_EQ(store.appVersion(), "");
    ASSERT_TRUE(testsupport::waitUntil([&] { return completed > 0; }));
    EXPECT_TRUE(store.loaded().done());
    // Gives a second signal, if one were queued, the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(completed, 1);
}

// The opener fails, so there is nothing to read or write. The version is still there because it
// comes from the reader and not from the preferences.
TEST_F(SettingsStoreTest, WithoutAStoreEveryLoadFallsBackAndLoadedStillCompletes) {
    auto store =
        loadedStore([] { return base::Result<std::shared_ptr<platform::PreferenceStore>>::failure("gone"); });
    EXPECT_EQ(store->themeMode(), ThemeMode::dark);
    EXPECT_FALSE(store->locale());
    EXPECT_EQ(store->appVersion(), "2.4.1");

    // The failing write is passed on, except for the route mode.
    EXPECT_FALSE(store->setAppLanguage("fr").ok());
    // A language that could not be stored is not taken over in memory either.
    EXPECT_FALSE(store->locale());
    base::LogCapture log;
    // This setter returns no result: the mode applies for the running app, and the failed write
    // shows only in the log, which has to be captured beforehand.
    store->setRouteModeGlobal(true);
    EXPECT_TRUE(store->routeModeGlobal());
    EXPECT_TRUE(log.contains("Failed to persist route mode: gone"));
}

TEST_F(SettingsStoreTest, SettersNotifyBeforeTheyWrite) {
    auto store = loadedStore();
    std::vector<std::string> seen;  // the stored text at each notification
    QObject::connect(store.get(), &SettingsStore::changed,
                     [&] { seen.push_back(prefs->getText("theme_mode").value_or("<none>")); });
    ASSERT_TRUE(store->setThemeMode(ThemeMode::light).ok());
    ASSERT_TRUE(store->setThemeMode(ThemeMode::system).ok());
    // Each listener call sees the text from before its own write: nothing at the first, then
    // "light" from the first call while the second is setting system.
    EXPECT_EQ(seen, (std::vector<std::string>{"<none>", "light"}));
    EXPECT_EQ(prefs->getText("theme_mode"), "system");
}

TEST_F(SettingsStoreTest, EverySetterWritesWhatTheNextStartLoads) {
    {
        auto store = loadedStore();
        // The toggle must store the preference flag too, since the next start would otherwise
        // ignore "light" and load dark.
        ASSERT_TRUE(store->toggleThemeMode().ok());  // dark -> light
        ASSERT_TRUE(store->setAppLanguage("pt_BR").ok());
        store->setRouteModeGlobal(true);
    }
    // Drops the mode set by the first store, so the client can only be global again through the
    // second store's load.
    app::RootClient::resetInstance();
    auto next = loadedStore();
    EXPECT_EQ(next->themeMode(), ThemeMode::light);
    EXPECT_EQ(next->locale(), (app::StoredLocale{"pt", "BR"}));
    // The language goes under the older key as well, with its region.
    EXPECT_EQ(prefs->getText("language_code"), "pt_BR");
    EXPECT_TRUE(next->routeModeGlobal());
    EXPECT_TRUE(app::RootClient::instance().routeModeGlobal());
}

TEST_F(SettingsStoreTest, ThemeToggleAndLanguageRemoval) {
    ASSERT_TRUE(prefs->setBoolean("has_theme_preference", true).ok());
    ASSERT_TRUE(prefs->setText("theme_mode", "system").ok());
    auto store = loadedStore();
    ASSERT_EQ(store->themeMode(), ThemeMode::system);
    // In system mode the answer follows the argument, the platform's own brightness.
    EXPECT_TRUE(store->isDarkMode(true));
    EXPECT_FALSE(store->isDarkMode(false));
    // From system the toggle goes to dark, and from there to light.
    ASSERT_TRUE(store->toggleThemeMode().ok());
    EXPECT_EQ(store->themeMode(), ThemeMode::dark);
    EXPECT_EQ(prefs->getText("theme_mode"), "dark");
    ASSERT_TRUE(store->toggleThemeMode().ok());
    EXPECT_EQ(prefs->getText("theme_mode"), "light");

    ASSERT_TRUE(store->setAppLanguage("zh_SG").ok());
    EXPECT_EQ(store->localeTag(), "zh_SG");
    ASSERT_TRUE(store->setAppLanguage(std::nullopt).ok());
    EXPECT_FALSE(store->locale());
    // Both language keys have to go; one left behind would bring the language back at the next
    // start.
    EXPECT_FALSE(prefs->contains("language_code") || prefs->contains("app_language"));
    // With no language chosen the given locale decides, and its old code "iw" is written as "he".
    EXPECT_EQ(store->localeTag(app::StoredLocale{"iw", "IL"}), "he_IL");  // follows the platform again
}

// The count falls back to 0 once 2 s pass without a tap, and the fifth tap in a row turns the log
// on.
TEST_F(SettingsStoreTest, FiveQuickTapsSwitchTheServiceLogOn) {
    auto store = loadedStore();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(store->registerServiceLogTap().ok());
    EXPECT_EQ(store->serviceLogTapCount(), 4);
    time.advance(2s);
    EXPECT_EQ(store->serviceLogTapCount(), 0);
    for (int i = 0; i < 4; ++i) {
        // Each pause stays just under the 2 s limit. The four add up to 7.6 s, yet the count
        // survives, so the limit runs from the latest tap and not from the first.
        time.advance(1900ms);
        ASSERT_TRUE(store->registerServiceLogTap().ok());
    }
    EXPECT_FALSE(store->showServiceLogs());
    int notified = 0;
    QObject::connect(store.get(), &SettingsStore::changed, [&] {
        ++notified;
        // The reverse of the theme setter, which notifies first and writes afterwards.
        EXPECT_EQ(prefs->getBoolean("show_service_logs"), true);  // written before listeners hear
    });
    ASSERT_TRUE(store->registerServiceLogTap().ok());
    EXPECT_TRUE(store->showServiceLogs());
    EXPECT_EQ(store->serviceLogTapCount(), 5);
    EXPECT_EQ(notified, 1);
    // Once the log is on, the count stays at 5: neither a long pause nor a further tap moves it.
    time.advance(5s);
    EXPECT_EQ(store->serviceLogTapCount(), 5);
    ASSERT_TRUE(store->registerServiceLogTap().ok());
    EXPECT_EQ(store->serviceLogTapCount(), 5);
}

TEST_F(SettingsStoreTest, TheUserPartIsTheServiceLogSwitchAlone) {
    auto store = loadedStore();
    ASSERT_TRUE(store->toggleThemeMode().ok());
    ASSERT_TRUE(store->setAppLanguage("de").ok());
    store->setRouteModeGlobal(true);
    // No time passes between these taps, so the count reaches five.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->registerServiceLogTap().ok());

    ASSERT_TRUE(store->clearUserCache().ok());

    EXPECT_FALSE(store->showServiceLogs());
    EXPECT_FALSE(prefs->contains("show_service_logs"));
    EXPECT_EQ(store->themeMode(), ThemeMode::light);
    EXPECT_EQ(store->locale(), (app::StoredLocale{"de", ""}));
    EXPECT_TRUE(store->routeModeGlobal());
    // The keys are checked besides the accessors, because values kept only in memory would be lost
    // at the next start.
    EXPECT_TRUE(prefs->contains("theme_mode") && prefs->contains("app_language") &&
                prefs->contains("route_mode_global"));
}

}  // namespace

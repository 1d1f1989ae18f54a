#include "app/api/root_client.h"
#include "app/api/route_mode_sync.h"
#include "app/foundation/settings_store.h"
#include "base/log.h"
#include "tests/app/foundation/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using app::SettingsStore;
using app::ThemeMode;
using base::Json;

namespace {

class SettingsStoreTest : public foundationtest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        app::RootClient::resetInstance();
        app::setAppVersionReader([] { return std::string("2.4.1"); });
        app::setDeviceDetailsReader({});
    }
    void TearDown() override {
        app::setAppVersionReader({});
        app::RootClient::resetInstance();
        StoreTest::TearDown();
    }

    std::unique_ptr<SettingsStore> loadedStore(app::StoreOpener open = {}) {
        auto store = std::make_unique<SettingsStore>(std::move(open));
        app::followRouteMode(*store);
        EXPECT_TRUE(testsupport::waitUntil([&] { return store->loaded().done(); }));
        return store;
    }
    Json storedJson(const char* key) { return base::parseJson(prefs->getText(key).value_or("null")).valueOr(nullptr); }
};

using Seed = std::function<void(platform::PreferenceStore&)>;
using Check = std::function<void(const SettingsStore&)>;

struct LoadCase {
    const char* name;
    Seed seed;
    Check check;
};

const Json kMembership = {{"level", "pro"}, {"expired_at", "2026-03-01T00:00:00Z"}};

const LoadCase kLoadCases[] = {
    {"fresh install",
     [](auto&) {},
     [](const SettingsStore& s) {
         EXPECT_EQ(s.themeMode(), ThemeMode::dark);
         EXPECT_FALSE(s.hasThemePreference());
         EXPECT_FALSE(s.locale());
         EXPECT_EQ(s.appVersion(), "2.4.1");
         EXPECT_EQ(s.versionLabel(), "v2.4.1");
         EXPECT_FALSE(s.showServiceLogs());
         EXPECT_FALSE(s.routeModeGlobal());
         EXPECT_EQ(*s.deviceInfo(),
                   (app::DeviceInfo{{"name", "Unknown Device"}, {"serial", "unknown"}, {"system", "unknown"}}));
         EXPECT_FALSE(s.encodedConfig() || s.encodedConfigSavedAt() || s.serverList() || s.selectedZone());
         EXPECT_FALSE(s.membershipExpiredAt() || s.cachedMembership() || s.cachedProducts() || s.cachedBonuses());
         EXPECT_FALSE(s.cachedReferralRules() || s.cachedDownlineData() || s.cachedCommissionStats());
         EXPECT_FALSE(s.cachedCommissionHistory() || s.cachedSupportTickets());
         EXPECT_TRUE(s.ticketLastSeen().empty());
         EXPECT_TRUE(s.isStoredMembershipExpired());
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
    {"theme without preference stays dark",
     [](auto& p) { (void)p.setText("theme_mode", "light"); },
     [](const SettingsStore& s) { EXPECT_EQ(s.themeMode(), ThemeMode::dark); }},
    {"mistyped theme preference",
     [](auto& p) {
         (void)p.setText("has_theme_preference", "yes");
         (void)p.setText("theme_mode", "light");
     },
     [](const SettingsStore& s) { EXPECT_EQ(s.themeMode(), ThemeMode::dark); }},
    {"language with region",
     [](auto& p) { (void)p.setText("app_language", "zh_CN"); },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.locale(), (app::StoredLocale{"zh", "CN"}));
         EXPECT_EQ(s.localeTag(), "zh_CN");
     }},
    {"older language key",
     [](auto& p) { (void)p.setText("language_code", "fr"); },
     [](const SettingsStore& s) { EXPECT_EQ(s.locale(), (app::StoredLocale{"fr", ""})); }},
    {"mistyped language",
     [](auto& p) { (void)p.setInteger("app_language", 7); },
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
         app::RootClient::instance().setRouteModeGlobal(true);
     },
     [](const SettingsStore& s) {
         EXPECT_FALSE(s.routeModeGlobal());
         EXPECT_FALSE(app::RootClient::instance().routeModeGlobal());
     }},
    {"tunnel configuration",
     [](auto& p) {
         (void)p.setText("encoded_config", "");
         (void)p.setInteger("encoded_config_saved_at", 1'767'225'600'123);
     },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.encodedConfig(), "");
         EXPECT_EQ(s.encodedConfigSavedAt(), base::UtcTime::fromEpochMs(1'767'225'600'123));
     }},
    {"mistyped saved time drops both",
     [](auto& p) {
         (void)p.setText("encoded_config", "e30=");
         (void)p.setText("encoded_config_saved_at", "yesterday");
     },
     [](const SettingsStore& s) { EXPECT_FALSE(s.encodedConfig() || s.encodedConfigSavedAt()); }},
    {"zone and membership",
     [](auto& p) {
         (void)p.setText("selected_zone", "JP_Auto");
         (void)p.setText("membership_expired_at", "2026-03-01T00:00:00Z");
         (void)p.setText("cached_membership", base::dumpJson(kMembership));
     },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.selectedZone(), "JP_Auto");
         EXPECT_EQ(s.membershipExpiredAt(), "2026-03-01T00:00:00Z");
         EXPECT_EQ(s.cachedMembership(), kMembership);
         EXPECT_TRUE(s.hasCachedMembership());
         EXPECT_FALSE(s.isStoredMembershipExpired());
     }},
    {"every JSON cache",
     [](auto& p) {
         (void)p.setText("server_list", R"([{"zone":"jp"}])");
         (void)p.setText("cached_products", R"([{"id":1}])");
         (void)p.setText("cached_bonuses", R"([{"name":"share_bonus"}])");
         (void)p.setText("cached_referral_rules", R"({"payout":{}})");
         (void)p.setText("cached_downline_data", R"({"downline":[]})");
         (void)p.setText("cached_commission_stats", R"({"total":5})");
         (void)p.setText("cached_commission_history", R"([{"amount":5}])");
         (void)p.setText("cached_support_tickets", R"([{"id":9}])");
     },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.serverList(), Json::parse(R"([{"zone":"jp"}])"));
         EXPECT_EQ(s.cachedProducts(), Json::parse(R"([{"id":1}])"));
         EXPECT_EQ(s.cachedBonuses(), Json::parse(R"([{"name":"share_bonus"}])"));
         EXPECT_EQ(s.cachedReferralRules(), Json::parse(R"({"payout":{}})"));
         EXPECT_EQ(s.cachedDownlineData(), Json::parse(R"({"downline":[]})"));
         EXPECT_EQ(s.cachedCommissionStats(), Json::parse(R"({"total":5})"));
         EXPECT_EQ(s.cachedCommissionHistory(), Json::parse(R"([{"amount":5}])"));
         EXPECT_EQ(s.cachedSupportTickets(), Json::parse(R"([{"id":9}])"));
     }},
    {"a damaged cache falls back alone",
     [](auto& p) {
         (void)p.setText("cached_products", "{}");                 // an object, not a list
         (void)p.setText("cached_commission_history", "[1, {}]");  // an item that is not a map
         (void)p.setText("cached_support_tickets", "[{");
         (void)p.setInteger("cached_membership", 3);
         (void)p.setText("server_list", "");  // empty: untouched
         (void)p.setText("cached_bonuses", R"([{"name":"share_bonus"}])");
     },
     [](const SettingsStore& s) {
         EXPECT_FALSE(s.cachedProducts() || s.cachedCommissionHistory() || s.cachedSupportTickets());
         EXPECT_FALSE(s.cachedMembership() || s.serverList());
         EXPECT_EQ(s.cachedBonuses(), Json::parse(R"([{"name":"share_bonus"}])"));
     }},
    {"ticket last-seen times in text form",
     [](auto& p) {
         (void)p.setText("dravick.kestrune.v1.support_ticket_last_seen", R"({"7":"2026-01-01T00:00:00Z","8":12})");
         (void)p.setText("support_ticket_last_seen", R"({"1":"old"})");
     },
     [](const SettingsStore& s) {
         EXPECT_EQ(s.ticketLastSeen(),
                   (std::map<std::string, std::string>{{"7", "2026-01-01T00:00:00Z"}, {"8", "12"}}));
     }},
    {"older ticket last-seen key",
     [](auto& p) { (void)p.setText("support_ticket_last_seen", R"({"1":"2025-12-01T00:00:00Z"})"); },
     [](const SettingsStore& s) { EXPECT_EQ(s.ticketLastSeen().at("1"), "2025-12-01T00:00:00Z"); }},
    {"damaged ticket last-seen",
     [](auto& p) { (void)p.setText("dravick.kestrune.v1.support_ticket_last_seen", "[]"); },
     [](const SettingsStore& s) { EXPECT_TRUE(s.ticketLastSeen().empty()); }},
};

TEST_F(SettingsStoreTest, LoadsEveryKeyWithItsOwnFallback) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(prefs->clear().ok());
        app::RootClient::resetInstance();
        c.seed(*prefs);
        c.check(*loadedStore());
    }
}

TEST_F(SettingsStoreTest, LoadRunsAfterConstructionAndSignalsOnce) {
    SettingsStore store;
    int completed = 0;
    QObject::connect(&store, &SettingsStore::loadCompleted, [&] { ++completed; });
    EXPECT_FALSE(store.loaded().done());
    EXPECT_EQ(store.appVersion(), "");
    ASSERT_TRUE(testsupport::waitUntil([&] { return completed > 0; }));
    EXPECT_TRUE(store.loaded().done());
    QCoreApplication::processEvents();
    EXPECT_EQ(completed, 1);
}

TEST_F(SettingsStoreTest, WithoutAStoreEveryLoadFallsBackAndLoadedStillCompletes) {
    auto store = loadedStore([] { return base::Result<std::shared_ptr<platform::PreferenceStore>>::failure("gone"); });
    EXPECT_EQ(store->themeMode(), ThemeMode::dark);
    EXPECT_FALSE(store->locale() || store->cachedProducts() || store->encodedConfig());
    EXPECT_EQ(store->appVersion(), "2.4.1");

    // Memory and listeners go first; the failing write is passed on, except for the route mode.
    EXPECT_FALSE(store->setCachedProducts(Json::array()).ok());
    EXPECT_EQ(store->cachedProducts(), Json::array());
    EXPECT_FALSE(store->setAppLanguage("fr").ok());
    EXPECT_FALSE(store->locale());
    base::LogCapture log;
    store->setRouteModeGlobal(true);
    EXPECT_TRUE(store->routeModeGlobal());
    EXPECT_TRUE(log.contains("Failed to persist route mode: gone"));
    store->saveLegalDocuments(Json::array());
    EXPECT_TRUE(log.contains("Failed to save legal documents: gone"));
}

TEST_F(SettingsStoreTest, SettersNotifyBeforeTheyWrite) {
    auto store = loadedStore();
    std::vector<std::string> seen;  // the stored text at each notification
    QObject::connect(store.get(), &SettingsStore::changed,
                     [&] { seen.push_back(prefs->getText("cached_bonuses").value_or("<none>")); });
    ASSERT_TRUE(store->setCachedBonuses(Json::parse(R"([{"name":"a"}])")).ok());
    ASSERT_TRUE(store->setCachedBonuses(Json::parse(R"([{"name":"b"}])")).ok());
    EXPECT_EQ(seen, (std::vector<std::string>{"<none>", R"([{"name":"a"}])"}));
    EXPECT_EQ(storedJson("cached_bonuses"), Json::parse(R"([{"name":"b"}])"));
}

TEST_F(SettingsStoreTest, EverySetterWritesWhatTheNextStartLoads) {
    {
        auto store = loadedStore();
        ASSERT_TRUE(store->toggleThemeMode().ok());  // dark -> light
        ASSERT_TRUE(store->setAppLanguage("pt_BR").ok());
        store->setRouteModeGlobal(true);
        ASSERT_TRUE(store->setEncodedConfig("e30=").ok());
        ASSERT_TRUE(store->setServerList(Json::parse(R"([{"zone":"sg"}])")).ok());
        ASSERT_TRUE(store->setSelectedZone("SG_Auto").ok());
        ASSERT_TRUE(store->setCachedMembership(kMembership).ok());
        ASSERT_TRUE(store->setCachedProducts(Json::parse(R"([{"id":2}])")).ok());
        ASSERT_TRUE(store->setCachedBonuses(Json::parse(R"([{"name":"x"}])")).ok());
        ASSERT_TRUE(store->setCachedReferralRules(Json::parse(R"({"r":1})")).ok());
        ASSERT_TRUE(store->setCachedDownlineData(Json::parse(R"({"d":1})")).ok());
        ASSERT_TRUE(store->setCachedCommissionStats(Json::parse(R"({"c":1})")).ok());
        ASSERT_TRUE(store->setCachedCommissionHistory(Json::parse(R"([{"h":1}])")).ok());
        ASSERT_TRUE(store->setCachedSupportTickets(Json::parse(R"([{"t":1}])")).ok());
        store->markTicketSeen("5", "2026-01-01T10:00:00");
    }
    app::RootClient::resetInstance();
    auto next = loadedStore();
    EXPECT_EQ(next->themeMode(), ThemeMode::light);
    EXPECT_EQ(next->locale(), (app::StoredLocale{"pt", "BR"}));
    EXPECT_EQ(prefs->getText("language_code"), "pt_BR");
    EXPECT_TRUE(next->routeModeGlobal());
    EXPECT_TRUE(app::RootClient::instance().routeModeGlobal());
    EXPECT_EQ(next->encodedConfig(), "e30=");
    EXPECT_EQ(next->encodedConfigSavedAt(), base::UtcTime::now());
    EXPECT_EQ(next->serverList(), Json::parse(R"([{"zone":"sg"}])"));
    EXPECT_EQ(next->selectedZone(), "SG_Auto");
    EXPECT_EQ(next->cachedMembership(), kMembership);
    EXPECT_EQ(next->membershipExpiredAt(), "2026-03-01T00:00:00Z");
    EXPECT_EQ(next->cachedProducts(), Json::parse(R"([{"id":2}])"));
    EXPECT_EQ(next->cachedBonuses(), Json::parse(R"([{"name":"x"}])"));
    EXPECT_EQ(next->cachedReferralRules(), Json::parse(R"({"r":1})"));
    EXPECT_EQ(next->cachedDownlineData(), Json::parse(R"({"d":1})"));
    EXPECT_EQ(next->cachedCommissionStats(), Json::parse(R"({"c":1})"));
    EXPECT_EQ(next->cachedCommissionHistory(), Json::parse(R"([{"h":1}])"));
    EXPECT_EQ(next->cachedSupportTickets(), Json::parse(R"([{"t":1}])"));
    EXPECT_EQ(next->ticketLastSeen().at("5"), "2026-01-01T10:00:00");
}

TEST_F(SettingsStoreTest, ThemeToggleAndLanguageRemoval) {
    ASSERT_TRUE(prefs->setBoolean("has_theme_preference", true).ok());
    ASSERT_TRUE(prefs->setText("theme_mode", "system").ok());
    auto store = loadedStore();
    ASSERT_EQ(store->themeMode(), ThemeMode::system);
    EXPECT_TRUE(store->isDarkMode(true));
    EXPECT_FALSE(store->isDarkMode(false));
    ASSERT_TRUE(store->toggleThemeMode().ok());
    EXPECT_EQ(store->themeMode(), ThemeMode::dark);
    EXPECT_EQ(prefs->getText("theme_mode"), "dark");
    ASSERT_TRUE(store->toggleThemeMode().ok());
    EXPECT_EQ(prefs->getText("theme_mode"), "light");

    ASSERT_TRUE(store->setAppLanguage("zh_SG").ok());
    EXPECT_EQ(store->localeTag(), "zh_SG");
    ASSERT_TRUE(store->setAppLanguage(std::nullopt).ok());
    EXPECT_FALSE(store->locale());
    EXPECT_FALSE(prefs->contains("language_code") || prefs->contains("app_language"));
    EXPECT_EQ(store->localeTag(app::StoredLocale{"iw", "IL"}), "he_IL");  // follows the platform again
}

TEST_F(SettingsStoreTest, SameConfigurationKeepsItsSavedTime) {
    auto store = loadedStore();
    ASSERT_TRUE(store->setEncodedConfig("A").ok());
    const auto first = *store->encodedConfigSavedAt();
    time.advance(1h);
    ASSERT_TRUE(prefs->remove("encoded_config_saved_at").ok());
    ASSERT_TRUE(store->setEncodedConfig("A").ok());
    EXPECT_EQ(store->encodedConfigSavedAt(), first);
    EXPECT_FALSE(prefs->contains("encoded_config_saved_at"));  // only "encoded_config" written
    ASSERT_TRUE(store->setEncodedConfig("B").ok());
    EXPECT_EQ(store->encodedConfigSavedAt(), base::UtcTime::now());
    EXPECT_EQ(prefs->getInteger("encoded_config_saved_at"), base::UtcTime::now().epochMs());
}

TEST_F(SettingsStoreTest, MembershipWithoutExpiryKeepsThePreviousOne) {
    auto store = loadedStore();
    ASSERT_TRUE(store->setCachedMembership(kMembership).ok());
    ASSERT_TRUE(store->setCachedMembership(Json{{"level", "free"}, {"expired_at", nullptr}}).ok());
    EXPECT_EQ(store->membershipExpiredAt(), "2026-03-01T00:00:00Z");
    EXPECT_EQ(storedJson("cached_membership"), (Json{{"level", "free"}, {"expired_at", nullptr}}));
    ASSERT_TRUE(store->clearMembershipCache().ok());
    EXPECT_FALSE(store->hasCachedMembership() || store->membershipExpiredAt());
    EXPECT_FALSE(prefs->contains("cached_membership") || prefs->contains("membership_expired_at"));
}

TEST_F(SettingsStoreTest, StoredMembershipExpiryReadsZoneLessTimesAsUtc) {
    // The virtual wall clock stands at 2026-01-01T00:00:00Z.
    const std::pair<const char*, bool> cases[] = {
        {"2026-01-01T00:00:01Z", false}, {"2025-12-31T23:59:59Z", true}, {"2026-01-01T00:00:01", false},
        {"2025-12-31T23:59:59", true},   {"2026-01-01T08:00:01+08:00", false}, {"", true},
        {"soon", true},
    };
    auto store = loadedStore();
    for (const auto& [expiry, expired] : cases) {
        ASSERT_TRUE(store->setCachedMembership(Json{{"expired_at", expiry}}).ok());
        if (!*expiry) {
            ASSERT_TRUE(store->clearMembershipCache().ok());
        }
        EXPECT_EQ(store->isStoredMembershipExpired(), expired) << expiry;
    }
}

TEST_F(SettingsStoreTest, TicketSeenKeepsTheLaterTime) {
    ASSERT_TRUE(prefs->setText("dravick.kestrune.v1.support_ticket_last_seen", R"({"3":"not a time"})").ok());
    auto store = loadedStore();
    struct Mark {
        const char* id;
        const char* time;
        const char* stored;  // afterwards, "" when absent
    };
    const Mark marks[] = {
        {"1", "2026-01-02T00:00:00Z", "2026-01-02T00:00:00Z"},
        {"1", "2026-01-01T00:00:00Z", "2026-01-02T00:00:00Z"},  // older
        {"1", "2026-01-02T00:00:00Z", "2026-01-02T00:00:00Z"},  // not strictly later
        {"1", "2026-01-02T08:00:01+08:00", "2026-01-02T08:00:01+08:00"},
        {"3", "2026-01-01T00:00:00", "2026-01-01T00:00:00"},  // the stored time does not parse
        {"null", "2026-01-05T00:00:00Z", ""},
        {"", "2026-01-05T00:00:00Z", ""},
        {"4", "", ""},
        {"4", "garbage", ""},
    };
    for (const Mark& m : marks) {
        store->markTicketSeen(m.id, m.time);
        const auto snapshot = store->ticketLastSeenSnapshot();
        const auto it = snapshot.find(m.id);
        EXPECT_EQ(it == snapshot.end() ? "" : it->second, m.stored) << m.id << " " << m.time;
    }
    EXPECT_EQ(storedJson("dravick.kestrune.v1.support_ticket_last_seen"),
              (Json{{"1", "2026-01-02T08:00:01+08:00"}, {"3", "2026-01-01T00:00:00"}}));
}

TEST_F(SettingsStoreTest, FiveQuickTapsSwitchTheServiceLogOn) {
    auto store = loadedStore();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(store->registerServiceLogTap().ok());
    EXPECT_EQ(store->serviceLogTapCount(), 4);
    time.advance(2s);
    EXPECT_EQ(store->serviceLogTapCount(), 0);
    for (int i = 0; i < 4; ++i) {
        time.advance(1900ms);
        ASSERT_TRUE(store->registerServiceLogTap().ok());
    }
    EXPECT_FALSE(store->showServiceLogs());
    int notified = 0;
    QObject::connect(store.get(), &SettingsStore::changed, [&] {
        ++notified;
        EXPECT_EQ(prefs->getBoolean("show_service_logs"), true);  // written before listeners hear
    });
    ASSERT_TRUE(store->registerServiceLogTap().ok());
    EXPECT_TRUE(store->showServiceLogs());
    EXPECT_EQ(store->serviceLogTapCount(), 5);
    EXPECT_EQ(notified, 1);
    time.advance(5s);
    EXPECT_EQ(store->serviceLogTapCount(), 5);
    ASSERT_TRUE(store->registerServiceLogTap().ok());
    EXPECT_EQ(store->serviceLogTapCount(), 5);
}

TEST_F(SettingsStoreTest, ClearUserCachesDropsEveryPerUserCache) {
    auto store = loadedStore();
    ASSERT_TRUE(store->toggleThemeMode().ok());
    ASSERT_TRUE(store->setAppLanguage("de").ok());
    store->setRouteModeGlobal(true);
    ASSERT_TRUE(store->setEncodedConfig("e30=").ok());
    ASSERT_TRUE(store->setServerList(Json::array()).ok());
    ASSERT_TRUE(store->setSelectedZone("JP").ok());
    ASSERT_TRUE(store->setCachedMembership(kMembership).ok());
    ASSERT_TRUE(store->setCachedProducts(Json::array()).ok());
    ASSERT_TRUE(store->setCachedBonuses(Json::array()).ok());
    ASSERT_TRUE(store->setCachedReferralRules(Json::object()).ok());
    ASSERT_TRUE(store->setCachedDownlineData(Json::object()).ok());
    ASSERT_TRUE(store->setCachedCommissionStats(Json::object()).ok());
    ASSERT_TRUE(store->setCachedCommissionHistory(Json::array()).ok());
    ASSERT_TRUE(store->setCachedSupportTickets(Json::array()).ok());
    store->markTicketSeen("1", "2026-01-01T00:00:00Z");
    store->saveLegalDocuments(Json::parse(R"([{"type":"privacy"}])"));
    ASSERT_TRUE(prefs->setText("support_ticket_last_seen", "{}").ok());
    ASSERT_TRUE(prefs->setText("user_bonus_status", "{}").ok());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->registerServiceLogTap().ok());

    ASSERT_TRUE(store->clearUserCaches().ok());

    EXPECT_FALSE(store->encodedConfig() || store->encodedConfigSavedAt() || store->serverList());
    EXPECT_FALSE(store->selectedZone() || store->cachedMembership() || store->membershipExpiredAt());
    EXPECT_FALSE(store->cachedProducts() || store->cachedBonuses() || store->cachedReferralRules());
    EXPECT_FALSE(store->cachedDownlineData() || store->cachedCommissionStats() || store->cachedCommissionHistory());
    EXPECT_FALSE(store->cachedSupportTickets() || store->showServiceLogs());
    EXPECT_TRUE(store->ticketLastSeen().empty());
    EXPECT_FALSE(store->readCachedLegalDocuments());
    for (const char* key : {"encoded_config", "encoded_config_saved_at", "server_list", "selected_zone",
                            "cached_membership", "membership_expired_at", "cached_products", "cached_bonuses",
                            "cached_referral_rules", "cached_downline_data", "cached_commission_stats",
                            "cached_commission_history", "cached_support_tickets",
                            "dravick.kestrune.v1.support_ticket_last_seen", "support_ticket_last_seen",
                            "legal_documents", "user_bonus_status", "show_service_logs"}) {
        EXPECT_FALSE(prefs->contains(key)) << key;
    }
    EXPECT_EQ(store->themeMode(), ThemeMode::light);
    EXPECT_EQ(store->locale(), (app::StoredLocale{"de", ""}));
    EXPECT_TRUE(store->routeModeGlobal());
    EXPECT_TRUE(prefs->contains("theme_mode") && prefs->contains("app_language") &&
                prefs->contains("route_mode_global"));
}

TEST_F(SettingsStoreTest, LegalDocumentsLiveOnlyInTheStore) {
    auto store = loadedStore();
    EXPECT_FALSE(store->readCachedLegalDocuments());
    store->saveLegalDocuments(Json::parse(R"([{"type":"terms"}])"));
    EXPECT_EQ(store->readCachedLegalDocuments(), Json::parse(R"([{"type":"terms"}])"));
    base::LogCapture log;
    for (const char* damaged : {"{}", "[1]", "[{"}) {
        ASSERT_TRUE(prefs->setText("legal_documents", damaged).ok());
        EXPECT_FALSE(store->readCachedLegalDocuments()) << damaged;
    }
    EXPECT_EQ(log.count("Failed to load legal documents: "), 3u);
}

}  // namespace

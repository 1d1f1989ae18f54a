// The areas' caches as the app entry makes them, over one preference store: a
// profile written by a build that kept them all in the settings store reads the
// same through them, each key falling back on its own; what a setter writes the
// next start reads; the sign-out drops every per-user key and keeps the settings.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "app/api/membership/membership_cache.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/api/session/session_holder.h"
#include "app/api/session/session_restore.h"
#include "app/entry/area_objects.h"
#include "app/foundation/settings_store.h"
#include "app/screens/shop/shop_cache.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "base/log.h"
#include "platform/prefs/secret_store.h"
#include "platform/prefs/secret_store_fake.h"
#include "tests/app/foundation/store_fixture.h"

using base::Json;
using namespace std::chrono_literals;

namespace {

// The expiry lies two months after the 2026-01-01 at which the virtual clock stands, so this
// membership counts as unexpired throughout these tests.
const Json kMembership = {{"level", "pro"}, {"expired_at", "2026-03-01T00:00:00Z"}};

// The caches over the test's store, made again for each "start".
struct Caches {
    // An empty opener leaves the caches on the store the fixture holds as `prefs`, which is how
    // tests seed keys before a start and inspect them afterwards. A test passes its own opener to
    // make opening fail. The provider and settings arguments are null here, so the sign-out test
    // builds its area objects itself.
    explicit Caches(const app::StoreOpener& open = {}) {
        objects = app::makeAreaObjects(app::ApiService::instance(), nullptr, nullptr, open, &holder);
    }
    // These accessors are const yet hand out mutable references: the constness of Caches does not
    // reach through the pointers, so tests can call setters on a `const Caches`.
    app::MembershipCache& membership() const { return *objects.membershipCache; }
    app::TunnelConfigCache& config() const { return *objects.tunnelConfigCache; }
    app::ShopCache& shop() const { return *objects.shopCache; }
    app::ReferralCache& referral() const { return *objects.referralCache; }
    app::SupportCache& support() const { return *objects.supportCache; }

    // Declared before `objects` so that it is destroyed after them, because makeAreaObjects was
    // given its address. Swapping the two members would reverse that order.
    QObject holder;
    app::AreaObjects objects;
};

class UserCachesTest : public foundationtest::StoreTest {
protected:
    // The base fixture comes up first. The secret store is a process-wide default, so each test
    // installs a new fake and cannot see what another test stored.
    void SetUp() override {
        StoreTest::SetUp();
        platform::setDefaultSecretStore(std::make_shared<platform::FakeSecretStore>());
    }
    // Undoes the set-up in reverse. ApiService is reached through a shared instance, so it is
    // reset here too; otherwise its state would carry over into the next test.
    void TearDown() override {
        platform::setDefaultSecretStore(nullptr);
        app::ApiService::resetInstance();
        StoreTest::TearDown();
    }
    // Reads the store directly, bypassing the caches, to show what was really written. A missing
    // key becomes the text "null", and text that does not parse falls back to nullptr, so both
    // answer JSON null and cannot be told apart here.
    Json storedJson(const char* key) {
        return base::parseJson(prefs->getText(key).value_or("null")).valueOr(nullptr);
    }
};

// Every key is seeded as raw text or integer before any reader exists, so the values checked below
// can only have come from the store. The session is restored first, then the caches are made, and
// last the provider takes its state from one of them.
TEST_F(UserCachesTest, AProfileOfThePreviousBuildOpensSignedInWithEveryCache) {
    // The keys and values as the build that kept every cache in the settings store wrote them.
    const Json user = {{"id", "u1"}, {"email", "ann@example.com"}};
    ASSERT_TRUE(prefs->setText("auth_token", "tok-1").ok());
    ASSERT_TRUE(prefs->setText("current_user", base::dumpJson(user)).ok());
    ASSERT_TRUE(prefs->setText("cached_membership", base::dumpJson(kMembership)).ok());
    ASSERT_TRUE(prefs->setText("membership_expired_at", "2026-03-01T00:00:00Z").ok());
    ASSERT_TRUE(prefs->setText("server_list", R"([{"zone":"jp"}])").ok());
    ASSERT_TRUE(prefs->setText("selected_zone", "JP_Auto").ok());
    ASSERT_TRUE(prefs->setText("encoded_config", "e30=").ok());
    // The saved time is an integer of epoch milliseconds, unlike the membership expiry, which is
    // text. This value is 2026-01-01T00:00:00.123Z; the odd 123 ms would expose a reader that
    // rounds to seconds.
    ASSERT_TRUE(prefs->setInteger("encoded_config_saved_at", 1'767'225'600'123).ok());
    ASSERT_TRUE(prefs->setText("cached_products", R"([{"id":1}])").ok());
    ASSERT_TRUE(prefs->setText("cached_bonuses", R"([{"name":"share_bonus"}])").ok());
    ASSERT_TRUE(prefs->setText("legal_documents", R"([{"type":"terms"}])").ok());
    ASSERT_TRUE(prefs->setText("cached_referral_rules", R"({"payout":{}})").ok());
    ASSERT_TRUE(prefs->setText("cached_downline_data", R"({"downline":[]})").ok());
    ASSERT_TRUE(prefs->setText("cached_commission_stats", R"({"total":5})").ok());
    ASSERT_TRUE(prefs->setText("cached_commission_history", R"([{"amount":5}])").ok());
    ASSERT_TRUE(prefs->setText("cached_support_tickets", R"([{"id":9}])").ok());
    // One value is a number on purpose: 12 is expected back as the text "12" instead of being
    // dropped or spoiling the entry for ticket 7.
    ASSERT_TRUE(prefs
                    ->setText("dravick.kestrune.v1.support_ticket_last_seen",
                              R"({"7":"2026-01-01T00:00:00Z","8":12})")
                    .ok());
    // The older key is present as well, but its entry for ticket 1 must not appear in the result:
    // it is used only when the newer key is absent, and the two are not merged.
    ASSERT_TRUE(prefs->setText("support_ticket_last_seen", R"({"1":"old"})").ok());

    // The storage has to be attached before restoreSession runs, since the token and the user were
    // seeded in `prefs` and the session has no other link to it.
    app::BasicSessionHolder session;
    session.setSessionStorage(prefs);
    app::restoreSession(session);
    EXPECT_EQ(session.sessionToken(), "tok-1");
    EXPECT_EQ(session.currentUser(), user);

    // Made only after all the seeding, as a real start would find the profile.
    const Caches c;
    EXPECT_EQ(c.membership().cachedMembership(), kMembership);
    EXPECT_EQ(c.membership().membershipExpiredAt(), "2026-03-01T00:00:00Z");
    EXPECT_FALSE(c.membership().isStoredMembershipExpired());
    EXPECT_EQ(c.membership().serverList(), Json::parse(R"([{"zone":"jp"}])"));
    EXPECT_EQ(c.membership().selectedZone(), "JP_Auto");
    EXPECT_EQ(c.config().encodedConfig(), "e30=");
    EXPECT_EQ(c.config().encodedConfigSavedAt(), base::UtcTime::fromEpochMs(1'767'225'600'123));
    EXPECT_EQ(c.shop().cachedProducts(), Json::parse(R"([{"id":1}])"));
    EXPECT_EQ(c.shop().cachedBonuses(), Json::parse(R"([{"name":"share_bonus"}])"));
    EXPECT_EQ(c.shop().readCachedLegalDocuments(), Json::parse(R"([{"type":"terms"}])"));
    EXPECT_EQ(c.referral().cachedReferralRules(), Json::parse(R"({"payout":{}})"));
    EXPECT_EQ(c.referral().cachedDownlineData(), Json::parse(R"({"downline":[]})"));
    EXPECT_EQ(c.referral().cachedCommissionStats(), Json::parse(R"({"total":5})"));
    EXPECT_EQ(c.referral().cachedCommissionHistory(), Json::parse(R"([{"amount":5}])"));
    EXPECT_EQ(c.support().cachedSupportTickets(), Json::parse(R"([{"id":9}])"));
    EXPECT_EQ(c.support().ticketLastSeen(),
              (std::map<std::string, std::string>{{"7", "2026-01-01T00:00:00Z"}, {"8", "12"}}));

    // The provider as the entry wires it restores the membership and the node choice from there.
    app::ApiProvider api(&app::ApiService::instance());
    // The provider is handed the address of a cache owned by `c`. It is declared after `c` and so
    // destroyed before it.
    api.attachMembershipCache(&c.membership());
    EXPECT_EQ((*api.membership())["level"], "pro");
    EXPECT_EQ(api.nodeChoice(), "JP_Auto");
}

using Seed = std::function<void(platform::PreferenceStore&)>;
using Check = std::function<void(const Caches&)>;

// `seed` writes raw values into a cleared store, and `check` receives caches made afterwards. The
// name is there only to identify the row in a failure message.
struct LoadCase {
    const char* name;
    Seed seed;
    Check check;
};

// The configuration and its saved time are read as a pair: in the mistyped row "yesterday" stands
// where an integer belongs, and the well-formed "e30=" is given up with it. The other keys in the
// table fall back singly.
const LoadCase kLoadCases[] = {
    {"fresh install", [](auto&) {},
     [](const Caches& c) {
         // The getters answer optionals, so `||` tests whether a value is present, not what it is.
         // One expectation thus covers several keys, but a failure does not tell which of them was
         // set.
         EXPECT_FALSE(c.config().encodedConfig() || c.config().encodedConfigSavedAt());
         EXPECT_FALSE(c.membership().serverList() || c.membership().selectedZone());
         EXPECT_FALSE(c.membership().membershipExpiredAt() || c.membership().cachedMembership());
         EXPECT_FALSE(c.shop().cachedProducts() || c.shop().cachedBonuses());
         EXPECT_FALSE(c.referral().cachedReferralRules() || c.referral().cachedDownlineData() ||
                      c.referral().cachedCommissionStats() || c.referral().cachedCommissionHistory());
         EXPECT_FALSE(c.support().cachedSupportTickets());
         EXPECT_TRUE(c.support().ticketLastSeen().empty());
         // A missing expiry counts as expired, so an empty profile is never taken for one with a
         // running membership.
         EXPECT_TRUE(c.membership().isStoredMembershipExpired());
     }},
    {"empty tunnel configuration",
     [](auto& p) {
         (void)p.setText("encoded_config", "");
         (void)p.setInteger("encoded_config_saved_at", 1'767'225'600'123);
     },
     [](const Caches& c) {
         // An empty text is a value, not an absence: encodedConfig() holds "" while
         // hasEncodedConfig() is false. Code that needs a usable configuration must ask the
         // latter, as a mere presence test would pass here. The saved time is kept all the same.
         EXPECT_EQ(c.config().encodedConfig(), "");
         EXPECT_FALSE(c.config().hasEncodedConfig());
         EXPECT_EQ(c.config().encodedConfigSavedAt(), base::UtcTime::fromEpochMs(1'767'225'600'123));
     }},
    {"mistyped saved time drops both",
     [](auto& p) {
         (void)p.setText("encoded_config", "e30=");
         (void)p.setText("encoded_config_saved_at", "yesterday");
     },
     [](const Caches& c) { EXPECT_FALSE(c.config().encodedConfig() || c.config().encodedConfigSavedAt()); }},
    {"a damaged cache falls back alone",
     [](auto& p) {
         (void)p.setText("cached_products", "{}");                 // an object, not a list
         (void)p.setText("cached_commission_history", "[1, {}]");  // an item that is not a map
         (void)p.setText("cached_support_tickets", "[{");
         (void)p.setInteger("cached_membership", 3);
         (void)p.setText("server_list", "");  // empty: untouched
         (void)p.setText("cached_bonuses", R"([{"name":"share_bonus"}])");
     },
     [](const Caches& c) {
         // An object in place of a list and text that does not parse both read as none. A list
         // with one wrong item, `[1, {}]`, is dropped whole and not reduced to its good item.
         EXPECT_FALSE(c.shop().cachedProducts() || c.referral().cachedCommissionHistory() ||
                      c.support().cachedSupportTickets());
         // The membership was stored as an integer and the server list as empty text. Unlike the
         // empty configuration above, an empty list text reads as none.
         EXPECT_FALSE(c.membership().cachedMembership() || c.membership().serverList());
         // The one sound key still reads, although five others in the same store are damaged.
         EXPECT_EQ(c.shop().cachedBonuses(), Json::parse(R"([{"name":"share_bonus"}])"));
     }},
    {"older ticket last-seen key",
     [](auto& p) { (void)p.setText("support_ticket_last_seen", R"({"1":"2025-12-01T00:00:00Z"})"); },
     [](const Caches& c) { EXPECT_EQ(c.support().ticketLastSeen().at("1"), "2025-12-01T00:00:00Z"); }},
    {"damaged ticket last-seen",
     [](auto& p) { (void)p.setText("dravick.kestrune.v1.support_ticket_last_seen", "[]"); },
     [](const Caches& c) { EXPECT_TRUE(c.support().ticketLastSeen().empty()); }},
};

TEST_F(UserCachesTest, EachKeyFallsBackOnItsOwn) {
    for (const LoadCase& lc : kLoadCases) {
        SCOPED_TRACE(lc.name);
        // The rows share one store, so it is emptied before each seed; a key left by the previous
        // row would otherwise hide a missing fallback.
        ASSERT_TRUE(prefs->clear().ok());
        lc.seed(*prefs);
        // The temporary is built after the seed has run and lives until the check returns, which
        // gives each row its own start.
        lc.check(Caches());
    }
}

// The opener fails with "gone", so reads find nothing. A setter still changes the value in memory
// and reports the failed write through its result: setCachedProducts answers an error, yet
// cachedProducts() then gives the new empty list. A failed result therefore does not mean that the
// old value is still in place.
TEST_F(UserCachesTest, WithoutAStoreMemoryStillChangesAndTheFailureIsAnswered) {
    const Caches c([] { return base::Result<std::shared_ptr<platform::PreferenceStore>>::failure("gone"); });
    EXPECT_FALSE(c.shop().cachedProducts() || c.config().encodedConfig() ||
                 c.membership().cachedMembership());
    EXPECT_FALSE(c.shop().setCachedProducts(Json::array()).ok());
    EXPECT_EQ(c.shop().cachedProducts(), Json::array());
    // Saving legal documents is checked through the log, where the opener's reason follows the
    // fixed prefix.
    base::LogCapture log;
    c.shop().saveLegalDocuments(Json::array());
    EXPECT_TRUE(log.contains("Failed to save legal documents: gone"));
}

// Fixes the order inside a setter: memory, signal, store. A listener that looked in the store when
// notified would find the previous value, so it has to ask the cache.
TEST_F(UserCachesTest, SettersNotifyBeforeTheyWrite) {
    const Caches c;
    std::vector<std::string> seen;  // the stored text at each notification
    // Connected without a context object, the lambda runs directly inside the emit, so it sees the
    // store exactly as it is at that moment.
    QObject::connect(&c.shop(), &app::ShopCache::changed,
                     [&] { seen.push_back(prefs->getText("cached_bonuses").value_or("<none>")); });
    ASSERT_TRUE(c.shop().setCachedBonuses(Json::parse(R"([{"name":"a"}])")).ok());
    ASSERT_TRUE(c.shop().setCachedBonuses(Json::parse(R"([{"name":"b"}])")).ok());
    // The first signal finds no key, the second still finds "a" although "b" has already been
    // passed in. Only after the setter returns does the store hold "b".
    EXPECT_EQ(seen, (std::vector<std::string>{"<none>", R"([{"name":"a"}])"}));
    EXPECT_EQ(storedJson("cached_bonuses"), Json::parse(R"([{"name":"b"}])"));
}

// The inner scope destroys the first set of caches before the second is made, so nothing can be
// passed on through memory, only through the store.
TEST_F(UserCachesTest, EverySetterWritesWhatTheNextStartReads) {
    {
        const Caches c;
        ASSERT_TRUE(c.config().setEncodedConfig("e30=").ok());
        ASSERT_TRUE(c.membership().setServerList(Json::parse(R"([{"zone":"sg"}])")).ok());
        ASSERT_TRUE(c.membership().setSelectedZone("SG_Auto").ok());
        ASSERT_TRUE(c.membership().setCachedMembership(kMembership).ok());
        ASSERT_TRUE(c.shop().setCachedProducts(Json::parse(R"([{"id":2}])")).ok());
        ASSERT_TRUE(c.shop().setCachedBonuses(Json::parse(R"([{"name":"x"}])")).ok());
        ASSERT_TRUE(c.referral().setCachedReferralRules(Json::parse(R"({"r":1})")).ok());
        ASSERT_TRUE(c.referral().setCachedDownlineData(Json::parse(R"({"d":1})")).ok());
        ASSERT_TRUE(c.referral().setCachedCommissionStats(Json::parse(R"({"c":1})")).ok());
        ASSERT_TRUE(c.referral().setCachedCommissionHistory(Json::parse(R"([{"h":1}])")).ok());
        ASSERT_TRUE(c.support().setCachedSupportTickets(Json::parse(R"([{"t":1}])")).ok());
        c.support().markTicketSeen("5", "2026-01-01T10:00:00");
    }
    const Caches next;
    EXPECT_EQ(next.config().encodedConfig(), "e30=");
    // Exact equality works because the virtual clock does not move by itself: the setter stamped
    // the configuration with the same instant that now() gives here.
    EXPECT_EQ(next.config().encodedConfigSavedAt(), base::UtcTime::now());
    EXPECT_EQ(next.membership().serverList(), Json::parse(R"([{"zone":"sg"}])"));
    EXPECT_EQ(next.membership().selectedZone(), "SG_Auto");
    EXPECT_EQ(next.membership().cachedMembership(), kMembership);
    // No setter was called for the expiry. setCachedMembership takes it from the `expired_at`
    // field and stores it under a key of its own.
    EXPECT_EQ(next.membership().membershipExpiredAt(), "2026-03-01T00:00:00Z");
    EXPECT_EQ(next.shop().cachedProducts(), Json::parse(R"([{"id":2}])"));
    EXPECT_EQ(next.shop().cachedBonuses(), Json::parse(R"([{"name":"x"}])"));
    EXPECT_EQ(next.referral().cachedReferralRules(), Json::parse(R"({"r":1})"));
    EXPECT_EQ(next.referral().cachedDownlineData(), Json::parse(R"({"d":1})"));
    EXPECT_EQ(next.referral().cachedCommissionStats(), Json::parse(R"({"c":1})"));
    EXPECT_EQ(next.referral().cachedCommissionHistory(), Json::parse(R"([{"h":1}])"));
    EXPECT_EQ(next.support().cachedSupportTickets(), Json::parse(R"([{"t":1}])"));
    // The time was given without a zone and comes back the same, so the text is stored as passed
    // and not normalised.
    EXPECT_EQ(next.support().ticketLastSeen().at("5"), "2026-01-01T10:00:00");
}

// The saved time tells when the configuration last changed, not when it was last set. Setting "A"
// again an hour later leaves the time alone, while setting "B" stamps the new hour in memory and
// in the store.
TEST_F(UserCachesTest, SameConfigurationKeepsItsSavedTime) {
    const Caches c;
    app::TunnelConfigCache& store = c.config();
    ASSERT_TRUE(store.setEncodedConfig("A").ok());
    // A copy, so that it can still be compared after later setters have run.
    const auto first = *store.encodedConfigSavedAt();
    time.advance(1h);
    // The key is removed behind the cache's back to make a write visible: if setting "A" again
    // rewrote the time, the key would be there once more, even with an unchanged value.
    ASSERT_TRUE(prefs->remove("encoded_config_saved_at").ok());
    ASSERT_TRUE(store.setEncodedConfig("A").ok());
    EXPECT_EQ(store.encodedConfigSavedAt(), first);
    EXPECT_FALSE(prefs->contains("encoded_config_saved_at"));  // only "encoded_config" written
    ASSERT_TRUE(store.setEncodedConfig("B").ok());
    EXPECT_EQ(store.encodedConfigSavedAt(), base::UtcTime::now());
    EXPECT_EQ(prefs->getInteger("encoded_config_saved_at"), base::UtcTime::now().epochMs());
}

// The membership is replaced whole, but a null `expired_at` does not touch the separate expiry.
// After the change to "free" the cache still reports 2026-03-01, and it does so until
// clearMembershipCache removes both, in memory and in the store.
TEST_F(UserCachesTest, MembershipWithoutExpiryKeepsThePreviousOne) {
    const Caches c;
    app::MembershipCache& store = c.membership();
    ASSERT_TRUE(store.setCachedMembership(kMembership).ok());
    ASSERT_TRUE(store.setCachedMembership(Json{{"level", "free"}, {"expired_at", nullptr}}).ok());
    EXPECT_EQ(store.membershipExpiredAt(), "2026-03-01T00:00:00Z");
    EXPECT_EQ(storedJson("cached_membership"), (Json{{"level", "free"}, {"expired_at", nullptr}}));
    ASSERT_TRUE(store.clearMembershipCache().ok());
    EXPECT_FALSE(store.hasCachedMembership() || store.membershipExpiredAt());
    EXPECT_FALSE(prefs->contains("cached_membership") || prefs->contains("membership_expired_at"));
}

// The rows lie one second either side of now, with and without a zone. In the offset row,
// 08:00:01+08:00 is 00:00:01Z and so still ahead; reading it without its offset would put it eight
// hours later.
TEST_F(UserCachesTest, StoredMembershipExpiryReadsZoneLessTimesAsUtc) {
    // The virtual wall clock stands at 2026-01-01T00:00:00Z.
    const std::pair<const char*, bool> cases[] = {
        {"2026-01-01T00:00:01Z", false},
        {"2025-12-31T23:59:59Z", true},
        {"2026-01-01T00:00:01", false},
        {"2025-12-31T23:59:59", true},
        {"2026-01-01T08:00:01+08:00", false},
        {"", true},
        {"soon", true},
    };
    const Caches c;
    app::MembershipCache& store = c.membership();
    for (const auto& [expiry, expired] : cases) {
        ASSERT_TRUE(store.setCachedMembership(Json{{"expired_at", expiry}}).ok());
        // All rows share one cache, and an expiry can outlive a later membership that has none.
        // Clearing makes sure that the empty row tests a missing expiry and not the one left by
        // the row before.
        if (!*expiry) {
            ASSERT_TRUE(store.clearMembershipCache().ok());
        }
        // Text that is no time, such as "soon", counts as expired, like a missing expiry.
        EXPECT_EQ(store.isStoredMembershipExpired(), expired) << expiry;
    }
}

// The stored entry for ticket 3 is seeded before the caches are made, so that it is loaded as it
// stands, unreadable time included.
TEST_F(UserCachesTest, TicketSeenKeepsTheLaterTime) {
    ASSERT_TRUE(prefs->setText("dravick.kestrune.v1.support_ticket_last_seen", R"({"3":"not a time"})").ok());
    const Caches c;
    app::SupportCache& store = c.support();
    struct Mark {
        const char* id;
        const char* time;
        const char* stored;  // afterwards, "" when absent
    };
    // The rows build on each other and must stay in this order. Times are compared as instants but
    // stored as text: 08:00:01+08:00 is 00:00:01Z, one second after the stored value, so it wins
    // and keeps its offset. A readable time replaces an unreadable one. An empty id, the id
    // "null", and an empty or unreadable time are refused.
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
        store.markTicketSeen(m.id, m.time);
        const auto& seen = store.ticketLastSeen();
        const auto it = seen.find(m.id);
        EXPECT_EQ(it == seen.end() ? "" : it->second, m.stored) << m.id << " " << m.time;
    }
    // The store holds only the two accepted tickets, so a refused mark leaves no trace there
    // either.
    EXPECT_EQ(storedJson("dravick.kestrune.v1.support_ticket_last_seen"),
              (Json{{"1", "2026-01-02T08:00:01+08:00"}, {"3", "2026-01-01T00:00:00"}}));
}

TEST_F(UserCachesTest, SignOutDropsEveryPerUserCacheAndKeepsTheSettings) {
    // The settings are opened on the fixture's own store, so settings and per-user keys lie side
    // by side and the sign-out has to tell them apart.
    app::SettingsStore settings(
        [this] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(prefs); });
    // Loading finishes some time after construction. Waiting for it keeps the changes below from
    // running while the stored settings are still being read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return settings.loaded().done(); }));
    app::ApiProvider api(&app::ApiService::instance());
    QObject holder;
    // Here the provider and the settings are passed in, unlike in Caches, so that the provider's
    // sign-out can reach the caches and the settings.
    const app::AreaObjects o =
        app::makeAreaObjects(app::ApiService::instance(), &api, &settings, {}, &holder);
    ASSERT_TRUE(settings.toggleThemeMode().ok());
    ASSERT_TRUE(settings.setAppLanguage("de").ok());
    settings.setRouteModeGlobal(true);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(settings.registerServiceLogTap().ok());
    ASSERT_TRUE(o.tunnelConfigCache->setEncodedConfig("e30=").ok());
    ASSERT_TRUE(o.membershipCache->setServerList(Json::array()).ok());
    ASSERT_TRUE(o.membershipCache->setSelectedZone("JP").ok());
    ASSERT_TRUE(o.membershipCache->setCachedMembership(kMembership).ok());
    ASSERT_TRUE(o.shopCache->setCachedProducts(Json::array()).ok());
    ASSERT_TRUE(o.shopCache->setCachedBonuses(Json::array()).ok());
    o.shopCache->saveLegalDocuments(Json::parse(R"([{"type":"privacy"}])"));
    ASSERT_TRUE(o.referralCache->setCachedReferralRules(Json::object()).ok());
    ASSERT_TRUE(o.referralCache->setCachedDownlineData(Json::object()).ok());
    ASSERT_TRUE(o.referralCache->setCachedCommissionStats(Json::object()).ok());
    ASSERT_TRUE(o.referralCache->setCachedCommissionHistory(Json::array()).ok());
    ASSERT_TRUE(o.supportCache->setCachedSupportTickets(Json::array()).ok());
    o.supportCache->markTicketSeen("1", "2026-01-01T00:00:00Z");
    // These two keys are put into the store directly, so the sign-out has to remove them by name.
    // A leftover older last-seen key would do harm: with the newer one gone, the next start would
    // fall back on it and show one user's tickets as seen to another.
    ASSERT_TRUE(prefs->setText("support_ticket_last_seen", "{}").ok());
    ASSERT_TRUE(prefs->setText("user_bonus_status", "{}").ok());

    api.resetAfterSignOut();

    // Memory is checked first and the store after it. Either alone would miss half: values left in
    // memory show until the app closes, values left in the store return at the next start.
    EXPECT_FALSE(o.tunnelConfigCache->encodedConfig() || o.tunnelConfigCache->encodedConfigSavedAt());
    EXPECT_FALSE(o.membershipCache->serverList() || o.membershipCache->selectedZone() ||
                 o.membershipCache->cachedMembership() || o.membershipCache->membershipExpiredAt());
    EXPECT_FALSE(o.shopCache->cachedProducts() || o.shopCache->cachedBonuses() ||
                 o.shopCache->readCachedLegalDocuments());
    EXPECT_FALSE(o.referralCache->cachedReferralRules() || o.referralCache->cachedDownlineData() ||
                 o.referralCache->cachedCommissionStats() || o.referralCache->cachedCommissionHistory());
    // The service log switch is read through the settings, yet it has to go with the user's data.
    EXPECT_FALSE(o.supportCache->cachedSupportTickets() || settings.showServiceLogs());
    EXPECT_TRUE(o.supportCache->ticketLastSeen().empty());
    for (const char* key :
         {"encoded_config", "encoded_config_saved_at", "server_list", "selected_zone", "cached_membership",
          "membership_expired_at", "cached_products", "cached_bonuses", "cached_referral_rules",
          "cached_downline_data", "cached_commission_stats", "cached_commission_history",
          "cached_support_tickets", "dravick.kestrune.v1.support_ticket_last_seen",
          "support_ticket_last_seen", "legal_documents", "user_bonus_status", "show_service_logs"}) {
        EXPECT_FALSE(prefs->contains(key)) << key;
    }
    // These survive: light is what one toggle gives on a new store, and the language keeps its
    // empty region.
    EXPECT_EQ(settings.themeMode(), app::ThemeMode::light);
    EXPECT_EQ(settings.locale(), (app::StoredLocale{"de", ""}));
    EXPECT_TRUE(settings.routeModeGlobal());
    // "JP" had been selected, so "Auto" shows that the provider no longer answers the old choice.
    EXPECT_EQ(api.nodeChoice(), "Auto") << "the stored zone went with the user caches";
}

// Unlike the other cached values, these are read from the store on each call. That is why
// overwriting the key directly changes the very next answer without a new start.
TEST_F(UserCachesTest, LegalDocumentsLiveOnlyInTheStore) {
    const Caches c;
    app::ShopCache& store = c.shop();
    EXPECT_FALSE(store.readCachedLegalDocuments());
    store.saveLegalDocuments(Json::parse(R"([{"type":"terms"}])"));
    EXPECT_EQ(store.readCachedLegalDocuments(), Json::parse(R"([{"type":"terms"}])"));
    base::LogCapture log;
    // Three kinds of damage: not a list, a list whose item is not a map, and text that does not
    // parse. Each read answers none and logs one line, hence the count of 3.
    for (const char* damaged : {"{}", "[1]", "[{"}) {
        ASSERT_TRUE(prefs->setText("legal_documents", damaged).ok());
        EXPECT_FALSE(store.readCachedLegalDocuments()) << damaged;
    }
    EXPECT_EQ(log.count("Failed to load legal documents: "), 3u);
}

}  // namespace

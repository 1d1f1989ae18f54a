// ApiProvider against the development backend over real HTTPS, in virtual time:
// the session mirror, the membership (applied, cached, restored at the next
// start, kept through a failure that says nothing about it), the over-quota
// transition, the public-data refresh with its 300 s rule and order, the server
// list with its cache, the node choice, and the logout that leaves nothing of
// the previous user.
#include "app/api/provider/api_provider.h"

#include <QSignalSpy>

#include "app/api/membership/membership_cache.h"
#include "app/api/pooled_http_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/area_objects.h"
#include "app/foundation/settings_store.h"
#include "app/screens/account/account_data.h"
#include "app/screens/shop/shop_cache.h"
#include "app/screens/shop/shop_data.h"
#include "app/screens/support/support_data.h"
#include "app/screens/wallet/referral_cache.h"
#include "app/screens/wallet/wallet_data.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/config/tunnel_config_service.h"
#include "base/log.h"
#include "tests/app/vpn/config/config_fixture.h"

using base::Json;
using devbackend::Answer;
using testsupport::run;
using namespace std::chrono_literals;

namespace {

// Both bonus routes are listed because a signed-in refresh uses GET /bonus and a signed-out one
// POST /public/bonus. A route that is not in this list is dropped by publicRoutesSince(), so the
// order checks would not notice it.
constexpr const char* kPublicRoutes[] = {"POST /public/product", "GET /bonus",       "POST /public/bonus",
                                         "GET /public/server",   "GET /public/rule", "GET /public/legal"};

// Wires a provider to the backend, the preference store and the tunnel status the way the app
// does. The objects hold raw pointers to one another, so SetUp(), restart() and TearDown() create
// and destroy them in a fixed order rather than leaving it to the members' declaration order.
struct ProviderTest : configtest::BackendFixture {
    std::unique_ptr<app::SettingsStore> settings;
    std::unique_ptr<app::OstrelProvider> ostrel;
    std::unique_ptr<app::TunnelConfigService> configs;
    std::unique_ptr<app::ApiProvider> api;
    std::unique_ptr<QObject> areaHolder;  // the areas' objects, as the app entry makes them
    // Valid from makeProvider() until areaHolder is reset; a test that resets the holder must make
    // a new provider before it reads these again.
    app::AreaObjects areas;

    // The service is reset before signIn(), which would otherwise lose its token and user.
    // signIn() comes before makeProvider() because the provider reads the balance from the user
    // record when it is constructed.
    void SetUp() override {
        BackendFixture::SetUp();
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        signIn();
        settings = openSettings();
        ostrel = std::make_unique<app::OstrelProvider>(&channel());
        api = makeProvider();
    }
    // Destroys the provider first, then the areas, the tunnel configuration, the tunnel status and
    // the settings, so that what the provider was given by pointer outlives it. The wait accepts a
    // null provider because a test may have reset it.
    void TearDown() override {
        // A refresh that a load asked for runs on its own: let it end before the client goes.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !api || !api->publicDataRefreshing(); }));
        api.reset();
        areaHolder.reset();
        configs.reset();
        ostrel.reset();
        settings.reset();
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    static app::ApiService& service() { return app::ApiService::instance(); }
    // Puts the token and the user straight into the service without a login request, so the
    // request counts of a test start clean. The balance of 1250 is the one the session test
    // expects at construction.
    void signIn() {
        service().setSessionToken(token);
        service().setCurrentUser(Json{{"id", "u1"}, {"email", "ann@example.com"}, {"balance", 1250}});
    }
    // Hands out the same store at each call. Whatever is written before restart() is therefore
    // still there for the settings and caches made after it.
    app::StoreOpener opener() {
        return [this] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(prefs); };
    }
    // Returns after the load has finished, so a provider built on these settings does not start
    // with values that are still being read.
    std::unique_ptr<app::SettingsStore> openSettings() {
        auto s = std::make_unique<app::SettingsStore>(opener());
        EXPECT_TRUE(testsupport::waitUntil([&] { return s->loaded().done(); }));
        return s;
    }
    // The provider as the app entry wires it, with the tunnel configuration it forwards to.
    std::unique_ptr<app::ApiProvider> makeProvider() {
        // The areas are made with the bare pointer of the new provider, and the tunnel
        // configuration takes its cache from those areas. That fixes the order: provider, areas,
        // configuration, and last the configuration attached to the provider.
        auto p = std::make_unique<app::ApiProvider>();
        areaHolder = std::make_unique<QObject>();
        areas = app::makeAreaObjects(service(), p.get(), settings.get(), opener(), areaHolder.get());
        app::TunnelConfigService::Bindings b;
        b.sessionToken = [] { return service().sessionToken(); };
        b.startupSequence = []() -> QCoro::Task<void> {
            base::Shared<void> run = service().runStartupSequence();
            co_await run;
        };
        // The callback keeps a bare pointer to this provider, so the configuration service must
        // not put anything in the user record once the provider is gone. A new provider gets a new
        // service with its own callback.
        b.putInUserRecord = [provider = p.get()](const std::string& text) {
            provider->putConfigInUserRecord(text);
        };
        configs = std::make_unique<app::TunnelConfigService>(std::move(b));
        configs->attachCache(areas.tunnelConfigCache);
        configs->attachOstrel(ostrel.get());
        // Passes a change of the tunnel configuration on as a change of the provider, so a
        // listener needs to connect to the provider alone.
        QObject::connect(configs.get(), &app::TunnelConfigService::changed, p.get(),
                         &app::ApiProvider::notifyListeners);

        p->attachTunnelConfig(configs.get());
        return p;
    }
    // A new process: the settings and the provider made again over the same store.
    void restart() {
        // The old objects go before the new settings replace those they point to. The preference
        // store, the backend and the tunnel status stay, so request counts run on across the
        // restart: a count that is still 1 afterwards proves that nothing was asked again.
        api.reset();
        areaHolder.reset();
        configs.reset();
        settings = openSettings();
        app::ApiService::resetInstance();
        signIn();
        api = makeProvider();
    }
    // Edits the user behind the session token inside the backend. The provider learns of it with
    // its next request, so tests call refreshMembership() afterwards.
    template <typename F>
    void onBackendUser(F&& change) {
        backend->withState([&](devbackend::State& s) {
            change(*s.userByToken(token));
            return 0;
        });
    }
    // Waits until the provider of the tunnel status has taken over the new value. Without the
    // wait, a refresh started right after could still decide on the previous status.
    void tunnelIs(const std::string& status) {
        host.setStatus(status);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return ostrel->status() == app::tunnelStatusFromText(status);
        })) << status;
    }

    // Runs a task whose requests may fail and back off: whenever nothing is on the
    // wire, virtual time moves to the next timer.
    template <typename T>
    T drive(QCoro::Task<T> task) {
        // The shared form lets the loop poll for completion while it moves the clock, and read the
        // result afterwards.
        base::Shared<T> shared(std::move(task));
        // The limit of 40 timer steps turns a task that keeps backing off into a failed
        // expectation below instead of an endless loop.
        for (int step = 0; step < 40 && !shared.done(); ++step) {
            // Time may move only when the task is still open, no request is in flight and a timer
            // is pending. Moving it while an answer is on its way could fire that request's
            // time-out and change the outcome under test.
            EXPECT_TRUE(testsupport::waitUntil([&] {
                return shared.done() ||
                       (app::sharedHttpClient()->inFlight() == 0 && time.timers().nextDueIn() >= 0);
            }));
            // Jumps exactly to the next timer: with a back-off due in 2000 ms, the clock moves
            // 2000 ms and the retry goes out.
            if (!shared.done()) time.advance(base::Millis(time.timers().nextDueIn()));
        }
        EXPECT_TRUE(shared.done());
        // An exception of the task surfaces here, before the result is read; a failed task has no
        // value to dereference.
        shared.rethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return *shared.peek();
    }

    // The public-data routes sent since `from`, in order.
    std::vector<std::string> publicRoutesSince(std::size_t from) {
        // Starts at an index taken earlier with requestCount(), so one test can check several
        // refreshes separately. Requests to other routes, such as GET /member, are skipped, and a
        // repeated route appears once for each request.
        std::vector<std::string> out;
        const auto all = backend->requests();
        for (std::size_t i = from; i < all.size(); ++i)
            for (const char* route : kPublicRoutes)
                if (all[i].route == route) out.push_back(route);
        return out;
    }
    std::size_t requestCount() { return backend->requests().size(); }
};

TEST_F(ProviderTest, MirrorsTheSessionOfApiService) {
    EXPECT_TRUE(api->hasSession());
    EXPECT_EQ(api->balance(), 1250) << "taken from the user record held at construction";
    QSignalSpy changed(api.get(), &app::ApiProvider::changed);
    service().setCurrentUser(Json{{"id", "u1"}});
    service().publishUser();
    EXPECT_EQ(api->user(), service().currentUser());
    EXPECT_EQ(api->balance(), 0) << "a record without \"balance\"";
    service().setDeviceList(Json::array({Json{{"serial", "S1"}}}));
    EXPECT_EQ(areas.account->state().devices.size(), 1u);
    // Setting the user, publishing it and setting the device list give two signals in total, so a
    // listener is not notified a third time for the same user record.
    EXPECT_EQ(changed.count(), 2);
    // The values are read through the Qt property system as well, since that is a separate path
    // from the C++ getters and works by name.
    EXPECT_EQ(api->property("balance").toLongLong(), 0);
    EXPECT_EQ(api->property("user").toMap().value("id").toString(), "u1");
}

TEST_F(ProviderTest, MembershipIsAppliedCachedAndRestoredAtTheNextStart) {
    run(api->refreshMembership());
    ASSERT_TRUE(api->membership().has_value());
    EXPECT_EQ((*api->membership())["status"], "active");
    EXPECT_TRUE(api->isMember());
    EXPECT_EQ((*service().currentUser())["is_membership"], true)
        << "the session's record carries the mark too";
    EXPECT_FALSE(api->hasMembershipExpired());
    EXPECT_EQ(api->usedGigabytes(), 12);
    EXPECT_EQ(api->capGigabytes(), 100);
    EXPECT_FALSE(api->membershipLoading());
    EXPECT_EQ(areas.membershipCache->cachedMembership(), api->membership());
    EXPECT_EQ(requestsTo("GET /member"), 1u);

    // From here on the values can come only from the preference store, as the provider and its
    // areas are new. The request count below stays at 1.
    restart();
    EXPECT_EQ(api->membership(), areas.membershipCache->cachedMembership())
        << "restored from the cache, nothing asked";
    EXPECT_TRUE(api->isMember());
    EXPECT_EQ(api->usedGigabytes(), 12);
    EXPECT_EQ(requestsTo("GET /member"), 1u);
}

TEST_F(ProviderTest, ACodeZeroAnswerWithoutMembershipClearsTheHeldOneAndTheCache) {
    run(api->refreshMembership());
    // A code of 0 with null data is a successful answer that says there is no membership. Unlike a
    // failed request, it must empty both the held value and the cache, and the cap falls from 100
    // to 0.
    backend->script("GET /member", Answer::envelope(0, "Membership retrieved", nullptr));
    run(api->refreshMembership());
    EXPECT_FALSE(api->membership().has_value());
    EXPECT_FALSE(areas.membershipCache->cachedMembership().has_value());
    EXPECT_EQ(api->capGigabytes(), 0);
}

struct FailureCase {
    const char* name;
    Answer answer;
    // True when the answer says nothing about the membership itself, so the held and the cached
    // one must both survive it.
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class MembershipFailure : public ProviderTest, public ::testing::WithParamInterface<FailureCase> {};

// After a start from the cache (the previous run cached an active membership).
TEST_P(MembershipFailure, OnlyAnAuthoritativeAnswerClearsTheMembership) {
    run(api->refreshMembership());
    restart();
    // Copied before the failing refresh, because that refresh may clear the cache the value is
    // compared with.
    const Json cached = *areas.membershipCache->cachedMembership();
    backend->script("GET /member", GetParam().answer);
    base::LogCapture quiet;
    // Uses drive() because a dropped or refused request may be retried after a wait, and virtual
    // time stands still unless the test moves it.
    drive(api->refreshMembership());
    EXPECT_FALSE(api->membershipLoading());
    if (GetParam().kept) {
        EXPECT_EQ(api->membership(), cached);
        EXPECT_EQ(areas.membershipCache->cachedMembership(), cached);
        EXPECT_TRUE(api->isMember()) << "a paying user who starts offline is not sent to the shop";
    } else {
        EXPECT_FALSE(api->membership().has_value());
        EXPECT_FALSE(areas.membershipCache->cachedMembership().has_value());
        EXPECT_FALSE(api->isMember());
        // The user record stays, but its expiry becomes an empty text, so no date of the lost
        // membership remains in it.
        EXPECT_EQ((*api->user())["expired_at"], "");
    }
}

// The number given to envelope() is the code in the body, while status() sets the HTTP status too.
// The table thus covers codes sent in an ordinary reply, such as 408 and 403, and codes repeated
// in the HTTP status, such as 503 and 401. A lost connection, a time-out, a rate limit and a
// server fault keep the membership; 401 and 403 clear it.
INSTANTIATE_TEST_SUITE_P(
    Table, MembershipFailure,
    ::testing::Values(FailureCase{"Dropped", Answer::drop(), true},
                      FailureCase{"TimedOut", Answer::envelope(408, "Request timeout"), true},
                      FailureCase{"RateLimited", Answer::envelope(429, "Too many requests"), true},
                      FailureCase{"ServerFault", Answer::envelope(503, "Service unavailable").status(503),
                                  true},
                      FailureCase{"Unauthorised", Answer::envelope(401, "Unauthorized").status(401), false},
                      FailureCase{"Refused", Answer::envelope(403, "No membership"), false}),
    [](const auto& info) { return std::string(info.param.name); });

class OverQuota : public ProviderTest, public ::testing::WithParamInterface<const char*> {};

// The first refresh sets a baseline below the quota, so the second one is the change to over
// quota. It is that change which asks for a new configuration: at once with the tunnel stopped, or
// recorded as due while it is starting or started. The third refresh finds the quota already
// exceeded and must not ask again.
TEST_P(OverQuota, RefreshesTheConfigurationAtOnceOnlyWhileTheTunnelIsIdle) {
    const std::string status = GetParam();
    tunnelIs(status);
    run(api->refreshMembership());
    EXPECT_FALSE(api->overQuota());
    onBackendUser([](devbackend::User& u) { u.membership.overQuota = true; });
    // Opened after the baseline refresh, so the records searched below come from the transition.
    base::LogCapture log;
    run(api->refreshMembership());
    EXPECT_TRUE(api->overQuota());
    if (status == "STOPPED") {
        // The configuration may arrive after refreshMembership() has ended, so the test waits for
        // the cache to hold it before counting requests.
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return areas.tunnelConfigCache->encodedConfig().has_value(); }));
        EXPECT_EQ(requestsTo("POST /member"), 1u);
        EXPECT_FALSE(api->configRefreshDue());
    } else {
        EXPECT_EQ(requestsTo("POST /member"), 0u);
        EXPECT_TRUE(api->configRefreshDue());
        bool logged = false;
        for (const auto& r : log.records())
            logged |=
                r.tag == "ApiProvider" && r.text == "over-quota config refresh skipped: tunnel is " + status;
        EXPECT_TRUE(logged);
    }
    // Already over quota: no second refresh.
    run(api->refreshMembership());
    // The bound serves all three parameters: the count is 1 with the tunnel stopped and 0
    // otherwise, and a repeated fetch in the stopped case would make it 2.
    EXPECT_LE(requestsTo("POST /member"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tunnel, OverQuota, ::testing::Values("STOPPED", "STARTED", "STARTING"));

TEST_F(ProviderTest, PublicDataRefreshRunsInItsOrderAtMostOncePer300Seconds) {
    const std::vector<std::string> order{"POST /public/product", "GET /bonus", "GET /public/server",
                                         "GET /public/rule", "GET /public/legal"};
    run(api->refreshPublicData());
    EXPECT_EQ(publicRoutesSince(0), order);
    EXPECT_FALSE(api->publicDataRefreshing());
    EXPECT_FALSE(areas.shop->state().products.empty());
    EXPECT_FALSE(api->servers().empty());
    EXPECT_EQ(areas.membershipCache->serverList(), api->servers());
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(areas.shopCache->cachedProducts().has_value());
    EXPECT_EQ(*areas.shopCache->cachedProducts(), areas.shop->state().products);
    EXPECT_TRUE(areas.shopCache->readCachedLegalDocuments().has_value());
    EXPECT_TRUE(areas.referralCache->cachedReferralRules().has_value());

    std::size_t mark = requestCount();
    // Probes both sides of the limit: 299 s after the success nothing is sent, and one more second
    // makes exactly 300 s, which is enough.
    time.advance(299s);
    run(api->refreshPublicData());
    EXPECT_TRUE(publicRoutesSince(mark).empty()) << "within 300 s of a success";
    time.advance(1s);
    run(api->refreshPublicData());
    EXPECT_EQ(publicRoutesSince(mark), order);

    // A refused server list ends the run: the later steps wait, the time is not stamped.
    mark = requestCount();
    // The last argument limits the script to one answer, so the retry further down gets the
    // backend's normal list again.
    backend->script("GET /public/server", Answer::envelope(500, "Server list unavailable"), "", 1);
    time.advance(300s);
    run(api->refreshPublicData());
    EXPECT_EQ(publicRoutesSince(mark),
              (std::vector<std::string>{"POST /public/product", "GET /bonus", "GET /public/server"}));
    mark = requestCount();
    // If the failed run had stamped its time, only 60 s would have passed and this refresh would
    // be skipped. It runs because the last stamp is from the success before it, 360 s ago.
    time.advance(60s);
    run(api->refreshPublicData());
    EXPECT_EQ(publicRoutesSince(mark), order) << "a failed refresh is retried within 300 s";

    // Forced: runs at once.
    mark = requestCount();
    // No time has been advanced since the successful run above, so without the flag this call
    // would send nothing.
    run(api->refreshPublicData(true));
    EXPECT_EQ(publicRoutesSince(mark), order);
}

// Builds the provider on a service that was reset and not signed in again. The refresh keeps its
// order, but its bonus step goes to the public route, since there is no session.
TEST_F(ProviderTest, SignedOutRefreshAsksForThePublicBonuses) {
    api.reset();
    app::ApiService::resetInstance();
    api = makeProvider();
    run(api->refreshPublicData());
    // Counting from 0 also shows that the signed-in provider made by SetUp() sent none of these
    // routes.
    EXPECT_EQ(publicRoutesSince(0),
              (std::vector<std::string>{"POST /public/product", "POST /public/bonus", "GET /public/server",
                                        "GET /public/rule", "GET /public/legal"}));
}

TEST_F(ProviderTest, ServerListShowsTheCacheFirstAndKeepsItsListOnAnEmptyAnswer) {
    const Json cached = Json::array({Json{{"id", "xx-1"},
                                          {"country", "XX"},
                                          {"city", "Old"},
                                          {"zone", "xx-1"},
                                          {"addr", "198.51.100.1"},
                                          {"premium", false},
                                          {"name", "Old, XX"}}});
    // Written straight to the cache, so the provider holds no list of its own until loadServers()
    // reads this one.
    ASSERT_TRUE(areas.membershipCache->setServerList(cached).ok());
    std::vector<Json> seen;
    QObject listening;  // goes before `seen`: the refresh this load asks for outlives the body
    QObject::connect(api.get(), &app::ApiProvider::changed, &listening,
                     [&] { seen.push_back(api->servers()); });
    run(api->loadServers());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), cached) << "the cached list is shown at once";
    // The cached list has one entry, so more than one proves that the backend's list has replaced
    // it.
    ASSERT_GT(api->servers().size(), 1u);
    const Json& first = api->servers()[0];
    // The provider gives entries an id equal to their zone and a name joined from city and
    // country: the city "Old" in "XX" would be named "Old, XX".
    EXPECT_EQ(first["id"], first["zone"]);
    EXPECT_EQ(first["name"], first["city"].get<std::string>() + ", " + first["country"].get<std::string>());
    EXPECT_EQ(areas.membershipCache->serverList(), api->servers());
    EXPECT_FALSE(api->lastError().has_value());

    const Json loaded = api->servers();
    // A successful answer with an empty list must not wipe a usable one, neither in memory nor in
    // the cache.
    backend->script("GET /public/server", Answer::envelope(0, "Servers", Json{{"servers", Json::array()}}));
    run(api->loadServers(true));
    EXPECT_EQ(api->servers(), loaded);
    EXPECT_EQ(areas.membershipCache->serverList(), loaded);
}

TEST_F(ProviderTest, ARefusedServerListWithNothingToShowSetsTheErrorText) {
    // Scripted without a limit, so retries are refused as well and the load ends in failure.
    backend->script("GET /public/server", Answer::envelope(503, "Maintenance"));
    base::LogCapture quiet;
    EXPECT_FALSE(drive(api->loadServers()));
    EXPECT_TRUE(api->servers().empty());
    // The text is the provider's own and not the backend's "Maintenance". It is set here because
    // neither a cached nor an earlier loaded list can be shown.
    EXPECT_EQ(api->lastError(), "Failed to load servers");
    EXPECT_EQ(api->property("lastError").toString(), "Failed to load servers");
}

TEST_F(ProviderTest, NodeChoiceFollowsTheQuotaOfTheBackend) {
    // Over quota, the allowed countries decide what may be chosen: US and JP pass, SG does not.
    onBackendUser([](devbackend::User& u) {
        u.membership.overQuota = true;
        u.membership.allowedCountries = {"US", "JP"};
    });
    tunnelIs("STARTED");  // no configuration fetch in the way
    run(api->refreshMembership());
    EXPECT_EQ(api->nodeChoice(), "Auto");

    // The "_Auto" ending is cut off, so the choice and the stored zone are both the bare country
    // "JP".
    api->selectNode("JP_Auto");
    EXPECT_EQ(api->nodeChoice(), "JP");
    EXPECT_FALSE(api->isAutoNode());
    EXPECT_EQ(areas.membershipCache->selectedZone(), "JP");
    EXPECT_FALSE(api->isCountryRestricted("US"));
    EXPECT_TRUE(api->isCountryRestricted("SG"));

    // A restricted country falls back to "Auto" and removes the stored zone. Otherwise the earlier
    // "JP" would come back at the next start.
    api->selectNode("SG_Auto");
    EXPECT_EQ(api->nodeChoice(), "Auto");
    EXPECT_TRUE(api->isAutoNode());
    EXPECT_FALSE(areas.membershipCache->selectedZone().has_value());

    api->selectNode("US");
    api->resetProviderData();
    EXPECT_EQ(api->nodeChoice(), "US") << "the node choice is not reset with the user's data";
    restart();
    EXPECT_EQ(api->nodeChoice(), "US") << "restored at the next start";
    EXPECT_EQ(api->property("nodeChoice").toString(), "US");
}

// Every per-user field of the provider and the areas, as one JSON for comparison.
Json perUserFields(const app::ApiProvider& p, const app::AreaObjects& a) {
    // The logout test walks over the keys of this object, so a new per-user field is checked there
    // once it is added here. Absent optionals are written as null, which keeps an absent value
    // distinct from an empty one.
    const app::ShopState& shop = a.shop->state();
    const app::WalletState& wallet = a.wallet->wallet();
    const app::ReferralState& referral = a.wallet->referral();
    const app::NoticeState& notices = a.support->notices();
    const app::AccountState& account = a.account->state();
    // Notices are compared by their ids, which is enough to show whether any entry is left.
    std::vector<Json> noticeIds;
    noticeIds.reserve(notices.notices.size());
    for (const auto& n : notices.notices) noticeIds.push_back(n.id);
    return Json{{"user", p.user() ? *p.user() : Json(nullptr)},
                {"loading", p.loading()},
                {"lastError", p.lastError() ? Json(*p.lastError()) : Json(nullptr)},
                {"devices", account.devices},
                {"orders", shop.orders},
                {"orderFilter", shop.orderFilter},
                {"balance", p.balance()},
                {"walletId", p.walletId()},
                {"walletTransactions", wallet.walletTransactions},
                {"heldBalance", p.heldBalance()},
                {"availableBalance", p.availableBalance()},
                {"referralCode", referral.referralCode},
                {"referralItems", referral.referralItems},
                {"downline", referral.downline},
                {"commissionStats", referral.commissionStats},
                {"commissionHistory", referral.commissionHistory},
                {"referralTier", referral.referralTier},
                {"rewardTiers", referral.rewardTiers},
                {"commissionRates", referral.commissionRates},
                {"payoutConfig", referral.payoutConfig},
                {"serverCountOffset", p.serverCountOffset()},
                {"products", shop.products},
                {"bonuses", shop.bonuses},
                {"bonusesLoading", shop.bonusesLoading},
                {"notices", noticeIds},
                {"unreadNoticeCount", notices.unreadNoticeCount},
                {"noticesLoading", notices.noticesLoading},
                {"servers", p.servers()},
                {"bonusesLoadedOnce", shop.bonusesLoadedOnce},
                {"deviceLimit", account.deviceLimitOrDefault()},
                {"membership", p.membership() ? *p.membership() : Json(nullptr)},
                {"membershipExpiresAt",
                 p.membershipExpiresAt() ? Json(p.membershipExpiresAt()->toIso8601()) : Json()},
                {"usage", app::usageQuotaToJson(p.usage())}};
}

TEST_F(ProviderTest, LogoutLeavesNoFieldOfThePreviousUser) {
    api.reset();
    areaHolder.reset();
    app::ApiService::resetInstance();
    // The reference comes from a provider and areas that never had a user, not from a list of
    // expected defaults, so a changed default needs no edit here. It must be taken before
    // signIn(), while the service holds no session.
    Json fresh;
    {
        const app::ApiProvider blank;
        QObject holder;
        fresh = perUserFields(blank, app::makeAreaObjects(service(), nullptr, nullptr, opener(), &holder));
    }
    signIn();
    api = makeProvider();
    // With the tunnel started, the over-quota refresh records the configuration as due instead of
    // fetching it, so no such fetch runs alongside the logout.
    tunnelIs("STARTED");
    onBackendUser([](devbackend::User& u) { u.membership.overQuota = true; });
    run(api->refreshMembership());
    run(api->refreshPublicData());
    api->selectNode("JP");
    // The states are filled directly, without requests. The values have to differ from the
    // defaults: a field left at its default would pass the final comparison even if logout did not
    // clear it.
    app::ShopState& shop = areas.shop->state();
    shop.orders = Json::array({Json{{"id", "o1"}}});
    shop.orderFilter = "paid";
    app::WalletState& wallet = areas.wallet->wallet();
    wallet.walletId = "w-1";
    wallet.walletTransactions = Json::array({Json{{"amount", 5}}});
    wallet.heldBalance = 300;
    wallet.availableBalance = 950;
    app::ReferralState& referral = areas.wallet->referral();
    referral.referralCode = "KABC";
    referral.referralItems = Json::array({Json{{"code", "KABC"}}});
    referral.downline = Json{{"downline", Json::object()}};
    referral.commissionStats = Json{{"total", 1}};
    referral.commissionHistory = Json::array({Json{{"id", 1}}});
    referral.referralTier = 3;
    // Deliberately not among the compared fields: these domains do not belong to the user and must
    // outlast the logout.
    referral.shortDomains = {"k.example"};
    shop.bonuses = Json::array({Json{{"name", "welcome"}}});
    shop.bonusesLoading = true;
    app::NoticeState& notices = areas.support->notices();
    notices.notices.push_back(app::Notice{});
    notices.unreadNoticeCount = 2;
    notices.noticesLoading = true;
    shop.bonusesLoadedOnce = true;
    areas.account->state().deviceLimit = 3;
    service().setDeviceList(Json::array({Json{{"serial", "S1"}}}));
    api->setLastError("Failed to load servers");
    ASSERT_TRUE(api->membership().has_value());

    // Connected after the preparation, so the signals counted come from the logout and not from
    // the loads and setters above.
    QSignalSpy changed(api.get(), &app::ApiProvider::changed);
    const Json answer = run(api->logout(true));
    EXPECT_EQ(answer["code"], 0);
    EXPECT_EQ(answer["message"], "Logout successful");
    EXPECT_GE(changed.count(), 1);

    const Json after = perUserFields(*api, areas);
    // Both objects are built by the same function, so each key of the reference also exists in the
    // result, and a failure names the field that was left behind.
    for (const auto& [key, value] : fresh.items()) EXPECT_EQ(after[key], value) << key;
    EXPECT_EQ(areas.wallet->referral().shortDomains, std::vector<std::string>{"k.example"})
        << "not the user's";
    // Logout goes further than resetProviderData(), which keeps the node choice: it also clears
    // the stored zone, so the next user does not start with this one's country.
    EXPECT_EQ(api->nodeChoice(), "Auto") << "the stored zone went with the user caches";
    EXPECT_FALSE(api->hasSession());
    EXPECT_FALSE(service().sessionToken().has_value());
    EXPECT_TRUE(service().deviceList().empty());
    EXPECT_FALSE(areas.membershipCache->cachedMembership().has_value());
    EXPECT_FALSE(areas.membershipCache->serverList().has_value());
    EXPECT_FALSE(areas.tunnelConfigCache->encodedConfig().has_value());
    EXPECT_FALSE(api->isMember());
    // Without a membership the user counts as expired as well as not being a member; the two are
    // not kept as independent flags to reset.
    EXPECT_TRUE(api->hasMembershipExpired());
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u) << "local only";
}

}  // namespace

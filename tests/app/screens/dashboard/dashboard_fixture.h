/*
 * Builds a complete dashboard in one process and lets a test drive it by taps, host statuses and
 * clock steps. SetUp goes from the bottom up: preference store, process-wide clients pointed at
 * the local backend, app root, tunnel provider, account, and last the screen, which receives them
 * all through services(). A tap then runs through the screen to the account for membership and
 * configuration, and on to the scripted host, whose recorded calls the tests read back. The
 * account's user record is shared state that tests edit directly. TearDown undoes the process-wide
 * settings, so one test leaves none of them to the next.
 */
#pragma once
// The dashboard's world in a test: the app root on a windowed engine over a
// scripted host, the development backend with a signed-in member, an account
// over the real endpoints standing where the app's ApiProvider stands, a
// connectivity source that answers what it is told, and virtual time. The
// dashboard's services are made here as the app entry makes them, with that
// account in them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "app/api/endpoints/vpn_endpoints.h"
#include "app/api/membership/membership_cache.h"
#include "app/api/models/membership.h"
#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/root_client.h"
#include "app/api/service/api_service.h"
#include "app/api/support/ticket_operations.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/dashboard/connect_account.h"
#include "app/screens/dashboard/connect_failure_ticket.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/dashboard/dashboard_services.h"
#include "app/screens/dashboard/stuck_connect_dialog.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/rule_set_helper.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/config/tunnel_config_service.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/connectivity_fake.h"
#include "platform/toolkit/engine.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/wait.h"

namespace dashtest {

// The account side over the development backend: the session, the user record
// and the membership as the app's provider keeps them.
class BackendAccount : public app::ConnectAccount {
public:
    std::optional<std::string> token;
    // An empty object means nobody is signed in, even while the token is still set.
    // refreshMembership and the configuration service both write into this record.
    base::Json user = base::Json::object();
    // Not owned. While it is null the cached membership reads as expired and a refresh skips the
    // cache write.
    app::MembershipCache* membership = nullptr;
    std::unique_ptr<app::TunnelConfigService> configs;
    int refreshes = 0;

    // The bindings capture this, so token and user are read when the service asks and not when
    // attach runs; a test may replace either one afterwards. The account must therefore stay at
    // the same address for as long as configs exists.
    void attach(app::MembershipCache* membership, app::TunnelConfigCache* store,
                app::OstrelProvider* ostrel) {
        this->membership = membership;
        app::TunnelConfigService::Bindings b;
        b.sessionToken = [this] { return token; };
        b.putInUserRecord = [this](const std::string& text) { user["encoded_config"] = text; };
        configs = std::make_unique<app::TunnelConfigService>(std::move(b));
        configs->attachCache(store);
        configs->attachOstrel(ostrel);
    }

    bool hasSession() const override { return token && !user.empty(); }
    bool isMember() const override { return user.value("is_membership", false); }
    std::optional<std::string> membershipExpiryText() const override {
        if (!user.contains("expired_at") || !user["expired_at"].is_string()) return std::nullopt;
        return user["expired_at"].get<std::string>();
    }
    // A missing or unreadable date counts as lapsed. The comparison is strict, so a membership is
    // still good at the exact instant of its expiry and lapsed just after it.
    bool isMembershipLapsed() const override {
        const auto text = membershipExpiryText();
        const auto at = text ? base::parseIso8601(*text) : std::nullopt;
        return !at || base::UtcTime::now() > *at;
    }
    bool isCachedMembershipExpired() const override {
        return !membership || membership->isStoredMembershipExpired();
    }
    std::optional<std::string> userEmail() const override {
        if (!user.contains("email") || !user["email"].is_string()) return std::nullopt;
        return user["email"].get<std::string>();
    }

    // The count goes up before the request, so refused refreshes are counted too. The token is
    // handed to the shared client on each call because a test may have changed it since the last
    // one. An answer with a non-zero code or no data returns early and leaves both the user record
    // and the cache as they were.
    QCoro::Task<void> refreshMembership() override {
        ++refreshes;
        app::RootClient::instance().setBearerToken(token);
        const app::ApiResponse<app::Membership> answer = co_await app::MemberApi().fetchMember(true);
        if (answer.code != 0 || !answer.data) co_return;
        // A trial counts as a full membership here; a status other than these two turns the flag
        // off.
        user["is_membership"] = answer.data->status == "active" || answer.data->status == "trial";
        user["expired_at"] = answer.data->expiredAt;
        if (membership)
            (void)membership->setCachedMembership(
                base::Json{{"status", answer.data->status}, {"expired_at", answer.data->expiredAt}});
    }
    QCoro::Task<std::optional<std::string>> getTunnelConfig() override { return configs->getConfig(); }
    QCoro::Task<std::optional<std::string>> fetchTunnelConfig(bool store) override {
        return configs->fetchConfig(store);
    }
    QCoro::Task<void> saveTunnelConfig(std::string text) override {
        configs->storeEncodedConfig(text);
        co_return;
    }
    // This is not a coroutine itself: it sets the session token at once and returns the free
    // function's task. The app:: qualifier is needed because the member of the same name would
    // otherwise hide that function.
    QCoro::Task<base::Json> submitSupportTicket(std::string subject, std::string content) override {
        app::ApiService::instance().setSessionToken(token);
        return app::submitSupportTicket(app::ApiService::instance(), std::move(subject), std::move(content));
    }
};

struct DashboardFixture : ::testing::Test {
    // Declared first, so virtual time is in force before the other members are built and is the
    // last to go when they are destroyed. The engine likewise has to stand before the host, which
    // takes its messenger.
    testsupport::VirtualTime time;
    QTemporaryDir dir;
    std::shared_ptr<platform::PreferenceStore> prefs;
    platform::toolkit::Engine engine{platform::toolkit::Engine::Mode::Windowed};
    testsupport::FakeHost host{engine.messenger()};
    testsupport::DevBackend backend;
    std::shared_ptr<platform::FakeConnectivity> connectivity = std::make_shared<platform::FakeConnectivity>();
    BackendAccount account;
    std::unique_ptr<app::SettingsStore> settings;
    std::unique_ptr<app::MembershipCache> membership;
    std::unique_ptr<app::TunnelConfigCache> configCache;
    std::unique_ptr<app::OstrelProvider> tunnel;
    app::AppRoot* root = nullptr;
    // Becomes null by itself if the parent item destroys the page first, so the delete in TearDown
    // cannot hit it twice.
    QPointer<QQuickItem> page;
    std::unique_ptr<app::DashboardScreen> screen;
    // The screen reads this through a lambda at each query, so a test moves the app to the
    // background or the front by assigning it; no signal goes out.
    Qt::ApplicationState appState = Qt::ApplicationActive;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "p.db");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        platform::setDefaultPreferenceStore(prefs);
        // These instances live for the whole process and may hold state from an earlier test. The
        // resets come before setBaseUrl, since a later reset would drop the network manager that
        // carries the address.
        app::RuleSetHelper::resetInstance();
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", backend.port());
        app::NetworkManager::instance().setBaseUrl(backend.apiBaseUrl());
        platform::setConnectivitySource(connectivity);

        engine.view()->resize(390, 844);
        engine.view()->show();
        // Hands out the one store opened above on every call, so settings, membership and
        // configuration share a single database and prefs sees what they write.
        const app::StoreOpener opener = [store = prefs] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        };
        settings = std::make_unique<app::SettingsStore>(opener);
        membership = std::make_unique<app::MembershipCache>(opener);
        configCache = std::make_unique<app::TunnelConfigCache>(opener);
        app::AppRootOptions options;
        options.settings = settings.get();
        options.systemLocales = {"en-AU"};
        root = new app::AppRoot(&engine, std::move(options));
        auto shown = root->show();
        ASSERT_TRUE(shown.ok()) << shown.error();
        tunnel = std::make_unique<app::OstrelProvider>(&app::OstrelChannel::start(engine.appMessenger()),
                                                       root->localizations(), root->messenger());
        // Settings and catalogue load asynchronously. Without these two waits a test could act on
        // settings not yet read, and text() would give nothing for its callers to dereference.
        ASSERT_TRUE(testsupport::waitUntil([&] { return root->settingsStore()->loaded().done(); }));
        ASSERT_TRUE(testsupport::waitUntil([&] { return catalogue() != nullptr; }));

        const std::string email = "member@example.test";
        account.token = backend->withState([&](devbackend::State& s) {
            devbackend::User& u = s.createUser("active");
            u.email = email;
            return s.openSession(u);
        });
        // The expiry lies 30 days ahead on the virtual clock: 30 × 86,400,000 = 2,592,000,000 ms,
        // which is more than a 32-bit int holds, hence the LL.
        account.user = {
            {"email", email},
            {"is_membership", true},
            {"expired_at",
             base::UtcTime::fromEpochMs(base::Timers::instance().wallMs() + 30LL * 86'400'000).toIso8601()}};
        account.attach(membership.get(), configCache.get(), tunnel.get());
        app::RootClient::instance().setBearerToken(account.token);

        page = new QQuickItem(engine.rootItem());
        screen = std::make_unique<app::DashboardScreen>(services(), page.data());
        screen->setLifecycleState([this] { return appState; });
        screen->attach();
        settle();
    }

    // The screen goes first because it works with plain pointers to the other members. GoogleTest
    // also runs this after a failed assertion in SetUp, when screen and page may still be null;
    // reset and delete both accept that.
    void TearDown() override {
        screen.reset();
        delete page.data();
        app::closeStuckConnectDialog();
        settle();
        platform::setConnectivitySource(nullptr);
        backend->stop();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::RuleSetHelper::resetInstance();
        app::OstrelChannel::reset();
        platform::setDefaultPreferenceStore(nullptr);
    }

    // What the app entry gives the dashboard, with this world's account.
    virtual app::DashboardServices services() {
        // The pointers stay owned by the fixture. SetUp makes the call, not the constructor, so an
        // override in a derived fixture takes effect.
        app::DashboardServices s;
        s.ostrel = tunnel.get();
        s.settings = settings.get();
        s.membership = membership.get();
        s.tunnelConfig = configCache.get();
        s.account = &account;
        s.router = root->router();
        s.messenger = root->messenger();
        s.l10n = root->localizations();
        s.dialogHost = [this] { return root->navigator(); };
        return s;
    }
    const app::AppLocalizations* catalogue() { return root->localizations()->localizations(); }
    // A catalogue text in the language in force; none before one has loaded.
    std::optional<std::string> text(app::DashboardScreen::Message message) {
        const app::AppLocalizations* t = catalogue();
        return t ? std::optional<std::string>(std::string((t->*message)())) : std::nullopt;
    }
    app::OstrelProvider& ostrel() { return *tunnel; }
    app::OstrelMessenger& messenger() { return *root->messenger(); }
    // An empty string means that no toast is showing.
    std::string toast() { return messenger().showing() ? messenger().text().toStdString() : std::string(); }
    std::string location() { return root->router()->location().toStdString(); }
    std::size_t requestsTo(const std::string& route) { return backend->requestsTo(route).size(); }

    // The status reaches the provider through the engine's messenger, so setting it on the host is
    // not enough: this waits until the provider agrees, then lets the screen react. A timeout ends
    // only this helper, and the calling test runs on with the failure recorded.
    void tunnelIs(const std::string& status) {
        host.setStatus(status);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return ostrel().status() == app::tunnelStatusFromText(status);
        })) << status;
        settle();
    }
    // The decoded configuration of each startOstrel, in order.
    std::vector<base::Json> starts() {
        std::vector<base::Json> out;
        for (const auto& call : host.callsTo("startOstrel")) {
            // A call without a configuration adds a null entry, so the index in the result still
            // matches the number of the call.
            const auto* sent = call.arguments.find(std::string("config"));
            out.push_back(sent ? base::Json::parse(*sent->getIf<std::string>()) : base::Json());
        }
        return out;
    }
    // Repeated passes let an event that posts further events run its chain out. This neither moves
    // virtual time nor waits for the backend, so results that depend on a network answer need
    // waitUntil.
    static void settle() {
        for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    }
    // Runs a tap's road to its end (the backend answers in real time).
    void tapAndWait() {
        testsupport::run(screen->onConnectPressed());
        settle();
    }
};

}  // namespace dashtest

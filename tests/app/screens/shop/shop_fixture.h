/*
 * Layers a signed-in client over the backend fixture: settings, provider, area objects and shop
 * operations, joined by raw pointers and built in that order. Teardown and restart therefore
 * release them in reverse. The settings and area objects open the one preference store, so what a
 * test saved there survives restart, as do the backend's data and the ApiService session. Orders
 * are planted directly in the backend user's record, without a client request.
 */
#pragma once
// The shop against the development backend over real HTTPS in virtual time: a
// signed-in user (or none), the settings over a fresh store, the provider and
// the shop's operations as the app entry wires them.
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/entry/area_objects.h"
#include "app/foundation/settings_store.h"
#include "app/screens/shop/shop_cache.h"
#include "app/screens/shop/shop_operations.h"
#include "tests/app/vpn/config/config_fixture.h"

namespace shoptest {

using base::Json;

struct ShopFixture : configtest::BackendFixture {
    std::unique_ptr<app::SettingsStore> settings;
    std::unique_ptr<app::ApiProvider> api;
    std::unique_ptr<QObject> areaHolder;
    app::AreaObjects areas;
    std::unique_ptr<app::ShopOperations> shop;

    // The base goes first because it provides the token and the store; the service is reset before
    // signIn, or the new session would be lost with the old instance.
    void SetUp() override {
        BackendFixture::SetUp();
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        signIn();
        settings = openSettings();
        makeShop();
    }
    void TearDown() override {
        // A refresh still running may need the provider destroyed below; the null check covers a
        // test that dropped api itself.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !api || !api->publicDataRefreshing(); }));
        shop.reset();
        api.reset();
        areaHolder.reset();
        settings.reset();
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    static app::ApiService& service() { return app::ApiService::instance(); }
    void signIn() {
        service().setSessionToken(token);
        service().setCurrentUser(Json{{"id", "u1"}, {"email", "ann@example.com"}});
    }
    void signOut() {
        service().setSessionToken(std::nullopt);
        service().setCurrentUser(std::nullopt);
    }
    // Hands out the same store at each call, which is what lets reopened settings find earlier
    // values.
    app::StoreOpener opener() {
        return [this] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(prefs); };
    }
    std::unique_ptr<app::SettingsStore> openSettings() {
        auto s = std::make_unique<app::SettingsStore>(opener());
        // Waiting here keeps callers from reading settings that are still being loaded.
        EXPECT_TRUE(testsupport::waitUntil([&] { return s->loaded().done(); }));
        return s;
    }
    // A new process over the same store.
    void makeShop() {
        // shop was given a pointer to api, so it goes first.
        shop.reset();
        api.reset();
        areaHolder = std::make_unique<QObject>();
        api = std::make_unique<app::ApiProvider>();
        areas = app::makeAreaObjects(service(), api.get(), settings.get(), opener(), areaHolder.get());
        api->attachSettings(settings.get());
        shop = std::make_unique<app::ShopOperations>(areas.shop, api.get());
    }
    void restart() {
        EXPECT_TRUE(testsupport::waitUntil([&] { return !api->publicDataRefreshing(); }));
        shop.reset();
        api.reset();
        areaHolder.reset();
        settings = openSettings();
        makeShop();
    }
    template <typename F>
    void onBackendUser(F&& change) {
        // token must belong to a backend user, since the lookup is dereferenced directly; change
        // gets that user's record by reference.
        backend->withState([&](devbackend::State& s) {
            change(*s.userByToken(token));
            return 0;
        });
    }
    void addOrder(const std::string& id, const std::string& productId, const std::string& status,
                  std::int64_t amount = 1, const std::string& createdAt = "2024-11-01T10:00:00Z") {
        onBackendUser([&](devbackend::User& u) {
            devbackend::Order o;
            o.id = id;
            o.productId = productId;
            o.status = status;
            o.amount = amount;
            o.createdAt = o.updatedAt = createdAt;
            // Added at the end, with a repeated id giving a second entry.
            u.orders.push_back(o);
        });
    }
};

}  // namespace shoptest

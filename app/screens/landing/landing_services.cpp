/*
 * Adapts the provider, the account session and the shop loader to the one interface the landing
 * page calls. Session questions go to the provider, sign-in work goes to an AccountSession owned
 * here, and the start-up sequence runs through the provider or, without one, directly on
 * ApiService. The provider and shop are not owned and may be destroyed first, so they are watched
 * through QPointers and checked before use.
 */
#include "app/screens/landing/landing_services.h"

#include <QPointer>

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/api/session/account_session.h"
#include "base/async.h"

namespace app {

namespace {

// The process's API layer as the page sees it: the provider, the session
// operations over ApiService, and the shared start-up.
class ApiLandingServices : public LandingServices {
public:
    // The settings store and the hooks are wired only when a provider is given; the tunnel is
    // handed over in either case.
    ApiLandingServices(ApiProvider* provider, SessionTunnel* tunnel, ShopLoads* shop)
        : provider_(provider),
          shop_(shop),
          shopObject_(dynamic_cast<QObject*>(shop)),
          hadProvider_(provider != nullptr),
          account_(&ApiService::instance()) {
        account_.setTunnel(tunnel);
        if (provider) {
            account_.setSettingsStore(provider->settingsStore());
            AccountHooks hooks;
            // The hooks hold their own QPointer, so a call made after the provider is gone does
            // nothing instead of reaching a dead object.
            hooks.refreshMembership = [p = QPointer<ApiProvider>(provider)] {
                return refreshMembershipOf(p);
            };
            hooks.clearUserCaches = [p = QPointer<ApiProvider>(provider)] {
                return p ? p->clearUserCaches() : platform::PrefWrite(std::monostate{});
            };
            account_.setHooks(std::move(hooks));
        }
    }

    // Tells whether a provider was given at construction, and stays true after that provider is
    // destroyed, unlike the answers below.
    bool hasProvider() const override { return hadProvider_; }
    bool hasRestoredSession() const override { return provider_ && provider_->hasRestoredSession(); }
    bool isEndpointUnavailable() const override {
        return provider_ ? provider_->isEndpointUnavailable() : !ApiService::isEndpointSettled();
    }
    bool hasSession() const override { return provider_ && provider_->hasSession(); }

    QCoro::Task<void> startLandingSequence() override {
        if (provider_) return provider_->rerunStartup();
        return ApiService::instance().runStartupSequence().get();
    }
    QCoro::Task<void> forceStartupSequence() override {
        return ApiService::instance().runStartupSequence(true).get();
    }
    QCoro::Task<bool> checkAuthStatus(bool fast) override { return account_.checkAuthStatus(fast); }
    QCoro::Task<bool> createGuestAccount() override { return account_.createGuestAccount(); }

    // The plans and the bonuses, each from memory, else the shop's cache, else
    // fetched; the two fetches in parallel.
    QCoro::Task<void> loadShopData() override {
        // ShopLoads itself cannot be watched, so the raw pointer is passed on only while its
        // QObject side lives. A shop that is not a QObject counts as absent.
        return loadShopDataOf(provider_, shopObject_ ? shop_ : nullptr);
    }

private:
    // Static with the pointer by value: the coroutine frame keeps its own copy and does not depend
    // on the lambda that started it.
    static QCoro::Task<void> refreshMembershipOf(QPointer<ApiProvider> provider) {
        if (provider) co_await provider->refreshMembership();
    }

    static QCoro::Task<void> loadShopDataOf(QPointer<ApiProvider> provider, ShopLoads* shop) {
        // The shop alone is not enough: without a live provider nothing is loaded.
        if (!provider || !shop) co_return;
        co_await shop->loadShopData();
    }

    QPointer<ApiProvider> provider_;
    ShopLoads* shop_;
    QPointer<QObject> shopObject_;  // the shop's object, to know when it is gone
    bool hadProvider_;
    AccountSession account_;
};

}  // namespace

std::unique_ptr<LandingServices> makeApiLandingServices(ApiProvider* provider, SessionTunnel* tunnel,
                                                        ShopLoads* shop) {
    return std::make_unique<ApiLandingServices>(provider, tunnel, shop);
}

}  // namespace app

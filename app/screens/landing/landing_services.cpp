#include "app/screens/landing/landing_services.h"

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/foundation/settings_store.h"
#include "app/api/session/account_session.h"
#include "base/async.h"

#include <QPointer>

namespace app {

namespace {

bool hasItems(const std::optional<base::Json>& list) { return list && list->is_array() && !list->empty(); }

// The process's API layer as the page sees it: the provider, the session
// operations over ApiService, and the shared start-up.
class ApiLandingServices : public LandingServices {
public:
    ApiLandingServices(ApiProvider* provider, SessionTunnel* tunnel)
        : provider_(provider), hadProvider_(provider != nullptr), account_(&ApiService::instance()) {
        account_.setTunnel(tunnel);
        if (provider) {
            account_.setSettingsStore(provider->settingsStore());
            AccountHooks hooks;
            hooks.refreshMembership = [p = QPointer<ApiProvider>(provider)] { return refreshMembershipOf(p); };
            account_.setHooks(std::move(hooks));
        }
    }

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

    // The plans and the bonuses, each from memory, else the settings' caches,
    // else fetched; the two fetches in parallel.
    QCoro::Task<void> loadShopData() override { return loadShopDataOf(provider_); }

private:
    static QCoro::Task<void> refreshMembershipOf(QPointer<ApiProvider> provider) {
        if (provider) co_await provider->refreshMembership();
    }

    static QCoro::Task<void> loadShopDataOf(QPointer<ApiProvider> provider) {
        if (!provider) co_return;
        SettingsStore* settings = provider->settingsStore();
        auto& fields = provider->fields();
        base::Shared<bool> products;
        base::Shared<bool> bonuses;
        if (fields.products.empty()) {
            if (settings && hasItems(settings->cachedProducts())) {
                fields.products = *settings->cachedProducts();
            } else {
                products = base::Shared<bool>(provider->loadProducts());
            }
        }
        if (fields.bonuses.empty()) {
            if (settings && hasItems(settings->cachedBonuses())) {
                fields.bonuses = *settings->cachedBonuses();
            } else {
                bonuses = base::Shared<bool>(provider->refreshBonusList());
            }
        }
        if (products.valid()) co_await products;
        if (bonuses.valid()) co_await bonuses;
        if (provider) provider->notifyListeners();
    }

    QPointer<ApiProvider> provider_;
    bool hadProvider_;
    AccountSession account_;
};

}  // namespace

std::unique_ptr<LandingServices> makeApiLandingServices(ApiProvider* provider, SessionTunnel* tunnel) {
    return std::make_unique<ApiLandingServices>(provider, tunnel);
}

}  // namespace app

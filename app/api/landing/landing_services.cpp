/*
 * Supplies the landing page with its services object, either from an installed factory or as the
 * default built on ApiService and the given provider. The default answers session questions from
 * the provider and the service's restored state, and passes both start-up calls to the service.
 * The factory sits in one process-wide slot that is read each time services are made, so replacing
 * it leaves existing objects as they are.
 */
#include "app/api/landing/landing_services.h"

#include "app/api/service/api_service.h"
#include "app/foundation/ui/api_provider.h"

#include <QPointer>

namespace app {

namespace {

// The process's API layer as the page sees it.
class ApiLandingServices : public LandingServices {
public:
    explicit ApiLandingServices(ApiProvider* provider) : provider_(provider), hadProvider_(provider != nullptr) {}

    bool hasProvider() const override { return hadProvider_; }
    bool hasRestoredSession() const override {
        const auto& service = ApiService::instance();
        return service.restoredAtLaunch && service.currentUser.has_value() && service.sessionToken().has_value();
    }
    bool isEndpointUnavailable() const override { return !ApiService::isEndpointSettled(); }
    // The QPointer turns null when the provider is destroyed, so this then answers false instead
    // of reaching a dead object.
    bool hasSession() const override { return provider_ && provider_->hasSession(); }

    QCoro::Task<void> startLandingSequence() override { return ApiService::instance().runStartupSequence().get(); }
    QCoro::Task<void> forceStartupSequence() override {
        return ApiService::instance().runStartupSequence(true).get();
    }
    QCoro::Task<bool> checkAuthStatus(bool) override { co_return hasSession(); }
    QCoro::Task<bool> createGuestAccount() override { co_return false; }
    QCoro::Task<void> loadShopData() override { co_return; }

private:
    QPointer<ApiProvider> provider_;
    // Fixed at construction: hasProvider() stays true even after provider_ has become null.
    bool hadProvider_;
};

LandingServicesFactory& factorySlot() {
    // Built on first use, so a factory can be installed even during static initialisation.
    static LandingServicesFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<LandingServices> makeLandingServices(ApiProvider* provider) {
    // An empty std::function tests false, which is how a null factory leads to the default.
    if (factorySlot()) return factorySlot()(provider);
    return makeDefaultLandingServices(provider);
}

std::unique_ptr<LandingServices> makeDefaultLandingServices(ApiProvider* provider) {
    return std::make_unique<ApiLandingServices>(provider);
}

void setLandingServicesFactory(LandingServicesFactory factory) { factorySlot() = std::move(factory); }

}  // namespace app

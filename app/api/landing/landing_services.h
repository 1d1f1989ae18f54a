#pragma once
// What the landing page asks of the API layer: the provider's session state and
// operations, and the shared start-up sequence. The page reaches them only
// through this interface, made for the provider found above it (or none).
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace app {

class ApiProvider;

class LandingServices {
public:
    virtual ~LandingServices() = default;

    // A provider was found above the page.
    virtual bool hasProvider() const = 0;
    // The session came from storage at launch, with a token and a user.
    virtual bool hasRestoredSession() const = 0;
    // No settled endpoint (discovery failed or no base URL).
    virtual bool isEndpointUnavailable() const = 0;
    // A user record and a token are held.
    virtual bool hasSession() const = 0;

    // The provider's rerun of the start-up sequence, else the sequence itself.
    virtual QCoro::Task<void> startLandingSequence() = 0;
    // A forced run of the start-up sequence (joins one in progress).
    virtual QCoro::Task<void> forceStartupSequence() = 0;
    virtual QCoro::Task<bool> checkAuthStatus(bool fast) = 0;
    // The silent guest account; true when made or held back on purpose.
    virtual QCoro::Task<bool> createGuestAccount() = 0;
    // The plans and bonuses.
    virtual QCoro::Task<void> loadShopData() = 0;
};

using LandingServicesFactory = std::function<std::unique_ptr<LandingServices>(ApiProvider* provider)>;

// The services for a page; tests install their own factory (nullptr: the default).
std::unique_ptr<LandingServices> makeLandingServices(ApiProvider* provider);
std::unique_ptr<LandingServices> makeDefaultLandingServices(ApiProvider* provider);
void setLandingServicesFactory(LandingServicesFactory factory);

}  // namespace app

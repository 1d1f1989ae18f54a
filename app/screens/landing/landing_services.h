#pragma once
// What the landing page asks of the API layer: the provider's session state and
// operations, and the shared start-up sequence. The page reaches them only
// through this interface, which the app entry makes and hands to its context.
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

namespace app {

class ApiProvider;
class SessionTunnel;
class ShopLoads;

class LandingServices {
public:
    virtual ~LandingServices() = default;

    // The services stand on an ApiProvider.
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

// The services over the process's ApiService and `provider` (none: the start-up
// sequence alone); a sign-in first stops the tunnel through `tunnel`; the plans
// and bonuses come from `shop` (none: nothing to load).
std::unique_ptr<LandingServices> makeApiLandingServices(ApiProvider* provider, SessionTunnel* tunnel,
                                                        ShopLoads* shop = nullptr);

}  // namespace app

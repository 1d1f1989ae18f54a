#pragma once
// What the connect road and the failure report ask of the account side (the
// app-wide ApiProvider): the session and membership tests, the membership
// refresh, the tunnel configuration and the support ticket. The app entry hands
// the dashboard one, so it depends on nothing else of the provider.
#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

class ConnectAccount {
public:
    virtual ~ConnectAccount() = default;

    virtual bool hasSession() const = 0;
    virtual bool isMember() const = 0;
    virtual bool isMembershipLapsed() const = 0;
    virtual bool isCachedMembershipExpired() const = 0;
    virtual std::optional<std::string> membershipExpiryText() const = 0;
    // The user record's "email", none when signed out or absent.
    virtual std::optional<std::string> userEmail() const = 0;

    // May throw; the connect goes on when it does.
    virtual QCoro::Task<void> refreshMembership() = 0;
    virtual QCoro::Task<std::optional<std::string>> getTunnelConfig() = 0;
    // `store` off: the text is not written to the settings store.
    virtual QCoro::Task<std::optional<std::string>> fetchTunnelConfig(bool store) = 0;
    virtual QCoro::Task<void> saveTunnelConfig(std::string text) = 0;
    // The created ticket; throws with the server's message when it was refused.
    virtual QCoro::Task<base::Json> submitSupportTicket(std::string subject, std::string content) = 0;
};

}  // namespace app

#pragma once
// The system VPN profile the host uses, this packaging's: found among the
// application's profiles, refreshed before a start with the current hand-off
// record, or, when there is none, made anew after the leftovers are removed.
//
//   VpnProfile profile(tunnels, packaging.providerBundleId, "Kestrune");
//   if (auto failure = co_await profile.ensureServiceManager(handoff)) ...;   // else current() holds it
#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/netext/profile.h"
#include "platform/netext/tunnel_service.h"

namespace host {

class VpnProfile : public QObject {
    Q_OBJECT
public:
    using Error = platform::netext::Error;

    // `providerBundleId` tells this packaging's profiles; `displayName` is the
    // description a refreshed or new profile carries.
    VpnProfile(std::shared_ptr<platform::netext::TunnelService> tunnels, std::string providerBundleId,
               std::string displayName, QObject* parent = nullptr);

    // The profile in use, when one is known.
    const std::optional<platform::netext::Profile>& current() const { return current_; }
    void adopt(std::optional<platform::netext::Profile> profile) { current_ = std::move(profile); }

    bool matches(const platform::netext::Profile& profile) const;
    // The first of `profiles`, in the system's order, that is this packaging's.
    std::optional<platform::netext::Profile> firstMatching(
        const std::vector<platform::netext::Profile>& profiles) const;

    // Readies the profile for a start, with `handoff` as its provider
    // configuration (none: the one the system keeps stays); on success current()
    // holds it.
    QCoro::Task<std::optional<Error>> ensureServiceManager(std::optional<base::Json> handoff);

signals:
    // The profile in use was deleted outside the host; its connection is no
    // longer to be followed.
    void vanished();

private:
    QCoro::Task<std::optional<Error>> proceedWithManagerCleanupAndCreation(
        std::vector<platform::netext::Profile> managers, std::optional<base::Json> handoff);
    QCoro::Task<std::optional<Error>> createServiceManager(std::optional<base::Json> handoff);

    std::shared_ptr<platform::netext::TunnelService> tunnels_;
    std::string providerBundleId_;
    std::string displayName_;
    std::optional<platform::netext::Profile> current_;
};

}  // namespace host

#pragma once
// The system VPN service as the host application sees it: the application's
// profiles, their connections' status with change notifications, tunnel start
// and stop, provider messages and the last disconnect error.
//
// Everything runs on the Qt event loop of the caller: completions are QCoro
// tasks that resume there, never inside the call, and statusDidChange is
// emitted there. No call waits for ever: when the service's link closes, every
// call in flight ends with an error.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/netext/error.h"
#include "platform/netext/profile.h"

namespace platform::netext {

class TunnelService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TunnelService() override = default;

    // Every profile of the application, in the service's order.
    virtual QCoro::Task<Outcome<std::vector<Profile>>> loadAllProfiles() = 0;
    // One profile as stored now; an error when it has been removed.
    virtual QCoro::Task<Outcome<Profile>> loadProfile(std::string profileId) = 0;
    // Stores the profile (a new one when its id is empty) and answers it with its id.
    virtual QCoro::Task<Outcome<Profile>> saveProfile(Profile profile) = 0;
    // Removes the profile; a running tunnel of it is stopped.
    virtual QCoro::Task<std::optional<Error>> removeProfile(std::string profileId) = 0;

    // The last known status of the profile's connection: Invalid for a profile
    // this host has not seen, or one that was removed.
    virtual VpnStatus status(const std::string& profileId) const = 0;

    // Answers once the service has accepted the start (status Connecting), or with
    // the refusal. The tunnel's own failure shows later as Disconnected with a
    // last disconnect error.
    virtual QCoro::Task<std::optional<Error>> startTunnel(std::string profileId, base::Json options) = 0;
    // Asks the running tunnel to stop; the status notifications report the stop.
    virtual void stopTunnel(std::string profileId) = 0;
    // Sends bytes to the running provider; the answer is its reply, nullopt when it
    // gave none. An error when no tunnel runs or the link closed.
    virtual QCoro::Task<Outcome<std::optional<std::string>>> sendProviderMessage(std::string profileId,
                                                                                 std::string message) = 0;
    // The error that ended the profile's latest tunnel, nullopt after a clean stop.
    virtual QCoro::Task<Outcome<std::optional<Error>>> fetchLastDisconnectError(std::string profileId) = 0;

signals:
    // The status of the profile's connection changed; read it with status().
    void statusDidChange(const QString& profileId);
};

}  // namespace platform::netext

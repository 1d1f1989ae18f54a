#pragma once
// The tunnel starts App asks for, served one after the other so that two never
// make two profiles. A start activates the extension, readies the profile,
// stores the configuration, clears a stale status, lets a stale connection go
// down and then asks the system to start the tunnel with the hand-off record.
//
//   StartQueue starts({tunnels, activation, profile, config, handoff});
//   starts.startVPN(config, std::move(result));   // answers true or a channel error
#include <QCoro/QCoroTask>
#include <QObject>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/timers.h"
#include "platform/netext/tunnel_service.h"
#include "platform/toolkit/method_channel.h"

namespace host {

class ConfigStore;
class SysextActivation;
class VpnProfile;

class StartQueue : public QObject {
    Q_OBJECT
public:
    struct Parts {
        std::shared_ptr<platform::netext::TunnelService> tunnels;
        SysextActivation& activation;
        VpnProfile& profile;
        const ConfigStore& config;
        // The system-extension packaging hands the configuration to the tunnel
        // with the start and the profile.
        bool handoff = false;
    };

    explicit StartQueue(Parts parts, QObject* parent = nullptr);
    // Starts still waiting are answered "NO_BRIDGE" rather than left without an answer.
    ~StartQueue() override;

    void startVPN(std::string config, platform::toolkit::MethodResult result);

signals:
    // The start has the profile it will start: its connection is the one to follow.
    void profileReady();

private:
    struct QueuedStart {
        std::string config;
        platform::toolkit::MethodResult result;
    };

    void serveNextStart();
    QCoro::Task<void> startVPNWithManager(std::string config, platform::toolkit::MethodResult result);
    QCoro::Task<void> waitForDisconnected(std::string profileId, base::Millis timeout);
    QCoro::Task<void> doStartTunnel(std::string profileId, platform::toolkit::MethodResult result);
    void startSucceeded(const platform::toolkit::MethodResult& result);
    void startFailed(const platform::toolkit::MethodResult& result, std::string code, std::string message);
    std::optional<base::Json> makeHandoff(const std::string& config) const;

    Parts parts_;
    // The record of the start being served.
    std::optional<base::Json> pendingHandoff_;
    std::deque<QueuedStart> queuedStarts_;
    // The start being served while it waits for the extension's activation.
    std::optional<platform::toolkit::MethodResult> activating_;
    bool startInProgress_ = false;
};

}  // namespace host

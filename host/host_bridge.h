#pragma once
// The one object through which App reaches the host: the core method channel,
// the status event channel, the system VPN profile behind them and the
// activation of the embedded tunnel extension.
//
//   HostBridge bridge(MainBundle::current(), tunnels);
//   bridge.setup(engine.messenger());   // before App runs
//
// Everything runs on the Qt event loop's thread; nothing is locked.
#include "base/json.h"
#include "base/timers.h"
#include "host/log_relay.h"
#include "host/main_bundle.h"
#include "host/user_notifier.h"
#include "platform/netext/profile.h"
#include "platform/netext/tunnel_service.h"
#include "platform/sysext/activation_request.h"
#include "platform/toolkit/event_channel.h"
#include "platform/toolkit/method_channel.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class HostBridge : public QObject, public platform::sysext::ActivationDelegate {
    Q_OBJECT
public:
    static constexpr const char* kConfigKey = "com.dravick.kestrune.config";
    static constexpr const char* kStatusKey = "com.dravick.kestrune.status";
    static constexpr const char* kActivatedOnceKey = "com.dravick.kestrune.sysex.activatedOnce";

    using ActivationError = platform::sysext::ActivationError;
    using ActivationCompletion = std::function<void(const std::optional<ActivationError>&)>;

    HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels, QObject* parent = nullptr);
    HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels, Desktop desktop,
               QObject* parent = nullptr);
    ~HostBridge() override;

    // Opens the channels on the host's end of the messenger, starts looking for
    // an existing VPN profile and, once an activation has succeeded before,
    // asks for it again.
    void setup(platform::toolkit::BinaryMessenger& messenger);

    const Packaging& packaging() const;
    std::string vpnDisplayName() const;
    std::string sysexDisplayName() const;
    // The profile in use, when one is known.
    const std::optional<platform::netext::Profile>& vpnManager() const { return vpnManager_; }

    void handleCoreMethodCall(const platform::toolkit::MethodCall& call, platform::toolkit::MethodResult result);

    // The status event to the listener, when a profile is known.
    void sendStatusUpdate();

    // Calls `completion` once: without an error when the tunnel extension is (or
    // need not be) active. One request is in flight at a time; callers that come
    // meanwhile wait for it and are answered in the order they came.
    void ensureSystemExtensionActivated(ActivationCompletion completion);

    // The system's answers about the activation request.
    platform::sysext::ReplacementAction actionForReplacingExtension(
        platform::sysext::ActivationRequest& request, const platform::sysext::ExtensionProperties& existing,
        const platform::sysext::ExtensionProperties& replacement) override;
    void requestNeedsUserApproval(platform::sysext::ActivationRequest& request) override;
    void requestDidFinishWithResult(platform::sysext::ActivationRequest& request,
                                    platform::sysext::ActivationResult result) override;
    void requestDidFailWithError(platform::sysext::ActivationRequest& request, const ActivationError& error) override;

private:
    struct QueuedStart {
        std::string config;
        platform::toolkit::MethodResult result;
    };
    using Error = platform::netext::Error;

    QCoro::Task<void> initializeExistingManager();
    QCoro::Task<void> getStatus(platform::toolkit::MethodResult result);

    // The start road behind startOstrel, one start at a time.
    void startVPN(std::string config, platform::toolkit::MethodResult result);
    void serveNextStart();
    QCoro::Task<void> startVPNWithManager(std::string config, platform::toolkit::MethodResult result);
    QCoro::Task<void> waitForDisconnected(std::string profileId, base::Millis timeout);
    QCoro::Task<void> doStartTunnel(std::string profileId, platform::toolkit::MethodResult result);
    void startSucceeded(const platform::toolkit::MethodResult& result);
    void startFailed(const platform::toolkit::MethodResult& result, std::string code, std::string message);
    void stopVPN(platform::toolkit::MethodResult result);

    // The VPN profile: found, refreshed or made anew; on success vpnManager_ holds it.
    QCoro::Task<std::optional<Error>> ensureServiceManager();
    QCoro::Task<std::optional<Error>> proceedWithManagerCleanupAndCreation(std::vector<platform::netext::Profile> managers);
    QCoro::Task<std::optional<Error>> createServiceManager();
    std::optional<base::Json> makeHandoff(const std::string& config) const;
    void storeConfiguration(const std::string& config);
    void storeStoppedStatus();

    bool matches(const platform::netext::Profile& profile) const;
    // The first of `profiles`, in the system's order, that is this packaging's.
    std::optional<platform::netext::Profile> firstMatching(const std::vector<platform::netext::Profile>& profiles) const;
    void adopt(std::optional<platform::netext::Profile> profile);
    void observeVPNStatus();
    void validateAndClearStaleStatus();
    // Status changes while nobody listens still reach the log relay.
    void updateLogRelay(platform::netext::VpnStatus status);
    void pullProviderLog();
    QCoro::Task<void> pullProviderLogOnce(std::string profileId, std::string message, std::uint64_t run);
    void appendToUserLog(const std::vector<std::string>& lines) const;
    void appendLastDisconnectError();
    QCoro::Task<void> appendLastDisconnectErrorOf(std::string profileId);

    void finishSysexWaiters(const std::optional<ActivationError>& error);
    void armSysexApprovalTimer();
    void guideUserToApproveSystemExtension();
    void presentSysexNotice(const std::string& title, const std::string& message);
    static void logLaunchActivationFailure(const std::optional<ActivationError>& error);

    void getLogFilePath(platform::toolkit::MethodResult result) const;
    void getRuleSetDir(platform::toolkit::MethodResult result) const;
    std::optional<std::filesystem::path> container() const;

    const std::string channelName_ = "com.dravick.kestrune/core";
    const std::string eventChannelName_ = "com.dravick.kestrune/status";
    std::optional<platform::toolkit::MethodChannel> methodChannel_;
    std::optional<platform::toolkit::EventChannel> eventChannel_;
    std::optional<platform::toolkit::EventSink> eventSink_;
    std::optional<platform::netext::Profile> vpnManager_;
    QMetaObject::Connection statusObserver_;
    std::shared_ptr<platform::sysext::ActivationRequest> sysexRequest_;
    std::vector<ActivationCompletion> sysexWaiters_;
    bool sysexActivated_ = false;
    bool sysexAwaitingApproval_ = false;
    base::TimerHandle sysexApprovalTimer_;
    std::optional<base::Json> pendingHandoff_;
    // Overlapping starts wait here, so that two never create two profiles.
    std::deque<QueuedStart> queuedStarts_;
    bool startInProgress_ = false;
    // The extension's log relay: the pull timer exists while a tunnel runs; the
    // cursor is where the next pull asks from; one pull is in flight at most;
    // the run number tells a reply of an earlier run from one of the current.
    base::TimerHandle logRelayTimer_;
    std::int64_t logRelayCursor_ = 0;
    bool logRelayBusy_ = false;
    int logRelayLastStatus_ = 0;
    std::uint64_t logRelayRun_ = 0;
    // Set while the destructor runs: pending completions answer "bridge gone".
    bool gone_ = false;

    MainBundle bundle_;
    std::shared_ptr<platform::netext::TunnelService> tunnels_;
    Desktop desktop_;
    mutable std::optional<Packaging> packaging_;
};

}  // namespace host

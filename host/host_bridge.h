#pragma once
// The one object through which App reaches the host: the core method channel,
// the status event channel and the system VPN profile behind them.
//
//   HostBridge bridge(MainBundle::current(), tunnels);
//   bridge.setup(engine.messenger());   // before App runs
//
// Everything runs on the Qt event loop's thread; nothing is locked.
#include "host/main_bundle.h"
#include "platform/netext/profile.h"
#include "platform/netext/tunnel_service.h"
#include "platform/toolkit/event_channel.h"
#include "platform/toolkit/method_channel.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace host {

class HostBridge : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kConfigKey = "com.dravick.kestrune.config";
    static constexpr const char* kStatusKey = "com.dravick.kestrune.status";

    HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels, QObject* parent = nullptr);
    ~HostBridge() override;

    // Opens the channels on the host's end of the messenger and starts looking for
    // an existing VPN profile.
    void setup(platform::toolkit::BinaryMessenger& messenger);

    const Packaging& packaging() const;
    // The profile in use, when one is known.
    const std::optional<platform::netext::Profile>& vpnManager() const { return vpnManager_; }

    void handleCoreMethodCall(const platform::toolkit::MethodCall& call, platform::toolkit::MethodResult result);

    // The status event to the listener, when a profile is known.
    void sendStatusUpdate();

private:
    QCoro::Task<void> initializeExistingManager();
    QCoro::Task<void> getStatus(platform::toolkit::MethodResult result);
    // The tunnel start and stop behind startOstrel and stopOstrel.
    void startVPN(std::string config, platform::toolkit::MethodResult result);
    void stopVPN(platform::toolkit::MethodResult result);

    bool matches(const platform::netext::Profile& profile) const;
    void adopt(std::optional<platform::netext::Profile> profile);
    void observeVPNStatus();
    void validateAndClearStaleStatus();
    // Status changes while nobody listens still reach the log relay.
    void updateLogRelay(platform::netext::VpnStatus status);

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

    MainBundle bundle_;
    std::shared_ptr<platform::netext::TunnelService> tunnels_;
    mutable std::optional<Packaging> packaging_;
};

}  // namespace host

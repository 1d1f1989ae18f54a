#pragma once
// The one object through which App reaches the host: the core method channel,
// whose calls it dispatches, and the parts behind it: the status stream, the
// system VPN profile, the start queue, the configuration store, the activation
// of the embedded tunnel extension and the extension's log relay.
//
//   HostBridge bridge(MainBundle::current(), tunnels);
//   bridge.setup(engine.messenger());   // before App runs
//
// Everything runs on the Qt event loop's thread; nothing is locked.
#include <QCoro/QCoroTask>
#include <QObject>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/config_store.h"
#include "host/main_bundle.h"
#include "host/sysext_activation.h"
#include "host/user_notifier.h"
#include "platform/netext/profile.h"
#include "platform/netext/tunnel_service.h"
#include "platform/toolkit/method_channel.h"

namespace host {

class LogRelay;
class StartQueue;
class StatusStream;
class VpnProfile;

class HostBridge : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kConfigKey = ConfigStore::kConfigKey;
    static constexpr const char* kStatusKey = ConfigStore::kStatusKey;
    static constexpr const char* kActivatedOnceKey = SysextActivation::kActivatedOnceKey;

    HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels,
               QObject* parent = nullptr);
    HostBridge(MainBundle bundle, std::shared_ptr<platform::netext::TunnelService> tunnels, Desktop desktop,
               QObject* parent = nullptr);
    ~HostBridge() override;

    // Opens the channels on the host's end of the messenger, starts looking for
    // an existing VPN profile and, once an activation has succeeded before,
    // asks for it again.
    void setup(platform::toolkit::BinaryMessenger& messenger);

    const Packaging& packaging() const { return packaging_; }
    std::string vpnDisplayName() const;
    std::string sysexDisplayName() const;
    // The profile in use, when one is known.
    const std::optional<platform::netext::Profile>& vpnManager() const;

    void handleCoreMethodCall(const platform::toolkit::MethodCall& call,
                              platform::toolkit::MethodResult result);

    // The status event to the listener, when a profile is known.
    void sendStatusUpdate();

private:
    QCoro::Task<void> initializeExistingManager();
    QCoro::Task<void> getStatus(platform::toolkit::MethodResult result);
    void stopVPN(const platform::toolkit::MethodResult& result);
    void getLogFilePath(const platform::toolkit::MethodResult& result) const;
    void getRuleSetDir(const platform::toolkit::MethodResult& result) const;
    std::optional<std::filesystem::path> container() const;
    // Follows the connection of the profile in use, none when there is none.
    void observeVPNStatus();

    const std::string channelName_ = "com.dravick.kestrune/core";
    MainBundle bundle_;
    std::shared_ptr<platform::netext::TunnelService> tunnels_;
    Packaging packaging_;
    ConfigStore config_;
    std::unique_ptr<VpnProfile> profile_;
    std::unique_ptr<StatusStream> stream_;
    // Only the system-extension packaging relays the extension's log.
    std::unique_ptr<LogRelay> logRelay_;
    std::unique_ptr<SysextActivation> activation_;
    std::unique_ptr<StartQueue> starts_;
    std::optional<platform::toolkit::MethodChannel> methodChannel_;
};

}  // namespace host

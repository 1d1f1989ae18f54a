#pragma once
// The extension side of the system VPN service. An extension subclasses
// TunnelProvider and implements its entries; the system calls them on the
// provider's own thread, one at a time, in the order they came. A completion
// may be called from any thread, once. The calls the provider makes into the
// system (ProviderSystem) are safe from any thread; their answers arrive on a
// thread of the system's, so a provider may block its entry thread waiting for
// one (applyTunnelNetworkSettings does). When the system's link closes, every
// call in flight is answered with an error.
#include <functional>
#include <optional>
#include <string>

#include "platform/netext/error.h"
#include "platform/netext/network_settings.h"
#include "platform/netext/profile.h"

namespace platform::netext {

// What the system offers a running provider.
class ProviderSystem {
public:
    using SettingsCompletion = std::function<void(std::optional<Error>)>;
    virtual ~ProviderSystem() = default;

    // The profile's protocol for the current start (set before startTunnel runs).
    virtual TunnelProviderProtocol protocolConfiguration() const = 0;
    // Applies the settings (nullopt clears them); the completion brings the system's answer.
    virtual void setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                          SettingsCompletion completion) = 0;
    // The tunnel's packet descriptor, -1 until network settings were applied.
    virtual int tunnelFileDescriptor() const = 0;
    // Ends the tunnel from the provider's side; the error becomes the last disconnect error.
    virtual void cancelTunnelWithError(std::optional<Error> error) = 0;
};

class TunnelProvider {
public:
    using StartCompletion = std::function<void(std::optional<Error>)>;
    using Done = std::function<void()>;
    using Reply = std::function<void(std::optional<std::string>)>;
    virtual ~TunnelProvider() = default;

    // --- entries, called by the system
    virtual void startTunnel(base::Json options, StartCompletion completion) = 0;
    virtual void stopTunnel(StopReason reason, Done completion) = 0;
    // The defaults answer at once; their parameters are sinks, which overrides keep.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    virtual void sleep(Done completion) { completion(); }
    virtual void wake() {}
    // A message from the host application; `reply` takes the answer bytes or none.
    virtual void handleAppMessage(std::string /*message*/, Reply reply) { reply(std::nullopt); }
    // NOLINTEND(performance-unnecessary-value-param)

    // --- calls into the system
    void attach(ProviderSystem* system) { system_ = system; }
    ProviderSystem* system() const { return system_; }
    TunnelProviderProtocol protocolConfiguration() const;
    void setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                  ProviderSystem::SettingsCompletion completion);
    // Blocks the calling thread until the system has answered; never call it
    // from a completion the system runs on its own thread.
    std::optional<Error> applyTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings);
    int tunnelFileDescriptor() const;
    void cancelTunnelWithError(std::optional<Error> error);

private:
    ProviderSystem* system_ = nullptr;
};

}  // namespace platform::netext

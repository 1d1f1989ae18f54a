#pragma once
// The in-process fake of what the system offers a provider: no processes, no
// threads of its own. Network settings are recorded and answered at once on
// the calling thread with the scripted outcome; the tunnel descriptor is one
// end of a socket pair whose other end the test can read and write.
#include <mutex>
#include <vector>

#include "platform/netext/tunnel_provider.h"
#include "platform/netext/unix_socket.h"

namespace platform::netext {

// NOLINTNEXTLINE(bugprone-exception-escape): the implicit constructor of a JSON member does not throw
class FakeProviderSystem final : public ProviderSystem {
public:
    void setProtocolConfiguration(TunnelProviderProtocol protocol);
    // The answer to the following setTunnelNetworkSettings calls (nullopt: accepted).
    void setSettingsOutcome(std::optional<Error> error);

    std::vector<std::optional<TunnelNetworkSettings>> appliedSettings() const;
    std::vector<std::optional<Error>> cancels() const;
    // The system's end of the tunnel descriptor, -1 before settings were accepted.
    int tunnelPeer() const;

    TunnelProviderProtocol protocolConfiguration() const override;
    void setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                  SettingsCompletion completion) override;
    int tunnelFileDescriptor() const override;
    void cancelTunnelWithError(std::optional<Error> error) override;

private:
    mutable std::mutex mutex_;  // providers call from their own threads
    TunnelProviderProtocol protocol_;
    std::optional<Error> settingsOutcome_;
    std::vector<std::optional<TunnelNetworkSettings>> applied_;
    std::vector<std::optional<Error>> cancels_;
    UniqueFd tunnel_, peer_;
};

}  // namespace platform::netext

#pragma once
// The real extension side: serves a TunnelProvider over the link netextd left
// at descriptor 3 when it launched this process. Nothing else can reach the
// provider: the link is inherited, never looked up by a path.
//
// Threads: run() reads the link on the calling thread; the provider's entries
// run on one SerialQueue thread; answers to the provider's calls are delivered
// on the reading thread.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "platform/netext/frame_codec.h"
#include "platform/netext/serial_queue.h"
#include "platform/netext/tunnel_provider.h"
#include "platform/netext/unix_socket.h"

namespace platform::netext {

inline constexpr int kInheritedLinkFd = 3;

class ProviderRuntime final : public ProviderSystem {
public:
    ProviderRuntime(TunnelProvider& provider, UniqueFd link);
    ~ProviderRuntime() override;

    // Serves until netextd closes the link (the end of this tunnel run), then
    // fails the calls in flight, lets running entries finish and returns 0.
    int run();

    TunnelProviderProtocol protocolConfiguration() const override;
    void setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                  SettingsCompletion completion) override;
    int tunnelFileDescriptor() const override;
    void cancelTunnelWithError(std::optional<Error> error) override;

private:
    void dispatch(const base::Json& message);
    void answered(const base::Json& reply);
    bool send(const base::Json& message);
    void reply(std::int64_t id, base::Json body);

    TunnelProvider& provider_;
    UniqueFd link_;
    SerialQueue entries_;

    mutable std::mutex mutex_;  // guards everything below and the writes to the link
    bool closed_ = false;
    TunnelProviderProtocol protocol_;
    UniqueFd tunnel_;
    std::deque<UniqueFd> arrivedFds_;
    std::map<std::int64_t, SettingsCompletion> pending_;
    std::int64_t nextId_ = 1;
};

}  // namespace platform::netext

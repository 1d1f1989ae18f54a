#pragma once
// The packet-tunnel provider of Sluiceway: takes the host's hand-off, sets up
// the tunnel core and starts its service in up to 10 attempts, applying the
// core's network settings on the way; stops, sleeps and wakes the service and
// answers the host's log pulls.
//
// The system calls the entries one at a time on its entry thread. A start runs
// on a thread of its own (applying network settings blocks it until the
// system answers), so a stop can arrive meanwhile: it cancels the start and
// waits for it before it closes anything.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "extension/provider_environment.h"
#include "extension/system_extension_handoff.h"
#include "platform/netext/tunnel_provider.h"

namespace extension {

class ServicePlatformInterface;

class PacketTunnelProvider final : public platform::netext::TunnelProvider {
public:
    static constexpr int kAttempts = 10;
    static constexpr std::chrono::milliseconds kWaitStep{500};  // the wait after attempt n is n times this

    explicit PacketTunnelProvider(ProviderEnvironment environment);
    ~PacketTunnelProvider() override;

    void startTunnel(base::Json options, StartCompletion completion) override;
    void stopTunnel(platform::netext::StopReason reason, Done completion) override;
    void sleep(Done completion) override;
    void wake() override;
    void handleAppMessage(std::string message, Reply reply) override;

    // A core log line at DEBUG or TRACE, after an optional leading colour code.
    static bool isVerboseEngineLine(std::string_view line);

    std::int64_t serviceID() const;

private:
    std::optional<platform::netext::Error> prepareAndStart(
        const std::optional<SystemExtensionHandoff>& handoff, AttemptWaits& waits);
    std::optional<platform::netext::Error> startService(const std::optional<SystemExtensionHandoff>& handoff,
                                                        ServicePlatformInterface& platformInterface,
                                                        AttemptWaits& waits);
    void cancelStartTask();
    void storeStatus(const char* status);

    const ProviderEnvironment environment_;

    mutable std::mutex mutex_;  // the fields below; shared by the entry thread and the start task
    std::int64_t serviceID_ = 0;
    std::shared_ptr<ServicePlatformInterface> platformInterface_;
    std::optional<SystemExtensionHandoff> handoff_;
    std::shared_ptr<AttemptWaits> startWaits_;  // of the running start task

    std::thread startTask_;  // touched on the entry thread only
};

}  // namespace extension

#pragma once
// The object behind the core's callback record: forwards the core's log to the
// file log, runs the default-interface monitor for the core and sets up the
// tunnel's network settings for a start attempt.
//
// The C callbacks carry no context; they reach the most recently created
// object through current(). The core calls them on threads of its own, path
// updates arrive on the monitor's thread, so the monitor and the provider
// link are guarded. The object cancels its monitor before it goes, and a
// callback holds it alive while it runs, so the record outlives every caller.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/ostrel/libostrel.h"
#include "platform/system/path_monitor/path_monitor.h"

namespace platform::netext {
class TunnelProvider;
}

namespace extension {

class ServicePlatformInterface {
public:
    // Creates the object for a provider and makes it current().
    static std::shared_ptr<ServicePlatformInterface> create(platform::netext::TunnelProvider* provider,
                                                            platform::PathMonitorFactory pathMonitors);
    static std::shared_ptr<ServicePlatformInterface> current();
    ~ServicePlatformInterface();
    ServicePlatformInterface(const ServicePlatformInterface&) = delete;
    ServicePlatformInterface& operator=(const ServicePlatformInterface&) = delete;

    const PlatformInterface* record() const { return &struct_; }

    void writeLog(std::string_view text);
    // Replaces (and cancels) a running monitor; gives 0.
    std::int32_t startInterfaceMonitor(std::int64_t serviceID);
    // Cancels and drops the monitor when there is one.
    void stopInterfaceMonitor();
    void pushDefaultInterface(std::int64_t serviceID, const platform::NetworkPath& path);

    // Applies the tunnel options as network settings (blocking until the system
    // answered) and gives the tunnel descriptor, or -1 after one log line.
    std::int32_t setUpTunnel(const std::string& tunnelOptionsJson);

    // The provider is gone: core log lines are dropped from now on.
    void detachProvider();

private:
    ServicePlatformInterface(platform::netext::TunnelProvider* provider,
                             platform::PathMonitorFactory pathMonitors);
    platform::netext::TunnelProvider* provider() const;

    mutable std::mutex mutex_;  // provider_ and nwMonitor_
    platform::netext::TunnelProvider* provider_;
    std::unique_ptr<platform::PathMonitor> nwMonitor_;
    const platform::PathMonitorFactory pathMonitors_;
    PlatformInterface struct_{};
};

}  // namespace extension

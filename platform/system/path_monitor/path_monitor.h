#pragma once
// The network path as a tunnel needs it: whether there is a usable network,
// its cost flags, and the interfaces that can carry traffic, the preferred
// (default-route) one first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class PathStatus { Satisfied, Unsatisfied };

struct NetworkInterface {
    std::string name;
    std::uint32_t index = 0;
    bool operator==(const NetworkInterface&) const = default;
};

struct NetworkPath {
    PathStatus status = PathStatus::Unsatisfied;
    bool isExpensive = false;
    bool isConstrained = false;
    std::vector<NetworkInterface> availableInterfaces;  // preferred first
    bool operator==(const NetworkPath&) const = default;
};

class PathMonitor {
public:
    using UpdateHandler = std::function<void(const NetworkPath&)>;
    virtual ~PathMonitor() = default;  // implementations cancel

    // Delivers the current path, then every change, on a thread of the monitor's.
    // Call it once.
    virtual void start(UpdateHandler handler) = 0;
    // Once it returns no handler runs any more. Safe to call twice; never call it
    // from inside the handler.
    virtual void cancel() = 0;
};

using PathMonitorFactory = std::function<std::unique_ptr<PathMonitor>()>;

// One default route as rtnetlink reports it.
struct DefaultRoute {
    std::uint32_t interfaceIndex = 0;
    std::uint32_t metric = 0;
    bool ipv6 = false;
};

struct LinkState {
    std::uint32_t index = 0;
    std::string name;
    bool usable = false;  // up and with a carrier
};

// The path those routes and links give: the interfaces of the default routes
// whose link is usable, lowest metric first (IPv4 before IPv6 on a tie), each
// once; unsatisfied when there is none. Linux tells neither cost flag, so both stay false.
NetworkPath pathFromRoutes(std::vector<DefaultRoute> routes, const std::vector<LinkState>& links);

}  // namespace platform

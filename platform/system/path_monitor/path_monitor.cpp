/*
 * Ranks the default routes, then keeps those whose link is known, usable and named, and derives
 * the status from what remains. It holds no state, so equal inputs give equal paths.
 */
#include "platform/system/path_monitor/path_monitor.h"

#include <algorithm>

namespace platform {

NetworkPath pathFromRoutes(std::vector<DefaultRoute> routes, const std::vector<LinkState>& links) {
    std::stable_sort(routes.begin(), routes.end(), [](const DefaultRoute& a, const DefaultRoute& b) {
        if (a.metric != b.metric) return a.metric < b.metric;
        return !a.ipv6 && b.ipv6;
    });
    NetworkPath path;
    for (const DefaultRoute& route : routes) {
        const auto link = std::find_if(links.begin(), links.end(),
                                       [&](const LinkState& l) { return l.index == route.interfaceIndex; });
        if (link == links.end() || !link->usable || link->name.empty()) continue;
        NetworkInterface candidate{link->name, link->index};
        // An interface with both an IPv4 and an IPv6 route is found here the second time, so it
        // keeps the place of its better route.
        if (std::find(path.availableInterfaces.begin(), path.availableInterfaces.end(), candidate) ==
            path.availableInterfaces.end())
            path.availableInterfaces.push_back(std::move(candidate));
    }
    path.status = path.availableInterfaces.empty() ? PathStatus::Unsatisfied : PathStatus::Satisfied;
    return path;
}

}  // namespace platform

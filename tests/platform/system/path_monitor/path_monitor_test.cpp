// The default path from the route and link tables, and the rtnetlink monitor
// on this machine's real tables.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/system/path_monitor/fake_path_monitor.h"
#include "platform/system/path_monitor/netlink_path_monitor.h"
#include "tests/support/wait.h"

namespace {

using namespace platform;

TEST(PathFromRoutes, PreferredUsableInterfacesFirst) {
    // Each link is an index, a name and whether it is up. Index 9, used by a route below, is
    // deliberately absent from the table.
    const std::vector<LinkState> links = {
        {1, "lo", false}, {2, "eth0", true}, {3, "wlan0", true}, {4, "wwan0", false}, {5, "", true}};
    struct Case {
        std::vector<DefaultRoute> routes;
        std::vector<NetworkInterface> expected;
    };
    // A route is an interface index, a metric and whether it is IPv6; the lower metric comes
    // first. In the tie case wlan0 leads through its route at 50, eth0 follows at 100 over IPv4,
    // and wlan0's IPv6 route at 100 is dropped as a repeat.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{2, 100, false}}, {{"eth0", 2}}},
        {{{3, 600, false}, {2, 100, false}}, {{"eth0", 2}, {"wlan0", 3}}},
        // A tie goes to IPv4; an interface appears once.
        {{{3, 100, true}, {2, 100, false}, {3, 50, false}}, {{"wlan0", 3}, {"eth0", 2}}},
        // Links that are down, unknown or nameless carry nothing.
        {{{4, 0, false}, {9, 0, false}, {5, 0, false}}, {}},
        {{{4, 0, false}, {3, 700, true}}, {{"wlan0", 3}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const NetworkPath path = pathFromRoutes(cases[i].routes, links);
        EXPECT_EQ(path.availableInterfaces, cases[i].expected);
        EXPECT_EQ(path.status, cases[i].expected.empty() ? PathStatus::Unsatisfied : PathStatus::Satisfied);
        EXPECT_FALSE(path.isExpensive);
        EXPECT_FALSE(path.isConstrained);
    }
}

TEST(NetlinkPathMonitor, ReportsTheCurrentPathUntilCancelled) {
    // The callback may run on another thread, so the list is reached under the mutex. The callback
    // also holds a shared pointer to it and can't outlive the data.
    struct Seen {
        std::mutex mutex;
        std::vector<NetworkPath> paths;
        std::size_t count() {
            std::lock_guard lock(mutex);
            return paths.size();
        }
    };
    auto seen = std::make_shared<Seen>();
    auto monitor = makeNetlinkPathMonitor();
    monitor->start([seen](const NetworkPath& path) {
        std::lock_guard lock(seen->mutex);
        seen->paths.push_back(path);
    });
    // The first report must come without any change in the network, as the test makes none.
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen->count() >= 1; }));
    {
        std::lock_guard lock(seen->mutex);
        const NetworkPath& first = seen->paths.front();
        // Stated as an equivalence, so it holds on a machine with a network and on one without.
        EXPECT_EQ(first.status == PathStatus::Satisfied, !first.availableInterfaces.empty());
        for (const auto& i : first.availableInterfaces) {
            EXPECT_FALSE(i.name.empty());
            EXPECT_GT(i.index, 0u);
        }
    }
    monitor->cancel();
    // Counted once cancel() has returned. A second cancel and the destruction of the monitor must
    // add no report.
    const std::size_t after = seen->count();
    monitor->cancel();
    monitor.reset();
    EXPECT_EQ(seen->count(), after);

    // Cancelled before it started: it never reports.
    auto idle = makeNetlinkPathMonitor();
    idle->cancel();
    idle->start([seen](const NetworkPath&) { ADD_FAILURE() << "reported after cancel"; });
}

// push() returns how many monitors it reached. Cancelling one and destroying the other both end
// delivery, giving 2, 1 and 0, while created() still counts both.
TEST(FakePathMonitors, DeliverToRunningMonitorsOnly) {
    FakePathMonitors monitors;
    auto factory = monitors.factory();
    int a = 0, b = 0;
    auto first = factory();
    auto second = factory();
    first->start([&](const NetworkPath&) { ++a; });
    second->start([&](const NetworkPath&) { ++b; });
    EXPECT_EQ(monitors.push(NetworkPath{}), 2);
    second->cancel();
    EXPECT_EQ(monitors.push(NetworkPath{}), 1);
    first.reset();
    EXPECT_EQ(monitors.push(NetworkPath{}), 0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(monitors.created(), 2);
    EXPECT_EQ(monitors.running(), 0);
}

}  // namespace

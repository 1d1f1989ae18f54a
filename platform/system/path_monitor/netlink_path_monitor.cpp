/*
 * Watches the kernel's links and routes over netlink and reports the network path derived from
 * them when it changes. Each started monitor has a thread that waits on a socket subscribed to
 * change notifications and on an eventfd that cancel() writes to. Notifications serve only as a
 * signal: their content is dropped and the tables are read anew through a second socket, which
 * keeps answers and notifications apart. A monitor runs once, from start() to cancel(), and the
 * destructor cancels too.
 */
#include "platform/system/path_monitor/netlink_path_monitor.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

namespace {

// Closes its descriptor at the end of the scope; a negative number stands for none. Copies are
// barred because two owners would close the same descriptor twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// groups selects the notifications the socket receives; with 0 it gets just the answers to its own
// requests.
int openRouteSocket(std::uint32_t groups) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends one dump request and hands every answer message to `each`; false when
// the dump failed or was cut short.
template <typename Each>
bool dump(int fd, std::uint16_t type, std::uint8_t family, std::uint32_t sequence, Each each) {
    struct {
        nlmsghdr header;
        rtgenmsg body;
    } request{};
    // The length covers the 16-byte header and the 1-byte body, 17 in all, and leaves out the
    // padding that rounds the struct up to 20.
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    request.body.rtgen_family = family;
    if (::send(fd, &request, request.header.nlmsg_len, 0) < 0) return false;

    alignas(nlmsghdr) char buffer[32768];
    // A dump may span several datagrams with several messages in each, so reading goes on until
    // the kernel sends NLMSG_DONE or an error.
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        int left = static_cast<int>(n);
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
            // Answers to an earlier dump that was given up may still be queued; their number
            // differs, so they are passed over.
            if (h->nlmsg_seq != sequence) continue;
            if (h->nlmsg_type == NLMSG_DONE) return true;
            if (h->nlmsg_type == NLMSG_ERROR) return false;
            each(h);
        }
    }
}

std::vector<LinkState> readLinks(int fd, std::uint32_t sequence) {
    std::vector<LinkState> links;
    dump(fd, RTM_GETLINK, AF_UNSPEC, sequence, [&](nlmsghdr* h) {
        if (h->nlmsg_type != RTM_NEWLINK) return;
        auto* info = static_cast<ifinfomsg*>(NLMSG_DATA(h));
        LinkState link;
        link.index = static_cast<std::uint32_t>(info->ifi_index);
        // IFF_UP says the interface is enabled, IFF_RUNNING that its link works: an unplugged
        // cable can leave the first set without the second.
        link.usable = (info->ifi_flags & IFF_UP) && (info->ifi_flags & IFF_RUNNING) &&
                      !(info->ifi_flags & IFF_LOOPBACK);
        int left = static_cast<int>(IFLA_PAYLOAD(h));
        // The name's length is bounded by the attribute's payload, so a missing terminating zero
        // cannot lead the read past it.
        for (auto* a = IFLA_RTA(info); RTA_OK(a, left); a = RTA_NEXT(a, left))
            if (a->rta_type == IFLA_IFNAME)
                link.name.assign(static_cast<const char*>(RTA_DATA(a)),
                                 ::strnlen(static_cast<const char*>(RTA_DATA(a)), RTA_PAYLOAD(a)));
        links.push_back(std::move(link));
    });
    return links;
}

void readDefaultRoutes(int fd, std::uint8_t family, std::uint32_t sequence,
                       std::vector<DefaultRoute>& routes) {
    dump(fd, RTM_GETROUTE, family, sequence, [&](nlmsghdr* h) {
        if (h->nlmsg_type != RTM_NEWROUTE) return;
        auto* route = static_cast<rtmsg*>(NLMSG_DATA(h));
        // A prefix length of 0 matches every destination, which makes this a default route. The
        // type test leaves out unreachable and blackhole entries, which lead nowhere.
        if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST) return;
        // This header field is one byte wide; the RTA_TABLE attribute carries the full number and
        // replaces it when present.
        std::uint32_t table = route->rtm_table;
        std::optional<std::uint32_t> oif;
        std::uint32_t metric = 0;
        int left = static_cast<int>(RTM_PAYLOAD(h));
        for (auto* a = RTM_RTA(route); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
            if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= 4) std::memcpy(&table, RTA_DATA(a), 4);
            if (a->rta_type == RTA_OIF && RTA_PAYLOAD(a) >= 4) {
                std::uint32_t v;
                std::memcpy(&v, RTA_DATA(a), 4);
                oif = v;
            }
            if (a->rta_type == RTA_PRIORITY && RTA_PAYLOAD(a) >= 4) std::memcpy(&metric, RTA_DATA(a), 4);
            // A multipath route lists its interfaces as hops instead of one RTA_OIF; the first hop
            // stands for the whole route.
            if (a->rta_type == RTA_MULTIPATH && !oif && RTA_PAYLOAD(a) >= sizeof(rtnexthop)) {
                const auto* hop = static_cast<const rtnexthop*>(RTA_DATA(a));
                oif = static_cast<std::uint32_t>(hop->rtnh_ifindex);
            }
        }
        if (table != RT_TABLE_MAIN || !oif) return;
        routes.push_back(DefaultRoute{*oif, metric, family == AF_INET6});
    });
}

class NetlinkPathMonitor final : public PathMonitor {
public:
    ~NetlinkPathMonitor() override { cancel(); }

    void start(UpdateHandler handler) override {
        std::lock_guard lock(mutex_);
        // A second start() leaves the running thread alone, and a cancelled monitor cannot be
        // started again.
        if (thread_.joinable() || cancelled_) return;
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this, handler = std::move(handler)] { run(handler); });
    }

    void cancel() override {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            // Set under the same lock that start() takes, so a start() that comes later sees it
            // and creates no thread.
            cancelled_ = true;
            if (wake_ >= 0) {
                const std::uint64_t one = 1;
                [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
            }
            // Moved out so that the join happens without the lock: run() takes mutex_ as it
            // begins, and joining while holding it could deadlock.
            thread = std::move(thread_);
        }
        // The handler runs on this thread, so it must not call cancel(): a thread cannot join
        // itself.
        if (thread.joinable()) thread.join();
        std::lock_guard lock(mutex_);
        if (wake_ >= 0) ::close(wake_);
        wake_ = -1;
    }

private:
    NetworkPath currentPath(int fd) {
        const auto links = readLinks(fd, ++sequence_);
        std::vector<DefaultRoute> routes;
        readDefaultRoutes(fd, AF_INET, ++sequence_, routes);
        readDefaultRoutes(fd, AF_INET6, ++sequence_, routes);
        return pathFromRoutes(std::move(routes), links);
    }

    void run(const UpdateHandler& handler) {
        int wake;
        {
            std::lock_guard lock(mutex_);
            wake = wake_;
        }
        // Subscribed before the first read of the tables, so a change that lands between that read
        // and the poll is queued and wakes it.
        Fd events(openRouteSocket(RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE));
        Fd queries(openRouteSocket(0));
        std::optional<NetworkPath> reported;
        bool changed = true;  // the first path is always reported
        for (;;) {
            if (changed && queries.get() >= 0) {
                NetworkPath path = currentPath(queries.get());
                if (!reported || *reported != path) {
                    reported = path;
                    handler(path);
                }
            }
            // Without an event socket only the eventfd is polled: the first path can still be
            // reported, but later changes go unnoticed.
            pollfd fds[2] = {{wake, POLLIN, 0}, {events.get(), POLLIN, 0}};
            const int ready = ::poll(fds, events.get() >= 0 ? 2 : 1, -1);
            if (ready < 0 && errno == EINTR) continue;
            // The eventfd is checked before the notifications, so a cancel ends the thread even
            // when changes are waiting.
            if (ready < 0 || (fds[0].revents & POLLIN)) return;
            changed = false;
            // Drain the burst of notifications; one fresh read of the tables covers them all.
            char buffer[16384];
            for (;;) {
                // MSG_DONTWAIT makes the call return at once when the queue is empty, which ends
                // the drain instead of blocking where cancel() could not wake it.
                const ssize_t n = ::recv(events.get(), buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0 || (n < 0 && (errno == ENOBUFS || errno == EINTR))) {
                    changed = true;  // an overrun lost notifications: read the tables again
                    continue;
                }
                break;
            }
        }
    }

    std::mutex mutex_;
    std::thread thread_;
    int wake_ = -1;
    bool cancelled_ = false;
    // Used only on the monitor's own thread, so it needs no lock.
    std::uint32_t sequence_ = 0;
};

}  // namespace

std::unique_ptr<PathMonitor> makeNetlinkPathMonitor() { return std::make_unique<NetlinkPathMonitor>(); }

}  // namespace platform

/*
 * A background thread scans the process's own open sockets every `checkEvery` and shuts down those
 * that sit idle too long or exceed their address's share. Handlers report from their own threads
 * through requestBegan and requestEnded, which mark a socket busy and restart its idle time. Both
 * sides meet in `seen_` and `busy_`, guarded by `mutex_` and keyed by socket inode. The scan and
 * the shutdowns run outside that lock, so handlers wait only while the decisions are made.
 */
#include "devbackend/connection_guard.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/log.h"

namespace devbackend {

namespace {

constexpr const char* kConnectionGuardTag = "devbackend";

// Identifies a connection by inode because a descriptor number is handed out again as soon as it
// is closed. 0 means "no socket" and also covers a negative or closed fd, for which fstat fails.
std::uint64_t inodeOf(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

int socketPortOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Leaves the port out, so that connections from one address share one key in the per-peer count.
std::string addressOf(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
    return text;
}

struct Accepted {
    int fd;
    std::uint64_t inode;
    std::string peer;
};

// The connected sockets of this process whose local port is the server's: only
// the listening socket owns that port, so these are the ones it accepted.
std::vector<Accepted> acceptedConnections(int localPort) {
    std::vector<Accepted> found;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not descriptor numbers.
        if (end == entry->d_name || *end != '\0') continue;
        const int f = static_cast<int>(fd);
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(f, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
            socketPortOf(local) != localPort)
            continue;
        // The listening socket has the same local port but no peer, so it drops out here.
        if (getpeername(f, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (const std::uint64_t inode = inodeOf(f)) found.push_back({f, inode, addressOf(peer)});
    }
    closedir(dir);
    return found;
}

std::mutex& limitsMutex() {
    static std::mutex m;
    return m;
}

ConnectionLimits& limitsSlot() {
    static ConnectionLimits limits;
    return limits;
}

}  // namespace

ConnectionLimits defaultConnectionLimits() {
    std::lock_guard lock(limitsMutex());
    return limitsSlot();
}

void setDefaultConnectionLimits(ConnectionLimits limits) {
    std::lock_guard lock(limitsMutex());
    limitsSlot() = limits;
}

ConnectionGuard::ConnectionGuard(int localPort, ConnectionLimits limits) : port_(localPort), limits_(limits) {
    // Started in the body, once the other members exist, since watch uses them at once.
    thread_ = std::thread([this] { watch(); });
}

ConnectionGuard::~ConnectionGuard() {
    {
        // Set under the lock so that the watcher can't miss the wake-up between testing
        // `stopping_` and going to sleep. The join then waits for a check in progress, which still
        // uses the members.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ConnectionGuard::requestBegan(int fd) {
    const std::uint64_t inode = inodeOf(fd);
    if (inode == 0) return;
    std::lock_guard lock(mutex_);
    busy_.insert(inode);
}

void ConnectionGuard::requestEnded(int fd) {
    const std::uint64_t inode = inodeOf(fd);
    if (inode == 0) return;
    std::lock_guard lock(mutex_);
    busy_.erase(inode);
    // Idle time counts from the end of the answer, not from the accept. A connection that no check
    // has seen yet has no entry; the next check gives it one with a fresh time.
    if (auto it = seen_.find(inode); it != seen_.end()) it->second.since = Clock::now();
}

void ConnectionGuard::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // check takes `mutex_` itself, and a std::mutex can't be locked twice by one thread. If
        // stopping was set meanwhile, the predicate below ends the wait at once.
        lock.unlock();
        check();
        lock.lock();
        wake_.wait_for(lock, limits_.checkEvery, [this] { return stopping_; });
    }
}

void ConnectionGuard::check() {
    const auto connections = acceptedConnections(port_);
    const auto now = Clock::now();
    std::vector<std::pair<int, std::string>> drop;
    {
        std::lock_guard lock(mutex_);
        std::map<std::uint64_t, Seen> still;
        std::map<std::string, std::vector<const Accepted*>> byPeer;
        for (const auto& c : connections) {
            auto it = seen_.find(c.inode);
            // A new socket starts its idle time at the check that first finds it, so the limit can
            // run slightly longer than from the real accept. Rebuilding the map also forgets
            // sockets that are gone.
            still[c.inode] = it != seen_.end() ? it->second : Seen{now, c.peer};
            byPeer[c.peer].push_back(&c);
        }
        seen_ = std::move(still);
        for (auto& [peer, list] : byPeer) {
            // The newest beyond the cap go first; the ones being answered stay.
            std::stable_sort(list.begin(), list.end(), [&](const Accepted* a, const Accepted* b) {
                // Each inode here was just put into `seen_`, so the lookup finds an entry and
                // never adds one.
                return seen_[a->inode].since < seen_[b->inode].since;
            });
            std::size_t kept = 0;
            for (const Accepted* c : list) {
                const bool busy = busy_.count(c->inode) != 0;
                Seen& seen = seen_[c->inode];
                // A socket already shut down can stay open until the server closes it. It is
                // neither logged again nor counted towards the cap.
                if (seen.dropped) continue;
                if (busy) {
                    ++kept;
                    continue;
                }
                // With a cap of 32 and 40 idle connections within the time limit, the 32 with the
                // oldest `since` are kept and the other 8 dropped. Busy ones count but are never
                // dropped, and one that timed out leaves its place free.
                if (kept >= limits_.maxPerPeer) {
                    seen.dropped = true;
                    drop.emplace_back(c->fd, "more than " + std::to_string(limits_.maxPerPeer) +
                                                 " connections from " + peer);
                } else if (now - seen.since > limits_.requestLimit) {
                    seen.dropped = true;
                    drop.emplace_back(c->fd, "no request from " + peer + " within " +
                                                 std::to_string(limits_.requestLimit.count()) + " ms");
                } else {
                    ++kept;
                }
            }
        }
    }
    for (const auto& [fd, why] : drop) {
        shutdown(fd, SHUT_RDWR);
        base::logInfo(kConnectionGuardTag, "closed a connection: " + why);
    }
}

}  // namespace devbackend

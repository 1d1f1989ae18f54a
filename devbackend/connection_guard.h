#pragma once
// Keeps slow clients from holding the server's worker threads: a connection that
// has not brought a whole request within the limit (since it was accepted, or
// since its last answer) is closed, and one address holds at most so many
// connections at once. A connection whose request is being handled is left alone.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace devbackend {

struct ConnectionLimits {
    std::size_t maxPerPeer = 32;
    std::chrono::milliseconds requestLimit{10000};
    std::chrono::milliseconds checkEvery{100};
};

// The limits of every server started from now on (tests shorten them).
ConnectionLimits defaultConnectionLimits();
void setDefaultConnectionLimits(ConnectionLimits limits);

class ConnectionGuard {
public:
    // Watches the accepted connections of the server listening on `localPort`.
    ConnectionGuard(int localPort, ConnectionLimits limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // Around a handler, with the socket it answers on.
    void requestBegan(int fd);
    void requestEnded(int fd);

private:
    using Clock = std::chrono::steady_clock;
    struct Seen {
        Clock::time_point since;  // accepted, or its last answer ended
        std::string peer;
        bool dropped = false;  // shut down, not yet closed by the server
    };

    void watch();
    void check();

    const int port_;
    const ConnectionLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::uint64_t, Seen> seen_;  // by socket inode
    std::set<std::uint64_t> busy_;
    std::thread thread_;
};

}  // namespace devbackend

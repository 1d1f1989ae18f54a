#pragma once
// The connectivity source: which kinds of connection the machine has right now.
// Qt's network information reports only a transport guess and cannot list the
// kinds, so App asks this interface; tests install the fake.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace platform {

enum class ConnectionKind { wifi, ethernet, cellular, vpn, bluetooth, satellite, other, none };

using ConnectionList = base::Result<std::vector<ConnectionKind>>;
// One list (or an error of the stream) per change, on the UI event loop.
using ConnectionsHandler = std::function<void(const ConnectionList& update)>;

// Owns one subscription to a change stream; destroying or cancelling it ends the deliveries.
class ConnectivitySubscription {
public:
    ConnectivitySubscription() = default;
    explicit ConnectivitySubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~ConnectivitySubscription() { cancel(); }
    ConnectivitySubscription(ConnectivitySubscription&& other) noexcept
        : cancel_(std::exchange(other.cancel_, {})) {}
    ConnectivitySubscription& operator=(ConnectivitySubscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    void cancel() {
        if (auto c = std::exchange(cancel_, {})) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

class ConnectivitySource {
public:
    virtual ~ConnectivitySource() = default;
    // The kinds in use, the main one first; {none} (or empty) when offline. A
    // failure means the source could not tell.
    virtual ConnectionList currentConnections() = 0;
    // The change stream: a new list on every change. A source without one fails.
    virtual base::Result<ConnectivitySubscription> subscribe(ConnectionsHandler handler);
};

// The system's source: the interfaces that are up and running, loopback left out.
// Qt has no change signal for the interface list, so the stream re-reads it
// periodically and delivers the current list first, then each list that
// differs from the one before.
class SystemConnectivity : public ConnectivitySource {
public:
    static constexpr int kPollIntervalMs = 2000;
    ConnectionList currentConnections() override;
    base::Result<ConnectivitySubscription> subscribe(ConnectionsHandler handler) override;
};

// The process-wide source (the system's unless a test installed another).
ConnectivitySource& connectivitySource();
// nullptr goes back to the system's source.
void setConnectivitySource(std::shared_ptr<ConnectivitySource> source);

}  // namespace platform

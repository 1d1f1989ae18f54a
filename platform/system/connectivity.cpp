/*
 * Reads the machine's network interfaces through Qt and boils them down to a sorted list of
 * connection kinds without repeats. A direct query takes one such reading. A subscription takes
 * its first reading from a zero-delay timer and further ones from a periodic timer, and calls its
 * handler when the list differs from the last one delivered. The poll state belongs to the
 * returned subscription, so dropping that ends the deliveries.
 */
#include "platform/system/connectivity.h"

#include <QNetworkInterface>
#include <algorithm>
#include <optional>

#include "base/timers.h"

namespace platform {

namespace {

ConnectionKind kindOf(QNetworkInterface::InterfaceType type) {
    switch (type) {
        case QNetworkInterface::Wifi:
            return ConnectionKind::wifi;
        case QNetworkInterface::Ethernet:
            return ConnectionKind::ethernet;
        case QNetworkInterface::Ieee80216:
        case QNetworkInterface::Phonet:
        case QNetworkInterface::Ppp:
            return ConnectionKind::cellular;
        // Tunnel devices have no link layer of their own.
        case QNetworkInterface::Virtual:
            return ConnectionKind::vpn;
        default:
            return ConnectionKind::other;
    }
}

std::shared_ptr<ConnectivitySource>& installed() {
    static std::shared_ptr<ConnectivitySource> source;
    return source;
}

ConnectionList listInterfaces() {
    std::vector<ConnectionKind> kinds;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!nic.isValid() || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        // An interface can be up and running before it has an address; until then it does not
        // count as a connection.
        if (nic.addressEntries().isEmpty()) continue;
        kinds.push_back(kindOf(nic.type()));
    }
    // A physical link names the connection; a tunnel riding on it comes after.
    std::stable_sort(kinds.begin(), kinds.end());
    // unique drops only neighbouring repeats, so it relies on the sort, which follows the enum's
    // order: {vpn, wifi, wifi} becomes {wifi, vpn}.
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    if (kinds.empty()) kinds.push_back(ConnectionKind::none);
    return kinds;
}

}  // namespace

ConnectionList SystemConnectivity::currentConnections() { return listInterfaces(); }

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value for the overrides, which keep it
base::Result<ConnectivitySubscription> ConnectivitySource::subscribe(ConnectionsHandler) {
    return base::Result<ConnectivitySubscription>::failure("this connectivity source has no change stream");
}

base::Result<ConnectivitySubscription> SystemConnectivity::subscribe(ConnectionsHandler handler) {
    struct Poll {
        ConnectionsHandler handler;
        std::optional<std::vector<ConnectionKind>> last;
        base::TimerHandle first;
        base::TimerHandle timer;
    };
    auto poll = std::make_shared<Poll>();
    poll->handler = std::move(handler);
    // The timer callback holds a weak reference, so the reset in the cancel function frees the
    // state and a late tick finds nothing to do.
    std::weak_ptr<Poll> weak = poll;
    auto check = [weak] {
        auto p = weak.lock();
        if (!p) return;
        auto now = listInterfaces();
        // last starts without a value, which equals no list, so the first reading is delivered
        // even when it is {none}.
        if (now.ok() && p->last == now.value()) return;
        if (now.ok()) p->last = now.value();
        auto handler = p->handler;  // the handler may end the subscription
        handler(now);
    };
    auto& timers = base::Timers::instance();
    poll->first = timers.singleShot(base::Millis(0), nullptr, check);
    poll->timer = timers.periodic(base::Millis(kPollIntervalMs), nullptr, check);
    return ConnectivitySubscription([poll]() mutable { poll.reset(); });
}

ConnectivitySource& connectivitySource() {
    auto& source = installed();
    if (!source) source = std::make_shared<SystemConnectivity>();
    return *source;
}

void setConnectivitySource(std::shared_ptr<ConnectivitySource> source) { installed() = std::move(source); }

}  // namespace platform

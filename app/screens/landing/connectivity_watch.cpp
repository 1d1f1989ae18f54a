/*
 * Remembers whether the last answer meant connected and emits restored when that goes from false
 * to true. Answers come from the subscription or, if subscribing fails, from a 2000 ms poll.
 */
#include "app/screens/landing/connectivity_watch.h"

#include <QPointer>
#include <algorithm>

namespace app {

namespace {

bool isConnected(const platform::ConnectionList& kinds) {
    // A none anywhere in the list means offline, even beside another kind.
    return kinds.ok() && !kinds->empty() &&
           std::find(kinds->begin(), kinds->end(), platform::ConnectionKind::none) == kinds->end();
}

bool connectedNow() {
    try {
        return isConnected(platform::connectivitySource().currentConnections());
    } catch (...) {
        return false;
    }
}

}  // namespace

void ConnectivityWatch::start() {
    // Starting again must not leave the earlier subscription or poll running.
    stop();
    connected_ = connectedNow();
    QPointer<ConnectivityWatch> self(this);
    auto subscribed =
        platform::connectivitySource().subscribe([self](const platform::ConnectionList& update) {
            if (self) self->update(isConnected(update));
        });
    if (subscribed.ok()) {
        subscription_ = std::move(subscribed.value());
        return;
    }
    poll_ = base::Timers::instance().periodic(kPollInterval, this, [this] { update(connectedNow()); });
}

void ConnectivityWatch::stop() {
    subscription_.cancel();
    poll_.cancel();
}

void ConnectivityWatch::update(bool connected) {
    const bool cameBack = connected && !connected_;
    connected_ = connected;
    if (cameBack) emit restored();
}

}  // namespace app

/*
 * Polls the connectivity source on a timer and compares each answer with the last one, kept in
 * connected_, emitting only on a change from false to true.
 */
#include "app/api/landing/connectivity_watch.h"

#include "platform/system/connectivity.h"

#include <algorithm>

namespace app {

bool ConnectivityWatch::connectedNow() {
    try {
        const auto kinds = platform::connectivitySource().currentConnections();
        // One `none` in the list outweighs any other kind beside it; an empty list also means no
        // connection.
        return kinds.ok() && !kinds->empty() &&
               std::find(kinds->begin(), kinds->end(), platform::ConnectionKind::none) == kinds->end();
    } catch (...) {
        return false;
    }
}

void ConnectivityWatch::start() {
    connected_ = connectedNow();
    poll_ = base::Timers::instance().periodic(kPollInterval, this, [this] { check(); });
}

void ConnectivityWatch::stop() { poll_.cancel(); }

void ConnectivityWatch::check() {
    const bool now = connectedNow();
    const bool cameBack = now && !connected_;
    connected_ = now;
    if (cameBack) emit restored();
}

}  // namespace app

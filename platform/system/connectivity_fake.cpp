/*
 * Answers connectivity queries from stored kinds or a stored failure text, and pushes updates to
 * subscribers before the pushing call returns. Each subscription is a numbered entry in a shared
 * map, which its cancel function erases.
 */
#include "platform/system/connectivity_fake.h"

namespace platform {

ConnectionList FakeConnectivity::currentConnections() {
    ++queries_;
    if (!failure_.empty()) return ConnectionList::failure(failure_);
    return kinds_;
}

void FakeConnectivity::setConnections(std::vector<ConnectionKind> kinds) {
    kinds_ = std::move(kinds);
    failure_.clear();
    deliver(kinds_);
}

void FakeConnectivity::emitStreamError(std::string text) {
    deliver(ConnectionList::failure(std::move(text)));
}

base::Result<ConnectivitySubscription> FakeConnectivity::subscribe(ConnectionsHandler handler) {
    if (!subscribeFailure_.empty()) return base::Result<ConnectivitySubscription>::failure(subscribeFailure_);
    const auto id = nextId_++;
    (*handlers_)[id] = std::move(handler);
    // A weak reference lets a subscription outlive the fake; cancelling it then does nothing.
    std::weak_ptr<std::map<std::uint64_t, ConnectionsHandler>> weak = handlers_;
    return ConnectivitySubscription([weak, id] {
        if (auto handlers = weak.lock()) handlers->erase(id);
    });
}

void FakeConnectivity::deliver(const ConnectionList& update) {
    // A handler may subscribe or cancel while the list is delivered.
    const auto handlers = *handlers_;
    for (const auto& [id, handler] : handlers) {
        // The live map is checked again, so a handler cancelled earlier in this round is not
        // called.
        if (handlers_->count(id)) handler(update);
    }
}

}  // namespace platform

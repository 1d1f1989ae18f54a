#pragma once
// A connectivity source for tests: answers what it was told.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/system/connectivity.h"

namespace platform {

class FakeConnectivity : public ConnectivitySource {
public:
    explicit FakeConnectivity(std::vector<ConnectionKind> kinds = {ConnectionKind::wifi})
        : kinds_(std::move(kinds)) {}

    // Later queries answer `kinds`, and every subscriber is told of them now.
    void setConnections(std::vector<ConnectionKind> kinds);
    // Every later query fails with this text.
    void setFailure(std::string text) { failure_ = std::move(text); }
    int queries() const { return queries_; }

    // Delivers an error on the change stream.
    void emitStreamError(std::string text);
    // Later subscriptions fail with this text (empty: they succeed again).
    void setSubscribeFailure(std::string text) { subscribeFailure_ = std::move(text); }
    int subscribers() const { return static_cast<int>(handlers_->size()); }

    ConnectionList currentConnections() override;
    base::Result<ConnectivitySubscription> subscribe(ConnectionsHandler handler) override;

private:
    void deliver(const ConnectionList& update);

    std::vector<ConnectionKind> kinds_;
    std::string failure_;
    std::string subscribeFailure_;
    int queries_ = 0;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<std::map<std::uint64_t, ConnectionsHandler>> handlers_ =
        std::make_shared<std::map<std::uint64_t, ConnectionsHandler>>();
};

}  // namespace platform

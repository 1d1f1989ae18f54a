#pragma once
// Retires the pooled connections of the shared HTTP client when the network or
// the tunnel changes or App comes back from the background, so that the next
// API request opens new ones. At most one reset per second; a change dropped by
// that limit is not replayed.
//
//   app::startConnectionWatcher(ostrelProvider);   // by the app root, after attachNodeSelection
#include <QMetaObject>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/vpn/channel/tunnel_status.h"
#include "app/vpn/selection/node_selection.h"
#include "platform/system/connectivity.h"
#include "platform/system/lifecycle/lifecycle_source.h"

namespace app {

class OstrelProvider;

class ConnectionChangeWatcher : public QObject {
    Q_OBJECT
public:
    // Replaceable for tests; the defaults are the process's own.
    struct Dependencies {
        base::Millis minInterval{1000};
        std::function<base::Result<platform::ConnectivitySubscription>(platform::ConnectionsHandler)>
            subscribeConnections;
        std::function<platform::LifecycleSource&()> lifecycle;
        std::function<void()> reset;  // the shared HTTP client's reset
        std::function<std::int64_t()> nowMs;
    };
    static Dependencies defaultDependencies();

    explicit ConnectionChangeWatcher(Dependencies dependencies = defaultDependencies(),
                                     QObject* parent = nullptr);
    ~ConnectionChangeWatcher() override;

    static ConnectionChangeWatcher& instance();
    static void resetInstance();

    // Replaces any earlier attachment completely.
    void attach(const ChangeListen& listenStatus, std::function<TunnelStatus()> status);
    void detach();

    void onWatcherConnectivity(const std::vector<platform::ConnectionKind>& kinds);
    void onWatcherStatus();
    void onWatcherLifecycle(platform::AppLifecycleState state);
    // The limited action: resets the shared HTTP client unless one was let through less than a second ago.
    void fireConnectionChange();

    bool inBackground() const { return inBackground_; }

private:
    Dependencies deps_;
    QMetaObject::Connection statusConnection_;
    std::function<TunnelStatus()> status_;
    TunnelStatus lastStatus_ = TunnelStatus::Unknown;
    bool statusSeen_ = false;
    std::optional<std::set<platform::ConnectionKind>> lastKinds_;
    platform::ConnectivitySubscription subscription_;
    platform::LifecycleSource* lifecycleSource_ = nullptr;
    platform::LifecycleSource::ObserverId observer_ = 0;
    bool inBackground_ = false;
    std::optional<std::int64_t> lastFiredAt_;
};

// attachConnectionWatcher with the provider and a status function that reads its status.
void startConnectionWatcher(OstrelProvider* ostrelProvider);
void detachConnectionWatcher();

}  // namespace app

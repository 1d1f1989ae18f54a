#pragma once
// Which proxy nodes of the current configuration can be reached from the current
// network, learnt by probing in the background while the tunnel is down, and
// used once per connect to reorder the "urltest" groups: reachable, fast nodes
// first, known-dead ones last. A reordered start that does not come up counts
// against a breaker that switches the reordering off for a day.
//
//   app::NodeSelection::instance().attach(bindings);   // by the connection watchers' attach
//   std::string config = co_await app::NodeSelection::instance().reorderForConnect(encoded, "auto");
//
// Everything runs on the UI event loop. Every decision is a debug line
// "NodeSelection: ..." under the tag "NodeSelection".
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/vpn/channel/tunnel_status.h"
#include "app/vpn/probe/cancel_token.h"
#include "app/vpn/probe/node_prober.h"
#include "app/vpn/probe/outbound_graph.h"
#include "app/vpn/selection/probe_cache.h"
#include "base/async.h"
#include "base/timers.h"
#include "platform/system/connectivity.h"
#include "platform/system/lifecycle/lifecycle_source.h"

namespace app {

class ProbeScheduler;

// Connects `listener` to a notifier's change signal, with `context` as the receiver.
using ChangeListen = std::function<QMetaObject::Connection(QObject* context, std::function<void()> listener)>;

// Node selection's hooks into the app, all read at the moment of use.
struct NodeSelectionBindings {
    ChangeListen listenStatus;  // the tunnel status notifier's changes
    std::function<TunnelStatus()> status;
    std::function<bool()> busy;                  // a start or stop in progress
    ChangeListen listenSettings;                 // the settings store's changes
    std::function<std::string()> encodedConfig;  // possibly empty
    std::function<std::string()> nodeChoice;     // possibly empty
    std::function<QCoro::Task<void>()> settingsLoaded;
    std::function<bool(const std::string& country)> isCountryRestricted;
    std::function<QCoro::Task<TunnelStatus>()> hostStatus;  // asks the host over the core channel
};

class NodeSelection : public QObject {
    Q_OBJECT
public:
    static constexpr base::Millis kCacheMaxAge{900'000};
    static constexpr base::Millis kFreshAge{60'000};
    static constexpr base::Millis kResumeMaxAge{450'000};
    static constexpr base::Millis kDebounce{1500};
    static constexpr base::Millis kConnectWait{500};
    static constexpr base::Millis kRecentWindow{5000};
    static constexpr base::Millis kWatchWindow{60'000};
    static constexpr base::Millis kStageResetIdle{1'800'000};
    static constexpr base::Millis kRetryWindow{120'000};
    static constexpr base::Millis kBreakerDuration{86'400'000};
    static constexpr const char* kBreakerKey = "node_selection_breaker_until_ms";

    // Replaceable for tests; the defaults are the process's own.
    struct Dependencies {
        std::function<ProbeScheduler&()> scheduler;
        std::function<std::int64_t()> nowMs;  // wall clock
        std::function<platform::ConnectionList()> connections;
        std::function<base::Result<platform::ConnectivitySubscription>(platform::ConnectionsHandler)>
            subscribeConnections;
        std::function<platform::LifecycleSource&()> lifecycle;
        // Milliseconds since the epoch as stored, or none; errors are none.
        std::function<std::optional<std::int64_t>()> readBreaker;
        std::function<void(std::int64_t untilMs)> writeBreaker;
    };
    static Dependencies defaultDependencies();

    explicit NodeSelection(Dependencies dependencies = defaultDependencies(), QObject* parent = nullptr);
    ~NodeSelection() override;

    // The process's instance, created on first use; reset destroys it (tests).
    static NodeSelection& instance();
    static void resetInstance();

    // Replaces any earlier attachment; restores the stored breaker and runs
    // "app-open" once the settings are loaded.
    void attach(NodeSelectionBindings bindings);
    void detach();
    bool attached() const { return bindings_.has_value(); }

    // The configuration to start with; every problem answers `encoded` unchanged.
    // An empty entry means "auto".
    QCoro::Task<std::string> reorderForConnect(std::string encoded, std::string entry);
    // The same on the decoded configuration: the reordered one, or null when the
    // order stays as it is.
    QCoro::Task<std::shared_ptr<const base::Json>> reorderForConnect(std::shared_ptr<const base::Json> config,
                                                                     std::string entry);

    // Completes once the run has scheduled its probes. While a run is in
    // progress, a new request shares it and its own arguments are dropped.
    QCoro::Task<void> probeNodes(std::string reason, std::optional<std::string> config = std::nullopt,
                                 std::vector<OutboundNode> extraNodes = std::vector<OutboundNode>(),
                                 std::optional<base::Millis> maxAge = std::nullopt);
    // probeNodes(reason) after the debounce, restarting the delay on every call.
    void scheduleProbeNodes(std::string reason);

    // Listeners.
    void onTunnelStatusChanged();
    void onConnectivityChanged(const std::vector<platform::ConnectionKind>& kinds);
    void onSettingsChanged();
    void onNodeSelectionLifecycle(platform::AppLifecycleState state);

    // The probe cache.
    std::map<std::string, LatencySample> latencySnapshot() const;
    void recordProbeResult(const OutboundNode& node, const ProbeResult& result);
    void dropRecentSamples();
    const ProbeCache& probeCache() const { return cache_; }

    int currentStage();
    bool isTunnelIdle() const;
    bool isBreakerOpen() const;
    bool isLockedGroup(const std::string& tag) const;
    bool isWatchActive();

    int networkGeneration() const { return networkGeneration_; }
    bool vpnInPath() const { return vpnInPath_; }
    bool inBackground() const { return inBackground_; }
    int inFlight() const { return inFlight_; }
    bool runInProgress() const { return currentRun_.valid(); }
    bool debouncePending() const { return debounceTimer_.active(); }
    std::optional<std::int64_t> breakerUntilMs() const { return breakerUntil_; }
    int hardFailures() const { return hardFailures_; }
    int softFailures() const { return softFailures_; }
    std::optional<std::int64_t> failedStartAtMs() const { return failedStartAt_; }

private:
    base::Shared<void> startRun(std::string reason, std::optional<std::string> config,
                                std::vector<OutboundNode> extraNodes, std::optional<base::Millis> maxAge);
    QCoro::Task<void> probeRun(std::string reason, std::optional<std::string> config,
                               std::vector<OutboundNode> extraNodes, std::optional<base::Millis> maxAge);
    QCoro::Task<void> awaitProbe(OutboundNode node, bool high, CancelTokenPtr token, int generation,
                                 std::uint64_t attachment);
    QCoro::Task<void> probeBeforeConnect(std::string encoded, std::vector<OutboundNode> candidates);
    QCoro::Task<void> restoreBreakerAndOpen(std::uint64_t attachment);
    void cancelRun();
    void runResultListeners();
    std::uint64_t addResultListener(std::function<void()> listener);
    void removeResultListener(std::uint64_t id);
    void onStartRequested();
    void onStarted();
    void onStartFailed();
    std::int64_t now() const { return deps_.nowMs(); }

    Dependencies deps_;
    std::optional<NodeSelectionBindings> bindings_;
    std::uint64_t attachment_ = 0;  // raised on every attach and detach
    QMetaObject::Connection statusConnection_;
    QMetaObject::Connection settingsConnection_;
    platform::ConnectivitySubscription connectivity_;
    platform::LifecycleSource::ObserverId lifecycleObserver_ = 0;
    platform::LifecycleSource* lifecycleSource_ = nullptr;

    ProbeCache cache_;
    int networkGeneration_ = 0;
    bool vpnInPath_ = false;
    std::optional<std::set<platform::ConnectionKind>> lastPhysicalKinds_;
    bool inBackground_ = false;
    bool statusSeen_ = false;
    std::optional<bool> hostSaysIdle_;
    TunnelStatus lastStatus_ = TunnelStatus::Unknown;
    bool wasIdle_ = true;
    CancelTokenPtr runToken_;
    int inFlight_ = 0;
    base::Shared<void> currentRun_;
    std::uint64_t runSerial_ = 0;
    base::TimerHandle debounceTimer_;
    std::optional<std::string> lastProbedConfig_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> resultListeners_;
    std::uint64_t nextListenerId_ = 1;
    std::optional<std::int64_t> tunnelDownAt_;
    int stage_ = 0;

    // The last connect-time decision.
    std::optional<std::int64_t> attemptAt_;
    bool attemptReordered_ = false;
    bool attemptSkippedForRetry_ = false;
    bool attemptIdle_ = false;
    int attemptStage_ = 0;

    // The watch over a start asked for soon after a decision.
    bool watchActive_ = false;
    std::optional<std::int64_t> watchStartedAt_;
    std::optional<std::int64_t> idleReturnAt_;
    bool watchReordered_ = false;
    bool sawStarting_ = false;
    int watchStage_ = 0;

    std::optional<std::int64_t> failedStartAt_;
    int hardFailures_ = 0;
    int softFailures_ = 0;
    std::optional<std::int64_t> breakerUntil_;
};

}  // namespace app

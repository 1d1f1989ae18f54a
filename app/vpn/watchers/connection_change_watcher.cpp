/*
 * Turns connectivity updates, tunnel status changes and life-cycle events into one rate-limited
 * reset of the shared HTTP client. attach() takes a baseline and subscribes, each handler compares
 * its event with the remembered state, and real changes meet in fireConnectionChange(). detach()
 * ends the subscriptions. The free functions at the end tie the process-wide instance to a
 * provider.
 */
#include "app/vpn/watchers/connection_change_watcher.h"

#include <QPointer>

#include "app/api/pooled_http_client.h"
#include "app/vpn/channel/ostrel_provider.h"

namespace app {

namespace {

// Returned by reference, so that instance() can fill the slot and the destructor can empty it.
ConnectionChangeWatcher*& instanceSlot() {
    static ConnectionChangeWatcher* slot = nullptr;
    return slot;
}

}  // namespace

ConnectionChangeWatcher::Dependencies ConnectionChangeWatcher::defaultDependencies() {
    Dependencies d;
    d.subscribeConnections = [](platform::ConnectionsHandler handler) {
        return platform::connectivitySource().subscribe(std::move(handler));
    };
    d.lifecycle = []() -> platform::LifecycleSource& { return platform::lifecycleSource(); };
    d.reset = [] { resetSharedHttpClient(); };
    d.nowMs = [] { return base::Timers::instance().wallMs(); };
    return d;
}

ConnectionChangeWatcher::ConnectionChangeWatcher(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

ConnectionChangeWatcher::~ConnectionChangeWatcher() {
    detach();
    // Lets instance() build a fresh watcher after resetInstance(); a watcher constructed
    // separately leaves the slot alone.
    if (instanceSlot() == this) instanceSlot() = nullptr;
}

ConnectionChangeWatcher& ConnectionChangeWatcher::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot = new ConnectionChangeWatcher();
    return *slot;
}

void ConnectionChangeWatcher::resetInstance() { delete instanceSlot(); }

void ConnectionChangeWatcher::attach(const ChangeListen& listenStatus, std::function<TunnelStatus()> status) {
    detach();
    status_ = std::move(status);
    // The baseline is read before subscribing, so the first notification is compared with the
    // status at attach time. lastFiredAt_ is not cleared here: the rate limit carries over from an
    // earlier attachment.
    lastStatus_ = status_ ? status_() : TunnelStatus::Unknown;
    statusSeen_ = false;
    lastKinds_.reset();
    inBackground_ = false;

    if (listenStatus) statusConnection_ = listenStatus(this, [this] { onWatcherStatus(); });
    // Becomes null when the watcher is destroyed, which turns a late callback from either source
    // into a no-op.
    QPointer<ConnectionChangeWatcher> self(this);
    try {
        auto subscription = deps_.subscribeConnections([self](const platform::ConnectionList& update) {
            if (self && update.ok())
                self->onWatcherConnectivity(update.value());  // stream errors are ignored
        });
        if (subscription.ok()) subscription_ = std::move(subscription).value();
    } catch (...) {
        // Status and life-cycle watching stand without the stream.
    }
    try {
        lifecycleSource_ = &deps_.lifecycle();
        observer_ = lifecycleSource_->addObserver([self](platform::AppLifecycleState state) {
            if (self) self->onWatcherLifecycle(state);
        });
    } catch (...) {
        // With no source stored, detach() skips removeObserver().
        lifecycleSource_ = nullptr;
    }
}

void ConnectionChangeWatcher::detach() {
    QObject::disconnect(statusConnection_);
    status_ = {};
    subscription_.cancel();
    // An observer id of 0 stands for no registration, so calling detach() twice, or before
    // attach(), removes nothing.
    if (lifecycleSource_ && observer_) {
        try {
            lifecycleSource_->removeObserver(observer_);
        } catch (...) {
        }
    }
    lifecycleSource_ = nullptr;
    observer_ = 0;
}

void ConnectionChangeWatcher::onWatcherConnectivity(const std::vector<platform::ConnectionKind>& kinds) {
    std::set<platform::ConnectionKind> set;
    for (auto kind : kinds) {
        // Leaving vpn out means that an update differing only by the tunnel's own interface yields
        // an equal set and no reset.
        if (kind != platform::ConnectionKind::vpn) set.insert(kind);  // "other" counts here
    }
    // The first update after attach() only sets the baseline. Comparing sets also ignores order
    // and duplicates in the list.
    auto previous = std::exchange(lastKinds_, set);
    if (previous && *previous != set) fireConnectionChange();
}

void ConnectionChangeWatcher::onWatcherStatus() {
    if (!status_) return;
    const TunnelStatus status = status_();
    // A notification without a new status ends here and does not use up the first-change exemption
    // below.
    if (status == lastStatus_) return;
    const TunnelStatus previous = std::exchange(lastStatus_, status);
    const bool first = !std::exchange(statusSeen_, true);
    // App started while the tunnel was already up: nothing changed for the pool.
    if (first && previous == TunnelStatus::Stopped && status == TunnelStatus::Started) return;
    // A change to another status, such as Unknown, is remembered but resets nothing.
    if (status == TunnelStatus::Started || status == TunnelStatus::Stopped || status == TunnelStatus::Invalid)
        fireConnectionChange();
}

void ConnectionChangeWatcher::onWatcherLifecycle(platform::AppLifecycleState state) {
    using platform::AppLifecycleState;
    switch (state) {
        case AppLifecycleState::resumed:
            // Several background states in a row lead to one reset on resume; inactive followed by
            // resumed leads to none.
            if (inBackground_) {
                inBackground_ = false;
                fireConnectionChange();
            }
            break;
        case AppLifecycleState::inactive:
            break;
        case AppLifecycleState::detached:
        case AppLifecycleState::hidden:
        case AppLifecycleState::paused:
            inBackground_ = true;
            break;
    }
}

void ConnectionChangeWatcher::fireConnectionChange() {
    const std::int64_t now = deps_.nowMs();
    // A clock that went back lets the change through.
    if (lastFiredAt_) {
        const std::int64_t since = now - *lastFiredAt_;
        // With the default 1000 ms and a last reset at 5000, a change at 5999 is dropped and one
        // at 6000 passes; at 4000 the difference is negative, so it passes too.
        if (since >= 0 && since < deps_.minInterval.count()) return;
    }
    // Stamped before the reset runs, so an attempt that throws counts towards the limit as well.
    lastFiredAt_ = now;
    try {
        if (deps_.reset) deps_.reset();
    } catch (...) {
        // A failed reset leaves the old pool; the next change tries again.
    }
}

void startConnectionWatcher(OstrelProvider* ostrelProvider) {
    QPointer<OstrelProvider> provider(ostrelProvider);
    ChangeListen listen = [provider](QObject* context, std::function<void()> listener) {
        if (!provider) return QMetaObject::Connection();
        return QObject::connect(provider.data(), &OstrelProvider::changed, context, std::move(listener));
    };
    ConnectionChangeWatcher::instance().attach(
        listen, [provider] { return provider ? provider->status() : TunnelStatus::Unknown; });
}

void detachConnectionWatcher() { ConnectionChangeWatcher::instance().detach(); }

}  // namespace app

// The tunnel start and stop of HostBridge. A start activates the extension,
// readies the profile, stores the configuration, clears a stale status, lets a
// stale connection go down and then asks the system to start the tunnel with
// the hand-off record. Starts are served one after the other.
#include "host/host_bridge.h"

#include "base/async.h"
#include "base/log.h"

#include <QPointer>

namespace host {

using platform::netext::VpnStatus;
using platform::toolkit::MethodResult;

namespace {

constexpr const char* kTag = "HostBridge";
// Together with the poll interval below this bounds the wait: the limit is noticed at the first
// poll at or after 5000 ms, which is nominally the 17th sleep (17 x 300 = 5100 ms).
constexpr base::Millis kStaleConnectionLimit{5000};
constexpr base::Millis kDisconnectPoll{300};

}  // namespace

// Only queues the request when another start is under way; startSucceeded or startFailed of that
// start then takes it up. Requests are thus served in the order of the calls.
void HostBridge::startVPN(std::string config, MethodResult result) {
    queuedStarts_.push_back({std::move(config), std::move(result)});
    if (!startInProgress_) serveNextStart();
}

void HostBridge::serveNextStart() {
    if (queuedStarts_.empty()) return;
    QueuedStart start = std::move(queuedStarts_.front());
    queuedStarts_.pop_front();
    // Set before the activation is asked for, because its answer may come much later and a
    // startVPN call in between must only queue.
    startInProgress_ = true;
    // Each start carries its own configuration, also when it had to wait for an earlier one.
    pendingHandoff_ = makeHandoff(start.config);
    // The callback can run after the bridge has gone, so it tests this pointer first. It holds its
    // own copy of the start, which lets it answer the caller even then.
    QPointer<HostBridge> self(this);
    ensureSystemExtensionActivated([self, start](const std::optional<ActivationError>& error) {
        if (!self || self->gone_) return start.result.error("NO_BRIDGE", "Bridge deallocated");
        if (error) {
            base::logError(kTag, "system extension not activated: " + error->description);
            return self->startFailed(start.result, "SYSEXT_ACTIVATION_FAILED", error->description);
        }
        base::spawn(self->startVPNWithManager(start.config, start.result), kTag);
    });
}

// Ends the start in service. The flag is cleared before serveNextStart, which sets it again if
// another entry waits; if none does, the next startVPN call begins at once.
void HostBridge::startSucceeded(const MethodResult& result) {
    result.success(true);
    startInProgress_ = false;
    serveNextStart();
}

void HostBridge::startFailed(const MethodResult& result, std::string code, std::string message) {
    result.error(std::move(code), std::move(message));
    startInProgress_ = false;
    serveNextStart();
}

// Runs one start from the readied profile to the request to the system. The parameters are taken
// by value because the coroutine outlives the caller's arguments. Each path out answers the result
// once, either here or in doStartTunnel.
QCoro::Task<void> HostBridge::startVPNWithManager(std::string config, MethodResult result) {
    QPointer<HostBridge> self(this);
    // Held in the coroutine itself, so that calls after a wait need no member of a bridge that may
    // be gone.
    auto tunnels = tunnels_;
    std::string profileId;
    VpnStatus status = VpnStatus::Invalid;

    const std::optional<Error> failure = co_await ensureServiceManager();
    // Comes before any use of a member: the bridge can be destroyed during the wait, and
    // startFailed would then run on a dead object.
    if (!self) {
        result.error("NO_BRIDGE", "Bridge deallocated");
        co_return;
    }
    if (failure) {
        startFailed(result, "MANAGER_INIT_ERROR", failure->description);
        co_return;
    }
    if (!vpnManager_) {
        startFailed(result, "NO_MANAGER", "Service manager not initialized");
        co_return;
    }
    // Copied so that the steps after the waits keep to the same profile without reading
    // vpnManager_ again.
    profileId = vpnManager_->id;
    observeVPNStatus();
    storeConfiguration(config);
    validateAndClearStaleStatus();

    status = tunnels->status(profileId);
    // An old connection that is up must be stopped and waited for, one that is already going down
    // is only waited for, and any other status lets the start go on at once.
    switch (status) {
        case VpnStatus::Connecting:
        case VpnStatus::Connected:
        case VpnStatus::Reasserting:
            base::logInfo(kTag, "Detected stale connection (status: " + std::to_string(static_cast<int>(status)) +
                                    "), stopping before restart");
            tunnels->stopTunnel(profileId);
            // Also returns when the limit has passed, so the start is then tried although the old
            // connection has not reported its end.
            co_await waitForDisconnected(profileId, kStaleConnectionLimit);
            break;
        case VpnStatus::Disconnecting:
            base::logInfo(kTag, "Detected stale connection (status: disconnecting), waiting before start");
            co_await waitForDisconnected(profileId, kStaleConnectionLimit);
            break;
        default:
            break;
    }
    // One test serves both waits above, since waitForDisconnected returns normally when the bridge
    // goes away and leaves the answer to this method.
    if (!self) {
        result.error("NO_BRIDGE", "Bridge deallocated");
        co_return;
    }
    co_await doStartTunnel(profileId, result);
}

// Polls the status until the connection is down or the time is up. The caller is not told which of
// the two happened; only the log shows it.
QCoro::Task<void> HostBridge::waitForDisconnected(std::string profileId, base::Millis timeout) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    // The monotonic clock keeps a change of the system time from shortening or stretching the
    // wait.
    const std::int64_t began = base::Timers::instance().monotonicMs();
    VpnStatus status = VpnStatus::Invalid;
    for (;;) {
        status = tunnels->status(profileId);
        if (status == VpnStatus::Disconnected || status == VpnStatus::Invalid) {
            base::logInfo(kTag, "Connection reached disconnected state");
            co_return;
        }
        // Tested after the status, so a connection that is down counts as such even when the limit
        // has passed, and a limit of 0 still reads the status once.
        if (base::Timers::instance().monotonicMs() - began >= timeout.count()) {
            base::logWarning(kTag, "Timeout waiting for disconnected state, proceeding anyway");
            co_return;
        }
        co_await base::sleepFor(kDisconnectPoll);
        if (!self) co_return;
    }
}

QCoro::Task<void> HostBridge::doStartTunnel(std::string profileId, MethodResult result) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    // Without a record (store packaging) the tunnel starts without options.
    const base::Json options = pendingHandoff_ ? *pendingHandoff_ : base::Json(nullptr);

    // The code waits for the answer to the request, not for the status Connected, so the success
    // sent below says only that the request was not refused.
    const std::optional<Error> refused = co_await tunnels->startTunnel(profileId, options);
    if (!self) {
        result.error("NO_BRIDGE", "Bridge deallocated");
        co_return;
    }
    if (!refused) {
        base::logInfo(kTag, "startVPNTunnel() call succeeded");
        startSucceeded(result);
        co_return;
    }
    base::logError(kTag, "ERROR starting Service: " + refused->description);
    // Must come before startFailed, which may begin the next queued start at once; a stopped
    // status stored after that would fall into the newer start.
    storeStoppedStatus();
    startFailed(result, "START_ERROR", refused->description);
}

// Works only once a start or another step has set vpnManager_, whose id names the connection to
// stop.
void HostBridge::stopVPN(MethodResult result) {
    if (!vpnManager_) return result.error("NO_MANAGER", "Ostrel manager not initialized");
    // The stop goes on in the system; the status events report it.
    tunnels_->stopTunnel(vpnManager_->id);
    result.success(true);
}

}  // namespace host

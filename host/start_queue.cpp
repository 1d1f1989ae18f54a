/*
 * Serves tunnel starts strictly one at a time. An entry goes from the queue through activation,
 * the profile, the stored configuration and the end of an old connection to the start request;
 * startSucceeded or startFailed then answers it and takes the next. startInProgress_ and
 * pendingHandoff_ belong to the start in service. The duty to answer moves along: the destructor
 * covers queued starts and one waiting for activation, and after that the coroutine answers, even
 * when the queue has gone.
 */
#include "host/start_queue.h"

#include <QPointer>

#include "base/async.h"
#include "base/log.h"
#include "host/config_store.h"
#include "host/sysext_activation.h"
#include "host/vpn_profile.h"

namespace host {

using platform::netext::VpnStatus;
using platform::toolkit::MethodResult;

namespace {

constexpr const char* kStartQueueTag = "HostBridge";
constexpr base::Millis kStaleConnectionLimit{5000};
// The status is read at once and then after each such pause, so the end of an old connection is
// noticed up to about 300 ms late.
constexpr base::Millis kDisconnectPoll{300};

}  // namespace

StartQueue::StartQueue(Parts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

// Answers the starts that no running coroutine would answer. One that is past its activation is
// not among them, since activating_ is empty by then; its coroutine finds the queue gone after its
// wait and answers itself.
StartQueue::~StartQueue() {
    // Taking the list out of the member first keeps the loop on a list that a call made from an
    // answer cannot change.
    for (auto& start : std::exchange(queuedStarts_, {}))
        start.result.error("NO_BRIDGE", "Bridge deallocated");
    if (activating_) std::exchange(activating_, std::nullopt)->error("NO_BRIDGE", "Bridge deallocated");
}

void StartQueue::startVPN(std::string config, MethodResult result) {
    queuedStarts_.push_back({std::move(config), std::move(result)});
    if (!startInProgress_) serveNextStart();
}

void StartQueue::serveNextStart() {
    if (queuedStarts_.empty()) return;
    QueuedStart start = std::move(queuedStarts_.front());
    queuedStarts_.pop_front();
    startInProgress_ = true;
    // Each start carries its own configuration, also when it had to wait for an earlier one.
    pendingHandoff_ = makeHandoff(start.config);
    // A second hold on the same result, kept only while the activation is pending, so that the
    // destructor can reach it.
    activating_ = start.result;
    QPointer<StartQueue> self(this);
    auto activated = [self, start](const std::optional<SysextActivation::ActivationError>& error) {
        // Gone: the destructor has answered.
        if (!self) return;
        // From here on the start is answered below or by the coroutine; a result left here would
        // be answered a second time by the destructor.
        self->activating_.reset();
        if (error) {
            base::logError(kStartQueueTag, "system extension not activated: " + error->description);
            return self->startFailed(start.result, "SYSEXT_ACTIVATION_FAILED", error->description);
        }
        base::spawn(self->startVPNWithManager(start.config, start.result), kStartQueueTag);
    };
    parts_.activation.ensureSystemExtensionActivated(std::move(activated));
}

// The answer goes out while startInProgress_ is still set, so a startVPN call made from within it
// queues behind those already waiting.
void StartQueue::startSucceeded(const MethodResult& result) {
    result.success(true);
    startInProgress_ = false;
    serveNextStart();
}

void StartQueue::startFailed(const MethodResult& result, std::string code, std::string message) {
    result.error(std::move(code), std::move(message));
    startInProgress_ = false;
    serveNextStart();
}

// The configuration "abc" becomes {"config": "abc"}. Without the hand-off there is no record, and
// doStartTunnel then passes a null value as options.
std::optional<base::Json> StartQueue::makeHandoff(const std::string& config) const {
    // The record travels with the start and the profile; it needs no container of ours.
    if (!parts_.handoff) return std::nullopt;
    return base::Json{{"config", config}};
}

QCoro::Task<void> StartQueue::startVPNWithManager(std::string config, MethodResult result) {
    QPointer<StartQueue> self(this);
    auto tunnels = parts_.tunnels;
    // A copy, because it is moved into the profile call while doStartTunnel still needs the member
    // for the start options.
    std::optional<base::Json> handoff = pendingHandoff_;
    std::string profileId;
    VpnStatus status = VpnStatus::Invalid;

    const std::optional<platform::netext::Error> failure =
        co_await parts_.profile.ensureServiceManager(std::move(handoff));
    if (!self) {
        result.error("NO_BRIDGE", "Bridge deallocated");
        co_return;
    }
    if (failure) {
        startFailed(result, "MANAGER_INIT_ERROR", failure->description);
        co_return;
    }
    // Success alone is not enough: the id read next needs a profile that is really there.
    if (!parts_.profile.current()) {
        startFailed(result, "NO_MANAGER", "Service manager not initialized");
        co_return;
    }
    profileId = parts_.profile.current()->id;
    // Sent before the old connection is stopped and the new one started, so that a directly
    // connected listener is ready for the status changes of both.
    emit profileReady();
    parts_.config.storeConfiguration(config);
    parts_.config.validateAndClearStaleStatus(tunnels->status(profileId));

    // Read afresh after the steps above, so that the choice below rests on the latest status.
    status = tunnels->status(profileId);
    switch (status) {
        case VpnStatus::Connecting:
        case VpnStatus::Connected:
        case VpnStatus::Reasserting:
            base::logInfo(kStartQueueTag,
                          "Detected stale connection (status: " + std::to_string(static_cast<int>(status)) +
                              "), stopping before restart");
            tunnels->stopTunnel(profileId);
            // Waiting matters because stopTunnel only asks for the stop, and the start should not
            // meet a connection that is still going down.
            co_await waitForDisconnected(profileId, kStaleConnectionLimit);
            break;
        case VpnStatus::Disconnecting:
            base::logInfo(kStartQueueTag,
                          "Detected stale connection (status: disconnecting), waiting before start");
            co_await waitForDisconnected(profileId, kStaleConnectionLimit);
            break;
        default:
            break;
    }
    if (!self) {
        result.error("NO_BRIDGE", "Bridge deallocated");
        co_return;
    }
    co_await doStartTunnel(profileId, result);
}

// Returns in three cases: the connection is down, the limit has passed, or the queue has gone. The
// caller must test for the last one itself, as nothing is reported back.
QCoro::Task<void> StartQueue::waitForDisconnected(std::string profileId, base::Millis timeout) {
    QPointer<StartQueue> self(this);
    auto tunnels = parts_.tunnels;
    const std::int64_t began = base::Timers::instance().monotonicMs();
    VpnStatus status = VpnStatus::Invalid;
    for (;;) {
        status = tunnels->status(profileId);
        // Invalid ends the wait too, as there is then no connection left to wait for.
        if (status == VpnStatus::Disconnected || status == VpnStatus::Invalid) {
            base::logInfo(kStartQueueTag, "Connection reached disconnected state");
            co_return;
        }
        if (base::Timers::instance().monotonicMs() - began >= timeout.count()) {
            base::logWarning(kStartQueueTag, "Timeout waiting for disconnected state, proceeding anyway");
            co_return;
        }
        // Suspends only this coroutine, so the event loop goes on and can deliver status changes,
        // or destroy the queue, in the meantime.
        co_await base::sleepFor(kDisconnectPoll);
        if (!self) co_return;
    }
}

QCoro::Task<void> StartQueue::doStartTunnel(std::string profileId, MethodResult result) {
    QPointer<StartQueue> self(this);
    auto tunnels = parts_.tunnels;
    // Without a record (store packaging) the tunnel starts without options.
    const base::Json options = pendingHandoff_ ? *pendingHandoff_ : base::Json(nullptr);

    const std::optional<platform::netext::Error> refused = co_await tunnels->startTunnel(profileId, options);
    if (!self) {
        result.error("NO_BRIDGE", "Bridge deallocated");
        co_return;
    }
    if (!refused) {
        base::logInfo(kStartQueueTag, "startVPNTunnel() call succeeded");
        startSucceeded(result);
        co_return;
    }
    base::logError(kStartQueueTag, "ERROR starting Service: " + refused->description);
    // Stored before startFailed, which can begin serving the next entry before it returns.
    parts_.config.storeStoppedStatus();
    startFailed(result, "START_ERROR", refused->description);
}

}  // namespace host

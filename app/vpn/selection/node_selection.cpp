/*
 * Keeps a cache of which nodes answer from the current network and draws one reorder decision from
 * it per connect. Status, settings, connectivity and life-cycle events start or cancel probe runs;
 * a run spawns a probe for each stale node, and the results fill the cache and wake a waiting
 * connect. reorderForConnect() leaves its decision in the attempt fields, the next start request
 * copies it to the watch fields, and the status changes that follow raise the stage or count
 * towards the breaker.
 */
#include "app/vpn/selection/node_selection.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <cctype>

#include "app/vpn/config/tunnel_config_codec.h"
#include "app/vpn/probe/outbound_reorder.h"
#include "app/vpn/probe/probe_scheduler.h"
#include "app/vpn/selection/choose_reorder.h"
#include "base/log.h"
#include "platform/prefs/default_store.h"

namespace app {

namespace {

constexpr const char* kTag = "NodeSelection";
// The largest time QDateTime can show; a stored value beyond it is not a time.
constexpr std::int64_t kMaxTimeMs = 8'640'000'000'000'000;

void logNodeSelection(const std::string& text) { base::logDebug(kTag, "NodeSelection: " + text); }

std::int64_t ms(base::Millis d) { return d.count(); }

bool isStoppedStatus(TunnelStatus status) {
    return status == TunnelStatus::Stopped || status == TunnelStatus::Invalid;
}

// Counting `other` as a VPN errs towards not probing: such a link blocks a run and is kept out of
// the physical kinds.
bool isVpnLike(platform::ConnectionKind kind) {
    return kind == platform::ConnectionKind::vpn || kind == platform::ConnectionKind::other;
}

std::string localTimeText(std::int64_t epochMs) {
    return QDateTime::fromMSecsSinceEpoch(epochMs)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        .toStdString();
}

// Each nodeKey once: a later node with a key already taken is left out.
void addCandidates(std::vector<std::pair<OutboundNode, bool>>& candidates, std::set<std::string>& taken,
                   const std::vector<OutboundNode>& nodes, bool priority) {
    for (const auto& node : nodes) {
        if (taken.insert(nodeKey(node)).second) candidates.emplace_back(node, priority);
    }
}

// Shared by instance(), resetInstance() and the destructor, which clears it only when it holds the
// object being destroyed.
NodeSelection*& instanceSlot() {
    static NodeSelection* slot = nullptr;
    return slot;
}

}  // namespace

NodeSelection::Dependencies NodeSelection::defaultDependencies() {
    Dependencies d;
    d.scheduler = []() -> ProbeScheduler& { return ProbeScheduler::shared(); };
    d.nowMs = [] { return base::Timers::instance().wallMs(); };
    d.connections = [] { return platform::connectivitySource().currentConnections(); };
    d.subscribeConnections = [](platform::ConnectionsHandler handler) {
        return platform::connectivitySource().subscribe(std::move(handler));
    };
    d.lifecycle = []() -> platform::LifecycleSource& { return platform::lifecycleSource(); };
    d.readBreaker = []() -> std::optional<std::int64_t> {
        auto store = platform::defaultPreferenceStore();
        if (!store.ok()) return std::nullopt;
        return store.value()->getInteger(kBreakerKey);
    };
    d.writeBreaker = [](std::int64_t untilMs) {
        auto store = platform::defaultPreferenceStore();
        if (store.ok()) (void)store.value()->setInteger(kBreakerKey, untilMs);
    };
    return d;
}

NodeSelection::NodeSelection(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

NodeSelection::~NodeSelection() {
    detach();
    if (instanceSlot() == this) instanceSlot() = nullptr;
}

NodeSelection& NodeSelection::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot = new NodeSelection();
    return *slot;
}

void NodeSelection::resetInstance() { delete instanceSlot(); }

// ---- attachment ----

void NodeSelection::attach(NodeSelectionBindings bindings) {
    // Detaching first unhooks the old listeners and cancels the old run. The state below is reset
    // before the new listeners go in, so the first notification is compared with this attachment's
    // starting status.
    detach();
    bindings_ = std::move(bindings);
    const auto attachment = ++attachment_;
    wasIdle_ = isTunnelIdle();
    tunnelDownAt_.reset();
    lastStatus_ = bindings_->status ? bindings_->status() : TunnelStatus::Unknown;
    statusSeen_ = false;
    hostSaysIdle_.reset();
    inBackground_ = false;
    lastPhysicalKinds_.reset();  // the first list after attach only records the kinds

    if (bindings_->listenStatus)
        statusConnection_ = bindings_->listenStatus(this, [this] { onTunnelStatusChanged(); });
    if (bindings_->listenSettings)
        settingsConnection_ = bindings_->listenSettings(this, [this] { onSettingsChanged(); });

    QPointer<NodeSelection> self(this);
    try {
        auto subscription = deps_.subscribeConnections([self](const platform::ConnectionList& update) {
            if (self && update.ok())
                self->onConnectivityChanged(update.value());  // stream errors are ignored
        });
        if (subscription.ok()) connectivity_ = std::move(subscription).value();
    } catch (...) {
        // Without the stream, status and life-cycle watching still stand.
    }
    try {
        lifecycleSource_ = &deps_.lifecycle();
        lifecycleObserver_ = lifecycleSource_->addObserver([self](platform::AppLifecycleState state) {
            if (self) self->onNodeSelectionLifecycle(state);
        });
    } catch (...) {
        lifecycleSource_ = nullptr;
    }
    base::spawn(restoreBreakerAndOpen(attachment), kTag);
}

// Raising the attachment number stops suspended coroutines of the old attachment at their next
// check. inFlight_ is left alone, because outstanding probes still lower it when they end.
void NodeSelection::detach() {
    QObject::disconnect(statusConnection_);
    QObject::disconnect(settingsConnection_);
    bindings_.reset();
    ++attachment_;
    connectivity_.cancel();
    if (lifecycleSource_ && lifecycleObserver_) {
        try {
            lifecycleSource_->removeObserver(lifecycleObserver_);
        } catch (...) {
        }
    }
    lifecycleSource_ = nullptr;
    lifecycleObserver_ = 0;
    debounceTimer_.cancel();
    cancelRun();
}

QCoro::Task<void> NodeSelection::restoreBreakerAndOpen(std::uint64_t attachment) {
    QPointer<NodeSelection> self(this);
    std::function<QCoro::Task<void>()> loaded;
    try {
        const auto stored = deps_.readBreaker();
        if (stored && *stored >= 0 && *stored <= kMaxTimeMs) breakerUntil_ = *stored;
    } catch (...) {
        // An unreadable breaker stays closed.
    }
    // Copied into the coroutine's frame, so the function outlives a detach() that clears bindings_
    // during the wait.
    if (bindings_) loaded = bindings_->settingsLoaded;
    try {
        if (loaded) co_await loaded();
    } catch (...) {
        // A failed load counts as loaded.
    }
    if (!self || self->attachment_ != attachment) co_return;
    co_await self->probeNodes("app-open");
}

// ---- derived tests ----

bool NodeSelection::isTunnelIdle() const {
    // Without a status hook the tunnel counts as not idle, which keeps probing off.
    if (!bindings_ || !bindings_->status) return false;
    return isStoppedStatus(bindings_->status()) && !(bindings_->busy && bindings_->busy());
}

bool NodeSelection::isBreakerOpen() const { return breakerUntil_ && now() < *breakerUntil_; }

// Only two-letter tags can be locked, and they are asked about in upper case: "de" becomes "DE",
// while "auto" is never locked.
bool NodeSelection::isLockedGroup(const std::string& tag) const {
    if (tag.size() != 2 || !std::isalpha(static_cast<unsigned char>(tag[0])) ||
        !std::isalpha(static_cast<unsigned char>(tag[1])))
        return false;
    if (!bindings_ || !bindings_->isCountryRestricted) return false;
    std::string upper = tag;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return bindings_->isCountryRestricted(upper);
}

// Reading the stage can also reset it: after 30 minutes of idle tunnel it falls back to 0, and
// clearing tunnelDownAt_ makes that happen once per idle spell. At 29 minutes stage 2 still
// stands.
int NodeSelection::currentStage() {
    if (isTunnelIdle() && tunnelDownAt_ && now() - *tunnelDownAt_ >= ms(kStageResetIdle)) {
        stage_ = 0;
        tunnelDownAt_.reset();
    }
    return stage_;
}

// ---- probe cache ----

std::map<std::string, LatencySample> NodeSelection::latencySnapshot() const {
    return cache_.snapshot(now(), networkGeneration_, ms(kCacheMaxAge));
}

void NodeSelection::recordProbeResult(const OutboundNode& node, const ProbeResult& result) {
    cache_.record(nodeKey(node), result, now(), networkGeneration_);
}

void NodeSelection::dropRecentSamples() { cache_.dropRecent(now(), ms(kRecentWindow)); }

// The token leaves the member before it is cancelled, so the next run creates its own instead of
// starting on a cancelled one.
void NodeSelection::cancelRun() {
    if (auto token = std::exchange(runToken_, nullptr)) token->cancel();
}

std::uint64_t NodeSelection::addResultListener(std::function<void()> listener) {
    const auto id = nextListenerId_++;
    resultListeners_.emplace_back(id, std::move(listener));
    return id;
}

void NodeSelection::removeResultListener(std::uint64_t id) {
    std::erase_if(resultListeners_, [id](const auto& item) { return item.first == id; });
}

void NodeSelection::runResultListeners() {
    // A copy, because a listener that adds or removes listeners would otherwise invalidate the
    // loop's iterators.
    const auto copy = resultListeners_;
    for (const auto& [id, listener] : copy) listener();
}

// ---- probe runs ----

QCoro::Task<void> NodeSelection::probeNodes(std::string reason, std::optional<std::string> config,
                                            std::vector<OutboundNode> extraNodes,
                                            std::optional<base::Millis> maxAge) {
    auto run = startRun(std::move(reason), std::move(config), std::move(extraNodes), maxAge);
    co_await run;
}

base::Shared<void> NodeSelection::startRun(std::string reason, std::optional<std::string> config,
                                           std::vector<OutboundNode> extraNodes,
                                           std::optional<base::Millis> maxAge) {
    if (currentRun_.valid()) return currentRun_;
    const auto serial = ++runSerial_;
    base::Shared<void> run(probeRun(std::move(reason), std::move(config), std::move(extraNodes), maxAge));
    // A run that finished without suspending is not put in currentRun_, where later callers would
    // be given it as if still in progress.
    if (run.done()) return run;
    currentRun_ = run;
    QPointer<NodeSelection> self(this);
    run.onDone([self, serial] {
        if (self && self->runSerial_ == serial) self->currentRun_ = {};
    });
    return run;
}

// Checks that probing is allowed, picks the configuration and spawns a probe for each node without
// a fresh sample, without waiting for the answers. Idleness, attachment and background state are
// tested again after the host's answer, as they may have changed meanwhile.
QCoro::Task<void> NodeSelection::probeRun(std::string reason, std::optional<std::string> config,
                                          std::vector<OutboundNode> extraNodes,
                                          std::optional<base::Millis> maxAge) {
    QPointer<NodeSelection> self(this);
    const auto attachment = attachment_;
    std::function<QCoro::Task<TunnelStatus>()> askHost;
    TunnelStatus hostAnswer = TunnelStatus::Unknown;
    std::string text;
    bool fromSettings = false;
    std::optional<OutboundGraph> graph;
    int generation = 0;
    platform::ConnectionList kinds = std::vector<platform::ConnectionKind>{};
    CancelTokenPtr token;
    std::vector<std::pair<OutboundNode, bool>> candidates;
    std::set<std::string> taken;
    std::string choice;
    std::int64_t nowMs = 0;
    std::int64_t freshMs = 0;
    int scheduled = 0;
    try {
        if (!bindings_ || isBreakerOpen() || !isTunnelIdle() || inBackground_) co_return;

        // Before the first status notification the provider may not know yet that a
        // tunnel is up: ask the host once.
        if (!statusSeen_) {
            if (!hostSaysIdle_) {
                // Set to false before asking, so a host call that throws leaves probing blocked
                // until a status notification or a new attach. Without a hostStatus hook the
                // answer stays Unknown, with the same effect.
                hostSaysIdle_ = false;
                askHost = bindings_->hostStatus;
                if (askHost) hostAnswer = co_await askHost();
                if (!self) co_return;
                self->hostSaysIdle_ = isStoppedStatus(hostAnswer);
                // A notification that came during the wait outranks a negative host answer, as
                // isTunnelIdle() then rests on a reported status.
                if (self->attachment_ != attachment || !self->isTunnelIdle() ||
                    (!*self->hostSaysIdle_ && !self->statusSeen_))
                    co_return;
            } else if (!*hostSaysIdle_) {
                co_return;
            }
        }

        if (config) {
            text = *config;
        } else {
            text = bindings_->encodedConfig ? bindings_->encodedConfig() : std::string();
            fromSettings = true;
        }
        if (text.empty()) co_return;
        graph = parseEncodedOutboundGraph(text);
        if (!graph || graph->nodes.empty()) co_return;
        // Only the settings' own text is remembered, for onSettingsChanged() to compare with; a
        // configuration passed in by a connect must not make a later settings change look already
        // probed.
        if (fromSettings) lastProbedConfig_ = text;

        generation = networkGeneration_;
        kinds = deps_.connections();
        if (!kinds.ok()) co_return;
        if (std::any_of(kinds.value().begin(), kinds.value().end(), isVpnLike)) co_return;
        if (attachment_ != attachment || !isTunnelIdle() || inBackground_ || vpnInPath_ ||
            generation != networkGeneration_)
            co_return;

        // Runs share one token until cancelRun() drops it, so a cancel also reaches probes left
        // over from earlier runs.
        if (!runToken_) runToken_ = CancelToken::create();
        token = runToken_;

        // The order sets the priority, as the first entry of a key wins: nodes the caller named,
        // then those of the chosen group, both high, then the rest of the graph at low. A node of
        // the chosen group therefore stays high although the graph lists it again.
        addCandidates(candidates, taken, extraNodes, true);
        choice = bindings_->nodeChoice ? bindings_->nodeChoice() : std::string();
        addCandidates(candidates, taken, expandToNodes(*graph, choice.empty() ? "auto" : choice), true);
        addCandidates(candidates, taken, graph->nodes, false);

        nowMs = now();
        freshMs = ms(maxAge.value_or(kFreshAge));
        for (const auto& candidate : candidates) {
            const auto* cached = cache_.find(nodeKey(candidate.first));
            // A failed sample counts as fresh just like a good one. With the default 60 s, one
            // taken 40 s ago on this network is skipped and one taken exactly 60 s ago is probed
            // again.
            if (cached && cached->generation == generation && nowMs - cached->measuredAtMs < freshMs)
                continue;
            // Raised before the spawn, as awaitProbe() lowers it and may end before spawn returns.
            ++inFlight_;
            ++scheduled;
            base::spawn(awaitProbe(candidate.first, candidate.second, token, generation, attachment), kTag);
        }
        if (scheduled > 0) {
            logNodeSelection("probing " + std::to_string(scheduled) + "/" +
                             std::to_string(candidates.size()) + " nodes (" + reason + ")");
        }
    } catch (const std::exception& e) {
        base::logDebug(kTag, std::string("NodeSelection: probe run failed: ") + e.what());
    }
}

QCoro::Task<void> NodeSelection::awaitProbe(OutboundNode node, bool high, CancelTokenPtr token,
                                            int generation, std::uint64_t attachment) {
    QPointer<NodeSelection> self(this);
    std::optional<ProbeResult> answer;
    try {
        answer = co_await NodeProber::scheduleNodeProbe(deps_.scheduler(), node, high, token);
    } catch (...) {
        answer.reset();
    }
    if (!self) co_return;
    // Comes before the checks below, so a probe that threw or whose answer is dropped gives its
    // count back too.
    --self->inFlight_;
    // An aborted probe says nothing about the node, so it is not recorded as a failure.
    if (!answer || answer->error == std::optional<std::string>("aborted")) {
        self->runResultListeners();
        co_return;
    }
    // An answer of an old network, attachment or run is never stored.
    if (token->isCancelled() || generation != self->networkGeneration_ || attachment != self->attachment_ ||
        !self->isTunnelIdle())
        co_return;
    self->recordProbeResult(node, *answer);
    self->runResultListeners();
}

void NodeSelection::scheduleProbeNodes(std::string reason) {
    debounceTimer_ = base::Timers::instance().singleShot(
        kDebounce, this, [this, reason = std::move(reason)] { base::spawn(probeNodes(reason), kTag); });
}

// ---- connect time ----

QCoro::Task<std::string> NodeSelection::reorderForConnect(std::string encoded, std::string entry) {
    // Text that does not decode goes on as null, answered as "unparseable" in its turn.
    auto decoded = decodeTunnelConfig(encoded);
    std::shared_ptr<const base::Json> config;
    if (decoded.ok()) config = std::make_shared<const base::Json>(std::move(decoded).value());
    auto reorder = reorderForConnect(std::move(config), std::move(entry));
    const std::shared_ptr<const base::Json> reordered = co_await std::move(reorder);
    // Null means keep the order: the caller gets its own text back, not a re-encoded copy that
    // could differ in form.
    co_return reordered ? encodeTunnelConfig(*reordered) : encoded;
}

// Each early exit logs its reason and returns null, meaning that the order stays. An exception
// inside the try block ends in the same null, so the connect can go on with the configuration it
// has.
QCoro::Task<std::shared_ptr<const base::Json>> NodeSelection::reorderForConnect(
    std::shared_ptr<const base::Json> config, std::string entry) {
    QPointer<NodeSelection> self(this);
    ReorderOutcome outcome;
    std::optional<OutboundGraph> graph;
    std::shared_ptr<const base::Json> reordered;
    std::function<bool(const std::string&)> isLocked;
    ReorderPlan plan;
    std::shared_ptr<const base::Json> result;
    bool failed = false;
    try {
        if (isBreakerOpen() || !bindings_) {
            outcome.reason = isBreakerOpen() ? "breaker-open" : "not-attached";
            logNodeSelection("connect: " + outcome.text());
            co_return result;
        }
        if (!config) {
            outcome.reason = "unparseable";
            logNodeSelection("connect: " + outcome.text());
            co_return result;
        }
        graph = parseOutboundGraph(*config);
        if (!graph || graph->nodes.empty()) {
            outcome.reason = "no-nodes";
            logNodeSelection("connect: " + outcome.text());
            co_return result;
        }
        outcome.stage = currentStage();
        outcome.nodes = static_cast<int>(graph->nodes.size());

        // Recorded before the checks below, because starts that were not reordered are watched
        // too: onStarted() moves the stage to 2 after one.
        attemptAt_ = now();
        attemptReordered_ = false;
        attemptSkippedForRetry_ = false;
        attemptIdle_ = isTunnelIdle();
        attemptStage_ = outcome.stage;

        if (failedStartAt_) {
            // After a reordered start failed, a connect within 120 s keeps the original order, so
            // a retry does not meet the same change again. At 121 s the mark is dropped and
            // reordering is possible once more.
            if (now() - *failedStartAt_ <= ms(kRetryWindow)) {
                attemptSkippedForRetry_ = true;
                outcome.reason = "retry-after-failed-start";
                logNodeSelection("connect: " + outcome.text());
                co_return result;
            }
            failedStartAt_.reset();
        }
        // With the tunnel up, the VPN link seen may be its own, so it stops the reorder only while
        // the tunnel is idle.
        if (vpnInPath_ && isTunnelIdle()) {
            outcome.reason = "vpn-in-path";
            logNodeSelection("connect: " + outcome.text());
            co_return result;
        }

        if (entry.empty()) entry = "auto";
        isLocked = [self](const std::string& tag) { return self && self->isLockedGroup(tag); };
        plan = chooseReorder(entry, isLocked, outcome.stage, *graph, latencySnapshot());
        // Waits for probes only while idle, since probeRun() refuses otherwise. The second plan
        // uses the refreshed cache but the same stage, so it agrees with the one already stored in
        // the attempt.
        if (plan.reason == "nothing-reachable" && isTunnelIdle()) {
            auto probe =
                probeBeforeConnect(encodeTunnelConfig(*config), expandToNodes(*graph, entry, isLocked));
            co_await std::move(probe);
            if (!self) co_return result;
            plan = chooseReorder(entry, isLocked, outcome.stage, *graph, self->latencySnapshot());
        }
        if (!plan.ok) {
            outcome.reason = plan.reason;
            logNodeSelection("connect: " + outcome.text());
            co_return result;
        }
        reordered = applyReorder(config, plan);
        // Null from applyReorder() is taken as a refusal and the same pointer as nothing moved;
        // this compares identity, not content.
        if (!reordered || reordered == config) {
            outcome.reason = reordered ? "order-unchanged" : "filter-declined";
            logNodeSelection("connect: " + outcome.text());
            co_return result;
        }
        self->attemptReordered_ = true;
        outcome.reordered = true;
        outcome.reason = "ok";
        outcome.promoted = static_cast<int>(plan.promoted.size());
        outcome.failedLast = static_cast<int>(plan.failed.size());
        logNodeSelection("connect: " + outcome.text());
        result = reordered;
    } catch (...) {
        failed = true;
    }
    if (failed) {
        ReorderOutcome error;
        error.reason = "error";
        logNodeSelection("connect: " + error.text());
        result.reset();
    }
    co_return result;
}

QCoro::Task<void> NodeSelection::probeBeforeConnect(std::string encoded,
                                                    std::vector<OutboundNode> candidates) {
    if (candidates.empty()) co_return;
    QPointer<NodeSelection> self(this);
    const std::size_t needed = std::min<std::size_t>(3, candidates.size());
    base::Completion<bool> ended;
    // The wait ends on enough successes or once each candidate has a sample: of ten candidates,
    // three good ones suffice, and so do two good and eight failed. With only two candidates, two
    // successes are needed.
    auto test = [self, candidates, needed, ended]() mutable {
        if (!self || ended.done()) return;
        const auto samples = self->latencySnapshot();
        std::size_t have = 0;
        std::size_t ok = 0;
        for (const auto& node : candidates) {
            auto it = samples.find(nodeKey(node));
            if (it == samples.end()) continue;
            ++have;
            if (it->second.ok) ++ok;
        }
        if (ok >= needed || have == candidates.size()) ended.complete(true);
    };
    // Registered before the run starts, so an answer that arrives at once is not missed.
    const auto listener = addResultListener(test);
    auto run = startRun("connect", encoded, candidates, std::nullopt);
    // A run that found nothing to probe brings no results, so its end must complete the wait;
    // while probes are in flight this is left to the listener.
    run.onDone([self, test, ended]() mutable {
        if (!self || self->inFlight_ != 0) return;
        test();
        if (self && self->inFlight_ == 0) ended.complete(true);
    });
    // The wait's own limit is the connect's 0.5 s bound.
    co_await ended.wait(kConnectWait);
    if (self) self->removeResultListener(listener);
}

// ---- tunnel status ----

void NodeSelection::onTunnelStatusChanged() {
    // Acts on changes of idleness, comparing wasIdle_ with the new state. The order matters:
    // leaving idle opens the watch, and Started closes it before a return to idle could count as a
    // failed start.
    if (!bindings_) return;
    const TunnelStatus status = bindings_->status ? bindings_->status() : TunnelStatus::Unknown;
    const bool busy = bindings_->busy && bindings_->busy();
    const bool stopped = isStoppedStatus(status);
    const bool idle = stopped && !busy;

    statusSeen_ = true;
    const bool changed = status != lastStatus_;
    lastStatus_ = status;

    if (wasIdle_ && !idle) {
        cancelRun();
        debounceTimer_.cancel();
        if (stopped && busy) {
            onStartRequested();
        } else {
            dropRecentSamples();
            // The busy flag can fall back before the status moves. A gap of up to 5 s still
            // belongs to the same start; after a longer one the watch is dropped.
            if (watchActive_ && idleReturnAt_ && now() - *idleReturnAt_ > ms(kRecentWindow))
                watchActive_ = false;
        }
        idleReturnAt_.reset();
    }
    if (isWatchActive() && status == TunnelStatus::Starting) sawStarting_ = true;
    if (status == TunnelStatus::Started) onStarted();
    if (!wasIdle_ && idle) {
        tunnelDownAt_ = now();
        // A status that changed to stopped ends the watched start as failed. If only the busy flag
        // fell, the start may still follow, so the watch stays open and the time is noted.
        if (changed) {
            onStartFailed();
            if (attemptIdle_) attemptAt_.reset();
        } else if (watchActive_) {
            idleReturnAt_ = now();
        }
        scheduleProbeNodes("tunnel-down");
    }
    wasIdle_ = idle;
}

void NodeSelection::onStartRequested() {
    if (!attemptAt_) return;
    // Taking the time out lets one decision open at most one watch. A start more than 60 s after
    // the decision is not linked to it.
    const auto at = *std::exchange(attemptAt_, std::nullopt);
    if (now() - at > ms(kWatchWindow)) return;
    watchActive_ = true;
    idleReturnAt_.reset();
    watchStartedAt_ = now();
    watchReordered_ = attemptReordered_;
    watchStage_ = attemptStage_;
    sawStarting_ = false;
    // The retry itself ends the retry window.
    if (attemptSkippedForRetry_) failedStartAt_.reset();
}

bool NodeSelection::isWatchActive() {
    if (!watchActive_) return false;
    // Reading can end the watch: it lapses after 60 s without a Starting status. Once Starting was
    // seen, a slow start no longer runs into this limit.
    if (!sawStarting_ && watchStartedAt_ && now() - *watchStartedAt_ > ms(kWatchWindow)) watchActive_ = false;
    return watchActive_;
}

// A reordered start that came up at stage 0 leads to stage 1, so the next decision lifts six nodes
// instead of three; one at stage 1 leads to 2. A start in the original order goes straight to 2,
// where nothing is lifted and only known-dead nodes move.
void NodeSelection::onStarted() {
    if (!isWatchActive()) return;
    watchActive_ = false;
    if (watchReordered_) {
        stage_ = std::max(stage_, watchStage_ + 1);
        hardFailures_ = 0;
        softFailures_ = 0;
    } else {
        stage_ = 2;
    }
    stage_ = std::min(stage_, 2);
}

// Only reordered starts count. A failure after Starting was seen is hard, otherwise soft. Two hard
// or three soft ones open the breaker, but the kinds are not added up: one hard and two soft leave
// it closed.
void NodeSelection::onStartFailed() {
    if (!isWatchActive()) return;
    watchActive_ = false;
    if (!watchReordered_) return;
    failedStartAt_ = now();
    if (sawStarting_) {
        ++hardFailures_;
    } else {
        ++softFailures_;
    }
    logNodeSelection("reordered start did not come up (hard=" + std::to_string(hardFailures_) +
                     " soft=" + std::to_string(softFailures_) + ")");
    if (hardFailures_ >= 2 || softFailures_ >= 3) {
        // Set before the write, so the breaker holds in this process even if storing it fails.
        breakerUntil_ = now() + ms(kBreakerDuration);
        hardFailures_ = 0;
        softFailures_ = 0;
        logNodeSelection("breaker open: node selection off until " + localTimeText(*breakerUntil_));
        try {
            deps_.writeBreaker(*breakerUntil_);
        } catch (...) {
            // Best effort: the breaker then does not survive a restart.
        }
    }
}

// ---- connectivity, settings, life cycle ----

void NodeSelection::onConnectivityChanged(const std::vector<platform::ConnectionKind>& kinds) {
    // VPN-like kinds are split off so that a VPN coming or going over the same link is not taken
    // for a network change. The set ignores order and repeats.
    std::set<platform::ConnectionKind> physical;
    bool vpn = false;
    for (auto kind : kinds) {
        if (isVpnLike(kind)) {
            vpn = true;
        } else {
            physical.insert(kind);
        }
    }
    if (vpn != vpnInPath_) {
        vpnInPath_ = vpn;
        if (bindings_ && isTunnelIdle()) {
            if (vpn) {
                // Probes under way may now pass through the VPN, and the latest samples may have
                // done so before it was reported.
                cancelRun();
                dropRecentSamples();
            } else {
                scheduleProbeNodes("vpn-gone");
            }
        }
    }
    auto previous = std::exchange(lastPhysicalKinds_, physical);
    if (!previous || *previous == physical) return;
    // The physical network changed, whatever the tunnel does; the run itself waits for an idle tunnel.
    ++networkGeneration_;
    // This removes the stored samples; the raised generation turns away answers still on their
    // way.
    cache_.clear();
    cancelRun();
    scheduleProbeNodes("network-changed");
}

void NodeSelection::onSettingsChanged() {
    if (!bindings_ || !bindings_->encodedConfig) return;
    const std::string text = bindings_->encodedConfig();
    if (text.empty() || (lastProbedConfig_ && *lastProbedConfig_ == text)) return;
    base::spawn(probeNodes("config-changed"), kTag);
}

void NodeSelection::onNodeSelectionLifecycle(platform::AppLifecycleState state) {
    using platform::AppLifecycleState;
    // A debounce set later, while still in the background, ends at the inBackground_ check in
    // probeRun().
    if (state == AppLifecycleState::hidden || state == AppLifecycleState::paused) {
        inBackground_ = true;
        cancelRun();
        debounceTimer_.cancel();
    } else if (state == AppLifecycleState::resumed && inBackground_) {
        inBackground_ = false;
        // Samples less than 450 s old will do here, so a short absence costs few probes: one 300 s
        // old is kept, though a run with the default age would measure it again.
        base::spawn(probeNodes("app-resumed", std::nullopt, {}, kResumeMaxAge), kTag);
    }
}

}  // namespace app

/*
 * Takes the landing page from its first drawn frame to the dashboard. setPage leads to
 * runLandingStartup, which goes one of three ways: a warm start from local caches, a check of the
 * cached endpoint, or full discovery. waitForLandingReady joins the start-up sequence with a poll
 * for a verified endpoint and starts retries when a run ends without one. Steps reported by
 * NetworkManager go into steps_, which the view reads after changed. The member coroutines may
 * outlive the page, so they test a guarded pointer after a wait before they touch members.
 */
#include "app/screens/landing/landing_controller.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <exception>

#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/membership/membership_cache.h"
#include "app/foundation/kit/icon_registry.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/startup_trace.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/frame_hook.h"
#include "app/screens/landing/network_debug_card.h"
#include "base/log.h"

// In a static build nothing else may refer to the module's plugin, and the linker could then drop
// it together with its QML types.
Q_IMPORT_QML_PLUGIN(Kestrune_LandingPlugin)

namespace app {

namespace {

using Step = DiscoveryStepType;
using Status = StepStatus;

const QString kDashboardRoute = QStringLiteral("/dashboard");

// Their presence in a snapshot tells shouldShowSteps that a search got further than its first
// step.
constexpr std::array<Step, 5> kSignpostSteps{Step::detectingNetwork, Step::checkingPermission,
                                             Step::testingCloudflare, Step::testingBitly,
                                             Step::testingGithub};

// Weaker than isEndpointVerified: an address and no failure are enough, even while a run is still
// going on.
bool endpointSettled() {
    const auto& nm = NetworkManager::instance();
    return !nm.hasFailed() && nm.baseUrl().has_value();
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

void logLandingLine(const std::string& text) { base::logInfo("LandingPage", "[LandingPage] " + text); }

// The warm start's work after the dashboard opened: the start-up again, then the session.
QCoro::Task<void> warmStartBackground(std::shared_ptr<LandingServices> services) {
    // A failed start does not matter to the dashboard, which opens from the caches. The session is
    // tried regardless, and bootstrapSessionWith returns early when the endpoint is unavailable.
    try {
        co_await services->startLandingSequence();
    } catch (...) {
    }
    co_await bootstrapSessionWith(services);
}

// Completes when the start has completed and the endpoint verified; a failed
// start fails it, but only once the endpoint verified too.
QCoro::Task<void> awaitStartAndSignal(base::Shared<void> start, base::Completion<bool> signal) {
    // C++ allows no co_await inside a catch block, so the exception is carried out of it and
    // thrown again after the wait for the signal.
    std::exception_ptr failure;
    try {
        co_await start;
    } catch (...) {
        failure = std::current_exception();
    }
    while (!signal.done()) co_await signal.wait(std::chrono::hours(1));
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

LandingController::LandingController(QObject* parent) : QObject(parent) {
    connect(&connectivity_, &ConnectivityWatch::restored, this, [this] {
        if (!recovering_) return;
        logLanding("Network connection is back, running the start-up sequence again");
        // The delay may have doubled several times while offline. Should this attempt fail, the
        // next one follows after the short delay again.
        retryDelay_ = kRetryFirst;
        base::spawn(retryStartup(), "LandingPage");
    });
}

LandingController::~LandingController() { disposeLandingPage(); }

void LandingController::setPage(QQuickItem* page) {
    if (page_ == page) return;
    page_ = page;
    emit pageChanged();
    // The flow starts for the first page only. A page set later replaces the pointer but starts
    // nothing.
    if (!page || started_) return;
    started_ = true;
    // The page gets its window when the navigator places it, which may be later
    // than this; without one by the next turn of the loop it starts regardless.
    if (page->window()) {
        initLandingPage();
        return;
    }
    // This and the queued call below may come in either order. initLandingPage drops the
    // connection, and initialised_ lets just one of them through.
    windowWait_ = connect(page, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
        if (window) initLandingPage();
    });
    QMetaObject::invokeMethod(
        this, [this] { initLandingPage(); }, Qt::QueuedConnection);
}

// The context has to be set before the first frame has been drawn, because runLandingStartup ends
// at once without one.
void LandingController::setContext(LandingContext* context) {
    if (context_ == context) return;
    context_ = context;
    emit contextChanged();
    emit changed();
}

const AppLocalizations* LandingController::localizations() const {
    return context_ ? context_->localizations() : nullptr;
}

void LandingController::initLandingPage() {
    QObject::disconnect(windowWait_);
    if (initialised_ || !mounted()) return;
    initialised_ = true;
    // The page's texts come from the catalogue above it, which it can reach now.
    emit changed();
    // The flow starts once the page has been drawn.
    afterNextFrame(page_, this, [this] {
        if (!mounted()) return;
        markStartup("landing first frame");
        base::spawn(runLandingStartup(), "LandingPage");
    });
}

void LandingController::logLanding(const std::string& text) { logLandingLine(text); }

void LandingController::redraw() {
    if (mounted()) emit changed();
}

QCoro::Task<void> LandingController::runLandingStartup() {
    // After each wait below the page may be gone, so self is tested before any member is touched.
    QPointer<LandingController> self(this);
    if (!context_ || !context_->services()) {
        logLanding("No services given: the landing page stays as it is");
        co_return;
    }
    settings_ = context_->settings();
    services_ = context_->services();
    if (settings_)
        settingsSubscription_ = connect(settings_, &SettingsStore::changed, this, [this] { redraw(); });

    co_await loadDiscoveryState();
    if (!self) co_return;

    // Warm start and session need a provider. Without one the page goes on to the endpoint alone.
    if (services_->hasProvider()) {
        MembershipCache* membership = context_ ? context_->membership() : nullptr;
        const bool warm = co_await checkWarmStart(settings_, membership);
        if (!self) co_return;
        if (warm) {
            logLanding("Warm start: opening the dashboard from the local caches");
            showOnlyVerification();
            redraw();
            // Runs apart from the page with its own share of the services, because the page starts
            // to leave right away.
            base::spawn(warmStartBackground(services_), "LandingPage");
            if (mounted()) playExitThenLeave();
            co_return;
        }
    }
    if (!mounted()) co_return;

    auto& nm = NetworkManager::instance();
    // Connected before the snapshot is taken and before a sequence starts, so that no step in
    // between is missed.
    if (!stepSubscription_)
        stepSubscription_ = connect(&nm, &NetworkManager::stepChanged, this,
                                    [this](DiscoveryStepState state) { onDiscoveryStep(state); });

    // Old steps count only while a run is going on or when an endpoint is settled. After a failed
    // run the list starts empty instead of showing stale failures.
    const StepMap stepsNow = (nm.isRunning() || endpointSettled()) ? nm.stepSnapshot() : StepMap{};
    base::Shared<void> ready;
    // The full list is for a page without an address or with a search already under way. Otherwise
    // the cached address only needs checking, and a single step is shown.
    if (!nm.baseUrl() || shouldShowSteps(stepsNow)) {
        const bool noDiscovering = !stepsNow.contains(Step::discoveringEndpoint);
        for (const auto& [step, state] : stepsNow) {
            // A failed verification with no discovery step beside it is left out. A snapshot
            // holding only that entry leaves steps_ as it is and does not start the help timer.
            if (step == Step::verifyingEndpoint && state.status == Status::failed && noDiscovering) continue;
            steps_[step] = state;
            if (state.status == Status::failed) scheduleHelpReveal();
        }
        if (!stepsNow.empty()) redraw();
    } else {
        logLanding("Cached endpoint found, verifying accessibility...");
        // While this is set, onDiscoveryStep ignores everything but a failed verification, so the
        // view keeps showing the single step in progress.
        verifyingCachedEndpoint_ = true;
        showOnlyVerification();
        redraw();
        ready = waitForLandingReady(base::Shared<void>(services_->startLandingSequence()));
        // The exception only ends the wait here; the lines below judge the result by the network
        // state.
        try {
            co_await ready;
        } catch (...) {
        }
        if (!self) co_return;
        // Both tests are needed. When the cached address fails, onDiscoveryStep clears the flag,
        // so an endpoint settled by the discovery that follows is not taken for the cached one.
        const bool verified = verifyingCachedEndpoint_ && endpointSettled();
        verifyingCachedEndpoint_ = false;
        if (verified) {
            logLanding("Cached endpoint verified successfully");
            steps_[Step::verifyingEndpoint] = {Step::verifyingEndpoint, Status::success};
            redraw();
            if (services_->hasProvider()) {
                co_await bootstrapSession();
                if (!self) co_return;
            }
            if (mounted()) playExitThenLeave();
            co_return;
        }
        logLanding("Cached endpoint verification FAILED, discovery re-ran");
    }

    logLanding("Running full discovery");
    // Coming from a failed cached check, ready already stands for a sequence that was started. It
    // is awaited again, which tells whether it failed, and no second sequence begins.
    if (!ready.valid()) ready = waitForLandingReady(base::Shared<void>(services_->startLandingSequence()));
    bool failed = false;
    try {
        co_await ready;
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    if (failed) {
        logLanding("Discovery error - staying on landing page");
        co_return;
    }
    if (endpointSettled()) {
        if (services_->hasProvider()) {
            co_await bootstrapSession();
            if (!self) co_return;
        }
        // Leaves after kDashboardExitDelay, so the finished steps stay in view for a moment. The
        // warm and cached ways play the exit at once.
        scheduleDashboardExit();
    } else {
        logLanding("Discovery failed - staying on landing page");
        scheduleHelpReveal();
    }
}

// Warm means a restored session, settings loaded within the limit and a cached membership. A
// timeout, an exception or an object destroyed during the wait gives false, and the normal start
// follows.
QCoro::Task<bool> LandingController::checkWarmStart(SettingsStore* settings, MembershipCache* membership) {
    QPointer<LandingController> self(this);
    QPointer<SettingsStore> store(settings);
    QPointer<MembershipCache> cache(membership);
    bool warm = false;
    try {
        // The session is tested first, so that a start without one does not wait for the settings.
        if (services_->hasRestoredSession() && store) {
            const auto loaded = co_await store->loaded().wait(kSettingsLoadLimit);
            warm = self && store && loaded.has_value() && cache && cache->hasCachedMembership();
        }
    } catch (...) {
        warm = false;
    }
    co_return warm;
}

QCoro::Task<void> LandingController::bootstrapSession() { return bootstrapSessionWith(services_); }

// It holds its own share of the services, so that it runs to its end when the
// page has left meanwhile (warm start).
QCoro::Task<void> bootstrapSessionWith(std::shared_ptr<LandingServices> services) {
    if (services->isEndpointUnavailable()) co_return;
    try {
        // Session and public data have separate try blocks, so a failed or slow sign-in does not
        // keep the shop data from loading. No failure leaves this function; the page goes on to
        // the dashboard without the missing part.
        const auto auth =
            co_await base::withTimeout(services->checkAuthStatus(true), LandingController::kAuthCheckLimit);
        if (auth.timedOut) throw std::runtime_error("auth check timed out");
        // The session itself is asked, not the result of the check: a check that finished without
        // giving a session also leads to a guest account.
        if (!services->hasSession()) {
            logLandingLine("User not authenticated, creating guest account...");
            const auto guest = co_await base::withTimeout(services->createGuestAccount(),
                                                          LandingController::kGuestAccountLimit);
            if (guest.timedOut) throw std::runtime_error("guest account timed out");
            // An empty result counts as a failure. Unlike a timeout it does not throw, but both go
            // on to the public data.
            if (!guest.value.value_or(false))
                logLandingLine("Guest account creation failed, continuing without auth");
        }
    } catch (...) {
        logLandingLine("Session bootstrap failed or timed out, continuing");
    }
    try {
        const auto shop =
            co_await base::withTimeout(services->loadShopData(), LandingController::kPublicDataLimit);
        if (shop.timedOut) throw std::runtime_error("public data timed out");
    } catch (...) {
        logLandingLine("Public data load failed or timed out, continuing");
    }
}

base::Shared<void> LandingController::waitForLandingReady(base::Shared<void> start) {
    base::Completion<bool> signal;
    // Kept so that disposeLandingPage can release a flow that still waits. It completes with true
    // for a verified endpoint and false on disposal, but the waiting side only asks whether it is
    // done.
    readySignal_ = signal;
    // An endpoint verified earlier satisfies the signal at once. The start still has to complete
    // before the wait ends.
    if (isEndpointVerified()) signal.complete(true);
    // A new poll replaces the previous one.
    readinessPoll_ = base::Timers::instance().periodic(kReadinessPoll, this, [this, signal]() mutable {
        // The verification may come from a retry rather than from the start passed in, so the
        // network state is polled. The tick that sees it releases the flow, ends the poll and
        // stops the retries.
        if (!isEndpointVerified()) return;
        signal.complete(true);
        readinessPoll_.cancel();
        stopRecovery();
    });
    QPointer<LandingController> self(this);
    // A run that ended without a verified endpoint leaves the page waiting: it
    // must not stay stuck there, so the retries start.
    start.onDone([self, signal] {
        // A completed signal means that the endpoint was verified or the page disposed of, and
        // neither needs retries.
        if (self && !self->disposed_ && !signal.done()) self->startRecovery();
    });
    return base::Shared<void>(awaitStartAndSignal(std::move(start), signal));
}

void LandingController::startRecovery() {
    // Several starts may end without an endpoint. One recovery is enough, and a second call must
    // not set the delay back.
    if (recovering_ || !mounted()) return;
    recovering_ = true;
    retryDelay_ = kRetryFirst;
    logLanding("Waiting for the endpoint - the start-up sequence runs again when the network is back");
    connectivity_.start();
    scheduleRetry();
}

void LandingController::scheduleRetry() {
    // The delay for this attempt is used before it is doubled: a first delay of d gives d, 2d, 4d
    // and so on, up to kRetryMax.
    retryTimer_ = base::Timers::instance().singleShot(retryDelay_, this,
                                                      [this] { base::spawn(retryStartup(), "LandingPage"); });
    retryDelay_ = std::min(retryDelay_ * 2, kRetryMax);
}

void LandingController::stopRecovery() {
    // A retry that is still awaiting its sequence reads this flag afterwards and then schedules no
    // further one.
    recovering_ = false;
    connectivity_.stop();
    retryTimer_.cancel();
}

QCoro::Task<void> LandingController::retryStartup() {
    // The timer and the returning network both call this, and retrying_ keeps two sequences from
    // overlapping. A network return during a running retry starts nothing, but it has set the
    // delay back, so the next attempt comes soon.
    if (retrying_ || !recovering_ || !mounted()) co_return;
    QPointer<LandingController> self(this);
    retrying_ = true;
    // When the network came back before the timer fired, the timer would otherwise start one more
    // attempt.
    retryTimer_.cancel();
    logLanding("Running the start-up sequence again");
    try {
        co_await services_->forceStartupSequence();
    } catch (...) {
    }
    if (!self) co_return;
    // Cleared before the early return below, or a later recovery could never retry.
    retrying_ = false;
    // Success is seen by the readiness poll, which ends the recovery.
    if (!recovering_ || isEndpointVerified() || !mounted()) co_return;
    scheduleRetry();
}

void LandingController::onDiscoveryStep(DiscoveryStepState state) {
    if (!mounted()) return;
    if (verifyingCachedEndpoint_) {
        // During the cached check only its failure matters. It turns the page to the full list
        // with all steps pending, and the steps that follow are stored in the usual way.
        if (state.step != Step::verifyingEndpoint || state.status != Status::failed) return;
        verifyingCachedEndpoint_ = false;
        logLanding("Cached endpoint verification FAILED, re-running discovery");
        resetLandingSteps();
        redraw();
        return;
    }
    steps_[state.step] = state;
    // Help appears after a delay, not at the first failed step, since the run may still succeed by
    // another step.
    if (state.status == Status::failed) scheduleHelpReveal();
    redraw();
}

void LandingController::scheduleHelpReveal() {
    // Once revealed, the help stays; a later success does not hide it.
    if (helpRevealed_) return;
    helpTimer_ = base::Timers::instance().singleShot(kHelpRevealDelay, this, [this] {
        if (!mounted()) return;
        helpRevealed_ = true;
        redraw();
    });
}

void LandingController::scheduleDashboardExit() {
    dashboardExitTimer_ = base::Timers::instance().singleShot(kDashboardExitDelay, this, [this] {
        if (mounted()) playExitThenLeave();
    });
}

void LandingController::playExitThenLeave() {
    // Nothing here clears the flag, so the exit plays once even if two ways to it meet.
    if (leaving_) return;
    leaving_ = true;
    // The dashboard is made while the exit plays, so that it shows as the exit ends.
    if (AppRouter* router = context_ ? context_->router() : nullptr) router->prepare(kDashboardRoute);
    exitStartedAt_ = base::Timers::instance().monotonicMs();
    exitProgress_ = 0;
    exitTicker_ = base::Timers::instance().periodic(kExitFrame, this, [this] {
        // Progress comes from the clock, not from counting ticks: half of kExitDuration gives 0.5,
        // and a late tick beyond the end is clamped to 1.0. Reaching exactly 1.0 is what stops the
        // ticker and opens the dashboard.
        const auto elapsed = base::Timers::instance().monotonicMs() - exitStartedAt_;
        exitProgress_ =
            std::clamp(static_cast<double>(elapsed) / static_cast<double>(kExitDuration.count()), 0.0, 1.0);
        redraw();
        if (exitProgress_ < 1.0) return;
        exitTicker_.cancel();
        goToDashboard();
    });
}

void LandingController::goToDashboard() {
    if (!mounted()) return;
    // The router is looked up again, because the context or the router may have gone while the
    // exit played.
    if (AppRouter* router = context_ ? context_->router() : nullptr) router->go(kDashboardRoute);
}

void LandingController::resetLandingSteps() {
    steps_.clear();
    for (Step step : kDiscoverySteps) steps_[step] = {step, Status::pending};
}

void LandingController::showOnlyVerification() {
    steps_.clear();
    // The other steps are entered as skipped and not left out, so the list stays complete with
    // just the verification in progress.
    for (Step step : kDiscoverySteps) steps_[step] = {step, Status::skipped};
    steps_[Step::verifyingEndpoint] = {Step::verifyingEndpoint, Status::inProgress};
}

void LandingController::disposeLandingPage() {
    if (disposed_) return;
    // Set before anything is cancelled, so the callback of a start that finishes later sees it and
    // begins no recovery.
    disposed_ = true;
    QObject::disconnect(stepSubscription_);
    QObject::disconnect(settingsSubscription_);
    helpTimer_.cancel();
    readinessPoll_.cancel();
    dashboardExitTimer_.cancel();
    exitTicker_.cancel();
    stopRecovery();
    // A flow still waiting for the endpoint resumes once this object is gone and ends there.
    if (!readySignal_.done())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [signal = readySignal_]() mutable { signal.complete(false); },
            Qt::QueuedConnection);
}

bool LandingController::isEndpointVerified() {
    const auto& nm = NetworkManager::instance();
    // Stricter than endpointSettled: while a run is going on the answer is false, even if its
    // verification step has already succeeded.
    if (nm.isRunning() || nm.hasFailed() || !nm.baseUrl()) return false;
    const auto steps = nm.stepSnapshot();
    const auto found = steps.find(Step::verifyingEndpoint);
    return found != steps.end() && found->second.status == Status::success;
}

// Tells whether a snapshot shows a real search. A failed verification does, and so does a signpost
// step that was not skipped. With discoveringEndpoint alone the answer is true; with it and only
// skipped signposts it is false, as it is for an empty snapshot.
bool LandingController::shouldShowSteps(const StepMap& stepsNow) {
    const auto verifying = stepsNow.find(Step::verifyingEndpoint);
    if (verifying != stepsNow.end() && verifying->second.status == Status::failed) return true;
    bool anySignpost = false;
    for (Step step : kSignpostSteps) {
        const auto found = stepsNow.find(step);
        if (found == stepsNow.end()) continue;
        anySignpost = true;
        if (found->second.status != Status::skipped) return true;
    }
    return stepsNow.contains(Step::discoveringEndpoint) && !anySignpost;
}

// ---- the view's reads ----

QVariantList LandingController::stepsForView() const {
    QVariantList out;
    // Goes through the fixed list and not through steps_, so the rows keep their order and a step
    // without an entry still gets a row.
    for (Step step : kDiscoverySteps) {
        const IconData icon = stepIcon(step);
        const Status status = statusOf(steps_, step);
        QVariantMap entry;
        // sizeof counts the closing null, hence the 1: the prefix has 18 characters and sizeof
        // gives 19. The text has to begin with this prefix, or the wrong part is cut off.
        entry["name"] = qs(discoveryStepTypeText(step).substr(sizeof("DiscoveryStepType.") - 1));
        // The length is passed along because a string view need not end in a null.
        entry["icon"] =
            QString::fromUtf8(stepIconName(step).data(), static_cast<qsizetype>(stepIconName(step).size()));
        entry["glyph"] = iconText(icon);
        entry["family"] = iconFontFamily(icon.family);
        entry["weight"] = iconFontWeight(icon.family);
        entry["status"] = QString::fromLatin1(stepStatusName(status));
        entry["color"] = QString::fromLatin1(stepStatusColor(status));
        out.push_back(entry);
    }
    return out;
}

QString LandingController::title() const { return qs(landingTitle(localizations())); }

QString LandingController::subtitle() const { return qs(landingSubtitle(localizations())); }

QString LandingController::versionLabel() const {
    // Empty until runLandingStartup has taken the settings from the context.
    return settings_ ? qs(settings_->versionLabel()) : QString();
}

QString LandingController::debugTitle() const { return qs(networkDebugTitle(localizations())); }

QString LandingController::hintText() const {
    // The failure is read from the network manager at each call, so the view sees a newer one only
    // when it reads again after changed.
    return qs(failureHintText(NetworkManager::instance().lastFailure(), localizations()));
}

QStringList LandingController::failureLines() const {
    QStringList out;
    for (const auto& line : failureLogLines(NetworkManager::instance().networkLogView()))
        out.push_back(qs(line));
    return out;
}

}  // namespace app

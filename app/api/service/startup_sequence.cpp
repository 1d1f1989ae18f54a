// The API start-up sequence: one run shared by every caller brings the API layer
// from nothing known to a settled endpoint, the prefetched start-up answers and
// one session check.
#include "app/api/bootstrap/bootstrap.h"
#include "app/api/endpoints/account_endpoints.h"
#include "app/api/network_manager.h"
#include "app/api/service/api_service.h"
#include "app/foundation/startup_trace.h"
#include "base/log.h"
#include "base/timers.h"

namespace app {

namespace {
// Counted from the end of a run, not from its start.
constexpr std::int64_t kStartupReuseMs = 30'000;
}  // namespace

bool ApiService::isEndpointSettled() {
    const auto& nm = NetworkManager::instance();
    return !nm.hasFailed() && nm.baseUrl().has_value();
}

base::Shared<void> ApiService::runStartupSequence(bool force) {
    if (runningStartup_.valid()) return runningStartup_;
    if (!force && lastStartupAtMs_ && isEndpointSettled()) {
        const std::int64_t since = base::Timers::instance().monotonicMs() - *lastStartupAtMs_;
        // After a run that ended at 100,000 ms, a call at 129,999 ms returns at once and one at
        // 130,000 ms starts a new run. A negative difference counts as expired.
        if (since >= 0 && since < kStartupReuseMs) {
            // The lambda object is gone before the task is used, which is fine because it captures
            // nothing.
            return base::Shared<void>([]() -> QCoro::Task<void> { co_return; }());
        }
    }
    runningStartup_ = base::Shared<void>(performStartupSequence());
    // Kept as a local copy because the completion handler empties the member; returning the member
    // could hand out an invalid handle if the run had already finished.
    base::Shared<void> run = runningStartup_;
    // No run can start while this one is stored, so the one cleared is always it.
    run.onDone([self = QPointer<ApiService>(this)] {
        if (self) self->runningStartup_ = base::Shared<void>();
    });
    return run;
}

QCoro::Task<void> ApiService::performStartupSequence() {
    QPointer<ApiService> self(this);
    markStartup("start-up sequence begin");
    std::optional<std::string> failure;
    try {
        co_await ensureSessionLoaded();
        if (!self) co_return;
        applySessionToken();
        rootClient().openStartupWindow();
        // Cleared for each run, so that a bootstrap that succeeded in an earlier run does not make
        // this one skip its own.
        bootstrapDone_ = false;
        EndpointProbe probe = [this](std::string baseUrl) { return bootstrapProbe(std::move(baseUrl)); };
        co_await discoverWithProbe(std::move(probe));
        if (!self) co_return;
        // With no settled endpoint the session check is skipped and no time is recorded, so the
        // next unforced call runs the sequence again.
        if (isEndpointSettled()) {
            // No probe ran, or it failed and discovery settled elsewhere.
            if (!bootstrapDone_) co_await runBootstrap(false);
            if (!self) co_return;
            markStartup("endpoint settled");
            // Comes before the session check, whose own request goes through the same client and
            // could otherwise be held up by the bootstrap wait.
            rootClient().releaseBootstrapWait();
            base::Shared<base::Json> authCheck = checkAuthOnce();
            co_await authCheck;
            if (!self) co_return;
            markStartup("session refreshed");
            // Asked again because the endpoint can fail while the session check is running; such a
            // run must not count as reusable.
            if (isEndpointSettled()) lastStartupAtMs_ = base::Timers::instance().monotonicMs();
        }
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    } catch (...) {
        failure = "Unknown error";
    }
    if (failure) base::logWarning("ApiService", "[ApiService] Start-up sequence error: " + *failure);
    // Also after a failure: later calls must not wait for a bootstrap gate.
    RootClient::instance().closeStartupWindow();
}

QCoro::Task<void> ApiService::discoverWithProbe(EndpointProbe probe) {
    co_await discoverEndpoint(std::move(probe));
}

QCoro::Task<bool> ApiService::bootstrapProbe(std::string /*baseUrl*/) {
    QPointer<ApiService> self(this);
    const BootstrapResult result = co_await runBootstrap(true);
    // The result serves twice: discovery gets it as the verdict on the probed endpoint, and
    // performStartupSequence reads the flag to avoid a second bootstrap.
    if (self) self->bootstrapDone_ = result.ok;
    co_return result.ok;
}

base::Shared<base::Json> ApiService::checkAuthOnce() {
    if (runningAuthCheck_.valid()) return runningAuthCheck_;
    runningAuthCheck_ = base::Shared<base::Json>(authCheck_ ? authCheck_() : minimalAuthCheck());
    // The same pattern as in runStartupSequence: the member may be emptied on completion, while
    // the caller's copy stays valid.
    base::Shared<base::Json> check = runningAuthCheck_;
    check.onDone([self = QPointer<ApiService>(this)] {
        if (self) self->runningAuthCheck_ = base::Shared<base::Json>();
    });
    return check;
}

QCoro::Task<void> ApiService::loadRootClientState() { co_await loadDiscoveryState(); }

QCoro::Task<base::Json> ApiService::minimalAuthCheck() {
    QPointer<ApiService> self(this);
    co_await ensureSessionLoaded();
    if (!self) co_return answerMap(0, "Not authenticated", base::Json{{"authenticated", false}});
    applySessionToken();
    // Being signed out is a normal answer with code 0, so a caller has to read "authenticated" and
    // not just the code.
    if (!sessionToken_) co_return answerMap(0, "Not authenticated", base::Json{{"authenticated", false}});
    const ApiResponse<User> profile = co_await UserApi(RootClient::instance()).fetchUserProfile(true);
    if (profile.code != 0)
        co_return answerMap(profile.code, profile.message, base::Json{{"authenticated", false}});
    base::Json data = base::Json::object();
    data["authenticated"] = true;
    // A profile answer with code 0 but no data still counts as authenticated, with a null user.
    data["user"] = profile.data ? profile.data->toJson() : base::Json(nullptr);
    co_return answerMap(0, "Authentication valid", std::move(data));
}

}  // namespace app

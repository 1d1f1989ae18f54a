/*
 * Finds a working API endpoint, cheapest source first, and reports progress through
 * NetworkManager, which holds the state shared by these coroutines. A run asks the cached
 * endpoint, then on early openings the initial one, and then goes through the numbered steps:
 * network, public services, seed file, fallback list, stored pool. The first endpoint that
 * verifies ends the search. Fallbacks are probed in the background meanwhile, and their marks are
 * read once the seed file has given nothing. NetworkManager may be destroyed while a coroutine
 * waits, so the long ones hold it by QPointer and check that after their awaits.
 */
#include "app/api/discovery/endpoint_discovery.h"

#include <QPointer>
#include <algorithm>

#include "app/api/discovery/seed_pool.h"
#include "app/api/discovery/seed_sources.h"
#include "app/api/network_manager.h"
#include "app/api/root_client.h"
#include "kestrune/settings.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {

using namespace std::chrono_literals;
using Step = DiscoveryStepType;
using Status = StepStatus;

constexpr base::Millis kCachedSlowAfter = 1500ms;

// Without a store this gives 0, whatever was counted before.
std::int64_t appOpenCount(NetworkManager& nm) {
    return nm.preferences() ? nm.preferences()->getInteger(kAppOpenCountKey).value_or(0) : 0;
}

// Clears the stored seed only; the base URL in use is changed separately through setBaseUrl.
void forgetPersistedEndpoint(NetworkManager& nm) {
    if (nm.preferences()) (void)nm.preferences()->remove(kApiEndpointKey);
}

// The run found (or kept) an endpoint.
void settleConnected(NetworkManager& nm) {
    nm.setHasFailed(false);
    nm.clearLastFailure();
    nm.emitStatus(NetworkStatus::connected);
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

// Steps 6 and 7 over this run's seed file; the error text when it gave no endpoint.
QCoro::Task<std::optional<std::string>> discoverFromPrimary() {
    // The QPointer turns null when the manager is destroyed. The result is then nullopt, the same
    // as after a success, so the caller tests its own pointer as well.
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    const auto text = nm->discovery().seedFileText;
    if (!text || text->empty()) {
        nm->logNetwork("[Step 6/7] No content from GitHub, trying fallback...");
        co_return std::string("Exception: No content from GitHub");
    }
    auto lines = seedFileLines(*text);
    // The file's last line is its newest endpoint.
    std::reverse(lines.begin(), lines.end());
    if (lines.empty()) {
        nm->logNetwork("[Step 6/7] FAILED - No seeds in GitHub content");
        co_return std::string("Exception: No seeds in GitHub content");
    }
    const std::string count = std::to_string(lines.size());
    nm->logNetwork("[Step 6/7] " + count + " candidate seed(s) from GitHub content");
    nm->logNetwork("[Step 7/7] Verifying " + count + " candidate(s) concurrently...");
    nm->publishStep(Step::verifyingEndpoint, Status::inProgress);
    const auto winner = co_await verifyCandidates(candidatesFromSeeds(lines));
    if (!nm) co_return std::nullopt;
    if (!winner) {
        nm->logNetwork("[Step 7/7] FAILED - No listed endpoint verified");
        // A failure here sets neither the failed flag nor a status: the returned text makes
        // discoverFromSeedFile go on to the fallback list, which may still succeed.
        co_return std::string("Exception: Endpoint verification failed");
    }
    nm->logNetwork("[Step 7/7] SUCCESS - Endpoint verified");
    co_await saveEndpoint(winner->seed, winner->baseUrl);
    nm->logNetwork("[Step 7/7] Endpoint saved to cache");
    nm->setHasFailed(false);
    nm->clearLastFailure();
    nm->publishStep(Step::verifyingEndpoint, Status::success);
    nm->publishStep(Step::discoveringEndpoint, Status::success);
    nm->emitStatus(NetworkStatus::connected);
    nm->logNetwork("========== Discovery Complete (Primary) ==========");
    co_return std::nullopt;
}

// A winner of the fallback list or of the stored pool.
QCoro::Task<void> takeLastResort(EndpointCandidate winner, std::string savedLine, std::string completeLine) {
    // The parameters are taken by value because the coroutine can outlive the caller's temporaries
    // once it suspends.
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    co_await saveEndpoint(winner.seed, winner.baseUrl);
    if (!nm) co_return;
    nm->logNetwork(savedLine);
    nm->setHasFailed(false);
    nm->clearLastFailure();
    nm->publishStep(Step::verifyingEndpoint, Status::success);
    nm->publishStep(Step::discoveringEndpoint, Status::success);
    nm->emitStatus(NetworkStatus::connected);
    nm->logNetwork(completeLine);
}

// Steps 1 to 7 (8 to 15 of the run); returns early where the run ends.
QCoro::Task<void> runSteps() {
    QPointer<NetworkManager> nm(&NetworkManager::instance());

    nm->logNetwork("[Step 1/7] Detecting network connection type...");
    nm->publishStep(Step::detectingNetwork, Status::inProgress);
    const auto networkType = co_await detectNetworkType();
    if (!nm) co_return;
    nm->publishStep(Step::detectingNetwork, networkType ? Status::success : Status::failed);
    // Only a missing network ends the run this early. The service checks that follow record their
    // failure and let the run go on, since a later source may still work.
    if (!networkType) {
        nm->logNetwork("[Step 1/7] FAILED - No network connection detected");
        nm->setHasFailed(true);
        nm->setLastFailure(DiscoveryFailure{DiscoveryFailureReason::noNetwork, std::nullopt});
        nm->emitStatus(NetworkStatus::offline);
        co_return;
    }
    nm->logNetwork("[Step 1/7] SUCCESS - Network type: " + *networkType);

    nm->logNetwork("[Step 2/7] Checking network permission...");
    nm->publishStep(Step::checkingPermission, Status::inProgress);
    // This platform asks no permission for network access.
    nm->publishStep(Step::checkingPermission, Status::success);
    nm->logNetwork("[Step 2/7] SUCCESS - Permission granted");

    nm->logNetwork("[Step 3/7] Testing Cloudflare CDN connectivity...");
    nm->logNetwork(std::string("[Step 3/7] URL: ") + settings::kTraceServiceUrl);
    nm->publishStep(Step::testingCloudflare, Status::inProgress);
    const auto location = co_await traceLocation();
    if (!nm) co_return;
    nm->publishStep(Step::testingCloudflare, location ? Status::success : Status::failed);
    nm->logNetwork(location ? "[Step 3/7] SUCCESS - Location: " + *location
                            : std::string("[Step 3/7] FAILED - Could not reach Cloudflare"));

    nm->logNetwork(std::string("[Step 4/7] Testing ") + settings::kSignpostName +
                   " and getting redirect URL...");
    nm->logNetwork(std::string("[Step 4/7] URL: ") + settings::kSignpostUrl);
    nm->publishStep(Step::testingBitly, Status::inProgress);
    const auto redirect = co_await followSignpost();
    if (!nm) co_return;
    nm->publishStep(Step::testingBitly, redirect ? Status::success : Status::failed);
    // The run goes on to fetchSeedFile without a redirect too, and that call decides for itself
    // whether it finds a source.
    if (!redirect) {
        nm->logNetwork(std::string("[Step 4/7] FAILED - Could not get redirect from ") +
                       settings::kSignpostName);
    } else {
        const auto& st = nm->discovery();
        // Parts that were not parsed are logged as the word null.
        auto part = [](const std::optional<std::string>& v) { return v.value_or("null"); };
        nm->logNetwork("[Step 4/7] SUCCESS - Redirect URL: " + *redirect);
        nm->logNetwork("[Step 4/7] Parsed - Org: " + part(st.seedFileOrg) +
                       ", Repo: " + part(st.seedFileRepo) + ", Branch: " + part(st.seedFileBranch) +
                       ", File: " + part(st.seedFilePath));
    }

    nm->logNetwork("[Step 5/7] Testing GitHub content access...");
    nm->publishStep(Step::testingGithub, Status::inProgress);
    const auto sourceLabel = co_await fetchSeedFile();
    if (!nm) co_return;
    nm->publishStep(Step::testingGithub, sourceLabel ? Status::success : Status::failed);
    if (!sourceLabel) {
        nm->logNetwork("[Step 5/7] FAILED - Could not fetch from any GitHub source");
    } else {
        const std::string body = nm->discovery().seedFileText.value_or("");
        nm->logNetwork("[Step 5/7] SUCCESS - Content fetched via: " + *sourceLabel);
        nm->logNetwork("[Step 5/7] Content length: " + std::to_string(body.size()) + " bytes");
        nm->logNetwork("[Step 5/7] Content: " + body);
        // Spawned and not awaited, so the search for an endpoint does not wait for the pool to be
        // updated.
        base::spawn(
            updateSeedPool(nm->discovery().seedFileText, nm->discovery().seedWinnerIsFirstParty, true),
            "NetworkManager");
    }

    // The first blocked public service names the failure, even when the real end
    // is that no candidate verified.
    if (!location) {
        // With the trace answered but both the redirect and the seed file missing, the reason is
        // bitlyBlocked. It is provisional: a later success clears it, and a final failure keeps
        // it.
        nm->setLastFailure(
            DiscoveryFailure{DiscoveryFailureReason::cloudflareBlocked, "Cloudflare CDN unreachable"});
    } else if (!redirect) {
        nm->setLastFailure(
            DiscoveryFailure{DiscoveryFailureReason::bitlyBlocked, signpostHostName() + " unreachable"});
    } else if (!sourceLabel) {
        nm->setLastFailure(DiscoveryFailure{DiscoveryFailureReason::githubBlocked, "GitHub/CDN unreachable"});
    }

    // A cached endpoint that failed the cached-first check gets a second chance here, after the
    // network has been looked at. This time it is asked through probeEndpoint, even if the caller
    // supplied a probe of its own for the first check.
    if (nm->baseUrl()) {
        // A copy, so the text stays the same during the await even if the base URL is replaced.
        const std::string cachedUrl = *nm->baseUrl();
        nm->logNetwork("[Step 6/7] Verifying cached endpoint: " + cachedUrl);
        nm->publishStep(Step::verifyingEndpoint, Status::inProgress);
        const bool cachedVerified = co_await probeEndpoint(cachedUrl);
        if (!nm) co_return;
        if (cachedVerified) {
            nm->publishStep(Step::discoveringEndpoint, Status::success);
            nm->publishStep(Step::verifyingEndpoint, Status::success);
            settleConnected(*nm);
            nm->setRunning(false);
            nm->logNetwork("========== Discovery Complete (Cached) ==========");
            // Control returns to runDiscovery, which still logs the end of the process and clears
            // the running flag once more.
            co_return;
        }
        nm->logNetwork("[Step 6/7] Cached endpoint FAILED verification - dropping it and re-discovering");
        // Both the live and the stored endpoint are dropped; if the stored seed stayed,
        // restorePersistedEndpoint would bring the failed one back.
        nm->setBaseUrl(std::nullopt);
        forgetPersistedEndpoint(*nm);
    }

    nm->logNetwork("[Step 6/7] Discovering API endpoint...");
    nm->publishStep(Step::discoveringEndpoint, Status::inProgress);
    co_await discoverFromSeedFile();
}

QCoro::Task<void> runDiscovery(std::optional<EndpointProbe> probe) {
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    nm->clearNetworkLog();
    nm->logNetwork("========== Starting Endpoint Discovery ==========");
    // Set before the first suspension, so a discoverEndpoint call made while this run waits sees
    // it and leaves.
    nm->setRunning(true);
    nm->clearSteps();
    auto& state = nm->discovery();
    // Counts runs in this process, not openings of the app: the first run gives 1 and keeps the
    // HTTP client, the second gives 2 and resets it.
    state.runCount += 1;
    if (state.runCount >= 2) {
        nm->logNetwork("Re-run of discovery in a live process - dropping pooled connections");
        resetSharedHttpClient();
    }
    // Marks from an earlier run say nothing about the network now. The empty task handle also
    // tells the code below that no pre-verification has begun in this run.
    state.preverifiedFallbacks.clear();
    state.preverifyTask = base::Shared<void>();
    nm->clearLastFailure();
    nm->emitStatus(NetworkStatus::discovering);

    // The cached endpoint is asked while the opening is counted.
    base::Shared<bool> cachedCheck;
    // The probe starts on this line and is awaited further down, so counting the opening does not
    // delay it.
    if (nm->baseUrl()) cachedCheck = base::Shared<bool>(probeCachedEndpointFirst(std::move(probe)));

    // Discovery can run several times in one process, yet the opening is counted once.
    if (!state.appOpenCounted) {
        state.appOpenCounted = true;
        const std::int64_t opened = appOpenCount(*nm) + 1;
        if (nm->preferences()) (void)nm->preferences()->setInteger(kAppOpenCountKey, opened);
        nm->logNetwork("App open count: " + std::to_string(opened) +
                       " (bypass threshold: " + std::to_string(kBypassThreshold) + ")");
    }

    bool hadCachedEndpoint = false;
    if (cachedCheck.valid()) {
        // On true, probeCachedEndpointFirst has already published the steps and the connected
        // status, which leaves only the running flag to clear.
        const bool answered = co_await cachedCheck;
        if (!nm) co_return;
        if (answered) {
            nm->setRunning(false);
            nm->logNetwork("========== Discovery Complete (Cached endpoint first) ==========");
            co_return;
        }
        hadCachedEndpoint = true;
    }

    // The count already includes this opening when a store is present, so openings 1 to
    // kBypassThreshold - 1 try the initial endpoint. From the threshold on, the run goes straight
    // to the steps.
    if (appOpenCount(*nm) < kBypassThreshold) {
        const std::string initial = settings::kInitialBaseUrl;
        nm->logNetwork("Bypassing endpoint discovery for first-time user experience");
        nm->logNetwork("Using initial endpoint: " + initial);
        nm->publishStep(Step::discoveringEndpoint, Status::success);
        nm->publishStep(Step::verifyingEndpoint, Status::inProgress);
        const bool initialVerified = co_await probeEndpoint(initial);
        if (!nm) co_return;
        if (initialVerified) {
            nm->publishStep(Step::verifyingEndpoint, Status::success);
            // The stored endpoint has just failed while the initial one works, so keeping it would
            // cost the next start another failed probe.
            if (hadCachedEndpoint) {
                nm->logNetwork(
                    "Cached endpoint failed its probe and the initial endpoint verified - forgetting the "
                    "persisted endpoint");
                forgetPersistedEndpoint(*nm);
            }
            // Never persisted: a young installation asks it again at the next start.
            nm->setBaseUrl(initial);
            settleConnected(*nm);
            nm->setRunning(false);
            nm->logNetwork("========== Discovery Bypassed (Initial Endpoint Verified) ==========");
            co_return;
        }
        nm->logNetwork("Initial endpoint verification FAILED, falling through to full discovery");
        // Nothing is settled here: a cached base URL is still set, and runSteps will ask it again.
        nm->publishStep(Step::verifyingEndpoint, Status::failed);
    }

    // The slow timer of the cached-first check may have started this already, and a second start
    // would probe the same list twice. It runs beside the steps and is awaited in
    // discoverFromSeedFile.
    if (!nm->discovery().preverifyTask.valid())
        nm->discovery().preverifyTask = base::Shared<void>(preverifyFallbacks());

    // The error is carried out of the handlers so that nm is checked before anything is reported
    // through it.
    bool threw = false;
    std::string errorText;
    try {
        co_await runSteps();
    } catch (const std::exception& error) {
        threw = true;
        errorText = error.what();
    } catch (...) {
        threw = true;
        errorText = "unknown error";
    }
    if (!nm) co_return;
    if (threw) {
        try {
            nm->logNetwork("ERROR - Discovery failed with exception: " + errorText);
            // An exception counts as a failed discovery only when no endpoint is set; with one,
            // the status goes back to connected. A reason already named by runSteps is kept over
            // the exception's text.
            const bool noEndpoint = !nm->baseUrl();
            nm->setHasFailed(noEndpoint);
            if (noEndpoint && !nm->lastFailure())
                nm->setLastFailure(DiscoveryFailure{DiscoveryFailureReason::unknown, errorText});
            nm->emitStatus(noEndpoint ? NetworkStatus::offline : NetworkStatus::connected);
        } catch (...) {
            // The running flag must be cleared on this way out too, or later discoverEndpoint
            // calls would be skipped. The new exception then goes on to whoever awaits the run.
            nm->setRunning(false);
            nm->logNetwork("========== Discovery Process Ended ==========");
            throw;
        }
    }
    nm->setRunning(false);
    nm->logNetwork("========== Discovery Process Ended ==========");
}

}  // namespace

QCoro::Task<void> loadDiscoveryState() {
    auto& nm = NetworkManager::instance();
    // A store that is already set is kept. If none can be opened, the manager stays without one
    // and restorePersistedEndpoint does nothing.
    if (!nm.preferences()) {
        auto store = platform::defaultPreferenceStore();
        if (store.ok()) nm.setPreferences(store.value());
    }
    restorePersistedEndpoint();
    co_return;
}

void restorePersistedEndpoint() {
    auto& nm = NetworkManager::instance();
    if (!nm.preferences()) return;
    const auto seed = nm.preferences()->getText(kApiEndpointKey);
    // A missing, empty or undecodable seed leaves the current base URL as it is.
    if (!seed || seed->empty()) return;
    auto url = baseUrlFromSeed(*seed);
    if (!url) return;
    nm.setBaseUrl(std::move(*url));
    // Reports connected on the strength of the stored seed alone; no request has been made at this
    // point.
    nm.emitStatus(NetworkStatus::connected);
}

QCoro::Task<void> saveEndpoint(std::string seed, std::string baseUrl) {
    auto& nm = NetworkManager::instance();
    // The seed is stored, not the URL, because restorePersistedEndpoint derives the URL from it
    // again. The result of the write is ignored: if it fails, the endpoint still serves this
    // process but is not there at the next start.
    if (nm.preferences()) (void)nm.preferences()->setText(kApiEndpointKey, seed);
    nm.setBaseUrl(std::move(baseUrl));
    co_return;
}

QCoro::Task<void> discoverEndpoint(std::optional<EndpointProbe> probe) {
    auto& nm = NetworkManager::instance();
    // A second caller returns at once without waiting for the result; rediscoverEndpoint is the
    // way to wait for a run in progress.
    if (nm.isRunning()) {
        nm.logNetwork("Discovery already in progress, skipping");
        co_return;
    }
    // The shared handle lets this call and later rediscoverEndpoint callers wait on one and the
    // same run.
    base::Shared<void> run(runDiscovery(std::move(probe)));
    nm.discovery().currentRun = run;
    co_await run;
}

QCoro::Task<void> rediscoverEndpoint() {
    co_await loadDiscoveryState();
    auto& nm = NetworkManager::instance();
    // An own handle, so the wait stays on this run even if currentRun is replaced later.
    base::Shared<void> inProgress = nm.discovery().currentRun;
    // Joins the run in progress and starts none of its own afterwards, whatever its outcome was. A
    // handle that is empty or already done leads to a new call instead.
    if (nm.isRunning() && inProgress.valid() && !inProgress.done()) {
        co_await inProgress;
        co_return;
    }
    co_await discoverEndpoint();
}

QCoro::Task<void> readyRootClient(std::optional<std::string> token) {
    // Discovery may end without an endpoint, and the token is handed to the root client in either
    // case.
    if (!RootClient::instance().hasEndpoint()) co_await rediscoverEndpoint();
    RootClient::instance().authorizeDirectCall(std::move(token));
}

QCoro::Task<bool> probeCachedEndpointFirst(std::optional<EndpointProbe> probe) {
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    const std::string url = nm->baseUrl().value_or("");
    nm->logNetwork("[Cached-first] Asking the cached endpoint before any signpost: " + url);
    nm->publishStep(Step::verifyingEndpoint, Status::inProgress);
    // If the cached endpoint has not answered after 1.5 s, the fallback list is probed alongside
    // it, so a later failure costs less waiting. An answer within that time cancels the timer and
    // the list is not asked at all. The manager is the timer's context object, and the callback
    // checks it again through the QPointer.
    base::TimerHandle slowTimer = base::Timers::instance().singleShot(kCachedSlowAfter, nm.data(), [nm] {
        if (!nm || nm->discovery().preverifyTask.valid()) return;
        nm->logNetwork("[Cached-first] Cached endpoint is slow, pre-verifying the fallback list in parallel");
        nm->discovery().preverifyTask = base::Shared<void>(preverifyFallbacks());
    });
    bool verified = false;
    std::optional<std::string> probeError;
    try {
        // A probe that is present but empty counts as none, and probeEndpoint is used instead.
        if (probe && *probe) {
            verified = co_await (*probe)(url);
        } else {
            verified = co_await probeEndpoint(url);
        }
    } catch (const std::exception& error) {
        probeError = error.what();
    } catch (...) {
        probeError = "unknown error";
    }
    // Reached after an answer as well as after an exception, so a finished probe cannot start the
    // pre-verification late.
    slowTimer.cancel();
    if (!nm) co_return false;
    // An exception counts as no answer: it is logged and the full discovery follows, rather than
    // the error ending the run.
    if (probeError) {
        nm->logNetwork("[Cached-first] Probe error: " + *probeError);
        verified = false;
    }
    if (!verified) {
        nm->logNetwork("[Cached-first] Cached endpoint did not answer - running the full discovery pipeline");
        nm->publishStep(Step::verifyingEndpoint, Status::failed);
        nm->clearLastFailure();
        co_return false;
    }
    nm->logNetwork("[Cached-first] SUCCESS - cached endpoint answered the start-up request");
    // The steps that were not needed are published as skipped, so listeners get a final state for
    // them as well.
    for (Step skipped : {Step::detectingNetwork, Step::checkingPermission, Step::testingCloudflare,
                         Step::testingBitly, Step::testingGithub})
        nm->publishStep(skipped, Status::skipped);
    nm->publishStep(Step::discoveringEndpoint, Status::success);
    nm->publishStep(Step::verifyingEndpoint, Status::success);
    settleConnected(*nm);
    // This way out never reaches the step that fetches the seed file and updates the pool, so a
    // refresh is scheduled on its own.
    scheduleSeedPoolRefresh();
    co_return true;
}

std::vector<EndpointCandidate> fallbackCandidates() { return candidatesFromSeeds(fallbackSeeds()); }

QCoro::Task<void> preverifyFallbacks() {
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    const auto candidates = fallbackCandidates();
    if (candidates.empty()) {
        nm->logNetwork("[Fallback] Could not decode any fallback endpoint");
        co_return;
    }
    nm->logNetwork("[Fallback] Pre-verifying " + std::to_string(candidates.size()) +
                   " fallback endpoint(s) in background...");
    std::vector<base::Shared<bool>> probes;
    probes.reserve(candidates.size());
    // Starts the probes before the first one is awaited, so they run side by side: three that take
    // 1, 2 and 4 s need about 4 s together, not 7.
    for (const auto& candidate : candidates) probes.emplace_back(probeEndpoint(candidate.baseUrl));
    std::vector<bool> outcomes;
    outcomes.reserve(probes.size());
    // Awaited in list order, not in order of arrival, so outcomes[i] belongs to candidates[i].
    for (auto& probe : probes) outcomes.push_back(co_await probe);
    if (!nm) co_return;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // The marks appear only after the last probe has ended. A reader must therefore await
        // preverifyTask first, or it would find none.
        nm->discovery().preverifiedFallbacks[candidates[i].seed] = outcomes[i];
        nm->logNetwork("[Fallback] " + candidates[i].seed + " pre-verification " +
                       (outcomes[i] ? "SUCCESS" : "FAILED"));
    }
}

QCoro::Task<void> discoverFromSeedFile() {
    QPointer<NetworkManager> nm(&NetworkManager::instance());
    const auto primaryError = co_await discoverFromPrimary();
    // No error text means that an endpoint has been saved and reported, so there is nothing left
    // to do.
    if (!nm || !primaryError) co_return;

    nm->logNetwork("[Step 6/7] Primary endpoint failed: " + *primaryError);
    nm->logNetwork("[Step 6/7] Trying compiled-in fallback endpoints...");
    nm->logNetwork("[Step 6/7] Fallback seeds (priority order): " + joined(fallbackSeeds(), ", "));
    base::Shared<void> preverify = nm->discovery().preverifyTask;
    // Waits for the whole list, even if an early candidate has already verified. An empty handle
    // means that nothing was started and no marks exist.
    if (preverify.valid()) co_await preverify;
    if (!nm) co_return;

    const auto candidates = fallbackCandidates();
    std::optional<EndpointCandidate> fallback;
    for (const auto& candidate : candidates) {
        const auto& marks = nm->discovery().preverifiedFallbacks;
        const auto mark = marks.find(candidate.seed);
        // The first marked candidate in list order wins, not the fastest: with A failed and B and
        // C verified, B is taken. A candidate without a mark is treated like a failed one.
        if (mark != marks.end() && mark->second) {
            fallback = candidate;
            break;
        }
    }
    if (fallback) {
        nm->logNetwork("[Step 6/7] Using pre-verified fallback " + fallback->seed +
                       " (no additional network call)");
        nm->publishStep(Step::verifyingEndpoint, Status::inProgress);
    } else {
        nm->logNetwork("[Step 6/7] No pre-verified fallback, verifying the list again...");
        nm->publishStep(Step::verifyingEndpoint, Status::inProgress);
        // The list is asked anew because the marks date from earlier in the run, and an endpoint
        // that failed then may answer now.
        fallback = co_await verifyCandidates(candidates);
        if (!nm) co_return;
    }
    if (fallback) {
        co_await takeLastResort(
            *fallback, "[Step 7/7] SUCCESS - Fallback endpoint " + fallback->seed + " saved to cache",
            "========== Discovery Complete (Fallback) ==========");
        co_return;
    }

    nm->logNetwork("[Step 7/7] FAILED - No fallback endpoint verified");
    // The stored pool comes last, after the seed file and the fallback list have both failed.
    const auto pooled = co_await tryPersistedSeedPool();
    if (!nm) co_return;
    if (pooled) {
        co_await takeLastResort(
            *pooled, "[Step 7/7] SUCCESS - Persisted-pool endpoint " + pooled->seed + " saved to cache",
            "========== Discovery Complete (Persisted pool) ==========");
        co_return;
    }

    nm->logNetwork("[Step 6/7] FAILED - All endpoints failed");
    nm->logNetwork("[Step 7/7] FAILED - No valid endpoint found");
    nm->publishStep(Step::discoveringEndpoint, Status::failed);
    nm->publishStep(Step::verifyingEndpoint, Status::failed);
    nm->setHasFailed(true);
    // A blocked service named by runSteps stays the reason; serverUnreachable is used when no
    // reason was set. This also ensures that there is a failure to dereference in the closing log
    // line.
    if (!nm->lastFailure())
        nm->setLastFailure(
            DiscoveryFailure{DiscoveryFailureReason::serverUnreachable, "API server verification failed"});
    nm->emitStatus(NetworkStatus::offline);
    nm->logNetwork("========== Discovery Complete (FAILED) - Reason: " +
                   discoveryFailureText(*nm->lastFailure()) + " ==========");
}

}  // namespace app

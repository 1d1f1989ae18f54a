#pragma once
// Endpoint discovery: the cached endpoint first, the compiled-in endpoint while
// the app is young, then the seven logged steps (connectivity, permission, the
// trace service, the signpost, the seed-file race, candidates, verification),
// with the compiled-in fallback seeds and the stored pool as last resorts. The
// outcome is read from NetworkManager: baseUrl, hasFailed, lastFailure, the step
// events and the network log.
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "app/api/discovery/endpoint_probe.h"

namespace app {

inline constexpr const char* kApiEndpointKey = "api_endpoint_encoded";
inline constexpr const char* kAppOpenCountKey = "app_open_count";
inline constexpr int kBypassThreshold = 20;

// Replaces probeEndpoint for the check of the cached endpoint (the start-up
// sequence passes its bootstrap with the key check).
using EndpointProbe = std::function<QCoro::Task<bool>(std::string baseUrl)>;

// Opens the preference store when not yet open, then restorePersistedEndpoint().
QCoro::Task<void> loadDiscoveryState();
void restorePersistedEndpoint();
QCoro::Task<void> saveEndpoint(std::string seed, std::string baseUrl);

// One run; completes when it ends, or at once (logged) while another run is in
// progress. Never fails towards its caller.
QCoro::Task<void> discoverEndpoint(std::optional<EndpointProbe> probe = std::nullopt);
// loadDiscoveryState, then discovery without a probe. A run already in progress
// is awaited instead of skipped: a caller about to send needs its outcome.
QCoro::Task<void> rediscoverEndpoint();
// Readies RootClient for a call sent past ApiService: rediscovers when no
// endpoint is known, then authorizes the call with `token`.
QCoro::Task<void> readyRootClient(std::optional<std::string> token);

// Parts of a run, reachable for tests.
QCoro::Task<bool> probeCachedEndpointFirst(std::optional<EndpointProbe> probe);
QCoro::Task<void> discoverFromSeedFile();
QCoro::Task<void> preverifyFallbacks();
std::vector<EndpointCandidate> fallbackCandidates();

}  // namespace app

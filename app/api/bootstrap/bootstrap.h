#pragma once
// The start-up prefetch: one POST /bootstrap fetches the seven start-up routes,
// each delivered section becomes the shared answer of its route for 30 s, and a
// route the bootstrap did not deliver is prefetched by its own call. With the key
// check it also tests the cached endpoint for discovery.
#include <QCoro/QCoroTask>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct BootstrapResult {
    // The endpoint passed the key check, or none was asked.
    bool ok = false;
};

// Silent: every call is internal and records no failure.
QCoro::Task<BootstrapResult> runBootstrap(bool verifyKey);

// Starts one call per route key, in order, without waiting for them. A per-user
// route is skipped when the session is no longer `token`'s; a route that already
// has a shared answer is skipped.
void prefetchRoutes(const std::vector<std::string>& keys, const std::optional<std::string>& token);

}  // namespace app

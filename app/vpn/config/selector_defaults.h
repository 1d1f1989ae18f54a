#pragma once
// Rewrites of an encoded configuration that follow the user's choices. Each
// answers its input unchanged when the text or its shape does not fit.
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

// The "Proxy" selector's default becomes the node choice ("auto" when none or
// empty); the "DomesticSplit" selector's default becomes "Proxy" in global route
// mode and "direct-out" in smart mode. Other outbounds, "urltest" ones tagged
// "Proxy" included, stay as they are.
std::string rewriteSelectorDefaults(const std::string& encoded, bool global,
                                    const std::optional<std::string>& nodeChoice);
// The same on the decoded object; false, and `config` untouched, when its shape does not fit.
bool applySelectorDefaults(base::Json& config, bool global, const std::optional<std::string>& nodeChoice);

// "experimental"."cache_file"."enabled" = false when both objects exist: for the
// retry after a start that did not come up, so a stale cache cannot keep it down.
std::string disableExperimentalCacheFile(const std::string& encoded);

}  // namespace app

#pragma once
// One shared answer of a start-up route: every identical call during its 30 s
// awaits this instead of sending its own request.
#include <memory>
#include <optional>
#include <string>

#include "base/async.h"
#include "base/json.h"

namespace app {

struct SharedRequest {
    std::string key;  // "METHOD /path"
    std::optional<std::string> token;
    std::int64_t startedAtMs = 0;  // monotonic
    // The answer map (the envelope), or nullopt when the request failed.
    base::Completion<std::optional<base::Json>> answer;
};

using SharedRequestPtr = std::shared_ptr<SharedRequest>;

}  // namespace app

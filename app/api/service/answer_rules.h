#pragma once
// The answers of the service operations: a plain map {code, message, data}
// instead of a failure, with the last good data standing in when the backend
// rate-limits or a call fails.
#include <optional>
#include <string>

#include "app/api/api_response.h"
#include "base/json.h"

namespace app {

// One operation's own texts.
struct OperationTexts {
    std::string action;        // "fetch orders": "Failed to fetch orders: <failure>"
    std::string successText;   // "Orders retrieved"
    std::string fallbackText;  // an error answer without a message: "Failed to fetch orders"
};

inline constexpr const char* kRateLimitedText = "Rate limit exceeded. Using cached data.";

base::Json answerMap(std::int64_t code, const std::string& message, base::Json data = nullptr);

// A copy of an object with "fromCache": true; anything else unchanged.
base::Json markedFromCache(base::Json cached);

// The answer for a response whose code is not 0: rate limited with a cache ->
// 429 and the cache; otherwise the code and the backend's message (or the
// fallback text) with the cache marked as such, or none.
base::Json errorAnswer(std::int64_t code, const std::string& message, const OperationTexts& texts,
                       const std::optional<base::Json>& cached);

// The answer for a failure raised on the way (its text form given).
base::Json failureAnswer(const std::string& failureText, const OperationTexts& texts,
                         const std::optional<base::Json>& cached,
                         const std::optional<base::Json>& emptyShape = std::nullopt);

}  // namespace app

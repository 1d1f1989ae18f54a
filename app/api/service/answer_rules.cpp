/*
 * Builds the answer maps for success, backend errors and raised failures, choosing between the
 * given message, a fallback text and cached data. The functions share no state and work on copies,
 * so marking or returning a cache leaves the caller's own copy unchanged.
 */
#include "app/api/service/answer_rules.h"

namespace app {

base::Json answerMap(std::int64_t code, const std::string& message, base::Json data) {
    base::Json answer = base::Json::object();
    answer["code"] = code;
    answer["message"] = message;
    answer["data"] = std::move(data);
    return answer;
}

base::Json markedFromCache(base::Json cached) {
    if (cached.is_object()) cached["fromCache"] = true;
    return cached;
}

base::Json errorAnswer(std::int64_t code, const std::string& message, const OperationTexts& texts,
                       const std::optional<base::Json>& cached) {
    // Tested first, so the answer's own code and message are replaced; the cache goes out without
    // the fromCache mark here.
    if (cached && isRateLimitedAnswer(code, message)) return answerMap(429, kRateLimitedText, *cached);
    return answerMap(code, message.empty() ? texts.fallbackText : message,
                     cached ? markedFromCache(*cached) : base::Json(nullptr));
}

base::Json failureAnswer(const std::string& failureText, const OperationTexts& texts,
                         const std::optional<base::Json>& cached,
                         const std::optional<base::Json>& emptyShape) {
    const std::string message = "Failed to " + texts.action + ": " + failureText;
    // With action "fetch orders" and failure "timeout" this reads "Failed to fetch orders:
    // timeout. Using cached data."
    if (cached) return answerMap(500, message + ". Using cached data.", *cached);
    return answerMap(500, message, emptyShape.value_or(base::Json(nullptr)));
}

}  // namespace app

#pragma once
// The typed answer of one API call.
#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

template <typename T>
struct ApiResponse {
    std::int64_t code = 0;
    std::string message;
    std::optional<T> data;
    // A write that must not be sent twice left, but no readable answer came back
    // (time-out, dropped connection, garbled body): it may have taken effect.
    bool unconfirmed = false;

    bool isSuccess() const { return code == 0; }
    bool isRateLimited() const;
    bool isUnauthorized() const { return code == 401; }
};

bool isRateLimitedAnswer(std::int64_t code, const std::string& message);

template <typename T>
bool ApiResponse<T>::isRateLimited() const {
    return isRateLimitedAnswer(code, message);
}

// "ApiResponse(code: <code>, message: <message>, data: <data>)"
std::string apiResponseText(std::int64_t code, const std::string& message, const std::string& dataText);

// The "code" of a {code, message, data} answer; -1 when it has no whole number there.
inline std::int64_t answerCode(const base::Json& answer) {
    const auto it = answer.find("code");
    return it != answer.end() && it->is_number_integer() ? it->get<std::int64_t>() : -1;
}

// Its "message"; empty when it has no text there.
inline std::string answerMessage(const base::Json& answer) {
    const auto it = answer.find("message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// What the HTTP exchange itself gave, for callers that look past the envelope.
struct RawResponse {
    std::optional<int> statusCode;
    std::optional<base::Json> body;
};

}  // namespace app

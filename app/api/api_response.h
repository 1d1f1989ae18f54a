#pragma once
// The typed answer of one API call.
#include "base/json.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

template <typename T>
struct ApiResponse {
    std::int64_t code = 0;
    std::string message;
    std::optional<T> data;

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

// {"code", "message", "data"} in that order, for caching an answer.
template <typename T, typename Mapper>
base::Json apiResponseToJson(const ApiResponse<T>& r, Mapper mapper) {
    base::Json j = base::Json::object();
    j["code"] = r.code;
    j["message"] = r.message;
    j["data"] = r.data ? base::Json(mapper(*r.data)) : base::Json(nullptr);
    return j;
}

// What the HTTP exchange itself gave, for callers that look past the envelope.
struct RawResponse {
    std::optional<int> statusCode;
    std::optional<base::Json> body;
};

}  // namespace app

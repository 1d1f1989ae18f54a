#pragma once
// Texts placed into a route's path. Each is percent-encoded as one segment, so
// "/", "?" or "#" in an id cannot change the route; a segment that would still
// change it ("", ".", "..") is refused and the call is answered without a request.
#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/api/api_response.h"

namespace app {

// UTF-8 bytes other than ASCII letters, digits and - _ . ! ~ * ' ( ) as %XX
// (upper-case hex); a blank is %20.
std::string encodePathSegment(std::string_view text);

// The encoded segment, or none when it is "", "." or "..".
std::optional<std::string> pathSegment(std::string_view text);

inline constexpr std::int64_t kInvalidPathCode = 400;
inline constexpr const char* kInvalidPathMessage = "Invalid path parameter";

// The answer of a call refused for its path parameter; nothing is sent.
template <typename T>
QCoro::Task<ApiResponse<T>> refusedPath() {
    co_return ApiResponse<T>{kInvalidPathCode, kInvalidPathMessage, std::nullopt};
}

}  // namespace app

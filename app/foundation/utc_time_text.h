#pragma once
// The backend's ISO 8601 times. A text without a zone is UTC; a text with "Z",
// "z" or an offset is read with that zone. A date without a time is rejected.
#include <optional>
#include <string_view>

#include "base/time.h"

namespace app {

// None or empty gives now; a malformed text raises FormatException.
base::UtcTime parseUtcTime(std::optional<std::string_view> text);

// None, empty or malformed give none; never raises.
std::optional<base::UtcTime> parseIsoUtcOrNull(std::optional<std::string_view> text);

}  // namespace app

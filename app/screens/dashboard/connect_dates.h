#pragma once
// The membership date rules of the connect checks.
#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"

namespace app {

// A text with a zone or offset is that instant; one without is read with the
// same calendar fields as UTC; an empty or unreadable text gives none.
std::optional<base::UtcTime> parseDateAsUtc(std::string_view text);

// True only for a readable time that now (UTC) is strictly after.
bool isPastTime(const std::optional<std::string>& text);

}  // namespace app

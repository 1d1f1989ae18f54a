/*
 * Turns a date text into an instant and compares it with the clock, treating missing or unreadable
 * text as not past.
 */
#include "app/screens/dashboard/connect_dates.h"

namespace app {

std::optional<base::UtcTime> parseDateAsUtc(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return base::parseIso8601(text, 0);
}

bool isPastTime(const std::optional<std::string>& text) {
    if (!text) return false;
    const std::optional<base::UtcTime> at = parseDateAsUtc(*text);
    return at && base::UtcTime::now() > *at;
}

}  // namespace app

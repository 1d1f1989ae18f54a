#include "app/foundation/utc_time_text.h"

#include <string>

#include "app/foundation/errors.h"

namespace app {

namespace {
// A zone is accepted only after a time part, so "Z" is added to a zone-less
// text and a bare date then fails like any other malformed text.
std::optional<base::UtcTime> readAsUtc(std::string_view text) {
    if (base::hasZoneDesignator(text)) return base::parseIso8601(text);
    return base::parseIso8601(std::string(text) + "Z");
}
}  // namespace

base::UtcTime parseUtcTime(std::optional<std::string_view> text) {
    if (!text || text->empty()) return base::UtcTime::now();
    if (auto time = readAsUtc(*text)) return *time;
    throw FormatException("Invalid date format: " + std::string(*text));
}

std::optional<base::UtcTime> parseIsoUtcOrNull(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    return readAsUtc(*text);
}

}  // namespace app

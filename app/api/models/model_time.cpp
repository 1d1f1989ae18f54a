#include "app/api/models/model_time.h"

#include <QDateTime>
#include <cctype>

namespace app {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

// Seconds east of UTC of the local zone at the instant.
std::int64_t localOffsetAt(base::UtcTime instant) {
    return QDateTime::fromMSecsSinceEpoch(instant.epochMs(), Qt::LocalTime).offsetFromUtc();
}

std::string cutLongFractions(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        out += text[i];
        if (text[i++] != '.') continue;
        std::size_t digits = 0;
        while (i + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[i + digits])))
            ++digits;
        out.append(text.substr(i, digits < 6 ? digits : 6));
        i += digits;
    }
    return out;
}

}  // namespace

DateTime DateTime::nowUtc() { return {base::UtcTime::now(), true}; }

DateTime DateTime::nowLocal() {
    const base::UtcTime now = base::UtcTime::now();
    return {base::UtcTime::fromEpochMicros(now.epochMicros() + localOffsetAt(now) * kMicrosPerSecond), false};
}

base::UtcTime DateTime::instant() const {
    if (utc) return value;
    // The offset of the wall time itself; near a change of offset the guess from
    // the wall fields is corrected once.
    std::int64_t offset = localOffsetAt(value);
    offset = localOffsetAt(base::UtcTime::fromEpochMicros(value.epochMicros() - offset * kMicrosPerSecond));
    return base::UtcTime::fromEpochMicros(value.epochMicros() - offset * kMicrosPerSecond);
}

std::string DateTime::toIso8601() const {
    std::string text = value.toIso8601();
    if (!utc) text.pop_back();
    return text;
}

std::optional<base::UtcTime> parseUtcTime(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (base::hasZoneDesignator(text)) return base::parseIso8601(text);
    // As if "Z" were appended: a date without a time has no place for a zone.
    if (text.find_first_of("Tt ") == std::string_view::npos) return std::nullopt;
    return base::parseIso8601(text);
}

std::optional<DateTime> tryParseDate(std::string_view text) {
    auto parsed = base::parseIso8601(text);
    if (!parsed) return std::nullopt;
    return DateTime{*parsed, base::hasZoneDesignator(text)};
}

std::optional<DateTime> parseTicketTime(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return tryParseDate(cutLongFractions(text));
}

}  // namespace app

#pragma once
// UTC instants with microseconds, ISO 8601 text and epoch milliseconds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class UtcTime {
public:
    constexpr UtcTime() = default;
    static constexpr UtcTime fromEpochMicros(std::int64_t us) { return UtcTime(us); }
    static constexpr UtcTime fromEpochMs(std::int64_t ms) { return UtcTime(ms * 1000); }
    static UtcTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int micros = 0);
    // Now, from base::Timers' wall clock.
    static UtcTime now();

    constexpr std::int64_t epochMicros() const { return us_; }
    constexpr std::int64_t epochMs() const { return us_ >= 0 ? us_ / 1000 : -((-us_ + 999) / 1000); }

    // "2026-01-02T03:04:05.678Z"; microseconds appear only when not whole milliseconds.
    std::string toIso8601() const;

    struct Civil {
        int year, month, day, hour, minute, second, micros;
    };
    Civil civil() const;

    constexpr auto operator<=>(const UtcTime&) const = default;

private:
    constexpr explicit UtcTime(std::int64_t us) : us_(us) {}
    std::int64_t us_ = 0;
};

// Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fraction]]" (T or space) with an
// optional zone: "Z"/"z" or ±HH[:MM]/±HHMM. A text without zone is read as
// `zoneLessOffsetMinutes` east of UTC (0: as UTC). nullopt when malformed or
// out of range.
std::optional<UtcTime> parseIso8601(std::string_view text, int zoneLessOffsetMinutes = 0);

// Whether the text ends in a zone designator (Z, z, ±HH, ±HH:MM, ±HHMM after a time).
bool hasZoneDesignator(std::string_view text);

std::int64_t daysFromCivil(int y, int m, int d);

// "HH:mm:ss.SSS" of an instant (milliseconds since the epoch) in the process's time zone.
std::string localTimeOfDay(std::int64_t epochMs);

}  // namespace base

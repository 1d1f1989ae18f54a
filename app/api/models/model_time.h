#pragma once
// Date-times of the backend's records. Most are instants in UTC; a few readers
// take a text without zone as local wall time, and such a time is written back
// without "Z", as it was read.
#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"

namespace app {

struct DateTime {
    // The instant when `utc`; otherwise the local wall-clock fields stored as if
    // they were UTC, so that writing gives back the text that was read.
    base::UtcTime value;
    bool utc = true;

    static DateTime nowUtc();
    static DateTime nowLocal();
    static DateTime epoch() { return {}; }

    // The instant (local wall time shifted by the local offset at that time).
    base::UtcTime instant() const;
    // YYYY-MM-DDTHH:MM:SS.mmm, three more digits when there are microseconds,
    // "Z" for a UTC time.
    std::string toIso8601() const;

    bool operator==(const DateTime&) const = default;
};

// A backend time read as UTC: "Z" is appended only when the text has no zone
// designator, so a time with an offset keeps its offset. A zone needs a time
// part ("2024-05-01" alone is refused). None for "" and for a malformed text.
std::optional<base::UtcTime> parseUtcTime(std::string_view text);

// The text as written: a zone gives a UTC time, no zone a local wall time.
// None for a malformed text, never a failure.
std::optional<DateTime> tryParseDate(std::string_view text);

// Ticket message times: fractions longer than six digits are cut to six, then
// the text is read as written. None for "" and for anything unreadable: a time
// made up as "now" would look like a fresh reply on every load.
std::optional<DateTime> parseTicketTime(std::string_view text);

}  // namespace app

/*
 * Converts between calendar fields, ISO 8601 text and a count of microseconds since the epoch.
 * Formatting goes from the count through civil() and civilFromDays(); parsing walks a Cursor over
 * the text, checks ranges and returns through fromCivil() and daysFromCivil(). The two day
 * conversions are inverses on the same March-based calendar, so a change to one needs its match in
 * the other.
 */
#include "base/time.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "base/timers.h"

namespace base {

// Years start in March, which puts the leap day last and lets one formula give the day of the
// year. For 1970-01-01 the year becomes 1969: era 4, year of era 369, day of year 306, day of era
// 135080, and 4 * 146097 + 135080 - 719468 is 0.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so yoe stays within 0 to
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

namespace {
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365: day 135080 loses 92 and regains 3, and
    // 134991 / 365 gives year 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month indexes the table, so it must be 1 to 12; parseIso8601() tests that first.
int daysInMonth(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : k[m - 1];
}

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    // Advances only when all n characters are digits; on failure the position stays, though out
    // may have changed.
    bool digits(int n, int& out) {
        if (i + n > s.size()) return false;
        out = 0;
        for (int k = 0; k < n; ++k) {
            const char c = s[i + k];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            out = out * 10 + (c - '0');
        }
        i += n;
        return true;
    }
    bool eat(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool done() const { return i == s.size(); }
};

// Parses a zone at the cursor; sets offset minutes east of UTC.
bool parseZone(Cursor& c, int& offset) {
    if (c.eat('Z') || c.eat('z')) {
        offset = 0;
        return true;
    }
    int sign = 0;
    if (c.eat('+'))
        sign = 1;
    else if (c.eat('-'))
        sign = -1;
    else
        return false;
    int hh = 0, mm = 0;
    if (!c.digits(2, hh)) return false;
    if (!c.done()) {
        // The colon is optional: +05:30 and +0530 both give 330, and -08 gives -480, but +05:
        // fails for want of minutes.
        c.eat(':');
        if (!c.digits(2, mm)) return false;
    }
    if (hh > 23 || mm > 59) return false;
    offset = sign * (hh * 60 + mm);
    return true;
}
}  // namespace

// The time fields are not range-checked and simply carry over: hour 24 is midnight of the next
// day.
UtcTime UtcTime::fromCivil(int year, int month, int day, int hour, int minute, int second, int micros) {
    const std::int64_t days = daysFromCivil(year, month, day);
    const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return UtcTime(secs * 1'000'000 + micros);
}

UtcTime UtcTime::now() { return fromEpochMs(Timers::instance().wallMs()); }

UtcTime::Civil UtcTime::civil() const {
    std::int64_t secs = us_ / 1'000'000;
    std::int64_t micros = us_ % 1'000'000;
    // Division truncates towards zero, so instants before the epoch borrow from the larger unit:
    // -1 microsecond becomes 999999 in second -1, then second 86399 of day -1, which is
    // 1969-12-31T23:59:59.999999.
    if (micros < 0) {
        micros += 1'000'000;
        --secs;
    }
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    Civil c{};
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rem / 3600);
    c.minute = static_cast<int>(rem % 3600 / 60);
    c.second = static_cast<int>(rem % 60);
    c.micros = static_cast<int>(micros);
    return c;
}

std::string UtcTime::toIso8601() const {
    const Civil c = civil();
    char buf[48];
    if (c.micros % 1000 == 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", c.year, c.month, c.day, c.hour,
                      c.minute, c.second, c.micros / 1000);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", c.year, c.month, c.day, c.hour,
                      c.minute, c.second, c.micros);
    }
    return buf;
}

bool hasZoneDesignator(std::string_view text) {
    const auto t = text.find_first_of("Tt ");
    if (t == std::string_view::npos) return false;
    // Only the part after the separator is searched, or the hyphens of the date would pass for an
    // offset.
    const std::string_view time = text.substr(t + 1);
    if (!time.empty() && (time.back() == 'Z' || time.back() == 'z')) return true;
    return time.find_first_of("+-") != std::string_view::npos;
}

std::optional<UtcTime> parseIso8601(std::string_view text, int zoneLessOffsetMinutes) {
    Cursor c{text};
    int y, mo, d, h = 0, mi = 0, s = 0;
    std::int64_t micros = 0;
    if (!c.digits(4, y) || !c.eat('-') || !c.digits(2, mo) || !c.eat('-') || !c.digits(2, d))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return std::nullopt;
    int offset = zoneLessOffsetMinutes;
    if (!c.done()) {
        if (!(c.eat('T') || c.eat('t') || c.eat(' '))) return std::nullopt;
        if (!c.digits(2, h) || !c.eat(':') || !c.digits(2, mi)) return std::nullopt;
        if (c.eat(':')) {
            if (!c.digits(2, s)) return std::nullopt;
            if (c.eat('.') || c.eat(',')) {
                int n = 0;
                std::int64_t scale = 100000;
                while (c.i < text.size() && std::isdigit(static_cast<unsigned char>(text[c.i]))) {
                    // Digits beyond the sixth are consumed but add nothing: .5 gives 500000 and
                    // .1234567 gives 123456.
                    if (scale > 0) micros += (text[c.i] - '0') * scale;
                    scale /= 10;
                    ++c.i;
                    ++n;
                }
                if (n == 0) return std::nullopt;
            }
        }
        if (h > 23 || mi > 59 || s > 60) return std::nullopt;
        if (!c.done()) {
            if (!parseZone(c, offset) || !c.done()) return std::nullopt;
        }
    }
    // Second 60 is accepted as a leap second and folded into 59, so 23:59:60.5 reads as
    // 23:59:59.5.
    const std::int64_t local = UtcTime::fromCivil(y, mo, d, h, mi, s > 59 ? 59 : s).epochMicros() + micros;
    // East of UTC the local time is ahead, so the offset comes off: 03:04 at +05:30 is 21:34 UTC
    // the day before.
    return UtcTime::fromEpochMicros(local - static_cast<std::int64_t>(offset) * 60'000'000);
}

std::string localTimeOfDay(std::int64_t epochMs) {
    const std::time_t secs = static_cast<std::time_t>(epochMs / 1000);
    std::tm tm{};
    // localtime_r fills this tm rather than a shared buffer, so threads do not overwrite one
    // another's result.
    localtime_r(&secs, &tm);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(epochMs % 1000));
    return text;
}

}  // namespace base

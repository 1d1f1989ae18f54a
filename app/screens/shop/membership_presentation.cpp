/*
 * Derives what the shop shows of a membership from its JSON: the time left, the share of the
 * period still to run, the status wording and a tone. The caller passes the current time in, so
 * results for one `now` agree with each other. Days, hours and minutes come from one count of
 * microseconds, which is 0 for a missing, unreadable or past expiry.
 */
#include "app/screens/shop/membership_presentation.h"

#include <algorithm>

#include "app/api/models/model_time.h"
#include "app/foundation/date_text.h"
#include "app/l10n/app_localizations.h"

namespace app {

namespace {

std::string membershipTextAt(const base::Json& map, const char* key) {
    if (!map.is_object()) return "";
    auto it = map.find(key);
    // A missing key and a JSON null both read as empty text, which callers treat as absent.
    return it == map.end() || it->is_null() ? std::string() : base::textOf(*it);
}

std::int64_t microsLeft(const base::Json& membership, base::UtcTime now) {
    const auto expiry = membershipExpiry(membership);
    // An expiry equal to `now` is already over, and the result is never negative.
    if (!expiry || *expiry <= now) return 0;
    return expiry->epochMicros() - now.epochMicros();
}

}  // namespace

std::optional<base::UtcTime> membershipExpiry(const base::Json& membership) {
    const std::string text = membershipTextAt(membership, "expired_at");
    if (text.empty()) return std::nullopt;
    return parseUtcTime(text);
}

double membershipRemainingFraction(const std::string& updatedAt, const std::string& expiredAt,
                                   base::UtcTime now) {
    if (updatedAt.empty() || expiredAt.empty()) return 0;
    const auto start = parseUtcTime(updatedAt);
    const auto end = parseUtcTime(expiredAt);
    // An unreadable date or a finished period gives 0, before the start is looked at.
    if (!start || !end || !(now < *end)) return 0;
    // A period that has not begun, or begins right now, counts as full.
    if (!(*start < now)) return 1;
    const double total = static_cast<double>(end->epochMicros() - start->epochMicros());
    if (total <= 0) return 0;
    const double used = static_cast<double>(now.epochMicros() - start->epochMicros());
    // For a period of 30 days with 10 used, this is 1 - 10/30, about 0.67.
    return std::clamp(1.0 - used / total, 0.0, 1.0);
}

std::int64_t membershipDaysLeft(const base::Json& m, base::UtcTime now) {
    // Division drops the remainder: 36 hours left is 1 day, 23 hours is 0.
    return microsLeft(m, now) / 86'400'000'000LL;
}
std::int64_t membershipHoursLeft(const base::Json& m, base::UtcTime now) {
    return microsLeft(m, now) / 3'600'000'000LL;
}
std::int64_t membershipMinutesLeft(const base::Json& m, base::UtcTime now) {
    return microsLeft(m, now) / 60'000'000LL;
}

std::string membershipTimeLeftText(const AppLocalizations& l10n, const base::Json& membership,
                                   base::UtcTime now) {
    const std::int64_t days = membershipDaysLeft(membership, now);
    if (days > 0) return l10n.daysRemaining(days);
    const std::int64_t hours = membershipHoursLeft(membership, now);
    // The largest unit that is not 0 is shown: 90 minutes reads as 1 hour, 59 minutes as minutes.
    // An expired membership ends here with 0 minutes.
    if (hours < 1) return l10n.minutesRemaining(membershipMinutesLeft(membership, now));
    return l10n.hoursRemaining(hours);
}

std::string formatDayMonthYear(base::UtcTime time) { return dateText(time, DateZone::utc); }

std::string membershipStatusLabel(const AppLocalizations& l10n, const std::string& status) {
    if (status == "active") return std::string(l10n.statusActive());
    if (status == "expired") return std::string(l10n.expiredLabel());
    if (status == "trial") return std::string(l10n.trialLabel());
    return status;
}

std::string membershipStatusText(const AppLocalizations& l10n, const base::Json& membership) {
    std::string status = membershipTextAt(membership, "status");
    if (status.empty()) status = membershipTextAt(membership, "status_label");
    // With neither field present the general heading stands alone, without the membership word
    // added below.
    if (status.empty()) return std::string(l10n.membershipStatus());
    return membershipStatusLabel(l10n, status) + " " + std::string(l10n.membershipLabel());
}

TimeLeftTone timeLeftTone(std::int64_t daysLeft) {
    // An expired membership has 0 days left and so takes the Error tone too.
    if (daysLeft <= 7) return TimeLeftTone::Error;
    if (daysLeft <= 14) return TimeLeftTone::Warning;
    return TimeLeftTone::Primary;
}

}  // namespace app

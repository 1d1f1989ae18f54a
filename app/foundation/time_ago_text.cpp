/*
 * Picks a relative-time text by cutting the elapsed time down to whole seconds and testing ever
 * longer spans in turn.
 */
#include "app/foundation/time_ago_text.h"

#include <cstdint>

#include "app/l10n/app_localizations.h"

namespace app {

std::string timeAgoText(const AppLocalizations& texts, base::UtcTime when, base::UtcTime now,
                        const std::function<std::string()>& longAgo) {
    const std::int64_t seconds = (now.epochMicros() - when.epochMicros()) / 1'000'000;
    // A future moment gives a negative or zero count and so also ends here.
    if (seconds < 60) return std::string(texts.justNow());
    // Days are spans of 86400 seconds, not calendar days: 23 hours ago is never "Yesterday", even
    // across midnight.
    const std::int64_t days = seconds / 86400;
    if (days == 0) {
        const std::int64_t hours = seconds / 3600;
        if (hours != 0) return texts.timeHoursAgo(hours);
        return texts.timeMinutesAgo(seconds / 60);
    }
    if (days == 1) return std::string(texts.timeYesterday());
    if (days <= 6) return texts.timeDaysAgo(days);
    if (longAgo) return longAgo();
    // Division drops the remainder: 29 days give 4 weeks, 364 days give 12 months and 365 days
    // give 1 year.
    if (days <= 29) return texts.timeWeeksAgo(days / 7);
    if (days <= 364) return texts.timeMonthsAgo(days / 30);
    return texts.timeYearsAgo(days / 365);
}

}  // namespace app

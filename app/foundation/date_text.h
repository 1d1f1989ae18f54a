#pragma once
// The app's one form for a date, and for a date with its time of day, beside
// the relative times of time_ago_text.h.
//
//   app::dateText(expiry, app::DateZone::utc);          // "3/7/2025"
//   app::dateTimeText(created, l10n.localeName());      // "3/7/2025 · 4:05 PM"
//
// Digits are Western (0-9) in every language, the time of day's included:
// dates are shown as plain numbers across the app, so one screen never shows
// another script's digits than the next.
#include <string>

#include "base/time.h"

namespace app {

enum class DateZone { utc, local };

// Day, "/", month, "/", year, unpadded, of the time in the given zone.
std::string dateText(base::UtcTime when, DateZone zone);

// The local dateText, " · " and the local time of day in the locale's short form
// (its 12- or 24-hour clock and its words for the half of the day).
std::string dateTimeText(base::UtcTime when, const std::string& localeName);

}  // namespace app

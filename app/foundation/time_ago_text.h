#pragma once
// How long ago a moment was, in the catalogue's words with each language's
// plural forms: "Just now", "5 minutes ago", "1 hour ago", "Yesterday",
// "3 days ago", then weeks, months and years. A moment ahead of now is "Just now".
//
//   std::string shown = app::timeAgoText(l10n, created, base::UtcTime::now());
//   // or with a date from 7 days on:
//   app::timeAgoText(l10n, created, now, [&] { return dateText(created); });
#include <functional>
#include <string>

#include "base/time.h"

namespace app {

class AppLocalizations;

// `longAgo`, when set, gives the text for 7 days or more instead of weeks, months and years.
std::string timeAgoText(const AppLocalizations& texts, base::UtcTime when, base::UtcTime now,
                        const std::function<std::string()>& longAgo = {});

}  // namespace app

// Texts of the general messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Buttons and actions
        text(close, "Close"),
        text(refresh, "Refresh"),
        text(share, "Share"),
        text(cancel, "Cancel"),
        text(verify, "Verify"),
        text(apply, "Apply"),
        text(remove, "Remove"),
        text(viewAll, "View all"),
        text(retry, "Retry"),
        text(continueAction, "Continue"),
        text(save, "Save"),
        text(viewDetails, "View Details"),
        // Field labels and states
        text(required, "Required"),
        text(email, "Email"),
        text(duration, "Duration"),
        text(version, "Version"),
        text(orderId, "Order ID"),
        text(updated, "Updated"),
        text(total, "Total"),
        text(created, "Created"),
        text(statusCompleted, "Completed"),
        text(statusActive, "Active"),
        text(all, "All"),
        text(status, "Status"),
        text(support, "Support"),
        text(overview, "Overview"),
        text(thisMonth, "This Month"),
        text(reason, "Reason"),
        text(type, "Type"),
        // Notices
        text(somethingWentWrong, "Something went wrong"),
        text(warning, "Warning"),
        text(pleaseWait, "Please wait"),
        text(notAvailable, "Not available"),
        text(codeCopied, "Code copied!"),
        text(errorLabel, "Error"),
        text(copiedToClipboard, "Copied to clipboard"),
        // Relative times
        text(daysAgo, "{count}d ago"),
        text(justNow, "Just now"),
        text(minutesAgo, "{count}m ago"),
        text(hoursAgo, "{count}h ago"),
        // Short units
        text(hoursShort, "{value}h"),
        text(daysShort, "{value}d"),
        text(minutesShort, "{count}m"),
        // Calendar words and month abbreviations
        text(monthShortDec, "Dec"),
        text(monthShortNov, "Nov"),
        text(monthShortOct, "Oct"),
        text(monthShortSep, "Sep"),
        text(monthShortAug, "Aug"),
        text(monthShortJul, "Jul"),
        text(monthShortJun, "Jun"),
        text(monthShortMay, "May"),
        text(monthShortApr, "Apr"),
        text(monthShortMar, "Mar"),
        text(monthShortFeb, "Feb"),
        text(monthShortJan, "Jan"),
        text(year, "Year"),
        text(month, "Month"),
        text(week, "Week"),
        text(day, "Day"),
        // Unit words
        plural(dayUnit, {.one = "day", .other = "days"}),
        plural(hourUnit, {.one = "hour", .other = "hours"}),
        plural(minuteUnit, {.one = "minute", .other = "minutes"}),
    }},
    {Language::fil, {}},
    {Language::fr, {}},
    {Language::de, {}},
    {Language::id, {}},
    {Language::it, {}},
    {Language::jv, {}},
    {Language::ms, {}},
    {Language::pt, {}},
    {Language::es, {}},
    {Language::tr, {}},
    {Language::vi, {}},
    {Language::zh, {}},
    {Language::zhSg, {}},
    {Language::bn, {}},
    {Language::my, {}},
    {Language::km, {}},
    {Language::hi, {}},
    {Language::ja, {}},
    {Language::ko, {}},
    {Language::ru, {}},
    {Language::ta, {}},
    {Language::te, {}},
    {Language::th, {}},
    {Language::ar, {}},
    {Language::fa, {}},
    {Language::ur, {}},
};

}  // namespace

AreaTexts generalTexts() { return kTexts; }

}  // namespace app::l10n

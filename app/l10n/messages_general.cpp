// Texts of the general messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

constexpr std::initializer_list<MessageText> kEn = {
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
};

constexpr std::initializer_list<MessageText> kFil = {};
constexpr std::initializer_list<MessageText> kFr = {};
constexpr std::initializer_list<MessageText> kDe = {};
constexpr std::initializer_list<MessageText> kId = {};
constexpr std::initializer_list<MessageText> kIt = {};
constexpr std::initializer_list<MessageText> kJv = {};
constexpr std::initializer_list<MessageText> kMs = {};
constexpr std::initializer_list<MessageText> kPt = {};
constexpr std::initializer_list<MessageText> kEs = {};
constexpr std::initializer_list<MessageText> kTr = {};
constexpr std::initializer_list<MessageText> kVi = {};
constexpr std::initializer_list<MessageText> kZh = {};
constexpr std::initializer_list<MessageText> kZhSg = {};
constexpr std::initializer_list<MessageText> kBn = {};
constexpr std::initializer_list<MessageText> kMy = {};
constexpr std::initializer_list<MessageText> kKm = {};
constexpr std::initializer_list<MessageText> kHi = {};
constexpr std::initializer_list<MessageText> kJa = {};
constexpr std::initializer_list<MessageText> kKo = {};
constexpr std::initializer_list<MessageText> kRu = {};
constexpr std::initializer_list<MessageText> kTa = {};
constexpr std::initializer_list<MessageText> kTe = {};
constexpr std::initializer_list<MessageText> kTh = {};
constexpr std::initializer_list<MessageText> kAr = {};
constexpr std::initializer_list<MessageText> kFa = {};
constexpr std::initializer_list<MessageText> kUr = {};

}  // namespace

const AreaTexts& generalTexts() {
    static constexpr AreaTexts texts{{
        {kEn.begin(), kEn.size()},
        {kFil.begin(), kFil.size()},
        {kFr.begin(), kFr.size()},
        {kDe.begin(), kDe.size()},
        {kId.begin(), kId.size()},
        {kIt.begin(), kIt.size()},
        {kJv.begin(), kJv.size()},
        {kMs.begin(), kMs.size()},
        {kPt.begin(), kPt.size()},
        {kEs.begin(), kEs.size()},
        {kTr.begin(), kTr.size()},
        {kVi.begin(), kVi.size()},
        {kZh.begin(), kZh.size()},
        {kZhSg.begin(), kZhSg.size()},
        {kBn.begin(), kBn.size()},
        {kMy.begin(), kMy.size()},
        {kKm.begin(), kKm.size()},
        {kHi.begin(), kHi.size()},
        {kJa.begin(), kJa.size()},
        {kKo.begin(), kKo.size()},
        {kRu.begin(), kRu.size()},
        {kTa.begin(), kTa.size()},
        {kTe.begin(), kTe.size()},
        {kTh.begin(), kTh.size()},
        {kAr.begin(), kAr.size()},
        {kFa.begin(), kFa.size()},
        {kUr.begin(), kUr.size()},
    }};
    return texts;
}

}  // namespace app::l10n

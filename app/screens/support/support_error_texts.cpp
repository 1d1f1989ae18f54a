/*
 * Sorts a backend error text into a kind by searching for fixed phrases, then picks the message to
 * show. The submit and reply functions are the entry points, and both test for a rate limit first,
 * because such a text can also match a later test.
 */
#include "app/screens/support/support_error_texts.h"

#include <charconv>

#include "app/l10n/app_localizations.h"

namespace app {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change, so the result does not depend on the locale and UTF-8 bytes pass
    // through untouched.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains(const std::string& text, std::string_view needle) {
    return text.find(needle) != std::string::npos;
}

std::string genericError(const AppLocalizations& l10n) { return std::string(l10n.somethingWentWrong()); }

}  // namespace

bool isRateLimitError(std::string_view text) {
    const std::string t = lowered(text);
    return contains(t, "toomanyrequests") || (contains(t, "wait") && contains(t, "minute")) ||
           contains(t, "one ticket per day") || contains(t, "try again tomorrow");
}

bool isDailyTicketLimit(std::string_view text) {
    // Both phrases are also in isRateLimitError, so a daily-limit text gets as far as
    // rateLimitMessage.
    const std::string t = lowered(text);
    return contains(t, "one ticket per day") || contains(t, "try again tomorrow");
}

std::optional<std::int64_t> extractWaitMinutes(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789";
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::string t = lowered(text);
    // The first whole run of digits that optional whitespace and "minute" follow;
    // a run too long for the count gives none rather than a later run.
    for (auto start = t.find_first_of(kDigits); start != std::string::npos;
         start = t.find_first_of(kDigits, start)) {
        // In "limit 3, wait 15 minutes" the run "3" is followed by a comma and skipped, then "15"
        // is followed by a space and "minute", giving 15.
        const auto stop = t.find_first_not_of(kDigits, start);
        if (stop == std::string::npos) break;
        const auto word = t.find_first_not_of(kSpace, stop);
        if (word != std::string::npos && t.compare(word, 6, "minute") == 0) {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(t.data() + start, t.data() + stop, value);
            if (error != std::errc() || end != t.data() + stop) return std::nullopt;
            return value;
        }
        // `stop` is past the whole run, so the search moves on and never restarts inside a number.
        start = stop;
    }
    return std::nullopt;
}

bool isValidationError(std::string_view text) {
    const std::string t = lowered(text);
    return contains(t, "badrequest") || contains(t, "must be between") || contains(t, "at least") ||
           contains(t, "characters");
}

std::optional<std::string> extractValidationMessage(std::string_view text) {
    const auto first = text.find(": ");
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(first + 2);
    const auto second = rest.find(": ");
    // "A: B: text" and "A: text" both give "text"; "A: B: c: d" gives "c: d", as only two prefixes
    // are cut.
    return std::string(second == std::string_view::npos ? rest : rest.substr(second + 2));
}

std::string rateLimitMessage(const AppLocalizations& l10n, std::string_view text) {
    if (isDailyTicketLimit(text)) return std::string(l10n.oneTicketPerDay());
    if (const auto minutes = extractWaitMinutes(text)) return l10n.pleaseWaitMinutesBeforeSending(*minutes);
    return std::string(l10n.pleaseWait());
}

std::string submitErrorMessage(const AppLocalizations& l10n, std::string_view text) {
    // "wait at least 5 minutes" also passes the validation test through "at least"; this order
    // makes it the wait message with 5.
    if (isRateLimitError(text)) return rateLimitMessage(l10n, text);
    // A validation text without ": " has no sentence to extract and falls back to the generic
    // error.
    if (isValidationError(text)) return extractValidationMessage(text).value_or(genericError(l10n));
    return genericError(l10n);
}

std::string replyErrorMessage(const AppLocalizations& l10n, const std::optional<std::string>& text) {
    if (!text) return genericError(l10n);
    if (isRateLimitError(*text)) return rateLimitMessage(l10n, *text);
    if (contains(lowered(*text), "closed")) return std::string(l10n.ticketClosedOpenNew());
    return genericError(l10n);
}

}  // namespace app

#include "app/screens/support/support_error_texts.h"

#include <charconv>
#include <regex>

#include "app/l10n/app_localizations.h"

namespace app {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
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
    const std::string t = lowered(text);
    return contains(t, "one ticket per day") || contains(t, "try again tomorrow");
}

std::optional<std::int64_t> extractWaitMinutes(std::string_view text) {
    static const std::regex kMinutes(R"((\d+)\s*minute)");
    const std::string t = lowered(text);
    std::smatch match;
    if (!std::regex_search(t, match, kMinutes)) return std::nullopt;
    const std::string digits = match[1].str();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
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
    return std::string(second == std::string_view::npos ? rest : rest.substr(second + 2));
}

std::string rateLimitMessage(const AppLocalizations& l10n, std::string_view text) {
    if (isDailyTicketLimit(text)) return std::string(l10n.oneTicketPerDay());
    if (const auto minutes = extractWaitMinutes(text)) return l10n.pleaseWaitMinutesBeforeSending(*minutes);
    return std::string(l10n.pleaseWait());
}

std::string submitErrorMessage(const AppLocalizations& l10n, std::string_view text) {
    if (isRateLimitError(text)) return rateLimitMessage(l10n, text);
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

#pragma once
// The one message a refused support request shows. The backend's free texts
// (rate limits, validation failures) are read by lower-case substring tests;
// the messages come from the catalogue.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

class AppLocalizations;

bool isRateLimitError(std::string_view text);
bool isDailyTicketLimit(std::string_view text);
// The number before the first "minute"; none without one or when too large.
std::optional<std::int64_t> extractWaitMinutes(std::string_view text);
bool isValidationError(std::string_view text);
// The backend's sentence behind up to two "prefix: " parts; none without ": ".
std::optional<std::string> extractValidationMessage(std::string_view text);

// The daily-limit, wait-N-minutes or please-wait message.
std::string rateLimitMessage(const AppLocalizations& l10n, std::string_view text);
// A failed new ticket: the rate-limit message, the validation sentence, or the
// generic error text.
std::string submitErrorMessage(const AppLocalizations& l10n, std::string_view text);
// A failed reply: the rate-limit message, the ticket-closed message for a text
// naming "closed", else (also without a text) the generic error text.
std::string replyErrorMessage(const AppLocalizations& l10n, const std::optional<std::string>& text);

}  // namespace app

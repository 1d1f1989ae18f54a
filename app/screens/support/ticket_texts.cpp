#include "app/screens/support/ticket_texts.h"

#include <algorithm>

#include "app/foundation/date_text.h"
#include "app/foundation/utc_time_text.h"
#include "app/l10n/app_localizations.h"

namespace app {

namespace {

constexpr std::int64_t kMicrosPerMinute = 60'000'000;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;

std::string textsLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string uppered(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::optional<std::string> textOfValue(const base::Json& value) {
    if (value.is_null()) return std::nullopt;
    return base::textOf(value);
}

std::optional<base::UtcTime> readUtc(const std::string& text) {
    try {
        return parseUtcTime(std::optional<std::string_view>(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string relative(const AppLocalizations& l10n, std::int64_t elapsedMicros) {
    if (elapsedMicros / kMicrosPerDay > 0) return l10n.daysAgo(elapsedMicros / kMicrosPerDay);
    if (elapsedMicros / kMicrosPerHour > 0) return l10n.hoursAgo(elapsedMicros / kMicrosPerHour);
    if (elapsedMicros / kMicrosPerMinute > 0) return l10n.minutesAgo(elapsedMicros / kMicrosPerMinute);
    return std::string(l10n.justNow());
}

}  // namespace

std::string ticketStatusLabel(const AppLocalizations& l10n, const std::string& status) {
    const std::string s = textsLowered(status);
    if (s == "open") return std::string(l10n.statusOpenCaps());
    if (s == "admin_responded") return std::string(l10n.statusRespondedCaps());
    if (s == "user_responded") return std::string(l10n.statusPendingCaps());
    if (s == "closed") return std::string(l10n.statusClosedCaps());
    return uppered(status);
}

TicketStatusChip ticketStatusChip(const AppLocalizations& l10n, const base::Json& status) {
    const std::string text = status.is_string() ? status.get<std::string>() : std::string("unknown");
    const std::string s = textsLowered(text);
    TicketStatusChip chip{ticketStatusLabel(l10n, text), "#9E9E9E", "circle-question"};
    if (s == "open")
        chip = {chip.label, "#4CAF50", "circle-dot"};
    else if (s == "admin_responded")
        chip = {chip.label, "#2196F3", "headset"};
    else if (s == "user_responded")
        chip = {chip.label, "#FF9800", "hourglass-half"};
    else if (s == "closed")
        chip = {chip.label, "#E53935", "xmark"};
    return chip;
}

std::string stripDeviceFooter(const std::string& content) {
    constexpr std::string_view kFooter = "\n\n---\nDevice: ";
    // The footer's last line break is the text's last one: the device line runs to the end.
    const auto lastBreak = content.rfind('\n');
    if (lastBreak == std::string::npos || lastBreak < 5) return content;
    const auto start = lastBreak - 5;
    if (content.compare(start, kFooter.size(), kFooter) != 0) return content;
    return content.substr(0, start);
}

std::string cutLongFractions(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '.') {
            out.push_back(text[i++]);
            continue;
        }
        const auto stop = std::min(text.find_first_not_of(kDigits, i + 1), text.size());
        // The dot and at most six of its digits; a run of seven or more loses the rest.
        out.append(text.substr(i, std::min<std::size_t>(stop - i, 7)));
        i = stop;
    }
    return out;
}

std::string formatTicketDate(const AppLocalizations& l10n, const base::Json& value, base::UtcTime now) {
    const auto text = textOfValue(value);
    if (!text) return "";
    const auto at = readUtc(*text);
    if (!at) return *text;
    const std::int64_t elapsed = now.epochMicros() - at->epochMicros();
    if (elapsed < 0) return std::string(l10n.justNow());
    if (elapsed / kMicrosPerDay <= 7) return relative(l10n, elapsed);
    return dateText(*at, DateZone::local);
}

std::string formatMessageTime(const AppLocalizations& l10n, const base::Json& value, base::UtcTime now) {
    const auto text = textOfValue(value);
    if (!text) return "";
    const auto at = readUtc(cutLongFractions(*text));
    if (!at) return *text;
    const std::int64_t elapsed = now.epochMicros() - at->epochMicros();
    return relative(l10n, elapsed < 0 ? 0 : elapsed);
}

CounterLevel subjectCounterLevel(qsizetype length) {
    return kSubjectLimit - length < 20 ? CounterLevel::Warning : CounterLevel::Normal;
}

CounterLevel contentCounterLevel(qsizetype length) {
    const qsizetype left = kContentLimit - length;
    if (left < 50) return CounterLevel::Limit;
    return left < 100 ? CounterLevel::Warning : CounterLevel::Normal;
}

CounterLevel replyCounterLevel(qsizetype length) {
    const qsizetype left = kReplyLimit - length;
    if (left < 20) return CounterLevel::Limit;
    return left < 50 ? CounterLevel::Warning : CounterLevel::Normal;
}

const char* counterLevelColour(CounterLevel level) {
    switch (level) {
        case CounterLevel::Warning:
            return "#FF9800";
        case CounterLevel::Limit:
            return "#F44336";
        case CounterLevel::Normal:
            break;
    }
    return "";
}

}  // namespace app

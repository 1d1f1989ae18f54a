/*
 * Decides what a card number, expiry and CVC length must look like, without keeping state. Brand
 * detection strips the text to digits and walks a constant table of prefixes in order; the colour
 * lookup uses the same table. The number check is the Luhn checksum, and the expiry check compares
 * two-digit years with a month that the caller passes or that is read from the wall clock.
 */
#include "app/screens/shop/checkout/card_rules.h"

#include <QDateTime>
#include <array>
#include <charconv>
#include <optional>

#include "base/timers.h"

namespace app {

namespace {

using namespace std::string_view_literals;

constexpr std::array kVisa{"4"sv};
constexpr std::array kMastercard{"51"sv, "52"sv, "53"sv, "54"sv, "55"sv, "2221-2720"sv};
constexpr std::array kAmex{"34"sv, "37"sv};
constexpr std::array kDiscover{"6011"sv, "622126-622925"sv, "644-649"sv, "65"sv};
constexpr std::array kJcb{"3528-3589"sv};
constexpr std::array kUnionpay{"62"sv};

// The order matters where prefixes overlap: discover's 622126-622925 lies inside unionpay's 62, so
// discover has to come first. While typing, "62212" is still unionpay, since the range needs six
// digits; "622126" turns to discover, and "622100" stays unionpay.
const std::array<CardBrandRow, 6> kBrandTable{{
    {CardType::visa, 0xFF1A1F71, kVisa},
    {CardType::mastercard, 0xFFEB001B, kMastercard},
    {CardType::amex, 0xFF006FCF, kAmex},
    {CardType::discover, 0xFFFF6000, kDiscover},
    {CardType::jcb, 0xFF0E4C96, kJcb},
    {CardType::unionpay, 0xFF003B6F, kUnionpay},
}};

constexpr std::array<AcceptedCardBrand, 3> kAccepted{{
    {"visa", 0xFF1A1F71},
    {"mastercard", 0xFFEB001B},
    {"amex", 0xFF006FCF},
}};

// The whole text must be a number: "12" reads as 12, while "12a", "" and a value too large for
// long long give none.
std::optional<long long> readInteger(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

bool prefixMatches(std::string_view digits, std::string_view prefix) {
    const auto dash = prefix.find('-');
    if (dash == std::string_view::npos) return digits.starts_with(prefix);
    const std::string_view lowText = prefix.substr(0, dash);
    const auto low = readInteger(lowText);
    const auto high = readInteger(prefix.substr(dash + 1));
    if (!low || !high) return false;  // a range that does not read is skipped
    // A range is compared only once as many digits are there as its low end has. "352" matches
    // nothing in "3528-3589"; "3530" is read as 3530 and matches, whatever digits follow.
    if (digits.size() < lowText.size()) return false;
    const auto leading = readInteger(digits.substr(0, lowText.size()));
    return leading && *leading >= *low && *leading <= *high;
}

}  // namespace

std::string_view cardTypeName(CardType type) {
    switch (type) {
        case CardType::visa:
            return "visa";
        case CardType::mastercard:
            return "mastercard";
        case CardType::amex:
            return "amex";
        case CardType::discover:
            return "discover";
        case CardType::jcb:
            return "jcb";
        case CardType::unionpay:
            return "unionpay";
        case CardType::unknown:
            break;
    }
    return "unknown";
}

std::string cardTypeText(CardType type) { return "CardType." + std::string(cardTypeName(type)); }

std::span<const CardBrandRow> cardBrandTable() { return kBrandTable; }

std::span<const AcceptedCardBrand> acceptedCardBrands() { return kAccepted; }

std::uint32_t cardBrandColour(CardType type) {
    for (const auto& row : kBrandTable)
        if (row.type == type) return row.colour;
    return 0;
}

std::string digitsOf(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

CardType detectCardType(std::string_view text) {
    const std::string digits = digitsOf(text);
    if (digits.empty()) return CardType::unknown;
    for (const auto& row : kBrandTable)
        for (std::string_view prefix : row.prefixes)
            if (prefixMatches(digits, prefix)) return row.type;
    return CardType::unknown;
}

bool isValidCardNumber(std::string_view text) {
    const std::string digits = digitsOf(text);
    if (digits.size() < 13 || digits.size() > 19) return false;
    int sum = 0;
    bool doubled = false;
    // Runs from the last digit to the left and doubles every second one. A doubled value above 9
    // loses 9, which equals adding its two digits: 8 becomes 16, then 7. The ending "59" adds 9
    // and then 1 (5 doubled is 10, less 9), so 10 in all.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int d = *it - '0';
        if (doubled) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

CalendarMonth currentLocalMonth() {
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(base::Timers::instance().wallMs(), Qt::LocalTime).date();
    return {today.year(), today.month()};
}

bool isValidCardExpiry(std::string_view text, CalendarMonth today) {
    if (text.size() != 5) return false;
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos) return false;
    // Parts that do not read as numbers become 0, and a month of 0 is refused below.
    const int month = static_cast<int>(readInteger(text.substr(0, slash)).value_or(0));
    const int year = static_cast<int>(readInteger(text.substr(slash + 1)).value_or(0));
    // Years are compared by their last two digits. With today in June 2025, "05/25" fails, "06/25"
    // passes because the current month still counts, and "01/26" passes on the year alone.
    const int currentYear = today.year % 100;
    if (month < 1 || month > 12 || year < currentYear) return false;
    if (year > currentYear) return true;
    return month >= today.month;
}

bool isValidCardExpiry(std::string_view text) { return isValidCardExpiry(text, currentLocalMonth()); }

// `unknown` takes 3 as well, so the CVC can be typed before a brand is detected.
int cvcLength(CardType type) { return type == CardType::amex ? 4 : 3; }

}  // namespace app

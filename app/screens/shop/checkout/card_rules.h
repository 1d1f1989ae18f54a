#pragma once
// What a card number, an expiry and a CVC must look like before the card goes
// to the card processor: the brand by number prefix, the checksum, the expiry
// against today's month and the CVC length of the brand.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class CardType { visa, mastercard, amex, discover, jcb, unionpay, unknown };

// "visa", ..., "unknown".
std::string_view cardTypeName(CardType type);
// "CardType." followed by the name.
std::string cardTypeText(CardType type);

struct CardBrandRow {
    CardType type;
    std::uint32_t colour;  // ARGB
    // A digit string, or a range "low-high" of two digit strings.
    std::span<const std::string_view> prefixes;
};

// Searched in this order; the first matching prefix decides.
std::span<const CardBrandRow> cardBrandTable();

// The brands shown while none is detected, and on the card tile.
struct AcceptedCardBrand {
    std::string_view id;
    std::uint32_t colour;
};
std::span<const AcceptedCardBrand> acceptedCardBrands();

// The brand's colour; 0 for `unknown`.
std::uint32_t cardBrandColour(CardType type);

std::string digitsOf(std::string_view text);

CardType detectCardType(std::string_view text);
// 13 to 19 digits (other characters ignored) that pass the Luhn checksum.
bool isValidCardNumber(std::string_view text);

struct CalendarMonth {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
};
// The local date's month, read from base::Timers' wall clock.
CalendarMonth currentLocalMonth();
// "MM/YY": a month from 1 to 12 that is not before `today`'s month.
bool isValidCardExpiry(std::string_view text, CalendarMonth today);
bool isValidCardExpiry(std::string_view text);

// The CVC digits a brand takes: 4 for amex, else 3.
int cvcLength(CardType type);

}  // namespace app

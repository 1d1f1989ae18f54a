// The checkout's checks of what the user types and the backend sends back. The
// first byte picks the check, the rest is the text:
//   0  a card number: digits decide alone, and one changed digit of a valid
//      number makes it invalid
//   1  an expiry: five characters, a month and a year around one "/", not
//      before today's month (two more bytes pick today)
//   2  a payment page's address: no scheme a browser would run as a script or
//      a local file is ever shown
//   3  a promotion code, a payment status and a refusal message
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/screens/shop/checkout/card_rules.h"
#include "app/screens/shop/checkout/payment_rules.h"

namespace {

void checkCardNumber(std::string_view text) {
    const std::string digits = app::digitsOf(text);
    const bool valid = app::isValidCardNumber(text);
    if (valid != app::isValidCardNumber(digits) || app::detectCardType(text) != app::detectCardType(digits))
        std::abort();
    const int cvc = app::cvcLength(app::detectCardType(text));
    if (cvc != 3 && cvc != 4) std::abort();
    if (!valid) return;
    // The checksum catches every single wrong digit.
    for (std::size_t at = 0; at < digits.size(); ++at) {
        std::string wrong = digits;
        wrong[at] = static_cast<char>('0' + (wrong[at] - '0' + 1) % 10);
        if (app::isValidCardNumber(wrong)) std::abort();
    }
}

// A month and a year as written on either side of the one "/".
std::optional<std::pair<int, int>> monthAndYear(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    int month = 0, year = 0;
    const auto read = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size();
    };
    if (!read(text.substr(0, slash), month) || !read(text.substr(slash + 1), year)) return std::nullopt;
    return std::pair{month, year};
}

void checkExpiry(std::string_view rest) {
    if (rest.size() < 2) return;
    // A year of the century: in a year ending in 00 an unreadable year reads as this one.
    const app::CalendarMonth today{2001 + static_cast<unsigned char>(rest[0]) % 99,
                                   1 + static_cast<unsigned char>(rest[1]) % 12};
    const std::string_view text = rest.substr(2);
    if (!app::isValidCardExpiry(text, today)) return;
    const auto date = monthAndYear(text);
    if (text.size() != 5 || !date || date->first < 1 || date->first > 12) std::abort();
    const int year = today.year % 100;
    if (date->second < year || (date->second == year && date->first < today.month)) std::abort();
}

// The scheme as a browser reads it: tabs and line breaks anywhere dropped, and
// blanks and control characters at either end.
std::string browserScheme(std::string_view url) {
    std::string s;
    for (char c : url)
        if (c != '\t' && c != '\n' && c != '\r') s.push_back(c);
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) return "";
    std::string scheme = s.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

void checkRedirect(std::string_view url) {
    for (const bool phone : {false, true}) {
        const app::RedirectView view = app::redirectViewFor(url, phone);
        if (view == app::RedirectView::refused) continue;
        const std::string scheme = browserScheme(url);
        for (const char* refused : {"", "http", "javascript", "vbscript", "data", "file", "blob", "about"})
            if (scheme == refused) std::abort();
        if (view == app::RedirectView::browser && (!phone || scheme != "https")) std::abort();
    }
}

void checkTexts(std::string_view text) {
    if (app::isWellFormedPromoCode(text) && text.size() != 8) std::abort();
    if (app::isPaidStatus(text) && app::isFailedStatus(text)) std::abort();
    (void)app::isPaymentMethodError(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            checkCardNumber(rest);
            break;
        case 1:
            checkExpiry(rest);
            break;
        case 2:
            checkRedirect(rest);
            break;
        default:
            checkTexts(rest);
            break;
    }
    return 0;
}

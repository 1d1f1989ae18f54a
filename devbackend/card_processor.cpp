// The card processor's token endpoint: a form-encoded card in, a one-time card
// token out, with the processor's error objects for a refused card.
#include <ctime>
#include <map>

#include "devbackend/router.h"
#include "devbackend/services.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

// The number that is always declined.
constexpr const char* kDeclinedNumber = "4000000000000002";

// Pluses become spaces before percent-decoding, so that an encoded plus survives: "a+b%2Bc" gives
// "a b+c".
std::string formDecode(std::string_view text) {
    std::string plus(text);
    for (char& c : plus)
        if (c == '+') c = ' ';
    return percentDecode(plus);
}

// Splits first and decodes afterwards, so an encoded "&" or "=" stays inside its value. Only the
// first "=" separates, a part without one is skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> formFields(const std::string& body) {
    std::map<std::string, std::string> out;
    for (const auto& pair : splitList(body, '&')) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) continue;
        out[formDecode(pair.substr(0, eq))] = formDecode(pair.substr(eq + 1));
    }
    return out;
}

// Empty text is refused too, which is how a missing field fails the checks below.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits only. Counting from the right, every second digit is doubled, less 9 when that
// exceeds 9. For 4000000000000002 the 4 becomes 8, and 8 + 2 = 10 passes.
bool passesLuhn(const std::string& digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int d = *it - '0';
        if (doubled && (d *= 2) > 9) d -= 9;
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

Reply cardError(int status, const char* type, const char* code, const char* message) {
    Json error = Json::object();
    error["type"] = type;
    // Without a code the key is left out rather than sent as null.
    if (code) error["code"] = code;
    error["message"] = message;
    Json body = Json::object();
    body["error"] = std::move(error);
    return rawReply(status, base::dumpJson(body), "application/json");
}

// A card stays valid through its whole expiry month, in UTC: 5/2030 is expired from 1 June 2030.
bool expired(int month, int year) {
    const std::time_t now = static_cast<std::time_t>(nowSeconds());
    std::tm tm{};
    gmtime_r(&now, &tm);
    const int currentYear = tm.tm_year + 1900, currentMonth = tm.tm_mon + 1;
    return year < currentYear || (year == currentYear && month < currentMonth);
}

}  // namespace

Reply cardProcessorAnswer(const std::string& method, const std::string& path,
                          const std::string& authorization, const std::string& body, State& state) {
    if (method != "POST" || path != "/v1/tokens")
        return cardError(404, "invalid_request_error", nullptr, "Unrecognized request URL");
    if (authorization != "Bearer " + state.checkout.publishableKey)
        return cardError(401, "invalid_request_error", nullptr, "Invalid API Key provided");

    auto fields = formFields(body);
    // operator[] gives an empty string for an absent field, so it ends in that field's own card
    // error.
    const std::string number = fields["card[number]"];
    const std::string monthText = fields["card[exp_month]"];
    const std::string yearText = fields["card[exp_year]"];
    const std::string cvc = fields["card[cvc]"];
    // The digit check has to come first, because passesLuhn() does arithmetic on the characters.
    if (!allDigits(number) || number.size() < 13 || number.size() > 19 || !passesLuhn(number))
        return cardError(402, "card_error", "incorrect_number", "Your card number is incorrect.");
    // Zero marks text that is no month or year, and the checks below refuse it. The length limits
    // also keep std::stoi within range; "5" and "05" both give 5, while a year of "30" gives 0.
    const int month = allDigits(monthText) && monthText.size() <= 2 ? std::stoi(monthText) : 0;
    const int year = allDigits(yearText) && yearText.size() == 4 ? std::stoi(yearText) : 0;
    if (month < 1 || month > 12)
        return cardError(402, "card_error", "invalid_expiry_month",
                         "Your card's expiration month is invalid.");
    if (year == 0)
        return cardError(402, "card_error", "invalid_expiry_year", "Your card's expiration year is invalid.");
    if (expired(month, year)) return cardError(402, "card_error", "expired_card", "Your card has expired.");
    // Numbers starting with 34 or 37 need a four-digit code, others three.
    const std::size_t cvcLength = number.starts_with("34") || number.starts_with("37") ? 4 : 3;
    if (!allDigits(cvc) || cvc.size() != cvcLength)
        return cardError(402, "card_error", "incorrect_cvc", "Your card's security code is incorrect.");
    // Comes last, so the declined number with a past date is answered as expired, not declined.
    if (number == kDeclinedNumber)
        return cardError(402, "card_error", "card_declined", "Your card was declined.");

    const std::string token = "tok_" + randomHex(12);
    // Only the token is kept in the state; of the number, just the last four digits go into the
    // answer.
    state.checkout.cardTokens.insert(token);
    Json card = Json::object();
    card["last4"] = number.substr(number.size() - 4);
    card["exp_month"] = month;
    card["exp_year"] = year;
    Json answer = Json::object();
    answer["id"] = token;
    answer["object"] = "token";
    answer["card"] = std::move(card);
    answer["livemode"] = false;
    answer["type"] = "card";
    return rawReply(200, base::dumpJson(answer), "application/json");
}

}  // namespace devbackend

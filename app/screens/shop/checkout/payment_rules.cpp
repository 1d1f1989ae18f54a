/*
 * Decides small questions of the checkout as pure functions: what a state is called, what a
 * backend message or status means, how a redirect address is presented, and what a discount is
 * worth. They keep no state and can be called in any order. Message and scheme tests ignore case,
 * whereas statuses and promotion codes are compared exactly.
 */
#include "app/screens/shop/checkout/payment_rules.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace app {

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

std::string paymentStateText(PaymentState state) {
    switch (state) {
        case PaymentState::SelectMethod:
            return "PaymentState.selectMethod";
        case PaymentState::Processing:
            return "PaymentState.processing";
        case PaymentState::CardInput:
            return "PaymentState.cardInput";
        case PaymentState::QrCode:
            return "PaymentState.qrCode";
        case PaymentState::Redirecting:
            return "PaymentState.redirecting";
        case PaymentState::Polling:
            return "PaymentState.polling";
        case PaymentState::Success:
            return "PaymentState.success";
        case PaymentState::Error:
            return "PaymentState.error";
    }
    // Reached only by a value outside the enum, which is then named as an error.
    return "PaymentState.error";
}

bool isWaitingState(PaymentState state) {
    return state == PaymentState::QrCode || state == PaymentState::Redirecting ||
           state == PaymentState::Polling;
}

bool isPaymentMethodError(std::string_view message) {
    const std::string m = lowerCase(message);
    if (contains(m, "invalid payment_method") || contains(m, "payment_method_data") ||
        contains(m, "must be one of") || contains(m, "validation error"))
        return true;
    // Both parts may stand anywhere, also inside longer words: "Amount below minimum for this
    // method" matches.
    return contains(m, "method") && contains(m, "min");
}

RedirectView redirectViewFor(std::string_view url, bool phonePlatform) {
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    // An address that fails strict parsing gets an empty scheme, and the empty scheme is in the
    // refused list below. Lowering the case makes "HTTPS" and "https" equal.
    const std::string scheme = parsed.isValid() ? lowerCase(parsed.scheme().toStdString()) : "";
    if (scheme == "https") return phonePlatform ? RedirectView::browser : RedirectView::qrCode;
    static constexpr std::array<std::string_view, 8> kRefused{"",     "http", "javascript", "vbscript",
                                                              "data", "file", "blob",       "about"};
    if (std::find(kRefused.begin(), kRefused.end(), scheme) != kRefused.end()) return RedirectView::refused;
    // What remains is a scheme not on the list, such as a payment app's own; it becomes a QR code
    // on phones too.
    return RedirectView::qrCode;
}

bool isPaidStatus(std::string_view status) { return status == "succeeded" || status == "completed"; }

bool isFailedStatus(std::string_view status) {
    return status == "failed" || status == "canceled" || status == "cancelled";
}

// An absent discount compares unequal to 100, so it is not free.
bool isFreeOrder(std::optional<std::int64_t> discount) { return discount == 100; }

bool isCashbackDiscount(std::optional<std::int64_t> discount) {
    return discount && *discount >= 1 && *discount <= 99;
}

std::int64_t cashbackCents(double totalCents, std::int64_t discount) {
    // Multiplying before dividing keeps whole-cent inputs exact up to the final division: 1250 at
    // 1 percent is 12.5 and rounds to 13.
    return static_cast<std::int64_t>(std::llround(totalCents * static_cast<double>(discount) / 100.0));
}

bool isWellFormedPromoCode(std::string_view code) {
    // The length counts bytes and the ranges are plain ASCII, so lower-case letters, spaces and
    // accented characters fail.
    return code.size() == 8 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

}  // namespace app

#pragma once
// The checkout's small rules: the state names, which backend refusals mean
// "this method is not available", how a payment page's address is shown, and
// what a promotion discount means.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

namespace checkout {
Q_NAMESPACE
QML_NAMED_ELEMENT(PaymentState)
enum class PaymentState { SelectMethod, Processing, CardInput, QrCode, Redirecting, Polling, Success, Error };
Q_ENUM_NS(PaymentState)
}  // namespace checkout
using checkout::PaymentState;

// "PaymentState." followed by the value's name from a small letter ("PaymentState.selectMethod"); never
// shown.
std::string paymentStateText(PaymentState state);
// The states in which the payment's status is polled.
bool isWaitingState(PaymentState state);

// A refusal that names the method: "invalid payment_method", "payment_method_data",
// "must be one of", "validation error", or both "method" and "min", in any case.
bool isPaymentMethodError(std::string_view message);

// Where a payment page's address leads on this platform.
enum class RedirectView { qrCode, browser, refused };
// An https address, or a payment app's own scheme, is shown as a QR code (phones
// open https in the browser); plain http, a scheme that can carry a script or a
// local file, and an address without a scheme are refused.
RedirectView redirectViewFor(std::string_view url, bool phonePlatform);

// A status that ends a payment well, or badly; others keep waiting.
bool isPaidStatus(std::string_view status);
bool isFailedStatus(std::string_view status);

// 100 exactly: the order is free.
bool isFreeOrder(std::optional<std::int64_t> discount);
// 1 to 99: that share is paid back to the wallet.
bool isCashbackDiscount(std::optional<std::int64_t> discount);
// total x discount / 100, halves away from zero, in cents.
std::int64_t cashbackCents(double totalCents, std::int64_t discount);

// Eight ASCII letters or digits; `code` is already trimmed and upper case.
bool isWellFormedPromoCode(std::string_view code);

}  // namespace app

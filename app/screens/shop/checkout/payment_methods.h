#pragma once
// The payment methods a checkout can offer, by the ids the backend names them
// with, and the tiles of an order's method list.
#include <QColor>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class AppLocalizations;

enum class PaymentMethod { balance, card, alipay, wechat, klarna, afterpay, auBecsDebit, link, zip };

struct PaymentMethodStyle {
    PaymentMethod method;
    std::string_view id;    // as the backend sends it
    std::string_view icon;  // a glyph name of the icon registry
    // ARGB; 0 for the card, which takes the theme's primary colour.
    std::uint32_t colour;
};

// "PaymentMethod." followed by the value's name.
std::string paymentMethodText(PaymentMethod method);
std::span<const PaymentMethodStyle> paymentMethodStyles();
// The style of a backend id, compared exactly; none for an id the app does not know.
std::optional<PaymentMethodStyle> paymentMethodStyleOf(std::string_view id);

struct MethodListInput {
    std::vector<std::string> methodIds;  // the order's, in its order
    std::optional<std::string> selectedMethod;
    bool directDistribution = false;
    double totalPrice = 0;
    std::optional<double> walletBalance;
};

// One map per tile: {"id", "title", "subtitle", "subtitleIsError", "icon",
// "color" (invalid for the theme's primary), "brands" ([{"icon", "color"}]),
// "enabled", "selected"}. Unknown ids give no tile; outside the direct
// distribution only the balance is offered.
QVariantList methodTiles(const MethodListInput& input, const AppLocalizations& l10n);

// The balance covers the total (none counts as 0).
bool balanceCovers(double totalPrice, std::optional<double> walletBalance);

}  // namespace app

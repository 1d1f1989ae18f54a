/*
 * Turns the payment ids of an order into the tiles of the method list. A fixed table ties each
 * backend id to an enumerator, an icon and a colour; methodTiles() looks each id up there, drops
 * those that cannot be offered, and lets the enumerator decide the texts. The tiles keep the order
 * of the incoming ids, not that of the table. Nothing here changes after start, so the functions
 * depend only on their arguments.
 */
#include "app/screens/shop/checkout/payment_methods.h"

#include <QVariantMap>
#include <array>

#include "app/foundation/money_text.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shop/checkout/card_form.h"

namespace app {

namespace {

// Lookup goes by the id string, so the order of rows is free, but the array length must grow with
// the enum. Ids and enumerators differ in places: `afterpay` is "afterpay_clearpay" to the
// backend.
constexpr std::array<PaymentMethodStyle, 9> kStyles{{
    {PaymentMethod::balance, "balance", "wallet", 0xFF4CAF50},
    {PaymentMethod::card, "card", "credit-card", 0},
    {PaymentMethod::alipay, "alipay", "alipay", 0xFF1677FF},
    {PaymentMethod::wechat, "wechat_pay", "weixin", 0xFF07C160},
    {PaymentMethod::klarna, "klarna", "letter-k", 0xFFFFB3C7},
    {PaymentMethod::afterpay, "afterpay_clearpay", "letter-a", 0xFFB2FCE4},
    {PaymentMethod::auBecsDebit, "au_becs_debit", "building-columns", 0xFF002B5C},
    {PaymentMethod::link, "link", "link", 0xFF00D66F},
    {PaymentMethod::zip, "zip", "letter-z", 0xFF5A31F4},
}};

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string paymentMethodText(PaymentMethod method) {
    static constexpr std::array<const char*, 9> kNames{
        "balance", "card", "alipay", "wechat", "klarna", "afterpay", "auBecsDebit", "link", "zip"};
    // The enumerator's value is the index, so kNames must follow the declaration order of
    // PaymentMethod. `wechat` has value 3 and gives "PaymentMethod.wechat", not the backend's id.
    return std::string("PaymentMethod.") + kNames[static_cast<std::size_t>(method)];
}

std::span<const PaymentMethodStyle> paymentMethodStyles() { return kStyles; }

std::optional<PaymentMethodStyle> paymentMethodStyleOf(std::string_view id) {
    for (const auto& style : kStyles)
        if (style.id == id) return style;
    return std::nullopt;
}

bool balanceCovers(double totalPrice, std::optional<double> walletBalance) {
    // An exact match is enough: 1500 covers 1500. A total of 0 is covered even without a wallet.
    return walletBalance.value_or(0) >= totalPrice;
}

QVariantList methodTiles(const MethodListInput& input, const AppLocalizations& l10n) {
    QVariantList tiles;
    for (const std::string& id : input.methodIds) {
        const auto style = paymentMethodStyleOf(id);
        if (!style) continue;
        // Skipped here rather than shown disabled, so outside the direct distribution an order
        // without "balance" gives an empty list.
        if (!input.directDistribution && style->method != PaymentMethod::balance) continue;
        QVariantMap tile;
        QString title, subtitle;
        bool enabled = true, subtitleIsError = false;
        // Without a default, a new enumerator needs a case here, or its tile would have an empty
        // title.
        switch (style->method) {
            case PaymentMethod::balance:
                title = qs(l10n.balance());
                // With a total of 1500, a wallet of 1499 disables the tile and turns the subtitle
                // into the error text; 1500 leaves it enabled and shows the amount available.
                enabled = balanceCovers(input.totalPrice, input.walletBalance);
                subtitle = enabled
                               ? qs(l10n.available()) + ": " +
                                     QString::fromStdString(formatMoneyText(input.walletBalance.value_or(0)))
                               : qs(l10n.insufficientBalance());
                subtitleIsError = !enabled;
                break;
            case PaymentMethod::card:
                title = qs(l10n.creditCard());
                break;
            case PaymentMethod::alipay:
                title = qs(l10n.alipay());
                break;
            case PaymentMethod::wechat:
                title = qs(l10n.weChatPay());
                break;
            case PaymentMethod::klarna:
                title = "Klarna";
                subtitle = qs(l10n.buyNowPayLater());
                break;
            case PaymentMethod::afterpay:
                title = "Afterpay";
                subtitle = qs(l10n.payIn4InterestFree());
                break;
            case PaymentMethod::auBecsDebit:
                title = "AU Bank Debit";
                subtitle = qs(l10n.directDebitAustralianBank());
                break;
            case PaymentMethod::link:
                title = "Link";
                subtitle = qs(l10n.fastCheckoutByStripe());
                break;
            case PaymentMethod::zip:
                title = "Zip";
                subtitle = qs(l10n.payLaterIn4InterestFree());
                break;
        }
        tile["id"] = qs(style->id);
        tile["title"] = title;
        tile["subtitle"] = subtitle;
        tile["subtitleIsError"] = subtitleIsError;
        tile["icon"] = qs(style->icon);
        // A colour of 0 becomes an invalid QColor, which the tile's reader takes as the theme's
        // primary colour. The other values carry full alpha, as fromRgba() keeps the alpha byte.
        tile["color"] = style->colour ? QColor::fromRgba(style->colour) : QColor();
        tile["brands"] =
            style->method == PaymentMethod::card ? CardForm::acceptedBrandList() : QVariantList();
        tile["enabled"] = enabled;
        // Independent of `enabled`: a chosen balance that no longer covers the total is still
        // marked as selected.
        tile["selected"] = input.selectedMethod && *input.selectedMethod == id;
        tiles.push_back(tile);
    }
    return tiles;
}

}  // namespace app

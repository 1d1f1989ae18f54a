// The checkout's small rules and the method tiles of an order.
#include "app/screens/shop/checkout/payment_rules.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include "app/l10n/app_localizations.h"
#include "app/screens/shop/checkout/payment_methods.h"

namespace {

// Checks the checkout's pure functions on literal inputs, with no window, backend or clock. Most
// tests walk a table of input and expected result. The tile tests fill a MethodListInput, pass it
// to methodTiles() with the English texts and read the returned maps by key. Amounts are whole
// cents.
TEST(PaymentRules, MethodErrorsAreRecognised) {
    // Case is ignored, and the word method alone is not enough: it takes a second hint such as
    // "must be". An empty message is no method error.
    const struct {
        const char* message;
        bool methodError;
    } cases[] = {
        {"Invalid payment_method", true},
        {"payment_method_data is required", true},
        {"method must be one of balance, card", true},
        {"VALIDATION ERROR: bad request", true},
        {"Method amount below the minimum", true},  // both "method" and "min"
        {"Method not allowed", false},
        {"Order already paid", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::isPaymentMethodError(c.message), c.methodError) << c.message;
}

TEST(PaymentRules, PaymentPageAddresses) {
    using app::RedirectView;
    // The flag says whether this is a phone: the same https page opens in a browser there and
    // becomes a QR code elsewhere. Wallet app schemes become a QR code, while plain http, script,
    // data and file addresses are refused.
    const struct {
        const char* url;
        bool phone;
        RedirectView view;
    } cases[] = {
        {"https://pay.example.test/p/1", false, RedirectView::qrCode},  // the desktop never opens a browser
        {"HTTPS://pay.example.test/p/1", true, RedirectView::browser},
        {"weixin://wxpay/bizpayurl?pr=abc", false, RedirectView::qrCode},
        {"alipays://platformapi/startapp", true, RedirectView::qrCode},
        {"http://pay.example.test/p/1", false, RedirectView::refused},
        {"javascript:alert(1)", false, RedirectView::refused},
        {"data:text/html,hi", false, RedirectView::refused},
        {"file:///etc/passwd", false, RedirectView::refused},
        {"pay.example.test/p/1", false, RedirectView::refused},  // no scheme
    };
    for (const auto& c : cases) EXPECT_EQ(app::redirectViewFor(c.url, c.phone), c.view) << c.url;
}

TEST(PaymentRules, Discounts) {
    // 15 percent of 1999 is 299.85, which rounds to 300; cutting off the fraction would give 299.
    EXPECT_EQ(app::cashbackCents(1999, 15), 300);
    EXPECT_EQ(app::cashbackCents(1990, 15), 299);  // 298.5 away from zero
    EXPECT_TRUE(app::isFreeOrder(100));
    EXPECT_FALSE(app::isFreeOrder(99));
    // Cashback covers 1 to 99 and a free order starts at 100, so the two do not overlap. A missing
    // discount counts as neither.
    for (auto d : {1, 50, 99}) EXPECT_TRUE(app::isCashbackDiscount(d)) << d;
    for (std::optional<std::int64_t> d :
         {std::optional<std::int64_t>{}, std::optional<std::int64_t>{0}, std::optional<std::int64_t>{100}})
        EXPECT_FALSE(app::isCashbackDiscount(d));
    EXPECT_TRUE(app::isWellFormedPromoCode("ABCD1234"));
    // These break one rule apiece: seven characters, nine, lower case, a hyphen, and no text.
    for (const char* bad : {"ABCD123", "ABCD12345", "abcd1234", "ABCD-234", ""})
        EXPECT_FALSE(app::isWellFormedPromoCode(bad)) << bad;
}

std::vector<std::string> tileIds(const QVariantList& tiles) {
    std::vector<std::string> out;
    for (const auto& t : tiles) out.push_back(t.toMap()["id"].toString().toStdString());
    return out;
}

TEST(PaymentMethodTiles, InTheOrdersOrderWithoutUnknownIds) {
    app::AppLocalizationsEn en;
    // By position: method ids, chosen id, directDistribution, then total and balance.
    app::MethodListInput input{{"wechat_pay", "paypal", "card", "balance", "zip"}, "card", true, 1000, 1000};
    const QVariantList tiles = app::methodTiles(input, en);
    EXPECT_EQ(tileIds(tiles), (std::vector<std::string>{"wechat_pay", "card", "balance", "zip"}));
    // The unknown paypal is left out, so card moves from index 2 to 1 and zip from 4 to 3.
    EXPECT_TRUE(tiles[1].toMap()["selected"].toBool());
    EXPECT_EQ(tiles[1].toMap()["brands"].toList().size(), 3);
    EXPECT_EQ(tiles[3].toMap()["title"].toString(), "Zip");

    input.directDistribution = false;  // the store packaging offers the balance at most
    EXPECT_EQ(tileIds(app::methodTiles(input, en)), std::vector<std::string>{"balance"});
    // Without the balance among the ids the store packaging has nothing to offer, and the list is
    // empty.
    input.methodIds = {"card", "alipay"};
    EXPECT_TRUE(app::methodTiles(input, en).isEmpty());
}

TEST(PaymentMethodTiles, TheBalanceTileNeedsTheWholeTotal) {
    app::AppLocalizationsEn en;
    // One cent short disables the tile and an exact match is enough. An unknown balance is treated
    // as insufficient.
    const struct {
        std::optional<double> balance;
        bool enabled;
        const char* subtitle;
    } cases[] = {
        {999, false, "Insufficient balance"},
        {1000, true, "Available: A$10.00"},
        {std::nullopt, false, "Insufficient balance"},
    };
    for (const auto& c : cases) {
        // front() relies on a disabled tile staying in the list.
        const QVariantMap tile =
            app::methodTiles({{"balance"}, std::nullopt, true, 1000, c.balance}, en).front().toMap();
        EXPECT_EQ(tile["enabled"].toBool(), c.enabled);
        EXPECT_EQ(tile["subtitle"].toString().toStdString(), c.subtitle);
        EXPECT_EQ(tile["subtitleIsError"].toBool(), !c.enabled);
    }
}

}  // namespace

/*
 * Buys a plan as the signed-in user and proves it by comparing before and after. The card's expiry
 * text, the opened URLs and the backend's payment count are taken before paying, then checked once
 * the QR payment is through. It needs a signed-in user, so it runs after the sign-up.
 */
#include "tests/e2e/journey_checkout.h"

#include <gtest/gtest.h>

#include "tests/e2e/journey_shop.h"

namespace e2e {

using namespace std::chrono_literals;

void walkCheckout(JourneyTools& tools) {
    ShopWalk shop{{tools}};
    shop.openTab();
    // A failed ASSERT inside a ShopWalk helper leaves only that helper, so the walk has to stop
    // itself here.
    if (::testing::Test::HasFailure()) return;
    // The membership as the card shows it before: its end date, or none yet.
    std::string before;
    ASSERT_TRUE(tools.until(
        "the membership card's state",
        [&] {
            if (shop.visible("shop-membership-loading")) return false;
            // No expiry gives "", so for a first purchase any date shown later counts as a change.
            before = shop.visible("shop-membership-expiry") ? shop.text("shop-membership-expiry") : "";
            return shop.visible("shop-membership-card");
        },
        30s));

    ASSERT_TRUE(shop.choosePlan()) << "the signed-in user's plan opened no checkout" << tools.context();
    const std::size_t launched = tools.openedUrls().size();
    const std::size_t payments = tools.requestsTo("POST /payment");
    shop.payByQr();
    if (::testing::Test::HasFailure()) return;
    EXPECT_EQ(tools.openedUrls().size(), launched) << "the QR payment opened the payment page elsewhere";
    // One payment, never sent again.
    EXPECT_EQ(tools.requestsTo("POST /payment"), payments + 1);

    ASSERT_TRUE(tools.until(
        "the membership card with the plan bought",
        [&] {
            // The text must be visible as well as different, or a card that is reloading would
            // pass as changed.
            return shop.visible("shop-membership-expiry") && shop.text("shop-membership-expiry") != before;
        },
        30s));
    tools.shot("shop-after-purchase");
    ASSERT_TRUE(shop.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until(
        "the dashboard again", [&] { return shop.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

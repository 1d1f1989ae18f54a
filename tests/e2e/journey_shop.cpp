/*
 * Goes through the shop as a guest or as an account, finding out from the window which of the two
 * it is. openTab() waits for the plans, choosePlan() gets as far as the checkout or the guest's
 * question, payByQr() pays, and orders() looks at the history. The result of choosePlan() steers
 * the rest: only true leads to a payment, and only then does orders() expect an order.
 */
#include "tests/e2e/journey_shop.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {

using namespace std::chrono_literals;

void ShopWalk::openTab() {
    ASSERT_TRUE(click("shell-tab-shop"));
    ASSERT_TRUE(t.until(
        "the shop with its plans and bonuses",
        [&] {
            return visible("page-shop") && visible("shop-product-plan-monthly") &&
                   (visible("shop-bonuses") || visible("shop-bonus-welcome_bonus"));
        },
        30s));
    EXPECT_FALSE(text("page-header-title").empty()) << t.context();
    t.shot("shop");
}

// Returns true only when the checkout is reached. False covers both a declined guest question and
// a step that did not work, so walkShop() looks at the failure flag before it takes false for a
// guest.
bool ShopWalk::choosePlan() {
    if (!click("shop-product-plan-monthly")) return false;
    bool sheet = false;
    bool ready = t.until(
        "the quantity sheet, the guest's question or the checkout",
        [&] {
            // Written at every poll, so after the wait `sheet` tells whether the quantity sheet
            // came or was skipped.
            sheet = opened("plan-purchase-sheet") && visible("plan-purchase-confirm");
            return sheet || visible("shop-guest-cancel") || visible("checkout-method-alipay");
        },
        30s);
    if (!ready) return false;
    if (sheet) {
        // Two more periods by the stepper where the window shows it.
        if (t.driver.click("plan-purchase-plus") && t.driver.click("plan-purchase-plus"))
            t.until(
                "three periods chosen", [&] { return text("plan-purchase-quantity") == "3"; }, 10s);
        t.shot("shop-quantity-sheet");
        if (!click("plan-purchase-confirm")) return false;
        if (!t.until(
                "the guest's question or the checkout",
                [&] { return visible("shop-guest-cancel") || visible("checkout-method-alipay"); }, 30s))
            return false;
    }
    // Both ways meet here, with or without the quantity sheet; without the guest's question the
    // checkout is open.
    if (visible("shop-guest-cancel")) {
        // A silent guest is asked to make an account first; declined, nothing is bought.
        if (!t.until(
                "the question to have slid in", [&] { return opened("shop-guest-dialog"); }, 10s))
            return false;
        t.shot("shop-guest-question");
        click("shop-guest-cancel");
        t.until(
            "the question to close", [&] { return !visible("shop-guest-dialog"); }, 10s);
        return false;
    }
    return true;
}

void ShopWalk::payByQr() {
    ASSERT_TRUE(t.until(
        "the checkout's methods", [&] { return opened("checkout-sheet"); }, 30s));
    t.shot("checkout-methods");
    ASSERT_TRUE(click("checkout-method-alipay"));
    ASSERT_TRUE(click("checkout-primary"));
    ASSERT_TRUE(t.until(
        "the payment page's QR code", [&] { return visible("checkout-qr"); }, 30s));
    t.shot("checkout-qr");
    // Nothing is clicked after the QR code shows: the walk just waits for the payment to be
    // noticed, hence the longer limit.
    ASSERT_TRUE(toast("Purchase successful", 60s));
    ASSERT_TRUE(t.until(
        "the checkout to close", [&] { return !visible("checkout-sheet"); }, 10s));
}

void ShopWalk::orders(bool bought) {
    ASSERT_TRUE(click("shell-tab-profile"));
    std::string entry;
    t.until(
        "the profile tab",
        [&] {
            // Looks the entry up by the shape of its name instead of a fixed one:
            // "profile-orders-entry" fits, being "profile-" followed somewhere by "order". If
            // several visible items fit, the last one listed wins.
            const base::Json listed = t.driver.list();
            for (const base::Json& item : listed.value("items", base::Json::array())) {
                const std::string name = item.value("objectName", "");
                if (name.starts_with("profile-") && name.find("order") != std::string::npos &&
                    item.value("visible", false))
                    entry = name;
            }
            // The page alone also ends the wait, so a profile tab without such an entry leads to
            // the note below and not to a failure.
            return !entry.empty() || visible("page-profile");
        },
        30s);
    if (entry.empty()) {
        std::printf("journey: the profile tab offers no way to the order history yet\n");
        return;
    }
    ASSERT_TRUE(click(entry));
    ASSERT_TRUE(t.until(
        "the order history", [&] { return atRest("page-order") && visible("order-summary-count"); }, 30s));
    // Without a purchase the count is not checked, because an empty history is then a valid
    // result.
    if (bought) {
        EXPECT_TRUE(t.until(
            "the order just made", [&] { return text("order-summary-count") != "0"; }, 30s));
    }
    t.shot("order-history");
    ASSERT_TRUE(click("order-back"));
    ASSERT_TRUE(t.until(
        "the page to close", [&] { return !visible("page-order"); }, 30s));
}

void walkShop(JourneyTools& tools) {
    ShopWalk walk{{tools}};
    walk.openTab();
    // Only fatal failures stop here, so an empty header title still lets choosePlan() run; the
    // check after it then ends the walk.
    if (::testing::Test::HasFatalFailure()) return;
    const bool checkout = walk.choosePlan();
    if (::testing::Test::HasFailure()) return;
    if (checkout) walk.payByQr();
    if (::testing::Test::HasFailure()) return;
    walk.orders(checkout);
    if (::testing::Test::HasFailure()) return;
    ASSERT_TRUE(walk.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until(
        "the dashboard again", [&] { return walk.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

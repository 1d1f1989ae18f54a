#include "tests/e2e/journey_shop.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {

namespace {

using namespace std::chrono_literals;

struct ShopWalk {
    JourneyTools& t;

    bool visible(const std::string& name) { return t.driver.visible(name); }
    std::string text(const std::string& name) { return t.driver.get(name).value("text", ""); }
    bool click(const std::string& name) {
        const bool done = t.driver.click(name);
        EXPECT_TRUE(done) << "click " << name << t.context();
        return done;
    }
    // A popup (sheet or dialog) that has finished sliding in.
    bool opened(const std::string& name) { return t.driver.get(name, {"opened"}).value("opened", false); }

    void openTab() {
        ASSERT_TRUE(click("shell-tab-shop"));
        ASSERT_TRUE(t.until("the shop with its plans and bonuses", [&] {
            return visible("page-shop") && visible("shop-product-plan-monthly") &&
                   (visible("shop-bonuses") || visible("shop-bonus-welcome_bonus"));
        }, 30s));
        EXPECT_FALSE(text("page-header-title").empty()) << t.context();
        t.shot("shop");
    }

    // A plan: the quantity sheet on the direct road, then the guest's question
    // or the checkout. Answers whether the checkout opened.
    bool choosePlan() {
        if (!click("shop-product-plan-monthly")) return false;
        bool sheet = false;
        bool ready = t.until("the quantity sheet, the guest's question or the checkout", [&] {
            sheet = opened("plan-purchase-sheet") && visible("plan-purchase-confirm");
            return sheet || visible("shop-guest-cancel") || visible("checkout-method-alipay");
        }, 30s);
        if (!ready) return false;
        if (sheet) {
            // Two more periods by the stepper where the window shows it.
            if (t.driver.click("plan-purchase-plus") && t.driver.click("plan-purchase-plus"))
                t.until("three periods chosen", [&] { return text("plan-purchase-quantity") == "3"; }, 10s);
            t.shot("shop-quantity-sheet");
            if (!click("plan-purchase-confirm")) return false;
            if (!t.until("the guest's question or the checkout", [&] {
                    return visible("shop-guest-cancel") || visible("checkout-method-alipay");
                }, 30s))
                return false;
        }
        if (visible("shop-guest-cancel")) {
            // A silent guest is asked to make an account first; declined, nothing is bought.
            if (!t.until("the question to have slid in", [&] { return opened("shop-guest-dialog"); }, 10s)) return false;
            t.shot("shop-guest-question");
            click("shop-guest-cancel");
            t.until("the question to close", [&] { return !visible("shop-guest-dialog"); }, 10s);
            return false;
        }
        return true;
    }

    // The checkout's payment page as a QR code; the backend reports it paid at
    // the first status check, 15 s later.
    void payByQr() {
        ASSERT_TRUE(t.until("the checkout's methods", [&] { return opened("checkout-sheet"); }, 30s));
        t.shot("checkout-methods");
        ASSERT_TRUE(click("checkout-method-alipay"));
        ASSERT_TRUE(click("checkout-primary"));
        ASSERT_TRUE(t.until("the payment page's QR code", [&] { return visible("checkout-qr"); }, 30s));
        t.shot("checkout-qr");
        ASSERT_TRUE(t.until("the purchase to succeed", [&] {
            return visible("app-toast-text") && text("app-toast-text") == "Purchase successful";
        }, 60s));
        ASSERT_TRUE(t.until("the checkout to close", [&] { return !visible("checkout-sheet"); }, 10s));
    }

    // The order history, from the profile tab's entry where there is one.
    void orders(bool bought) {
        ASSERT_TRUE(click("shell-tab-profile"));
        std::string entry;
        t.until("the profile tab", [&] {
            const base::Json listed = t.driver.list();
            for (const base::Json& item : listed.value("items", base::Json::array())) {
                const std::string name = item.value("objectName", "");
                if (name.starts_with("profile-") && name.find("order") != std::string::npos && item.value("visible", false))
                    entry = name;
            }
            return !entry.empty() || visible("page-profile");
        }, 30s);
        if (entry.empty()) {
            std::printf("journey: the profile tab offers no way to the order history yet\n");
            return;
        }
        ASSERT_TRUE(click(entry));
        // Slid in and at rest: a press on a sliding page misses its buttons.
        ASSERT_TRUE(t.until("the order history", [&] {
            const base::Json page = t.driver.get("page-order");
            return page.value("visible", false) && page.value("x", -1.0) == 0.0 && visible("order-summary-count");
        }, 30s));
        if (bought) {
            EXPECT_TRUE(t.until("the order just made", [&] { return text("order-summary-count") != "0"; }, 30s));
        }
        t.shot("order-history");
        ASSERT_TRUE(click("order-back"));
        ASSERT_TRUE(t.until("the page to close", [&] { return !visible("page-order"); }, 30s));
    }
};

}  // namespace

void walkShop(JourneyTools& tools) {
    ShopWalk walk{tools};
    walk.openTab();
    if (::testing::Test::HasFatalFailure()) return;
    const bool checkout = walk.choosePlan();
    if (::testing::Test::HasFailure()) return;
    if (checkout) walk.payByQr();
    if (::testing::Test::HasFailure()) return;
    walk.orders(checkout);
    if (::testing::Test::HasFailure()) return;
    ASSERT_TRUE(walk.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until("the dashboard again", [&] { return walk.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

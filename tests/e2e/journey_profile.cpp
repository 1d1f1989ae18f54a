#include "tests/e2e/journey_profile.h"

#include <gtest/gtest.h>

namespace e2e {

namespace {

using namespace std::chrono_literals;

struct ProfileWalk {
    JourneyTools& t;

    bool visible(const std::string& name) { return t.driver.visible(name); }
    std::string text(const std::string& name) { return t.driver.get(name).value("text", ""); }
    std::string property(const std::string& name, const std::string& key) {
        const base::Json item = t.driver.get(name, {key});
        return item.contains(key) && item[key].is_string() ? item[key].get<std::string>() : "";
    }
    bool click(const std::string& name) {
        const bool done = t.driver.click(name);
        EXPECT_TRUE(done) << "click " << name << t.context();
        return done;
    }
    bool atRest(const std::string& page) {
        const base::Json item = t.driver.get(page);
        return item.value("visible", false) && item.value("x", -1.0) == 0.0;
    }
    // Where the window shows it whole and the page has stopped moving, as a
    // user turns the wheel until the entry is in sight.
    bool scrollIntoView(const std::string& entry) {
        double lastY = -1;
        return t.until(entry + " in sight", [&] {
            const base::Json item = t.driver.get(entry);
            const base::Json window = t.driver.get("page-profile");
            const double y = item.value("y", -1.0), bottom = y + item.value("height", 0.0);
            const double windowBottom = window.value("y", 0.0) + window.value("height", 0.0);
            const bool still = y == lastY;
            lastY = y;
            if (y >= 0 && bottom <= windowBottom) return still;
            if (still) t.driver.scroll("page-profile", y < 0 ? -2 : 2);
            return false;
        }, 30s);
    }
    bool opened(const std::string& name) { return t.driver.get(name, {"opened"}).value("opened", false); }

    void openTab() {
        ASSERT_TRUE(click("shell-tab-profile"));
        ASSERT_TRUE(t.until("the profile tab with the account card", [&] {
            return visible("page-profile") && visible("profile-membership-card") && visible("profile-status-chip");
        }, 30s));
        EXPECT_FALSE(text("profile-status-chip").empty()) << t.context();
        t.shot("profile");
    }

    void languagePicker() {
        ASSERT_TRUE(click("profile-language-tile"));
        ASSERT_TRUE(t.until("the language picker", [&] {
            return opened("profile-language-picker") && visible("language-row-system");
        }, 10s));
        t.shot("profile-language-picker");
        ASSERT_TRUE(click("profile-language-close"));
        ASSERT_TRUE(t.until("the language picker to close", [&] { return !visible("profile-language-picker"); }, 10s));
    }

    // Opens a page from the profile tab by `entry`, waits until it shows what
    // the backend sent (`loaded`), saves its picture and goes back by `back`.
    void visit(const std::string& entry, const std::string& page, const std::string& what,
               const std::function<bool()>& loaded, const std::string& back) {
        ASSERT_TRUE(t.until("the profile tab's " + entry, [&] {
            return visible("page-profile") && visible(entry);
        }, 30s));
        ASSERT_TRUE(scrollIntoView(entry));
        ASSERT_TRUE(click(entry));
        // Slid in and at rest: a press on a sliding page misses its buttons.
        ASSERT_TRUE(t.until(what, [&] { return atRest(page) && loaded(); }, 30s));
        t.shot(page);
        ASSERT_TRUE(click(back));
        ASSERT_TRUE(t.until("the profile tab after " + page, [&] {
            return !visible(page) && visible("page-profile");
        }, 30s));
    }
};

}  // namespace

void walkProfile(JourneyTools& tools) {
    ProfileWalk walk{tools};
    walk.openTab();
    if (::testing::Test::HasFailure()) return;
    walk.languagePicker();
    if (::testing::Test::HasFailure()) return;

    // This computer's own record, as the backend lists it.
    walk.visit("profile-devices-entry", "page-devices", "the devices page with this computer", [&] {
        return walk.visible("device-card-0") && !walk.text("devices-count").starts_with("0 /");
    }, "devices-back");
    if (::testing::Test::HasFailure()) return;
    // The backend's user id, masked.
    walk.visit("profile-account-button", "page-account", "the account page with the user's id", [&] {
        return walk.visible("account-details") && !walk.property("account-row-id", "value").empty();
    }, "account-back");
    if (::testing::Test::HasFailure()) return;
    // The order list as loaded: the summary's count once the load has ended.
    walk.visit("profile-orders-entry", "page-order", "the order history's summary", [&] {
        return walk.visible("order-summary-count") && !walk.visible("order-busy") && !walk.text("order-summary-count").empty();
    }, "order-back");
    if (::testing::Test::HasFailure()) return;
    // The wallet's own id and balance.
    walk.visit("profile-wallet-entry", "page-wallet", "the wallet with its id and balance", [&] {
        return walk.visible("wallet-id") && !walk.text("wallet-id").empty() && !walk.text("wallet-balance").empty();
    }, "wallet-back");
    if (::testing::Test::HasFailure()) return;
    // The user's referral code.
    walk.visit("profile-referral-entry", "page-referral", "the referral page with the user's code", [&] {
        return walk.visible("referral-code") && !walk.text("referral-code").empty() && !walk.visible("referral-loading");
    }, "referral-back");
    if (::testing::Test::HasFailure()) return;
    // The ticket list once loaded: the user's tickets, or the empty list's note.
    walk.visit("profile-support", "page-support", "the support page's loaded ticket list", [&] {
        return !walk.visible("support-list-spinner") &&
               (walk.visible("support-ticket-list") || walk.visible("support-empty"));
    }, "support-back");
    if (::testing::Test::HasFailure()) return;

    ASSERT_TRUE(walk.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until("the dashboard again", [&] { return walk.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

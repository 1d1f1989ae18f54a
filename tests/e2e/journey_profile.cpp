/*
 * Walks through the signed-in profile tab and the pages behind its entries, and provides
 * openProfileTab(), which other walks use to get there. walkProfile() opens the tab, tries the
 * language picker and then calls visit() for one page after another. Every visit starts and ends
 * on the profile tab, so the visits do not depend on each other's pages, but a page left open
 * would block the next one. The walk stops at the first recorded failure.
 */
#include "tests/e2e/journey_profile.h"

#include <gtest/gtest.h>

namespace e2e {

namespace {

using namespace std::chrono_literals;

struct ProfileWalk : Walk {
    void openTab() {
        ASSERT_TRUE(openProfileTab(*this));
        // openProfileTab() is also content with the sign-in card, so the membership card is
        // awaited here to make sure that the user is signed in.
        ASSERT_TRUE(t.until(
            "the account card",
            [&] { return visible("profile-membership-card") && visible("profile-status-chip"); }, 30s));
        EXPECT_FALSE(text("profile-status-chip").empty()) << t.context();
        t.shot("profile");
    }

    // Closes the picker without choosing a row, so the language stays as it was. Other walks
    // compare messages in English and would fail after a change.
    void languagePicker() {
        ASSERT_TRUE(click("profile-language-tile"));
        ASSERT_TRUE(t.until(
            "the language picker",
            [&] { return opened("profile-language-picker") && visible("language-row-system"); }, 10s));
        t.shot("profile-language-picker");
        ASSERT_TRUE(click("profile-language-close"));
        ASSERT_TRUE(t.until(
            "the language picker to close", [&] { return !visible("profile-language-picker"); }, 10s));
    }

    // Opens a page from the profile tab by `entry`, waits until it shows what
    // the backend sent (`loaded`), saves its picture and goes back by `back`.
    void visit(const std::string& entry, const std::string& page, const std::string& what,
               const std::function<bool()>& loaded, const std::string& back) {
        // The entry may appear later than the page itself, and scrolling needs it to be there.
        ASSERT_TRUE(t.until(
            "the profile tab's " + entry, [&] { return visible("page-profile") && visible(entry); }, 30s));
        ASSERT_TRUE(scrollIntoView("page-profile", entry));
        ASSERT_TRUE(click(entry));
        // `loaded` is asked only when the page is at rest, because && stops at the first false. It
        // is polled again and again, so it should only read the window and never click.
        ASSERT_TRUE(t.until(
            what, [&] { return atRest(page) && loaded(); }, 30s));
        t.shot(page);
        ASSERT_TRUE(click(back));
        ASSERT_TRUE(t.until(
            "the profile tab after " + page, [&] { return !visible(page) && visible("page-profile"); }, 30s));
    }
};

}  // namespace

// Returns a bool instead of asserting, so that a caller can wrap it in its own ASSERT_TRUE and
// stop there. Either card will do, which lets it serve signed-in users and guests alike; seeing
// neither means that the tab is not filled yet.
bool openProfileTab(Walk& walk) {
    return walk.click("shell-tab-profile") &&
           walk.t.until(
               "the profile tab",
               [&] {
                   return walk.visible("page-profile") &&
                          (walk.visible("profile-membership-card") || walk.visible("profile-sign-in-card"));
               },
               30s);
}

// Needs a signed-in user. The conditions handed to visit() look for content, not just for the
// page: a device count of "0 / 5" keeps the first visit waiting, while "1 / 5" lets it go on.
void walkProfile(JourneyTools& tools) {
    ProfileWalk walk{{tools}};
    walk.openTab();
    if (::testing::Test::HasFailure()) return;
    walk.languagePicker();
    if (::testing::Test::HasFailure()) return;

    // This computer's own record, as the backend lists it.
    walk.visit(
        "profile-devices-entry", "page-devices", "the devices page with this computer",
        [&] { return walk.visible("device-card-0") && !walk.text("devices-count").starts_with("0 /"); },
        "devices-back");
    if (::testing::Test::HasFailure()) return;
    // The backend's user id, masked.
    walk.visit(
        "profile-account-button", "page-account", "the account page with the user's id",
        [&] { return walk.visible("account-details") && !walk.property("account-row-id", "value").empty(); },
        "account-back");
    if (::testing::Test::HasFailure()) return;
    // The order list as loaded: the summary's count once the load has ended.
    walk.visit(
        "profile-orders-entry", "page-order", "the order history's summary",
        [&] {
            // A count of "0" passes, since the text only has to be non-empty; an account without
            // orders can take this walk too.
            return walk.visible("order-summary-count") && !walk.visible("order-busy") &&
                   !walk.text("order-summary-count").empty();
        },
        "order-back");
    if (::testing::Test::HasFailure()) return;
    // The wallet's own id and balance.
    walk.visit(
        "profile-wallet-entry", "page-wallet", "the wallet with its id and balance",
        [&] {
            return walk.visible("wallet-id") && !walk.text("wallet-id").empty() &&
                   !walk.text("wallet-balance").empty();
        },
        "wallet-back");
    if (::testing::Test::HasFailure()) return;
    // The user's referral code.
    walk.visit(
        "profile-referral-entry", "page-referral", "the referral page with the user's code",
        [&] {
            // The loading mark must be gone as well, so a code text that is on screen during the
            // load does not end the wait.
            return walk.visible("referral-code") && !walk.text("referral-code").empty() &&
                   !walk.visible("referral-loading");
        },
        "referral-back");
    if (::testing::Test::HasFailure()) return;
    // The ticket list once loaded: the user's tickets, or the empty list's note.
    walk.visit(
        "profile-support", "page-support", "the support page's loaded ticket list",
        [&] {
            // With the spinner gone, one of the two outcomes still has to show. A page that has
            // not begun to load shows neither and keeps the wait going.
            return !walk.visible("support-list-spinner") &&
                   (walk.visible("support-ticket-list") || walk.visible("support-empty"));
        },
        "support-back");
    if (::testing::Test::HasFailure()) return;

    ASSERT_TRUE(walk.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until(
        "the dashboard again", [&] { return walk.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

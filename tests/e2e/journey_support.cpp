/*
 * Follows the notices from the pop-up to their page and back, reading one by a tap and the rest
 * through the header's button. Which notice to tap is taken from the list on screen, where
 * firstUnreadNotice() searches for a visible unread chip, and the same search later shows that
 * none is left. The walk needs a user with unread notices.
 */
#include "tests/e2e/journey_support.h"

#include <gtest/gtest.h>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// The id of the first notice shown with its unread chip; "" when none.
std::string firstUnreadNotice(WindowDriverClient& driver) {
    const base::Json rows = driver.list("notice-list");
    for (const base::Json& row : rows.value("items", base::Json::array())) {
        const std::string name = row.value("objectName", "");
        // 14 is the length of "notice-unread-", so "notice-unread-42" gives "42".
        if (name.starts_with("notice-unread-") && row.value("visible", false)) return name.substr(14);
    }
    return "";
}

}  // namespace

void noticesJourney(WindowDriverClient& driver, const NoticeJourneyTools& tools) {
    // The development backend's notices are all new to this user.
    ASSERT_TRUE(tools.until(
        "the notice pop-up", [&] { return driver.visible("notice-popup-dialog"); }, 30s));
    tools.shot("notice-popup");
    ASSERT_TRUE(driver.click("notice-popup-view-all")) << tools.context();
    // Slid in: the page's cards are inside the window.
    ASSERT_TRUE(tools.until(
        "the notices page",
        [&] {
            const base::Json page = driver.get("page-notices");
            return page.value("visible", false) && page.value("x", -1.0) == 0.0 &&
                   !driver.visible("notice-popup-dialog");
        },
        30s));

    std::string id;
    // The condition also assigns `id`, so the notice that ended the wait is the one tapped below.
    ASSERT_TRUE(tools.until(
        "an unread notice", [&] { return !(id = firstUnreadNotice(driver)).empty(); }, 30s));
    tools.shot("notices-page");
    ASSERT_TRUE(driver.click("notice-card-" + id)) << tools.context();
    ASSERT_TRUE(tools.until(
        "notice " + id + " to be read", [&] { return !driver.visible("notice-unread-" + id); }, 30s));
    // The button is expected to vanish once nothing is unread, so this click relies on at least
    // one more unread notice besides the one just tapped.
    ASSERT_TRUE(driver.click("notice-mark-all-read")) << tools.context();
    ASSERT_TRUE(tools.until(
        "every notice to be read",
        [&] { return firstUnreadNotice(driver).empty() && !driver.visible("notice-mark-all-read"); }, 30s));

    ASSERT_TRUE(driver.click("notice-back-button")) << tools.context();
    ASSERT_TRUE(tools.until(
        "the dashboard again",
        [&] { return driver.visible("page-dashboard") && !driver.visible("page-notices"); }, 30s));
    // The badge is checked on the dashboard as well, to see that reading on the notices page
    // reached the bell.
    ASSERT_TRUE(tools.until(
        "the bell without a badge", [&] { return !driver.visible("notice-unread-badge"); }, 30s));
}

}  // namespace e2e

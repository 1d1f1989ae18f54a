/*
 * Claims the share bonus through the shop's card, its details and the share sheet, with Telegram
 * as the target. Two things prove the result: one more address in the list of opened URLs, and the
 * card's kind changing from "available" to "claimed". It can therefore pass only once for an
 * account.
 */
#include "tests/e2e/journey_share.h"

#include <gtest/gtest.h>

#include "kestrune/settings.h"
#include "tests/e2e/journey_shop.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

constexpr const char* kCard = "shop-bonus-share_bonus";
constexpr const char* kShareSheet = "share-bonus-sheet";
// Number of the option within the sheet, used in two object names: share-bonus-option-2 and
// share-bonus-check-2.
constexpr int kTelegram = 2;

}  // namespace

void walkShareBonus(JourneyTools& tools) {
    ShopWalk shop{{tools}};
    shop.openTab();
    if (::testing::Test::HasFailure()) return;
    ASSERT_TRUE(shop.scrollIntoView("page-shop", kCard));
    ASSERT_EQ(shop.property(kCard, "kindName"), "available")
        << "the new account's share bonus" << tools.context();
    ASSERT_TRUE(shop.click(kCard));
    ASSERT_TRUE(tools.until(
        "the share bonus's details",
        [&] { return shop.opened("shop-share-details") && shop.visible("shop-share-details-share"); }, 10s));
    tools.shot("share-details");
    ASSERT_TRUE(shop.click("shop-share-details-share"));
    const std::string option = "share-bonus-option-" + std::to_string(kTelegram);
    ASSERT_TRUE(tools.until(
        "the share sheet",
        [&] {
            return !shop.visible("shop-share-details") && shop.opened(kShareSheet) && shop.visible(option);
        },
        10s));
    ASSERT_TRUE(shop.click(option));
    ASSERT_TRUE(tools.until(
        "Telegram chosen",
        [&] {
            // The first option's mark must be gone too, so a sheet showing both marks does not
            // pass.
            return shop.visible("share-bonus-check-" + std::to_string(kTelegram)) &&
                   !shop.visible("share-bonus-check-0");
        },
        10s));
    tools.shot("share-sheet-telegram");

    // Counted just before the click, since earlier steps may have opened addresses: with 3 before,
    // exactly 4 are expected after.
    const std::size_t launched = tools.openedUrls().size();
    ASSERT_TRUE(shop.click("share-bonus-share"));
    ASSERT_TRUE(shop.toast("Bonus claimed successfully!"));
    ASSERT_TRUE(tools.until(
        "the share sheet to close", [&] { return !shop.visible(kShareSheet); }, 10s));
    const std::vector<std::string> urls = tools.openedUrls();
    ASSERT_EQ(urls.size(), launched + 1) << "one share address handed on" << tools.context();
    EXPECT_TRUE(urls.back().starts_with(std::string(settings::kShareAddressTelegram) + "/share/url?url="))
        << urls.back();
    // Only an EXPECT, so a card that is slow to change is recorded and the walk still returns to
    // the dashboard.
    EXPECT_TRUE(tools.until(
        "the share card claimed", [&] { return shop.property(kCard, "kindName") == "claimed"; }, 30s));
    tools.shot("share-claimed");

    ASSERT_TRUE(shop.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until(
        "the dashboard again", [&] { return shop.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

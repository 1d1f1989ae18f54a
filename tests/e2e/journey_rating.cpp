/*
 * Opens the speed rating sheet from the profile tab, gives a rating and returns to the dashboard.
 * The tap on a star is the whole submission: no confirm button follows, and the sheet is expected
 * to close without a click of its own.
 */
#include "tests/e2e/journey_rating.h"

#include <gtest/gtest.h>

#include "tests/e2e/journey_profile.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

constexpr const char* kRatingSheet = "speed-rating-sheet";

}  // namespace

void walkSpeedRating(JourneyTools& tools) {
    Walk walk{tools};
    ASSERT_TRUE(openProfileTab(walk));
    ASSERT_TRUE(walk.scrollIntoView("page-profile", "profile-rate-speed"));
    ASSERT_TRUE(walk.click("profile-rate-speed"));
    // The stars take taps once the rating given before has loaded.
    ASSERT_TRUE(tools.until(
        "the rating sheet with its stars",
        [&] {
            // The star can be visible while the spinner still runs, so both are checked before the
            // tap.
            return walk.opened(kRatingSheet) && walk.visible("speed-rating-star-4") &&
                   !walk.visible("speed-rating-spinner");
        },
        30s));
    tools.shot("speed-rating");
    ASSERT_TRUE(walk.click("speed-rating-star-4"));
    ASSERT_TRUE(walk.toast("Thanks for your rating!"));
    // Awaited before the tab bar is used, so that the sheet no longer covers the window.
    ASSERT_TRUE(tools.until(
        "the rating sheet to close", [&] { return !walk.visible(kRatingSheet); }, 10s));

    ASSERT_TRUE(walk.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until(
        "the dashboard again", [&] { return walk.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

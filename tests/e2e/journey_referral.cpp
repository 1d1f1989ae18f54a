/*
 * Opens the referral page, saves its poster by a long press and checks on disk that the picture
 * arrived. Unlike walks that only read the window, this one compares the number of files in the
 * album before and after the press, so the count has to be taken first. Its scrollIntoView() polls
 * positions to bring the entry into the window before the click.
 */
#include "tests/e2e/journey_referral.h"

#include <gtest/gtest.h>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// The posters saved into the album so far.
int savedPosters(const std::filesystem::path& album) {
    // With the error code, a missing album does not throw: the iterator starts at its end and the
    // count is 0, as before the first save.
    std::error_code error;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(album, error))
        if (entry.path().filename().string().starts_with("ostrel_referral_")) ++n;
    return n;
}

// Turns the wheel over the profile tab until `entry` is in the window whole
// and has stopped moving.
bool scrollIntoView(JourneyTools& t, const std::string& entry) {
    // Carries the position from one poll to the next. Take a page from 0 to 600 and an entry at y
    // 700, 80 high: the first poll notes 700, the second finds it still and scrolls by 2. If it
    // then stands at 500, that poll only notes the move, and the next one returns true.
    double lastY = -1;
    return t.until(
        entry + " in sight",
        [&] {
            const base::Json item = t.driver.get(entry);
            const base::Json page = t.driver.get("page-profile");
            const double y = item.value("y", -1.0), bottom = y + item.value("height", 0.0);
            const double pageBottom = page.value("y", 0.0) + page.value("height", 0.0);
            const bool still = y == lastY;
            lastY = y;
            if (y >= 0 && bottom <= pageBottom) return still;
            // Scrolls only when the last scroll has settled, otherwise the turns would pile up and
            // carry the entry past the window.
            if (still) t.driver.scroll("page-profile", y < 0 ? -2 : 2);
            return false;
        },
        30s);
}

}  // namespace

void walkReferral(JourneyTools& t, const std::filesystem::path& pictures) {
    WindowDriverClient& driver = t.driver;
    ASSERT_TRUE(driver.click("shell-tab-profile")) << t.context();
    ASSERT_TRUE(t.until(
        "the profile tab's referral entry",
        [&] { return driver.visible("page-profile") && driver.visible("profile-referral-entry"); }, 30s));
    ASSERT_TRUE(scrollIntoView(t, "profile-referral-entry"));
    ASSERT_TRUE(driver.click("profile-referral-entry")) << t.context();
    // Slid in and at rest, the code loaded: the poster then encodes the real link.
    ASSERT_TRUE(t.until(
        "the referral page's invite tab with the poster",
        [&] {
            // The defaults stand for "not ready": a missing x reads as -1.0, and a missing code
            // text as the same "..." that is refused as a placeholder.
            const base::Json page = driver.get("page-referral");
            return page.value("visible", false) && page.value("x", -1.0) == 0.0 &&
                   driver.visible("referral-poster") &&
                   driver.get("referral-code").value("text", "...") != "...";
        },
        30s));
    t.shot("referral-invite");

    // The poster's long press saves it into the album.
    const std::filesystem::path album = pictures / "Kestrune";
    const int before = savedPosters(album);
    ASSERT_TRUE(driver.press("referral-poster")) << t.context();
    // The result is kept and asserted only after release(), since an ASSERT here would return with
    // the pointer still pressed.
    const bool saved = t.until(
        "the poster in the album", [&] { return savedPosters(album) == before + 1; }, 20s);
    driver.release();
    ASSERT_TRUE(saved);
    t.shot("referral-saved");

    ASSERT_TRUE(driver.click("referral-back")) << t.context();
    ASSERT_TRUE(t.until(
        "the profile tab again",
        [&] { return !driver.visible("page-referral") && driver.visible("page-profile"); }, 30s));
    ASSERT_TRUE(driver.click("shell-tab-dashboard")) << t.context();
    ASSERT_TRUE(t.until(
        "the dashboard again", [&] { return driver.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

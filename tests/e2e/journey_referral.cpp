#include "tests/e2e/journey_referral.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// The posters saved into the album so far.
int savedPosters(const std::filesystem::path& album) {
    std::error_code error;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(album, error))
        if (entry.path().filename().string().starts_with("ostrel_referral_")) ++n;
    return n;
}

}  // namespace

void walkReferral(JourneyTools& t, const std::filesystem::path& pictures) {
    InspectorClient& inspector = t.inspector;
    ASSERT_TRUE(inspector.click("shell-tab-profile")) << t.context();
    std::string entry;
    t.until("the profile tab", [&] {
        for (const base::Json& item : inspector.list().value("items", base::Json::array())) {
            const std::string name = item.value("objectName", "");
            if (name.starts_with("profile-") && name.find("referral") != std::string::npos && item.value("visible", false))
                entry = name;
        }
        return !entry.empty() || inspector.visible("page-profile");
    }, 30s);
    if (entry.empty()) {
        std::printf("journey: the profile tab offers no way to the referral page yet\n");
    } else {
        ASSERT_TRUE(inspector.click(entry)) << t.context();
        ASSERT_TRUE(t.until("the referral page's poster tab", [&] {
            const base::Json page = inspector.get("page-referral");
            return page.value("visible", false) && page.value("x", -1.0) == 0.0 && inspector.visible("referral-poster") &&
                   inspector.get("referral-code").value("text", "...") != "...";
        }, 30s));
        t.shot("referral-invite");
        const std::filesystem::path album = pictures / "Kestrune";
        ASSERT_TRUE(inspector.press("referral-poster")) << t.context();
        const bool saved = t.until("the poster in the album", [&] { return savedPosters(album) == 1; }, 20s);
        inspector.release();
        ASSERT_TRUE(saved);
        t.shot("referral-saved");
        ASSERT_TRUE(inspector.click("referral-back")) << t.context();
        ASSERT_TRUE(t.until("the page to close", [&] { return !inspector.visible("page-referral"); }, 30s));
    }
    ASSERT_TRUE(inspector.click("shell-tab-dashboard")) << t.context();
    ASSERT_TRUE(t.until("the dashboard again", [&] { return inspector.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

#include "tests/e2e/journey_profile.h"

#include "tests/e2e/inspector_client.h"

#include <gtest/gtest.h>

namespace e2e {

void walkProfile(const JourneyTools& tools) {
    InspectorClient& inspector = tools.inspector;
    ASSERT_TRUE(inspector.click("shell-tab-profile"));
    ASSERT_TRUE(tools.until("the profile tab with the account card", [&] {
        return inspector.visible("page-profile") && inspector.visible("profile-membership-card");
    }));
    EXPECT_FALSE(inspector.get("profile-status-chip").value("text", "").empty());
    tools.shot("profile");

    ASSERT_TRUE(inspector.click("profile-language-tile"));
    ASSERT_TRUE(tools.until("the language picker", [&] { return inspector.visible("language-row-system"); }));
    tools.shot("profile-language-picker");
    ASSERT_TRUE(inspector.click("profile-language-close"));
    ASSERT_TRUE(tools.until("the language picker to close", [&] { return !inspector.visible("profile-language-picker"); }));

    // This computer's own record is on the devices page.
    ASSERT_TRUE(inspector.click("profile-devices-entry"));
    ASSERT_TRUE(tools.until("the devices page with this computer", [&] {
        return inspector.visible("page-devices") && inspector.visible("device-card-0");
    }));
    EXPECT_FALSE(inspector.get("devices-count").value("text", "").starts_with("0 /"));
    tools.shot("devices");
    ASSERT_TRUE(inspector.click("devices-back"));
    ASSERT_TRUE(tools.until("the profile tab again", [&] { return inspector.visible("page-profile"); }));

    ASSERT_TRUE(inspector.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until("the dashboard again", [&] { return inspector.visible("page-dashboard"); }));
}

}  // namespace e2e

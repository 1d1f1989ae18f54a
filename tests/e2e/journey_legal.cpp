/*
 * Clicks through the profile tab's privacy policy in the running window, going on only once the
 * dialog, its text and then its closing have been seen. A failed ASSERT returns at once and leaves
 * the window as it stands.
 */
#include "tests/e2e/journey_legal.h"

#include <gtest/gtest.h>

#include "tests/e2e/journey_profile.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

constexpr const char* kDialog = "legal-document-dialog";

}  // namespace

void walkLegalDocument(JourneyTools& tools) {
    Walk walk{tools};
    ASSERT_TRUE(openProfileTab(walk));
    ASSERT_TRUE(walk.scrollIntoView("page-profile", "profile-privacy-policy"));
    ASSERT_TRUE(walk.click("profile-privacy-policy"));
    // The document comes from the backend (or its cache) before the dialog opens.
    ASSERT_TRUE(tools.until(
        "the privacy policy with its text",
        [&] { return walk.opened(kDialog) && !walk.text("legal-document-text").empty(); }, 30s));
    tools.shot("privacy-policy");
    ASSERT_TRUE(walk.click("legal-document-close"));
    // The dialog has to be gone before the tab bar is clicked, or the next step could meet a
    // window still covered by it.
    ASSERT_TRUE(tools.until(
        "the document dialog to close", [&] { return !walk.visible(kDialog); }, 10s));

    ASSERT_TRUE(walk.click("shell-tab-dashboard"));
    ASSERT_TRUE(tools.until(
        "the dashboard again", [&] { return walk.visible("page-dashboard"); }, 30s));
}

}  // namespace e2e

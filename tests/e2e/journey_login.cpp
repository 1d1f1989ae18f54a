/*
 * Takes a signed-up account out of its session and back in twice, first with its known password
 * and then through a reset that replaces it. The steps share one window, so their order matters:
 * logout() leaves the profile tab with its sign-in card, openLogin() starts from that card, and
 * signIn() or resetPassword() ends on the dashboard, from where logout() can start again. The
 * caller's account gets the new password only after a reset that went through.
 */
#include "tests/e2e/journey_login.h"

#include <gtest/gtest.h>

#include "tests/e2e/journey_profile.h"

namespace e2e {

using namespace std::chrono_literals;

namespace {

constexpr const char* kPage = "page-login";

struct LoginWalk : Walk {
    // From the profile tab's logout entry through its question; the tab then
    // offers the sign-in card.
    void logout() {
        ASSERT_TRUE(openProfileTab(*this));
        ASSERT_TRUE(scrollIntoView("page-profile", "profile-logout"));
        ASSERT_TRUE(click("profile-logout"));
        ASSERT_TRUE(t.until(
            "the logout question",
            [&] { return opened("profile-logout-dialog") && visible("profile-logout-confirm"); }, 10s));
        t.shot("logout-question");
        ASSERT_TRUE(click("profile-logout-confirm"));
        // The tab is shown afresh with the message.
        ASSERT_TRUE(toast("Logged out successfully"));
        ASSERT_TRUE(t.until(
            "the profile tab signed out",
            [&] {
                // The profile page is on screen both before and after the logout, so its
                // visibility alone proves nothing. The sign-in card together with the missing
                // logout entry tells the two states apart.
                return !visible("profile-logout-dialog") && visible("page-profile") &&
                       visible("profile-sign-in-card") && !visible("profile-logout");
            },
            30s));
        t.shot("signed-out");
    }

    // The profile tab's sign-in card pushes "/login".
    void openLogin() {
        ASSERT_TRUE(scrollIntoView("page-profile", "profile-sign-in-card"));
        ASSERT_TRUE(click("profile-sign-in-card"));
        // The form takes taps once its entrance has run.
        ASSERT_TRUE(t.until(
            "the login page",
            [&] {
                // An answer without an opacity counts as 0.0, so the wait goes on rather than
                // ending too early.
                return atRest(kPage) && visible("login-identifier-input") &&
                       t.driver.get("login-form", {"opacity"}).value("opacity", 0.0) >= 1.0;
            },
            30s));
    }

    void signIn(const JourneyAccount& account) {
        ASSERT_TRUE(typeInto(kPage, "login-identifier-input", account.email));
        ASSERT_TRUE(typeInto(kPage, "login-password-input", account.password));
        // A mismatch is recorded without leaving signIn(), which still submits the form;
        // walkLogin() then stops after it.
        EXPECT_EQ(text("login-identifier-input"), account.email) << t.context();
        t.shot("login-filled");
        ASSERT_TRUE(scrollIntoView(kPage, "login-submit") && click("login-submit"));
        landOnDashboard("the sign-in");
    }

    void resetPassword(JourneyAccount& account) {
        ASSERT_TRUE(scrollIntoView(kPage, "login-forgot") && click("login-forgot"));
        // It slides in and fades in: the fields take taps once it has.
        ASSERT_TRUE(t.until(
            "the reset's first step", [&] { return visible("reset-email-input") && resetShown(); }, 10s));
        // Derived from the current password so that it is sure to differ: "abc" becomes
        // "abc-renewed".
        const std::string password = account.password + "-renewed";
        ASSERT_TRUE(typeInto(kPage, "reset-email-input", account.email));
        ASSERT_TRUE(typeInto(kPage, "reset-new-password-input", password));
        ASSERT_TRUE(typeInto(kPage, "reset-confirm-password-input", password));
        t.shot("reset-first-step");
        ASSERT_TRUE(scrollIntoView(kPage, "reset-submit") && click("reset-submit"));

        // The code step shows once the code is mailed.
        std::string code;
        ASSERT_TRUE(t.until(
            "the code step with the mailed code",
            [&] {
                // The mail is looked up only once the code step is on screen. Anything but six
                // characters, such as an empty answer, means another poll. `code` lives outside
                // the lambda so that the accepted answer can be typed below.
                if (!visible("reset-code") || !visible("code-box-0") || !resetShown()) return false;
                code = t.mailedCode(account.email);
                return code.size() == 6;
            },
            30s));
        t.shot("reset-code-step");
        // The sixth digit sends the code with the new password.
        ASSERT_TRUE(typeInto(kPage, "code-box-0", code));
        landOnDashboard("the password reset");
        // landOnDashboard() returns here even when one of its ASSERTs failed, so the failure flag
        // decides. Storing the password regardless could leave the account with one that the
        // backend never took.
        if (!::testing::Test::HasFailure()) account.password = password;
    }

    bool resetShown() { return t.driver.get("reset-flow", {"opacity"}).value("opacity", 0.0) >= 1.0; }

    void landOnDashboard(const std::string& after) {
        ASSERT_TRUE(t.until(
            "the dashboard after " + after, [&] { return visible("page-dashboard") && !visible(kPage); },
            60s));
        // Reaching the dashboard does not prove a session, since the page has a banner for guests;
        // that banner has to be gone as well.
        ASSERT_TRUE(t.until(
            "the signed-in dashboard", [&] { return !visible("dashboard-guest-banner"); }, 30s));
    }
};

}  // namespace

// Needs an account from an earlier sign-up and a session that is still signed in, because logout()
// looks for the logout entry.
void walkLogin(JourneyTools& tools, JourneyAccount& account) {
    ASSERT_FALSE(account.email.empty()) << "no account was signed up before";
    LoginWalk walk{{tools}};
    walk.logout();
    // An ASSERT inside a helper leaves only that helper, so the flag is checked here before the
    // next step. HasFailure() also counts EXPECT failures and those recorded earlier in the same
    // test.
    if (::testing::Test::HasFailure()) return;
    walk.openLogin();
    if (::testing::Test::HasFailure()) return;
    walk.signIn(account);
    if (::testing::Test::HasFailure()) return;
    tools.shot("signed-in-again");
    walk.logout();
    if (::testing::Test::HasFailure()) return;
    walk.openLogin();
    if (::testing::Test::HasFailure()) return;
    walk.resetPassword(account);
}

}  // namespace e2e

/*
 * Signs a guest up by e-mail through the program's window, each step waiting for the screen that
 * the previous one brings. The new address and password go into `account`, so the caller can sign
 * in with them later. A failed ASSERT returns from here at once, and the caller has to check for
 * the failure.
 */
#include "tests/e2e/journey_account.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/e2e/journey_walk.h"

namespace e2e {

using namespace std::chrono_literals;

void accountJourney(JourneyTools& tools, JourneyAccount& account) {
    Walk walk{tools};
    WindowDriverClient& driver = tools.driver;
    ASSERT_TRUE(tools.until(
        "the guest banner", [&] { return driver.visible("dashboard-guest-register"); }, 30s));
    ASSERT_TRUE(driver.click("dashboard-guest-register")) << tools.context();
    // The form takes taps once its entrance has run.
    ASSERT_TRUE(tools.until(
        "the registration page",
        [&] {
            // Visible alone is not enough: the form counts as ready at full opacity, and a reply
            // without an opacity reads as 0.0 and keeps waiting.
            return driver.visible("register-username-input") &&
                   driver.get("register-form", {"opacity"}).value("opacity", 0.0) >= 1.0;
        },
        30s));
    tools.shot("register-form");

    // An address the development backend has not seen in this run.
    account.email = "journey" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000) +
                    "@example.org";
    account.password = "journey-secret";
    // Scrolls first, because a click needs the control inside the visible part of the page.
    ASSERT_TRUE(walk.scrollIntoView("page-register", "register-mode-email") &&
                driver.click("register-mode-email"))
        << tools.context();
    ASSERT_TRUE(tools.until(
        "the e-mail field", [&] { return driver.visible("register-email-input"); }, 10s));
    ASSERT_TRUE(walk.typeInto("page-register", "register-email-input", account.email));
    ASSERT_TRUE(walk.typeInto("page-register", "register-password-input", account.password));
    ASSERT_TRUE(walk.typeInto("page-register", "register-confirm-input", account.password));
    ASSERT_TRUE(walk.scrollIntoView("page-register", "register-submit") && driver.click("register-submit"))
        << tools.context();

    std::string code;
    ASSERT_TRUE(tools.until(
        "the code step with a mailed code",
        [&] {
            if (!driver.visible("register-code")) return false;
            // Until the mail arrives the code is empty, so the size check keeps polling; the code
            // that passes is the one typed below.
            code = tools.mailedCode(account.email);
            return code.size() == 6;
        },
        30s));
    tools.shot("register-code-step");
    // The whole code goes to the first box and no submit click follows; the wait below expects the
    // sign-up to go on from there.
    ASSERT_TRUE(walk.typeInto("page-register", "code-box-0", code));

    // Both conditions are needed, as the dashboard may already show while the registration page is
    // still leaving.
    ASSERT_TRUE(tools.until(
        "the dashboard after the sign-up",
        [&] { return driver.visible("page-dashboard") && !driver.visible("page-register"); }, 60s));
    ASSERT_TRUE(tools.until(
        "the guest banner to go", [&] { return !driver.visible("dashboard-guest-banner"); }, 30s));
}

}  // namespace e2e

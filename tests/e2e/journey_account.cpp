#include "tests/e2e/journey_account.h"

#include <gtest/gtest.h>

#include <chrono>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// Turns the wheel over the page until the item is whole inside it and has
// stopped moving, as a user scrolls a form taller than the window.
bool scrollIntoView(JourneyTools& tools, const std::string& name) {
    double lastY = -1;
    return tools.until(name + " in sight", [&] {
        const base::Json item = tools.driver.get(name);
        const base::Json page = tools.driver.get("page-register");
        const double y = item.value("y", -1.0), bottom = y + item.value("height", 0.0);
        const double pageBottom = page.value("y", 0.0) + page.value("height", 0.0);
        const bool still = y == lastY;
        lastY = y;
        if (y >= 0 && bottom <= pageBottom) return still;
        if (still) tools.driver.scroll("page-register", y < 0 ? -2 : 2);
        return false;
    }, 30s);
}

bool typeInto(JourneyTools& tools, const std::string& field, const std::string& text) {
    return scrollIntoView(tools, field) && tools.driver.click(field) && tools.driver.type(text);
}

}  // namespace

void accountJourney(JourneyTools& tools) {
    WindowDriverClient& driver = tools.driver;
    ASSERT_TRUE(tools.until("the guest banner", [&] { return driver.visible("dashboard-guest-register"); }, 30s));
    ASSERT_TRUE(driver.click("dashboard-guest-register")) << tools.context();
    // The form takes taps once its entrance has run.
    ASSERT_TRUE(tools.until("the registration page", [&] {
        return driver.visible("register-username-input") &&
               driver.get("register-form", {"opacity"}).value("opacity", 0.0) >= 1.0;
    }, 30s));
    tools.shot("register-form");

    // An address the development backend has not seen in this run.
    const std::string address =
        "journey" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000) + "@example.org";
    ASSERT_TRUE(scrollIntoView(tools, "register-mode-email") && driver.click("register-mode-email")) << tools.context();
    ASSERT_TRUE(tools.until("the e-mail field", [&] { return driver.visible("register-email-input"); }, 10s));
    ASSERT_TRUE(typeInto(tools, "register-email-input", address)) << tools.context();
    ASSERT_TRUE(typeInto(tools, "register-password-input", "journey-secret")) << tools.context();
    ASSERT_TRUE(typeInto(tools, "register-confirm-input", "journey-secret")) << tools.context();
    ASSERT_TRUE(scrollIntoView(tools, "register-submit") && driver.click("register-submit")) << tools.context();

    std::string code;
    ASSERT_TRUE(tools.until("the code step with a mailed code", [&] {
        if (!driver.visible("register-code")) return false;
        code = tools.mailedCode(address);
        return code.size() == 6;
    }, 30s));
    tools.shot("register-code-step");
    ASSERT_TRUE(typeInto(tools, "code-box-0", code)) << tools.context();

    ASSERT_TRUE(tools.until("the dashboard after the sign-up", [&] {
        return driver.visible("page-dashboard") && !driver.visible("page-register");
    }, 60s));
    ASSERT_TRUE(tools.until("the guest banner to go", [&] { return !driver.visible("dashboard-guest-banner"); }, 30s));
}

}  // namespace e2e

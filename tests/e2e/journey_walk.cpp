/*
 * Builds the window steps of a journey from single driver requests. Reads such as visible(),
 * text() and atRest() ask the driver once and answer with a default when the item or field is
 * missing, while scrollIntoView() and toast() hand a condition to the journey's own poll. click()
 * and typeInto() also record a test failure with the journey's context and still return the
 * result, so a caller can stop its step there.
 */
#include "tests/e2e/journey_walk.h"

#include <gtest/gtest.h>

namespace e2e {

using namespace std::chrono_literals;

bool Walk::visible(const std::string& name) { return t.driver.visible(name); }

std::string Walk::text(const std::string& name) { return t.driver.get(name).value("text", ""); }

std::string Walk::property(const std::string& name, const std::string& key) {
    const base::Json item = t.driver.get(name, {key});
    // A value that is not a string gives "" too, the same answer as a missing one.
    return item.contains(key) && item[key].is_string() ? item[key].get<std::string>() : "";
}

bool Walk::click(const std::string& name) {
    const bool done = t.driver.click(name);
    EXPECT_TRUE(done) << "click " << name << t.context();
    return done;
}

bool Walk::opened(const std::string& name) { return t.driver.get(name, {"opened"}).value("opened", false); }

bool Walk::atRest(const std::string& page) {
    const base::Json item = t.driver.get(page);
    // The default of -1 keeps a page without a position from counting as at rest.
    return item.value("visible", false) && item.value("x", -1.0) == 0.0;
}

bool Walk::scrollIntoView(const std::string& page, const std::string& item) {
    double lastY = -1;
    return t.until(
        item + " in sight",
        [&] {
            const base::Json shown = t.driver.get(item);
            const base::Json window = t.driver.get(page);
            const double y = shown.value("y", -1.0), bottom = y + shown.value("height", 0.0);
            const double windowBottom = window.value("y", 0.0) + window.value("height", 0.0);
            const bool still = y == lastY;
            lastY = y;
            // One matching poll is not enough: the item must fit and have the same y as in the
            // poll before. An item 40 high at y 700 in a window ending at 720 has its bottom at
            // 740, so once it stands still the wheel turns by 2 and the polling goes on.
            if (y >= 0 && bottom <= windowBottom) return still;
            if (still) t.driver.scroll(page, y < 0 ? -2 : 2);
            return false;
        },
        30s);
}

bool Walk::typeInto(const std::string& page, const std::string& field, const std::string& text) {
    // The order matters: typing goes to whatever has the focus, so nothing is typed unless the
    // press succeeded.
    const bool typed = scrollIntoView(page, field) && t.driver.click(field) && t.driver.type(text);
    EXPECT_TRUE(typed) << "typing into " << field << t.context();
    return typed;
}

bool Walk::toast(const std::string& message, std::chrono::seconds limit) {
    return t.until(
        "the toast \"" + message + "\"",
        [&] { return visible("app-toast-text") && text("app-toast-text") == message; }, limit);
}

}  // namespace e2e

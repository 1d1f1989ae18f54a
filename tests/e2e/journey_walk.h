#pragma once
// The small moves every area's walk makes through Kestrune's window: reading
// an item, a press that records its failure, waiting for a popup or a pushed
// page to come to rest, the wheel turned until an item is in sight, typing
// into a field, and the toast's message.
#include <chrono>
#include <string>

#include "tests/e2e/journey_tools.h"

namespace e2e {

struct Walk {
    JourneyTools& t;

    bool visible(const std::string& name);
    std::string text(const std::string& name);
    // A text property of the item; "" when it has none.
    std::string property(const std::string& name, const std::string& key);
    // Presses the item; a press the driver cannot make fails the step.
    bool click(const std::string& name);
    // A popup (sheet or dialog) that has finished sliding in.
    bool opened(const std::string& name);
    // A page slid in and at rest: a press on a sliding page misses its buttons.
    bool atRest(const std::string& page);
    // Turns the wheel over `page` until `item` is whole inside it and has
    // stopped moving, as a user scrolls a page taller than the window.
    bool scrollIntoView(const std::string& page, const std::string& item);
    // Brings the field into sight, focuses it by a press and types `text`.
    bool typeInto(const std::string& page, const std::string& field, const std::string& text);
    // Waits until the toast shows `message`.
    bool toast(const std::string& message, std::chrono::seconds limit = std::chrono::seconds(30));
};

}  // namespace e2e

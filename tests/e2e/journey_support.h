#pragma once
// The notices' part of the journey through the real program.
#include <chrono>
#include <functional>
#include <string>

#include "tests/e2e/window_driver_client.h"

namespace e2e {

struct NoticeJourneyTools {
    // Waits for a condition, failing the step after `limit`.
    std::function<bool(const std::string& what, const std::function<bool()>& done,
                       std::chrono::seconds limit)>
        until;
    std::function<void(const std::string& name)> shot;
    std::function<std::string()> context;
};

// On the dashboard: the pop-up of the newest notice, its way to the notices
// page, one notice marked read by a tap and the rest from the header, and back.
void noticesJourney(WindowDriverClient& driver, const NoticeJourneyTools& tools);

}  // namespace e2e

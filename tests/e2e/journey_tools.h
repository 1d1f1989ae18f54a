#pragma once
// What an area's steps of the journey use of the running journey: the
// driver on Kestrune's window, a poll with a real-time limit that records the
// step's failure, and a screenshot into the journey's folder.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/window_driver_client.h"

namespace e2e {

struct JourneyTools {
    WindowDriverClient& driver;
    // Polls `done` until it holds; false (the failure recorded) when Kestrune
    // dies or `limit` of real time passes.
    std::function<bool(const std::string& what, const std::function<bool()>& done,
                       std::chrono::seconds limit)>
        until;
    // Saves the window as the journey's next picture, named `name`.
    std::function<void(const std::string& name)> shot;
    // Kestrune's state and output, for failure messages.
    std::function<std::string()> context;
    // The last code the development backend mailed to an address ("" when none).
    std::function<std::string(const std::string& address)> mailedCode;
    // What Kestrune was asked to open in another application, in order: its
    // URL launcher writes the URLs down instead of starting a browser.
    std::function<std::vector<std::string>()> openedUrls;
    // How many requests the development backend took on `route` ("POST /payment") so far.
    std::function<std::size_t(const std::string& route)> requestsTo;
};

// The account the journey signs up with; the password changes with a reset.
struct JourneyAccount {
    std::string email;
    std::string password;
};

}  // namespace e2e

#pragma once
// The account pages' part of the journey through the real program.
#include "tests/e2e/inspector_client.h"

#include <chrono>
#include <functional>
#include <string>

namespace e2e {

// What a journey part needs of the journey: waiting for a condition (failing
// the step after `limit`) and a screenshot under a name.
struct JourneyTools {
    std::function<bool(const std::string& what, const std::function<bool()>& done, std::chrono::seconds limit)> until;
    std::function<void(const std::string& name)> shot;
    std::function<std::string()> context;
    // The last code the development backend mailed to an address.
    std::function<std::string(const std::string& address)> mailedCode;
};

// From the dashboard's guest banner through the registration page: a new
// e-mail account through the code step with the mailed code, back on the
// dashboard signed in without the banner.
void accountJourney(InspectorClient& inspector, const JourneyTools& tools);

}  // namespace e2e

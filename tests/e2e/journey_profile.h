#pragma once
// The account area's walk in the journey: the profile tab with the signed-in
// card, its language picker, the devices page and back to the dashboard.
#include <functional>
#include <string>

namespace e2e {

class InspectorClient;

// What a walk uses of the journey: the inspector, waiting and screenshots.
struct JourneyTools {
    InspectorClient& inspector;
    // Polls until `done` holds; false (the step failed) after a real-time limit.
    std::function<bool(const std::string& what, const std::function<bool()>& done)> until;
    std::function<void(const std::string& name)> shot;
};

void walkProfile(const JourneyTools& tools);

}  // namespace e2e

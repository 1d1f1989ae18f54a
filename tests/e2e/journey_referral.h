#pragma once
#include <filesystem>

#include "tests/e2e/journey_tools.h"

namespace e2e {

// The referral page from the profile tab's entry: its poster tab (the code
// card, the links, the poster), the poster saved by a long press into the
// album under `pictures` (the run's own pictures folder). Ends back on the
// dashboard.
void walkReferral(JourneyTools& tools, const std::filesystem::path& pictures);

}  // namespace e2e

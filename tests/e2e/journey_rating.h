#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// The speed rating from the profile tab: the sheet with its stars, four of
// them given, the sheet closed and the thanks shown. Ends back on the dashboard.
void walkSpeedRating(JourneyTools& tools);

}  // namespace e2e

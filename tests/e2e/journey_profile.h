#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// The profile tab with the signed-in card and its language picker; from its
// entries the devices page, the account page, the order history, the wallet,
// the referral page and the support page, each opened, shown with what the
// backend sent, and left again. Ends back on the dashboard.
void walkProfile(JourneyTools& tools);

}  // namespace e2e

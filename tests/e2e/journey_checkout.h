#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// A signed-in user buys a plan: the shop tab, the plan, the checkout's methods,
// the payment page as a QR code (nothing opened in a browser), the backend's
// status check reporting it paid, "Purchase successful", and the shop's
// membership card showing the longer membership. Ends back on the dashboard.
void walkCheckout(JourneyTools& tools);

}  // namespace e2e

#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// The shop tab: its plans and bonuses, a plan's quantity sheet, the purchase
// gates of a guest, and for an account a purchase through the checkout's
// payment page (its QR code and the status check) up to "Purchase successful";
// then the order history with the order just made. Ends back on the dashboard.
void walkShop(JourneyTools& tools);

}  // namespace e2e

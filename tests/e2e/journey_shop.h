#pragma once
#include "tests/e2e/journey_walk.h"

namespace e2e {

// The shop tab's moves, for the walks that start from it.
struct ShopWalk : Walk {
    // Opens the tab and waits for its plans and bonuses.
    void openTab();
    // A plan: the quantity sheet on the direct road, then the guest's question
    // (declined) or the checkout. Answers whether the checkout opened.
    bool choosePlan();
    // The checkout's payment page as a QR code; the backend reports it paid at
    // the first status check, 15 s later. Ends with the sheet closed.
    void payByQr();
    // The order history, from the profile tab's entry where there is one.
    void orders(bool bought);
};

// The shop tab: its plans and bonuses, a plan's quantity sheet, the purchase
// gates of a guest, and for an account a purchase through the checkout's
// payment page (its QR code and the status check) up to "Purchase successful";
// then the order history with the order just made. Ends back on the dashboard.
void walkShop(JourneyTools& tools);

}  // namespace e2e

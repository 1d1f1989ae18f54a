#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// The share bonus from the shop's share card: its details, the share sheet,
// Telegram chosen and shared (the share address handed to the URL launcher,
// which writes it down), the sheet closed and the bonus claimed. Ends back on
// the dashboard.
void walkShareBonus(JourneyTools& tools);

}  // namespace e2e

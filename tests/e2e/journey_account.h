#pragma once
// The account pages' part of the journey through the real program.
#include "tests/e2e/journey_tools.h"

namespace e2e {

// From the dashboard's guest banner through the registration page: a new
// e-mail account through the code step with the mailed code, back on the
// dashboard signed in without the banner.
void accountJourney(JourneyTools& tools);

}  // namespace e2e

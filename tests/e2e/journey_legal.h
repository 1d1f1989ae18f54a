#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// The privacy policy from the profile tab: the document dialog with the
// backend's text, closed again. Ends back on the dashboard.
void walkLegalDocument(JourneyTools& tools);

}  // namespace e2e

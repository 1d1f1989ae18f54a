#pragma once
#include "tests/e2e/journey_tools.h"

namespace e2e {

// The session's way out and back in: a logout from the profile tab, a sign-in
// on "/login" with the account's e-mail and password landing on the dashboard,
// another logout, and the password reset from "/login" with the mailed code in
// the six code boxes and a new password, landing on the dashboard signed in.
// Keeps the new password in `account`.
void walkLogin(JourneyTools& tools, JourneyAccount& account);

}  // namespace e2e
